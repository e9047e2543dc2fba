// A new disc: the files an author starts from, made so that nothing already there is touched and
// a layout that fails half-way leaves nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "disc_image.h"
#include "new_file.h"
#include "text_codec.h"

namespace tallix::designer {
namespace fs = std::filesystem;
using check::Compose;
using check::Phrase;
using check::Same;

namespace {

// What was made so far, taken away again unless the layout completes.
class Undo {
 public:
  ~Undo() {
    if (done_) return;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      std::error_code ignored;
      fs::remove(*it, ignored);
    }
  }
  void Made(const fs::path& path) { made_.push_back(path); }
  void Done() { done_ = true; }

 private:
  std::vector<fs::path> made_;
  bool done_ = false;
};

Phrase CannotMake(const fs::path& path, const std::error_code& error) {
  return Compose({"cannot make {0}: {1}", "无法创建 {0}：{1}"}, {Same(path.string()), Same(error.message())});
}

}  // namespace

std::string NewDiscConfigBytes() {
  // Every key of the window, in the order of the key reference, so that the author sees what
  // there is to set; the page fills the pictures in next. The exit button's tooltip is the word
  // an author would write.
  const char* const lines[] = {"[MainSet]",   "ButtonNum=0", "BmpBackgroundPath=", "ExitBtnbmp1=",
                               "ExitBtnbmp2=", "ExitBtnX=0",  "ExitBtnY=0",         "BntTooltip=退出"};
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return check::Utf8ToCp936(text);
}

std::optional<Phrase> NewDisc(const fs::path& folder, std::string_view configBytes) {
  Undo undo;
  std::error_code error;
  // A link in the folder's place would lay the disc out wherever it leads: the name is looked at
  // itself, never followed, before anything is made and again once the folder is made.
  const bool made = mkdir(folder.c_str(), 0755) == 0;
  const int madeError = errno;
  struct stat info{};
  if (!made && madeError == ENOENT) {
    return Compose({"the folder {0} would be in does not exist", "{0} 的上级文件夹不存在"}, {Same(folder.string())});
  }
  if (!made && madeError != EEXIST) return CannotMake(folder, std::error_code(madeError, std::generic_category()));
  if (lstat(folder.c_str(), &info) != 0) return CannotMake(folder, std::error_code(errno, std::generic_category()));
  if (S_ISLNK(info.st_mode)) {
    return Compose({"{0} is a link: a new disc needs a folder of its own", "{0} 是一个链接：新光盘需要一个自己的文件夹"},
                   {Same(folder.string())});
  }
  if (!S_ISDIR(info.st_mode)) {
    return Compose({"{0} exists and is not a folder", "{0} 已存在，且不是文件夹"}, {Same(folder.string())});
  }
  if (info.st_uid != geteuid()) {
    return Compose({"{0} belongs to another user", "{0} 属于其他用户"}, {Same(folder.string())});
  }
  if (made) {
    undo.Made(folder);
  } else if (!fs::is_empty(folder, error) || error) {
    return Compose({"{0} is not empty: a new disc needs a new folder, or an empty one",
                    "{0} 不是空的：新光盘需要一个新的或空的文件夹"},
                   {Same(folder.string())});
  }

  const fs::path pictures = folder / "Pic";
  if (mkdir(pictures.c_str(), 0755) != 0) return CannotMake(pictures, std::error_code(errno, std::generic_category()));
  undo.Made(pictures);
  const fs::path config = folder / "Config.ini";
  if (!WriteNewFile(config, configBytes.empty() ? NewDiscConfigBytes() : std::string(configBytes), &error)) return CannotMake(config, error);
  undo.Made(config);
  SyncToDisk(folder, &error);
  undo.Done();
  return std::nullopt;
}

}  // namespace tallix::designer
