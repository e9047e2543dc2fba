#include "kernel/profile_cache.h"

#include <limits>

#include "kernel/profile_text.h"

namespace tallix::win32 {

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
  trusted_ = version_.SettledBy(readStart, settle_);
  return index_;
}

void ProfileCache::Adopt(const std::string& nativePath, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::optional<FileVersion> now = RegularFileVersion(nativePath);
  if (!now) return;
  if (index_ == nullptr || path_ != nativePath || bytes != bytes_) {
    index_ = std::make_shared<const ProfileIndex>(DecodeProfileBytes(bytes));
    bytes_ = std::move(bytes);
  }
  path_ = nativePath;
  version_ = *now;
  trusted_ = true;
}

ProfileCache& SharedProfileCache() {
  static ProfileCache cache(kFileTimeSettle);
  return cache;
}

}  // namespace tallix::win32
