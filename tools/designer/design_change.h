// What the page asks to change, as the session applies it: an item of the face (the window
// itself, the exit button or a configured button), a field of it, and the keys of Config.ini
// they stand for. Parsed from the page's JSON here, so the session never sees JSON.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::designer {

struct ItemRef {
  enum class Kind { kMain, kExit, kButton };
  Kind kind = Kind::kMain;
  int number = 0;  // kButton only, from 1

  // "main", "exit" or "button<n>" (n in decimal, from 1, without leading zeros).
  static std::optional<ItemRef> Parse(std::string_view name);
  std::string Name() const;
  // As the page names it to an author in Chinese: "背景", "退出按钮", "按钮 3".
  std::string ChineseName() const;
  // The section that holds the item's keys: MainSet for the window and the exit button.
  std::string Section() const;
  bool operator==(const ItemRef&) const = default;
};

// A field of an item and its key in the item's section.
struct FieldKey {
  const char* field;  // as the page names it
  const char* key;    // as the launcher asks for it
  bool path;          // a path relative to the disc
  bool number;        // a whole number
};

// The field of the item; nullopt when the item has no such field.
std::optional<FieldKey> FindField(const ItemRef& item, std::string_view field);

// The field of a key of the section, for pointing at a finding; nullopt for keys the page does
// not edit. `item` is the one the section and key belong to.
struct FieldOfKey {
  ItemRef item;
  const char* field = nullptr;  // null: the item as a whole
};
std::optional<FieldOfKey> FieldOfSectionKey(std::string_view section, int buttonCount, std::string_view key);

struct DesignChange {
  // kOrder: the button takes number `to`, which is its place in the launcher's stacking.
  // kBatch: the parts, applied in order as one step of the history; the buttons each part names
  // are numbered as the parts before it left them.
  enum class Op { kSet, kMove, kAdd, kDelete, kUndo, kRedo, kOrder, kBatch };
  Op op = Op::kSet;
  ItemRef item;
  std::string field;
  std::string value;  // kSet: UTF-8 text; a number as the page sent it, in decimal
  int x = 0;          // kMove
  int y = 0;
  int from = 0;       // kAdd: the button copied; 0: a default button
  int to = 0;         // kOrder
  std::vector<DesignChange> parts;  // kBatch: sets, moves, deletes and orders
  std::string merge;  // changes with the same key in a row are one step of the history
};

// The change the JSON describes; nullopt with `error` set (for the author) when it describes
// none. A batch is refused whole when any of its parts is.
std::optional<DesignChange> ParseChange(const nlohmann::json& json, std::string* error);

}  // namespace tallix::designer
