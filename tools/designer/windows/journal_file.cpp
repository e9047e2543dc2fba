#include "journal_file.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <ctime>

#include "file_version.h"
#include "windows/known_folders.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

// A journal is the text of one session's changes: far below this.
constexpr std::size_t kLargestJournal = std::size_t{1} << 30;

std::wstring FileNameFor(const std::string& discPath) {
  // FNV-1a of the whole path tells discs apart; the folder's name makes the file recognisable.
  uint64_t hash = 1469598103934665603ull;
  for (const char c : discPath) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  const std::size_t slash = discPath.find_last_of("\\/");
  const std::string last = slash == std::string::npos ? discPath : discPath.substr(slash + 1);
  std::wstring name;
  for (const char c : last) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (name.size() < 40) name += plain ? static_cast<wchar_t>(c) : L'_';
  }
  static constexpr wchar_t kHex[] = L"0123456789abcdef";
  std::wstring hex;
  for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(hash >> shift) & 15];
  return (name.empty() ? L"disc" : name) + L"-" + hex + L".journal";
}

std::string CannotWrite(const fs::path& file) {
  return "cannot write " + DescribeFileError(file.wstring(), GetLastError());
}

}  // namespace

std::unique_ptr<JournalFile> JournalFile::ForDisc(const std::string& discPath, std::string* error) {
  const std::optional<std::wstring> folder = StateFolder(error);
  if (!folder) return nullptr;
  auto journal = std::make_unique<JournalFile>(fs::path(*folder + L"\\" + FileNameFor(discPath)));
  // Opened sharing nothing: a second designer on the disc is refused until this one ends,
  // however it ends, since Windows closes the handle with the process.
  const std::wstring lockFile = journal->file_.wstring() + L".lock";
  journal->lock_ = UniqueHandle(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!journal->lock_.valid()) {
    *error = GetLastError() == ERROR_SHARING_VIOLATION
                 ? "another Tallix Designer has this disc open, and keeps its own unsaved changes"
                 : "cannot open " + DescribeFileError(lockFile, GetLastError());
    return nullptr;
  }
  return journal;
}

std::optional<std::string> JournalFile::Read(std::string* error) const {
  const std::string path = DisplayPath(file_.wstring());
  if (GetFileAttributesW(file_.wstring().c_str()) == INVALID_FILE_ATTRIBUTES &&
      GetLastError() == ERROR_FILE_NOT_FOUND) {
    return std::nullopt;
  }
  std::optional<RegularFileContent> content = ReadRegularFile(path, kLargestJournal);
  if (!content) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  return std::move(content->bytes);
}

bool JournalFile::Begin(std::string_view bytes, std::string* error) {
  handle_.Reset();
  // Written by this designer alone (it holds the lock), so each record lands after the last.
  UniqueHandle file(CreateFileW(file_.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() || !WriteAllAndFlush(file.get(), bytes)) {
    *error = CannotWrite(file_);
    return false;
  }
  handle_ = std::move(file);
  return true;
}

bool JournalFile::Append(std::string_view bytes, std::string* error) {
  if (!handle_.valid() || !WriteAllAndFlush(handle_.get(), bytes)) {
    *error = CannotWrite(file_);
    // What follows would be steps from a state the file does not hold: a new journal must begin.
    handle_.Reset();
    return false;
  }
  return true;
}

void JournalFile::Remove() {
  handle_.Reset();
  DeleteFileW(file_.wstring().c_str());
}

std::string JournalFile::SetAside() {
  handle_.Reset();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::wstring aside = file_.wstring() + L".unreadable-" + std::wstring(stamp, stamp + std::strlen(stamp));
  if (!MoveFileExW(file_.wstring().c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return "";
  return DisplayPath(aside);
}

}  // namespace tallix::designer
