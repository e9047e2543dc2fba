// The shape of Config.ini: sections the launcher never reads, keys it does not know, names given
// twice (only the first counts), values longer than its lookup returns, and numbers it reads
// otherwise than written.
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "check_context.h"
#include "text_codec.h"

namespace tallix::check {
namespace {

// Both IsKnownKey and Nearest work from these two tables, so a key missing here is reported as
// unknown-key and is not offered as a suggestion either.
const char* const kMainSetKeys[] = {kButtonNum, kBackground, kExitNormal, kExitHover, kExitX, kExitY, kTooltip};
const char* const kButtonKeys[] = {kTooltip, kTarget, kNormal, kHover, kButtonX, kButtonY};
// Names listed here leave the key loop of CheckSection before its other tests, so a repeated or
// overlong designer key gives no finding there.
const char* const kDesignerMainSetKeys[] = {kDesignerExitWords, kDesignerExitSymbol, kDesignerExitStyle, kDesignerExitColours,
                                            kDesignerExitPicture, kDesignerExitHoverPicture, kDesignerBackground,
                                            kDesignerTitle, kDesignerSubtitle, kDesignerLogo};
const char* const kDesignerButtonKeys[] = {kDesignerWords, kDesignerStyle, kDesignerColours, kDesignerPicture,
                                           kDesignerHoverPicture};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits (insert, delete, replace one byte) from one name to the other, letter case ignored.
size_t Distance(const std::string& a, const std::string& b) {
  // A single row of the edit table is kept: after round i, row[j] is the cost of turning the first
  // i bytes of `a` into the first j bytes of `b`. "Buton" against "Button" ends at 1, for the one
  // missing t.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] must be saved before it is overwritten, because the next column needs it as
      // its diagonal, the cost of keeping or replacing a byte.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The known name a typo most likely meant: at most two edits away.
template <size_t N>
const char* Nearest(const std::string& name, const char* const (&known)[N]) {
  const char* best = nullptr;
  // Starting at 3 with a strict comparison lets through distances up to 2; with equal distances
  // the name earlier in the table wins.
  size_t bestDistance = 3;
  for (const char* candidate : known) {
    const size_t d = Distance(name, candidate);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

// The section decides which table counts: a button's key written in the main section is unknown
// there unless the main table lists it too.
bool IsKnownKey(const std::string& name, bool mainSet) {
  if (mainSet) {
    return std::any_of(std::begin(kMainSetKeys), std::end(kMainSetKeys), [&](const char* k) { return SameProfileName(name, k); });
  }
  return std::any_of(std::begin(kButtonKeys), std::end(kButtonKeys), [&](const char* k) { return SameProfileName(name, k); });
}

// This looks at the name alone, whatever the section, so CheckSectionsAndKeys also asks IsKnownKey
// before it checks a number. CheckSection uses it to tell which default, 0 or empty, a missing key
// gets.
bool IsNumberKey(const std::string& name) {
  return SameProfileName(name, kButtonNum) || SameProfileName(name, kExitX) || SameProfileName(name, kExitY) ||
         SameProfileName(name, kButtonX) || SameProfileName(name, kButtonY);
}

Phrase SectionName(const std::string& name) { return Same(Concat("[", Cp936ToUtf8(name), "]")); }

// What a section the launcher never reads was perhaps meant to be.
std::string MeantSection(const std::string& name) {
  // Trailing digits are split off so that the typo is measured on the word alone: "Buton07" gives
  // "Buton", one edit from "Button", and the digits "07", which become the suggestion "Button7".
  size_t digitsAt = name.size();
  while (digitsAt > 0 && name[digitsAt - 1] >= '0' && name[digitsAt - 1] <= '9') --digitsAt;
  if (digitsAt < name.size() && Distance(name.substr(0, digitsAt), "Button") <= 2) {
    std::string digits = name.substr(digitsAt);
    // Leading zeros go because ButtonNumberOf refuses a number that starts with 0. The digits are
    // not empty here, as the condition above has made sure, so size() - 1 cannot wrap around.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return "Button" + digits;
  }
  // An empty result means that nothing is close enough, and the caller then leaves out the
  // question.
  return Distance(name, kMainSet) <= 2 ? kMainSet : "";
}

// The tests run from the widest reason to the narrowest, and each of the first three returns at
// once: a section that is shadowed, unknown or beyond the count gets one warning, and its keys get
// none.
void CheckSection(CheckContext& context, const ConfigSection& section) {
  Findings& findings = context.findings;
  if (section.shadowed) {
    const ConfigSection* first = context.lines.FindSection(section.name);
    findings.Warning(section.line, "duplicate-section",
                     Compose({"{0} appears again: the launcher reads only the first one, at line {1}",
                              "{0} 重复出现：启动器只读取第一个（第 {1} 行）"},
                             {SectionName(section.name), Same(first != nullptr ? first->line : 0)}));
    return;
  }
  const bool mainSet = SameProfileName(section.name, kMainSet);
  const int number = ButtonNumberOf(section.name);
  if (!mainSet && number == 0) {
    const std::string meant = MeantSection(section.name);
    findings.Warning(section.line, "unknown-section",
                     meant.empty()
                         ? Compose({"the launcher never reads {0}", "启动器从不读取 {0}"}, {SectionName(section.name)})
                         : Compose({"the launcher never reads {0} (did you mean [{1}]?)", "启动器从不读取 {0}（是否应为 [{1}]？）"},
                                   {SectionName(section.name), Same(meant)}));
    return;
  }
  if (number > context.config.buttonCount) {
    // The key is looked up only to choose the wording: a missing ButtonNum is explained
    // differently from one that is set too low. With ButtonNum=3, [Button5] is told that [Button1]
    // to [Button3] are read.
    const ConfigEntry* count = context.lines.FindKey(kMainSet, kButtonNum);
    findings.Warning(section.line, "section-beyond-count",
                     count == nullptr
                         ? Compose({"{0} is not read: ButtonNum is not set, so the launcher makes no buttons",
                                    "{0} 不会被读取：没有设置 ButtonNum，启动器不创建任何按钮"},
                                   {SectionName(section.name)})
                         : Compose({"{0} is not read: ButtonNum is {1}, so the launcher reads only [Button1] to [Button{1}]",
                                    "{0} 不会被读取：ButtonNum 为 {1}，启动器只读取 [Button1] 到 [Button{1}]"},
                                   {SectionName(section.name), Same(std::max(context.config.buttonCount, 0))}));
    return;
  }

  // Holds the first entry of each recognised name. The pointers stay valid because the section's
  // entries are not changed during the loop.
  std::vector<const ConfigEntry*> known;
  for (const ConfigEntry& entry : section.entries) {
    // The designer's own: the launcher never reads them, so neither their length nor their
    // spelling matters to it.
    if (IsDesignerKey(entry.name, mainSet)) continue;
    if (!IsKnownKey(entry.name, mainSet)) {
      // Nearest takes its array by reference with the length as a template argument, and the two
      // tables differ in length, so the choice is between two calls and not between two arrays.
      const char* meant = mainSet ? Nearest(entry.name, kMainSetKeys) : Nearest(entry.name, kButtonKeys);
      const Phrase key = Same(Cp936ToUtf8(entry.name));
      // There are three wordings: no similar name, a similar name that is already set, and a
      // similar name that is not set. Only the last also says which value the launcher falls back
      // to, since there the typo probably cost the author a setting.
      findings.Warning(entry.line, "unknown-key",
                       meant == nullptr
                           ? Compose({"the launcher does not know the key {0} in {1} and ignores it",
                                      "启动器不认识 {1} 中的键 {0}，会忽略它"},
                                     {key, SectionName(section.name)})
                       : context.lines.FindKey(section.name, meant) != nullptr
                           ? Compose({"the launcher does not know the key {0} in {1} and ignores it (did you mean {2}?)",
                                      "启动器不认识 {1} 中的键 {0}，会忽略它（是否应为 {2}？）"},
                                     {key, SectionName(section.name), Same(meant)})
                           : Compose({"the launcher does not know the key {0} in {1} and ignores it (did you mean {2}? "
                                      "{2} is not set, so the launcher takes {3})",
                                      "启动器不认识 {1} 中的键 {0}，会忽略它（是否应为 {2}？{1} 中没有设置 {2}，启动器会取{3}）"},
                                     {key, SectionName(section.name), Same(meant),
                                      IsNumberKey(meant) ? Phrase{"0", " 0"} : Phrase{"it as empty", "空值"}}));
      continue;
    }
    const auto earlier = std::find_if(known.begin(), known.end(),
                                      [&](const ConfigEntry* e) { return SameProfileName(e->name, entry.name); });
    if (earlier != known.end()) {
      findings.Warning(entry.line, "duplicate-key",
                       Compose({"{0} is set again in {1}: the launcher reads only the first, at line {2}",
                                "{1} 中重复设置了 {0}：启动器只读取第一个（第 {2} 行）"},
                               {Same(Cp936ToUtf8(entry.name)), SectionName(section.name), Same((*earlier)->line)}));
      // A repeated key is not measured for length, because its value is not read.
      continue;
    }
    known.push_back(&entry);
    // A value of exactly kLongestValue bytes still fits. The length is in code page 936 bytes, so
    // a Chinese character counts as two.
    if (entry.value.size() > kLongestValue) {
      findings.Error(entry.line, "value-cut",
                     Compose({"the value of {0} is {1} bytes long; the launcher reads only its first {2} bytes: {3}",
                              "{0} 的值长 {1} 字节，启动器只读取前 {2} 字节：{3}"},
                             {Same(Cp936ToUtf8(entry.name)), Same(static_cast<long long>(entry.value.size())),
                              Same(static_cast<long long>(kLongestValue)), Quoted(entry.value.substr(0, kLongestValue))}));
    }
  }
}

// A number the launcher reads as something other than what is written: it takes an optional
// sign and the digits that follow, and nothing after them.
void CheckNumber(CheckContext& context, const ConfigEntry& entry) {
  const std::string& value = entry.value;
  size_t i = 0;
  while (i < value.size() && isspace(static_cast<unsigned char>(value[i]))) ++i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  const size_t digitsAt = i;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
  // Silent only when at least one digit was seen and the digits reach the end: "-5" passes, while
  // "12px", "+" and an empty value go on to the warning.
  if (i == value.size() && i > digitsAt) return;
  // strtoll skips blanks and takes a sign and digits just as the scan above does, so the message
  // shows 12 for "12px" and 0 for a value without leading digits.
  const long long read = strtoll(value.c_str(), nullptr, 10);
  context.findings.Warning(entry.line, "not-a-number",
                           Compose({"{0}={1} is not a whole number: the launcher reads it as {2}",
                                    "{0}={1} 不是整数：启动器会把它读作 {2}"},
                                   {Same(Cp936ToUtf8(entry.name)), Same(Cp936ToUtf8(value)), Same(read)}));
}

}  // namespace

// The lambda is generic because the two tables are arrays of different lengths.
bool IsDesignerKey(const std::string& name, bool mainSet) {
  auto in = [&](const auto& keys) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return SameProfileName(name, k); });
  };
  return mainSet ? in(kDesignerMainSetKeys) : in(kDesignerButtonKeys);
}

// The reverse of ButtonNumberOf: 7 gives "Button7", without leading zeros.
std::string ButtonSection(int number) { return "Button" + std::to_string(number); }

int ButtonNumberOf(const std::string& name) {
  // A bare "Button" is refused here, which also guarantees that digits[0] below exists.
  if (name.size() <= 6 || !SameProfileName(name.substr(0, 6), "Button")) return 0;
  const std::string digits = name.substr(6);
  // "Button07" is not the name ButtonSection builds for 7, so it counts as no button. At most five
  // digits keep atoi within the range of int.
  if (digits[0] == '0' || digits.size() > 5) return 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  const int number = atoi(digits.c_str());
  // A number above the launcher's limit also gives 0, so CheckSection reports such a section as
  // unknown and not as beyond the count.
  return number <= kMaxLauncherButtons ? number : 0;
}

// Takes code page 936 bytes and returns UTF-8, so text that is already converted must not be
// passed in.
Phrase Quoted(const std::string& cp936) {
  const std::string text = Cp936ToUtf8(cp936);
  return Phrase{Concat("\"", text, "\""), Concat("“", text, "”")};
}

void CheckSectionsAndKeys(CheckContext& context) {
  for (const ConfigSection& section : context.lines.sections()) {
    CheckSection(context, section);
    if (section.shadowed) continue;
    // The count matters here as well: numbers in a section that CheckSection has just reported as
    // not read would only add noise.
    const bool read = SameProfileName(section.name, kMainSet) ||
                      (ButtonNumberOf(section.name) > 0 && ButtonNumberOf(section.name) <= context.config.buttonCount);
    if (!read) continue;
    // The entry must be taken by reference: the test below compares its address with the one
    // FindKey returns, and a copy would never match.
    for (const ConfigEntry& entry : section.entries) {
      // Only the first of a name counts, and only that one is read as a number.
      if (IsNumberKey(entry.name) && context.lines.FindKey(section.name, entry.name) == &entry &&
          IsKnownKey(entry.name, SameProfileName(section.name, kMainSet))) {
        CheckNumber(context, entry);
      }
    }
  }
}

}  // namespace tallix::check
