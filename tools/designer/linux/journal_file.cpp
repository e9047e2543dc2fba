/*
 * Keeps one journal file per disc, guarded by a lock file beside it. ForDisc takes the lock and
 * writes nothing to the journal; Begin empties the file, writes the first bytes and keeps the
 * descriptor that Append goes on with. A failed Begin or Append, Remove and SetAside all leave no
 * descriptor, and Append then fails until Begin succeeds again.
 */
#include "journal_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "file_writing.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

// Reads errno, so it must be called before another call can change it.
std::string Why() { return std::strerror(errno); }

// The same path must give the same name in every run, or an earlier journal would not be found
// again.
std::string FileNameFor(const std::string& discPath) {
  // FNV-1a of the whole path tells discs apart; the folder's name makes the file recognisable.
  uint64_t hash = 1469598103934665603ull;
  // The cast keeps bytes above 127 from being sign-extended, which would change the hash with the
  // signedness of char.
  for (const char c : discPath) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  std::string name;
  for (const char c : fs::path(discPath).filename().string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // Works byte by byte: a Chinese character of three bytes in UTF-8 becomes three underscores.
    // The name stops at 40 bytes; the hash still covers the whole path.
    if (name.size() < 40) name += plain ? c : '_';
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(hash >> shift) & 15];
  return (name.empty() ? "disc" : name) + "-" + hex + ".journal";
}

}  // namespace

fs::path JournalFile::StateFolder() {
  const char* state = getenv("XDG_STATE_HOME");
  // A relative path is passed over, as it would depend on the working directory.
  if (state != nullptr && state[0] == '/') return fs::path(state) / "tallix-designer";
  const std::string homeFolder = HomeFolder();
  return fs::path(homeFolder.empty() ? "/tmp" : homeFolder) / ".local" / "state" / "tallix-designer";
}

bool JournalFile::EnsureStateFolder(std::string* error) {
  const fs::path folder = StateFolder();
  // The parents as the base directories ask them to be made; only the last must be ours alone.
  std::error_code ignored;
  fs::create_directories(folder.parent_path(), ignored);
  return MakeOwnFolder(folder, 0700, error);
}

std::unique_ptr<JournalFile> JournalFile::ForDisc(const std::string& discPath, std::string* error) {
  if (!EnsureStateFolder(error)) return nullptr;
  const fs::path folder = StateFolder();
  auto journal = std::make_unique<JournalFile>(folder / FileNameFor(discPath));
  const std::string lockFile = journal->file_.string() + ".lock";
  // The lock has a file of its own because the journal is removed and renamed while the lock must
  // hold. O_CLOEXEC matters here: a started program that inherited the descriptor would keep the
  // lock after the designer ends.
  journal->lock_ = UniqueFd(open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (journal->lock_.get() < 0) {
    *error = "cannot open " + lockFile + ": " + Why();
    return nullptr;
  }
  if (flock(journal->lock_.get(), LOCK_EX | LOCK_NB) != 0) {
    *error = errno == EWOULDBLOCK ? "another Tallix Designer has this disc open, and keeps its own unsaved changes"
                                  : "cannot lock " + lockFile + ": " + Why();
    return nullptr;
  }
  return journal;
}

std::optional<std::string> JournalFile::Read(std::string* error) const {
  UniqueFd file(open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) {
    // A missing journal leaves `error` untouched, which is how a caller tells it from one that
    // cannot be read.
    if (errno != ENOENT) *error = "cannot read " + file_.string() + ": " + Why();
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = "cannot read " + file_.string() + ": " + Why();
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

bool JournalFile::Begin(std::string_view bytes, std::string* error) {
  fd_.Reset();
  // O_TRUNC empties the old journal at once, so anything wanted from it must be read before.
  UniqueFd file(open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0 || !WriteAll(file.get(), bytes) || fdatasync(file.get()) != 0) {
    *error = "cannot write " + file_.string() + ": " + Why();
    return false;
  }
  // The name too, or a power cut could leave the folder without it.
  std::error_code ignored;
  SyncToDisk(file_.parent_path(), &ignored);
  fd_ = std::move(file);
  return true;
}

bool JournalFile::Append(std::string_view bytes, std::string* error) {
  if (fd_.get() < 0 || !WriteAll(fd_.get(), bytes) || fdatasync(fd_.get()) != 0) {
    *error = "cannot write " + file_.string() + ": " + Why();
    // What follows would be steps from a state the file does not hold: a new journal must begin.
    fd_.Reset();
    return false;
  }
  return true;
}

void JournalFile::Remove() {
  // The lock file stays, and with it the lock: this object can begin a new journal.
  fd_.Reset();
  unlink(file_.c_str());
}

std::string JournalFile::SetAside() {
  // An open descriptor follows the file through a rename, so without this later records would go
  // into the file set aside.
  fd_.Reset();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string aside = file_.string() + ".unreadable-" + stamp;
  if (rename(file_.c_str(), aside.c_str()) != 0) return "";
  return aside;
}

}  // namespace tallix::designer
