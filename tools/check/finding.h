// What the checker reports: findings, each a line of Config.ini (or the file as a whole), a
// severity, a stable code for scripts and tests, and its text in both languages of the tool.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace tallix::check {

// One text in English and in Chinese, both UTF-8. The language is chosen only when printing,
// so everything the checker builds carries both.
struct Phrase {
  std::string en;
  std::string zh;
};

// The same text in both languages: a number, a file name, a value from the disc.
Phrase Same(std::string utf8);
Phrase Same(long long number);

// The pieces one after the other. Built by appending: gcc 12 at -O3 reports a false
// overlapping copy for "literal" + std::string.
template <typename... Pieces>
std::string Concat(const Pieces&... pieces) {
  std::string text;
  (text.append(pieces), ...);
  return text;
}

// Fills {0} to {9} in each language's pattern with that language's text of the arguments.
Phrase Compose(const Phrase& pattern, std::initializer_list<Phrase> arguments);

// Joins phrases with the language's separator (", " or "，").
Phrase JoinList(const std::vector<Phrase>& items);

enum class Severity { kWarning, kError };

struct Finding {
  Severity severity = Severity::kError;
  int line = 0;  // 0: the file as a whole
  std::string code;
  Phrase text;
};

class Findings {
 public:
  void Error(int line, std::string code, Phrase text);
  void Warning(int line, std::string code, Phrase text);

  // In the order of the file: findings about the whole file first, then by line; those of one
  // line in the order they were found.
  std::vector<Finding> Sorted() const;
  // How many there are, and those found since there were `count`, in the order found.
  size_t size() const { return list_.size(); }
  std::vector<Finding> Since(size_t count) const { return {list_.begin() + static_cast<std::ptrdiff_t>(count), list_.end()}; }
  void Add(const Finding& finding) { finding.severity == Severity::kError ? Error(finding.line, finding.code, finding.text) : Warning(finding.line, finding.code, finding.text); }
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  // 0 clean, 1 warnings only, 2 errors.
  int Status() const { return errors_ > 0 ? 2 : warnings_ > 0 ? 1 : 0; }

 private:
  std::vector<Finding> list_;
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace tallix::check
