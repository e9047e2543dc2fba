// Which language the designer answers a request in. The page says the author's language in the
// Accept-Language header of every request (the one it shows itself in), so that refusals and
// findings read as the rest of the page; a request that names none gets the language the
// designer was started in.
#pragma once

#include <optional>
#include <string_view>

namespace httplib {
struct Request;
}

namespace tallix::designer {

// Whether to answer in Chinese: the first language of the header the designer speaks (Chinese
// or English) decides; `fallback` when the header is absent or names neither.
bool AnswersInChinese(std::optional<std::string_view> acceptLanguage, bool fallback);
// The same for the request's Accept-Language header.
bool AnswersInChinese(const httplib::Request& request, bool fallback);

}  // namespace tallix::designer
