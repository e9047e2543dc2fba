// The page the browser is opened on: a file of the user's alone that sends the browser on to
// the designer's address. A program's arguments are readable by every local user
// (/proc/PID/cmdline on Linux, a process's command line on Windows), and the browser keeps the
// address it was started with among its own, so the address with its token is never an
// argument: only this file's path is. Where the file goes is each system's (linux/, windows/).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tallix::designer {

class RedirectFile {
 public:
  // Writes the file in a new folder of the user's alone: on Linux mode 0600 in a folder of mode
  // 0700 in $XDG_RUNTIME_DIR (or the temporary folder where there is none), on Windows in the
  // user's own temporary folder. Empty path() with `error` set when it cannot.
  RedirectFile(const std::string& address, std::string* error);
  // The file and its folder go with it.
  ~RedirectFile();
  RedirectFile(const RedirectFile&) = delete;
  RedirectFile& operator=(const RedirectFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  struct Place;  // the folder that holds it, each system's own
  std::unique_ptr<Place> place_;
  std::filesystem::path path_;
};

// The file's text: a refresh and a script, so that the browser goes on with or without scripts,
// and replaces the file's own history entry with the designer's. `address` holds no character
// that HTML or a script string would read otherwise (the designer's: digits, letters, ":/#=.").
std::string RedirectHtml(const std::string& address);

}  // namespace tallix::designer
