#include "kernel/profile_cache.h"

#include <limits>

#include "kernel/profile_text.h"

namespace tallix::win32 {
namespace {

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec Minus(timespec t, const timespec& d) {
  t.tv_sec -= d.tv_sec;
  t.tv_nsec -= d.tv_nsec;
  if (t.tv_nsec < 0) {
    t.tv_nsec += 1000000000L;
    --t.tv_sec;
  }
  return t;
}

// Two seconds is FAT's step; a little more covers a file stamped just before the read began.
constexpr timespec kSharedSettle{3, 0};

}  // namespace

std::shared_ptr<const ProfileIndex> ProfileCache::Load(const std::string& nativePath) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::optional<FileVersion> now = RegularFileVersion(nativePath);
  if (!now) return nullptr;
  if (trusted_ && index_ != nullptr && path_ == nativePath && version_ == *now) return index_;

  timespec readStart{};
  clock_gettime(CLOCK_REALTIME, &readStart);
  std::optional<RegularFileContent> content = ReadRegularFile(nativePath, std::numeric_limits<std::size_t>::max());
  if (!content) return nullptr;
  // A file read again only because it changed too recently to be trusted mostly holds what it
  // held: the parsed copy stays when the bytes are the same, so that a launcher (or a check)
  // started right after the file was saved does not parse it once per question.
  if (index_ == nullptr || path_ != nativePath || content->bytes != bytes_) {
    index_ = std::make_shared<const ProfileIndex>(DecodeProfileBytes(content->bytes));
    bytes_ = std::move(content->bytes);
  }
  path_ = nativePath;
  version_ = content->version;
  const timespec quietSince = Minus(readStart, settle_);
  trusted_ = Before(version_.modified, quietSince) && Before(version_.changed, quietSince);
  return index_;
}

ProfileCache& SharedProfileCache() {
  static ProfileCache cache(kSharedSettle);
  return cache;
}

}  // namespace tallix::win32
