// The redirect page's text, the same on every system; where its file goes is each system's
// (linux/redirect_file.cpp, windows/redirect_file.cpp).
#include "redirect_file.h"

namespace tallix::designer {

std::string RedirectHtml(const std::string& address) {
  return "<!DOCTYPE html>\n"
         "<html><head><meta charset=\"utf-8\"><meta name=\"referrer\" content=\"no-referrer\">\n"
         "<meta http-equiv=\"refresh\" content=\"0; url=" + address + "\">\n"
         "<title>Tallix Designer</title></head>\n"
         "<body><p>Opening Tallix Designer&hellip;</p>\n"
         "<script>window.location.replace(\"" + address + "\");</script>\n"
         "</body></html>\n";
}

}  // namespace tallix::designer
