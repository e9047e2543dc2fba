/*
 * Keeps a list ordered by last use and a running byte total, both guarded by one mutex. Lookups
 * reorder the list; insertions and budget cuts evict from its front and adjust the total.
 */
#include "gdi/picture_cache.h"

#include <algorithm>

namespace tallix::win32 {

std::optional<PictureCache::Picture> PictureCache::Find(const FileVersion& version, const Request& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.request == request && entry.version == version;
  });
  if (found == entries_.end()) return std::nullopt;
  // Used now: it moves to the end, the last to leave.
  std::rotate(found, found + 1, entries_.end());
  return entries_.back().picture;
}

void PictureCache::SetByteBudget(std::size_t byteBudget) {
  std::lock_guard<std::mutex> lock(mutex_);
  byteBudget_ = byteBudget;
  // A total above the budget is above zero, so front() still has an entry.
  while (bytes_ > byteBudget_) {
    bytes_ -= BytesOf(entries_.front());
    entries_.erase(entries_.begin());
  }
}

void PictureCache::Keep(const FileVersion& version, const timespec& readStart, const Request& request,
                        Picture picture) {
  // BytesOf dereferences the pixels, so null ones must stop here.
  if (picture.pixels == nullptr || !version.SettledBy(readStart, settle_)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // An older version of the same file under the same request is of no use any more.
  std::erase_if(entries_, [&](const Entry& entry) {
    // Size and times are left out, so keeping the same version twice replaces its entry.
    const bool stale = entry.request == request && entry.version.device == version.device &&
                       entry.version.inode == version.inode;
    if (stale) bytes_ -= BytesOf(entry);
    return stale;
  });
  Entry entry{version, request, std::move(picture)};
  const std::size_t bytes = BytesOf(entry);
  // Otherwise the loop below could empty the list and still call front(). With budget 100, 60 held
  // and 50 new, it evicts until at most 50 remain.
  if (bytes > byteBudget_) return;
  while (bytes_ + bytes > byteBudget_) {
    bytes_ -= BytesOf(entries_.front());
    entries_.erase(entries_.begin());
  }
  entries_.push_back(std::move(entry));
  bytes_ += bytes;
}

PictureCache& SharedPictureCache() {
  // Never deleted, so it outlives static objects destroyed at exit.
  static PictureCache* cache = new PictureCache(kFileTimeSettle, kSharedPictureCacheBytes);
  return *cache;
}

}  // namespace tallix::win32
