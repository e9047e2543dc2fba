// Where a disc's journal lives and how it is written: one file per disc in the user's state
// folder ($XDG_STATE_HOME/tallix-designer, by default ~/.local/state/tallix-designer; on Windows
// %LOCALAPPDATA%\Tallix Designer), named by the disc folder's real path, readable by the user
// alone, never on the disc. Every write is on the device (fdatasync, FlushFileBuffers) before it
// returns, since the change it records is answered next.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include "windows/file_writing.h"
#else
#include "unique_fd.h"
#endif

namespace tallix::designer {

class JournalFile {
 public:
  // The journal of the disc whose real path is `discPath`, held by this designer alone while it
  // lives; null with `error` set when the state folder cannot be made, or when another designer
  // has the disc open (its unsaved changes are in its journal, and two writers would mix them).
  static std::unique_ptr<JournalFile> ForDisc(const std::string& discPath, std::string* error);
#ifndef _WIN32
  // The state folder: $XDG_STATE_HOME/tallix-designer, or ~/.local/state/tallix-designer.
  static std::filesystem::path StateFolder();
  // Makes it where it is missing (mode 0700); false with `error` set when it is not a folder of
  // this user's.
  static bool EnsureStateFolder(std::string* error);
#endif

  explicit JournalFile(std::filesystem::path file) : file_(std::move(file)) {}

  // The journal as it is on disk; nullopt when there is none (or, with `error` set, when it
  // cannot be read).
  std::optional<std::string> Read(std::string* error) const;
  // Replaces whatever journal there was with these bytes, which begin a new one.
  bool Begin(std::string_view bytes, std::string* error);
  // Adds a record to the journal begun.
  bool Append(std::string_view bytes, std::string* error);
#ifdef _WIN32
  bool begun() const { return handle_.valid(); }
#else
  bool begun() const { return fd_.get() >= 0; }
#endif
  // The journal ends: its file goes.
  void Remove();
  // A journal that cannot be read is kept under another name beside it, for the author to look
  // at or send; the new name, or "" when it cannot be moved.
  std::string SetAside();

  const std::filesystem::path& path() const { return file_; }

 private:
  std::filesystem::path file_;
#ifdef _WIN32
  UniqueHandle handle_;
  UniqueHandle lock_;  // the journal's lock file, opened sharing nothing, for as long as this lives
#else
  UniqueFd fd_;
  UniqueFd lock_;  // an exclusive lock on the journal's lock file, for as long as this lives
#endif
};

}  // namespace tallix::designer
