/*
 * Turns the page's JSON into a DesignChange and maps between the page's field names and the keys
 * of Config.ini. Three constant tables, one for each kind of item, serve both directions:
 * FindField goes from field to key, FieldOfSectionKey from section and key back to item and field.
 * ParseChange picks the operation by "op" and checks only the members that operation uses; for a
 * batch it hands over to ParseBatch, which calls it again for the parts. No state is kept between
 * calls. A refusal is a nullopt with the reason in `error`, and the configured buttons are not
 * known here, so numbers are held only to fixed limits.
 */
#include "design_change.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>

#include "check_context.h"
#include "config_lines.h"

namespace tallix::designer {
namespace {

using check::SameProfileName;

// Columns follow FieldKey: the page's name, the launcher's key, whether it is a path, whether it
// is a number. A new row is found in both directions at once.
constexpr FieldKey kMainFields[] = {
    {"background", check::kBackground, true, false},
};
// These keys sit in the same section as kMainFields, so a key present in both tables would be
// reported as the window's: FieldOfSectionKey asks that table first.
constexpr FieldKey kExitFields[] = {
    {"tooltip", check::kTooltip, false, false}, {"normal", check::kExitNormal, true, false},
    {"hover", check::kExitHover, true, false},  {"x", check::kExitX, false, true},
    {"y", check::kExitY, false, true},
};
constexpr FieldKey kButtonFields[] = {
    {"tooltip", check::kTooltip, false, false}, {"target", check::kTarget, true, false},
    {"normal", check::kNormal, true, false},    {"hover", check::kHover, true, false},
    {"x", check::kButtonX, false, true},        {"y", check::kButtonY, false, true},
};

// Field names are compared exactly, unlike keys in FieldOf, which go through SameProfileName. The
// entry is returned as a copy.
template <size_t N>
std::optional<FieldKey> Find(const FieldKey (&fields)[N], std::string_view field) {
  for (const FieldKey& f : fields) {
    if (field == f.field) return f;
  }
  return std::nullopt;
}

// The pointer returned is one of the string literals in the tables, so it stays valid for the
// whole run; null means that the table does not have the key.
template <size_t N>
const char* FieldOf(const FieldKey (&fields)[N], std::string_view key) {
  for (const FieldKey& f : fields) {
    if (SameProfileName(key, f.key)) return f.field;
  }
  return nullptr;
}

// A JSON number that is a whole int.
std::optional<int> WholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const auto n = value.get<long long>();
    if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    return std::nullopt;
  }
  if (value.is_number_unsigned()) {
    const auto n = value.get<unsigned long long>();
    if (n <= INT_MAX) return static_cast<int>(n);
  }
  // Reached by values that are not whole numbers. The JSON library keeps 3.0 as a floating-point
  // number, so it is refused even though its value is whole.
  return std::nullopt;
}

// A member that is absent and one of another type both give nullopt, so callers report them with
// one message. An empty string is still a value.
std::optional<std::string> Text(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

// Each item has exactly one spelling, the one Name() gives, so "button3" parses and "button03",
// "button0" and a bare "button" do not.
std::optional<ItemRef> ItemRef::Parse(std::string_view name) {
  if (name == "main") return ItemRef{Kind::kMain, 0};
  if (name == "exit") return ItemRef{Kind::kExit, 0};
  constexpr std::string_view kButton = "button";
  if (name.substr(0, kButton.size()) != kButton) return std::nullopt;
  const std::string_view digits = name.substr(kButton.size());
  // Digits only: the number parser would also take a sign.
  if (digits.empty() || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int number = 0;
  // A run of digits too long for an int comes back as an error rather than a wrapped number, so it
  // is refused here along with numbers above kMaxLauncherButtons.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number > kMaxLauncherButtons) return std::nullopt;
  return ItemRef{Kind::kButton, number};
}

std::string ItemRef::Name() const {
  switch (kind) {
    case Kind::kMain: return "main";
    case Kind::kExit: return "exit";
    case Kind::kButton: break;
  }
  return "button" + std::to_string(number);
}

std::string ItemRef::ChineseName() const {
  switch (kind) {
    case Kind::kMain: return "背景";
    case Kind::kExit: return "退出按钮";
    case Kind::kButton: break;
  }
  return "按钮 " + std::to_string(number);
}

// The window and the exit button share a section, so a section alone does not tell which of the
// two is meant; the key has to decide.
std::string ItemRef::Section() const { return kind == Kind::kButton ? check::ButtonSection(number) : check::kMainSet; }

std::optional<FieldKey> FindField(const ItemRef& item, std::string_view field) {
  switch (item.kind) {
    case ItemRef::Kind::kMain: return Find(kMainFields, field);
    case ItemRef::Kind::kExit: return Find(kExitFields, field);
    case ItemRef::Kind::kButton: break;
  }
  return Find(kButtonFields, field);
}

// In MainSet a key found in neither table, or an empty one, still points at the window, with a
// null field. In a button's section an unlisted key likewise gives the button with a null field.
std::optional<FieldOfKey> FieldOfSectionKey(std::string_view section, int buttonCount, std::string_view key) {
  if (SameProfileName(section, check::kMainSet)) {
    if (key.empty()) return FieldOfKey{ItemRef{ItemRef::Kind::kMain, 0}, nullptr};
    if (const char* field = FieldOf(kMainFields, key)) return FieldOfKey{ItemRef{ItemRef::Kind::kMain, 0}, field};
    // The exit button's keys live in MainSet; its tooltip is MainSet's only tooltip.
    if (const char* field = FieldOf(kExitFields, key)) return FieldOfKey{ItemRef{ItemRef::Kind::kExit, 0}, field};
    return FieldOfKey{ItemRef{ItemRef::Kind::kMain, 0}, nullptr};
  }
  const int number = check::ButtonNumberOf(std::string(section));
  // With a buttonCount of 3, the section of button 4 gives nullopt: the page has no such button to
  // point at.
  if (number == 0 || number > buttonCount) return std::nullopt;
  return FieldOfKey{ItemRef{ItemRef::Kind::kButton, number}, key.empty() ? nullptr : FieldOf(kButtonFields, key)};
}

namespace {

// The most parts a batch holds: two changes of every button the launcher can make.
constexpr size_t kMostBatchParts = 2 * static_cast<size_t>(kMaxLauncherButtons);

// A batch's parts: changes of the document, not of its history, and no batch in a batch.
std::optional<DesignChange> ParseBatch(const nlohmann::json& json, DesignChange change, std::string* error) {
  // `change` arrives with its op and merge key already filled in by ParseChange; only the parts
  // are added here.
  const auto parts = json.find("changes");
  if (parts == json.end() || !parts->is_array() || parts->empty()) {
    *error = "\"batch\" needs \"changes\", a list of changes";
    return std::nullopt;
  }
  if (parts->size() > kMostBatchParts) {
    *error = "a batch holds at most " + std::to_string(kMostBatchParts) + " changes";
    return std::nullopt;
  }
  for (size_t i = 0; i < parts->size(); ++i) {
    std::string why;
    const nlohmann::json& entry = (*parts)[i];
    // A batch inside is refused before it is read, so that no nesting is ever followed.
    const bool nested = entry.is_object() && Text(entry, "op") == std::optional<std::string>("batch");
    // An entry that is no object is not `nested`, so ParseChange refuses it and its reason lands
    // in `why`. As batches are stopped before this call, the recursion goes one level deep.
    std::optional<DesignChange> part = nested ? std::nullopt : ParseChange(entry, &why);
    if (nested) why = "a batch holds sets, moves, deletes and orders only";
    using Op = DesignChange::Op;
    // These operations parse well on their own, so they can only be told and turned away after
    // ParseChange has accepted the part.
    if (part && (part->op == Op::kAdd || part->op == Op::kUndo || part->op == Op::kRedo)) {
      why = "a batch holds sets, moves, deletes and orders only";
      part.reset();
    }
    if (!part) {
      *error = "change " + std::to_string(i + 1) + " of the batch: " + why;
      return std::nullopt;
    }
    // The batch is one step: its own merge key is the one that counts.
    part->merge.clear();
    change.parts.push_back(std::move(*part));
  }
  return change;
}

}  // namespace

// `error` must not be null: it is written on refusal, and left untouched when a change is
// returned.
std::optional<DesignChange> ParseChange(const nlohmann::json& json, std::string* error) {
  if (!json.is_object()) {
    *error = "a change is a JSON object";
    return std::nullopt;
  }
  const std::optional<std::string> op = Text(json, "op");
  if (!op) {
    *error = "a change needs \"op\"";
    return std::nullopt;
  }
  DesignChange change;
  // A null "merge" counts as absent and leaves the key empty; any other type than a string refuses
  // the change, whatever its operation.
  if (const auto merge = json.find("merge"); merge != json.end() && !merge->is_null()) {
    if (!merge->is_string()) {
      *error = "\"merge\" is a string";
      return std::nullopt;
    }
    change.merge = merge->get<std::string>();
  }
  // Fills change.item, or sets `error` and returns false, so a caller only has to return nullopt.
  auto item = [&]() -> bool {
    const std::optional<std::string> name = Text(json, "item");
    const std::optional<ItemRef> parsed = name ? ItemRef::Parse(*name) : std::nullopt;
    if (!parsed) {
      *error = "\"item\" is \"main\", \"exit\" or \"button<n>\"";
      return false;
    }
    change.item = *parsed;
    return true;
  };

  if (*op == "set") {
    change.op = DesignChange::Op::kSet;
    if (!item()) return std::nullopt;
    const std::optional<std::string> field = Text(json, "field");
    // The item has to be parsed first, because the same name may be a field of one item and not of
    // another: "target" belongs to buttons only.
    if (!field || !FindField(change.item, *field)) {
      *error = "\"field\" is not a field of " + change.item.Name();
      return std::nullopt;
    }
    change.field = *field;
    const auto value = json.find("value");
    if (value == json.end()) {
      *error = "\"set\" needs \"value\"";
      return std::nullopt;
    }
    if (value->is_string()) {
      change.value = value->get<std::string>();
    } else if (const std::optional<int> number = WholeNumber(*value)) {
      // A number becomes decimal text, 40 giving "40", so that `value` has one form. The field's
      // path and number flags are not consulted here.
      change.value = std::to_string(*number);
    } else {
      *error = "\"value\" is a string or a whole number";
      return std::nullopt;
    }
    return change;
  }
  if (*op == "move") {
    change.op = DesignChange::Op::kMove;
    if (!item()) return std::nullopt;
    // The exit button passes this test: it has a position of its own, while the window has none
    // among its fields.
    if (change.item.kind == ItemRef::Kind::kMain) {
      *error = "only buttons move";
      return std::nullopt;
    }
    const auto x = json.find("x"), y = json.find("y");
    const std::optional<int> xs = x != json.end() ? WholeNumber(*x) : std::nullopt;
    const std::optional<int> ys = y != json.end() ? WholeNumber(*y) : std::nullopt;
    if (!xs || !ys) {
      *error = "\"move\" needs whole numbers \"x\" and \"y\"";
      return std::nullopt;
    }
    change.x = *xs;
    change.y = *ys;
    return change;
  }
  if (*op == "add") {
    change.op = DesignChange::Op::kAdd;
    // Absent or null leaves `from` at 0, the default button. A number given must be at least 1, so
    // 0 cannot be asked for by number.
    if (const auto from = json.find("from"); from != json.end() && !from->is_null()) {
      const std::optional<int> number = WholeNumber(*from);
      if (!number || *number < 1) {
        *error = "\"from\" is the number of a button";
        return std::nullopt;
      }
      change.from = *number;
    }
    return change;
  }
  if (*op == "delete") {
    change.op = DesignChange::Op::kDelete;
    if (!item()) return std::nullopt;
    if (change.item.kind != ItemRef::Kind::kButton) {
      *error = "only a configured button can be deleted";
      return std::nullopt;
    }
    return change;
  }
  if (*op == "order") {
    change.op = DesignChange::Op::kOrder;
    if (!item()) return std::nullopt;
    if (change.item.kind != ItemRef::Kind::kButton) {
      *error = "only a configured button has a place in the order";
      return std::nullopt;
    }
    const auto to = json.find("to");
    const std::optional<int> number = to != json.end() ? WholeNumber(*to) : std::nullopt;
    // Only the launcher's limit is checked. Whether that many buttons are configured cannot be
    // judged without the document.
    if (!number || *number < 1 || *number > kMaxLauncherButtons) {
      *error = "\"order\" needs \"to\", the number the button takes";
      return std::nullopt;
    }
    change.to = *number;
    return change;
  }
  if (*op == "batch") {
    // Set before the change is moved away, since ParseBatch returns this same object with its
    // parts.
    change.op = DesignChange::Op::kBatch;
    return ParseBatch(json, std::move(change), error);
  }
  if (*op == "undo" || *op == "redo") {
    change.op = *op == "undo" ? DesignChange::Op::kUndo : DesignChange::Op::kRedo;
    return change;
  }
  *error = "unknown \"op\": " + *op;
  return std::nullopt;
}

}  // namespace tallix::designer
