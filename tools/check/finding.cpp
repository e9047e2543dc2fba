/*
 * Builds two-language messages from numbered patterns and collects findings in the order they are
 * found, counting errors and warnings as they come so that the status needs no pass over the list.
 */
#include "finding.h"

#include <algorithm>
#include <utility>

namespace tallix::check {
namespace {

std::string Fill(const std::string& pattern, std::initializer_list<Phrase> arguments, bool chinese) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
        pattern[i + 2] == '}') {
      const size_t index = static_cast<size_t>(pattern[i + 1] - '0');
      // A number past the arguments drops its placeholder: with the one argument "a", "{0}/{1}"
      // gives "a/". Inserted text is not scanned again, so a file name that holds "{1}" stays as
      // it is.
      if (index < arguments.size()) {
        const Phrase& argument = arguments.begin()[index];
        out += chinese ? argument.zh : argument.en;
      }
      i += 2;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace

// Braces evaluate from left to right, so the copy for en is made before utf8 is moved from.
Phrase Same(std::string utf8) { return Phrase{utf8, std::move(utf8)}; }

Phrase Same(long long number) { return Same(std::to_string(number)); }

Phrase Compose(const Phrase& pattern, std::initializer_list<Phrase> arguments) {
  return Phrase{Fill(pattern.en, arguments, false), Fill(pattern.zh, arguments, true)};
}

Phrase JoinList(const std::vector<Phrase>& items) {
  Phrase joined;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      joined.en += ", ";
      joined.zh += "，";
    }
    joined.en += items[i].en;
    joined.zh += items[i].zh;
  }
  return joined;
}

void Findings::Error(int line, std::string code, Phrase text) {
  list_.push_back({Severity::kError, line, std::move(code), std::move(text)});
  ++errors_;
}

void Findings::Warning(int line, std::string code, Phrase text) {
  list_.push_back({Severity::kWarning, line, std::move(code), std::move(text)});
  ++warnings_;
}

std::vector<Finding> Findings::Sorted() const {
  std::vector<Finding> sorted = list_;
  // The sort must be stable: a plain one could swap two findings of the same line.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return sorted;
}

}  // namespace tallix::check
