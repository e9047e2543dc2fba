#include "answer_language.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace tallix::designer {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The primary tag of one entry ("zh" of "zh-CN;q=0.9"), lower case; "" for a refused entry
// (q=0 says "not this one").
std::string PrimaryTag(std::string_view entry) {
  const size_t semicolon = entry.find(';');
  if (semicolon != std::string_view::npos) {
    std::string_view parameters = entry.substr(semicolon + 1);
    const size_t q = parameters.find("q=");
    if (q != std::string_view::npos) {
      const std::string_view weight = Trim(parameters.substr(q + 2));
      if (!weight.empty() && std::all_of(weight.begin(), weight.end(), [](char c) { return c == '0' || c == '.'; })) {
        return {};
      }
    }
    entry = entry.substr(0, semicolon);
  }
  entry = Trim(entry);
  std::string tag(entry.substr(0, entry.find('-')));
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tag;
}

}  // namespace

bool AnswersInChinese(std::optional<std::string_view> acceptLanguage, bool fallback) {
  if (!acceptLanguage) return fallback;
  // The page lists the author's language first; a browser's own header is in order of
  // preference too, so the first one known wins without weighing the rest.
  std::string_view rest = *acceptLanguage;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string tag = PrimaryTag(rest.substr(0, comma));
    if (tag == "zh") return true;
    if (tag == "en") return false;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return fallback;
}

bool AnswersInChinese(const httplib::Request& request, bool fallback) {
  if (!request.has_header("Accept-Language")) return fallback;
  const std::string header = request.get_header_value("Accept-Language");
  return AnswersInChinese(std::string_view(header), fallback);
}

}  // namespace tallix::designer
