// The page's files, built into the program from tools/designer/web/ (embed_web.cmake), so that
// the designer is one file and serves exactly the page it was built with.
#pragma once

#include <cstddef>
#include <string_view>

namespace tallix::designer {

struct WebAsset {
  const char* path;         // "/index.html", "/js/state.js"
  const char* contentType;  // with its charset for text
  const unsigned char* bytes;
  std::size_t size;
};

// The file served at `path` ("/" is "/index.html"); null when there is none.
const WebAsset* FindWebAsset(std::string_view path);

}  // namespace tallix::designer
