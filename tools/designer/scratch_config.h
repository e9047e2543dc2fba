// A private Config.ini outside the disc: the edited text, written where the checker and the
// launcher's window read it, so that neither reads the author's file before it is saved. The
// disc's own folder stays the one every path in it is joined to.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tallix::designer {

class ScratchConfig {
 public:
  // A folder of its own under $TMPDIR (or /tmp; on Windows the user's temporary folder),
  // readable by this user only; null with `error`
  // set when none can be made.
  static std::unique_ptr<ScratchConfig> Make(std::string* error);
  // Removes the file and its folder.
  ~ScratchConfig();
  ScratchConfig(const ScratchConfig&) = delete;
  ScratchConfig& operator=(const ScratchConfig&) = delete;

  // Replaces the file's bytes; false with `error` set.
  bool Write(const std::string& bytes, std::string* error) const;
  // The file as a Windows path, as the launcher's configuration code takes it.
  const std::string& windowsPath() const { return windowsPath_; }

  // Another file of the folder (a plain name), written whole; its Windows path, or "" with
  // `error` set. Removed with the folder.
  std::string WriteBeside(const std::string& name, const std::string& bytes, std::string* error);

 private:
  explicit ScratchConfig(std::string folder);
  static bool WriteWhole(const std::string& file, const std::string& bytes, std::string* error);

  std::string folder_;
  std::string file_;
  std::string windowsPath_;
  std::vector<std::string> beside_;
};

}  // namespace tallix::designer
