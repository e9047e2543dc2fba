// The pixel memory of bitmaps, shared between bitmaps whose pixels are equal.
//
// A disc may give every one of thousands of buttons the same two pictures; each LoadImageA
// makes a bitmap of its own, and each button then blackens its copy's see-through pixels in
// the same way. Held once per bitmap, those equal pixels were most of the launcher's memory.
// Bitmaps therefore share one store while their pixels are equal: a bitmap about to be written
// takes a copy of its own first (copy on write), and a bitmap whose pixels have settled (just
// loaded, or let go by the last DC it was drawn into) looks for an equal store to share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tallix::win32 {

class PixelStore {
 public:
  // Zero-filled, or adopting words already filled.
  explicit PixelStore(std::size_t words);
  PixelStore(std::unique_ptr<uint32_t[]> words, std::size_t count);
  ~PixelStore();
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  const uint32_t* words() const { return words_.get(); }
  std::size_t size() const { return count_; }

 private:
  friend class PixelStoreRef;

  std::unique_ptr<uint32_t[]> words_;
  std::size_t count_;
  uint64_t hash_ = 0;
  bool pooled_ = false;  // listed for sharing under hash_; its words must not change
  std::weak_ptr<PixelStore> self_;
};

// One bitmap's hold on its pixels.
class PixelStoreRef {
 public:
  explicit PixelStoreRef(std::shared_ptr<PixelStore> store) : store_(std::move(store)) {}

  const uint32_t* read() const { return store_->words(); }
  // The bitmap's own words, copied first if another bitmap shares them.
  uint32_t* write();
  // Trades the words for an equal store that other bitmaps already share, if there is one,
  // and offers them for sharing otherwise.
  void Share();
  // Holders of these very words, this one included: bitmaps, and the picture cache.
  long holders() const { return store_.use_count(); }
  const std::shared_ptr<PixelStore>& store() const { return store_; }

 private:
  std::shared_ptr<PixelStore> store_;
};

// Stores offered for sharing and alive now (for tests).
std::size_t SharedPixelStoreCount();

}  // namespace tallix::win32
