/*
 * Keeps the recent list as one text file in the state folder. Read returns its text and Write
 * replaces it as a whole; neither reports a failure, so a missing file reads as empty text and a
 * failed write leaves the old list.
 */
#include "recent_discs.h"

#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "file_writing.h"
#include "journal_file.h"

namespace tallix::designer::recent_list {
namespace fs = std::filesystem;

namespace {

fs::path RecentFile() { return JournalFile::StateFolder() / "recent"; }

// Ten paths are far less than this; a larger file is read no further.
constexpr std::size_t kLargestList = std::size_t{1} << 20;

}  // namespace

std::string Read() {
  std::ifstream in(RecentFile(), std::ios::binary);
  std::string text;
  char buffer[4096];
  // The limit is 256 whole buffers, so the text never passes it. A short last read ends the loop
  // after its bytes are appended.
  while (in && text.size() < kLargestList) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return text;
}

void Write(const std::string& text) {
  std::string refused;
  if (!JournalFile::EnsureStateFolder(&refused)) return;
  // Written beside it and renamed over it.
  TemporaryFile next(RecentFile().string() + ".XXXXXX");
  if (next.file().get() < 0 || !WriteAll(next.file().get(), text) || !next.file().Close()) return;
  if (rename(next.path().c_str(), RecentFile().c_str()) == 0) next.Keep();
}

// Accepts "/media/disc", but not "media/disc" or a path containing a newline.
bool Keeps(const std::string& path) { return !path.empty() && path[0] == '/' && path.find('\n') == std::string::npos; }

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace tallix::designer::recent_list
