#include "gdi/pixel_store.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace tallix::win32 {
namespace {

// Stores offered for sharing, by the hash of their words. A store leaves when it dies or is
// about to be written.
struct Pool {
  std::mutex lock;
  std::unordered_multimap<uint64_t, PixelStore*> stores;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every bitmap, static ones included
  return *pool;
}

void Unlist(PixelStore* store, uint64_t hash) {
  auto [first, last] = ThePool().stores.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (it->second == store) {
      ThePool().stores.erase(it);
      return;
    }
  }
}

// One step of the hash's lanes: 64-bit multiply and fold.
inline uint64_t MixLane(uint64_t lane, const uint32_t* twoWords) {
  uint64_t pair;
  std::memcpy(&pair, twoWords, sizeof pair);
  lane = (lane ^ pair) * 0xFF51AFD7ED558CCDull;
  lane ^= lane >> 32;
  // Kept in a general register: vectorised, the 64-bit multiplications would each take
  // three of SSE2's narrower ones and run slower than these.
  __asm__("" : "+r"(lane));
  return lane;
}

// 64-bit multiply-and-fold hash over the words: four independent lanes of two words each, so
// that the multiplications overlap instead of waiting on one another (a picture of a full
// screen is eight megabytes, hashed as it loads), folded together at the end.
uint64_t HashWords(const uint32_t* words, std::size_t count) {
  uint64_t a = 0x9E3779B97F4A7C15ull ^ count, b = 0xC2B2AE3D27D4EB4Full, c = 0x165667B19E3779F9ull,
           d = 0x27D4EB2F165667C5ull;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    a = MixLane(a, words + i);
    b = MixLane(b, words + i + 2);
    c = MixLane(c, words + i + 4);
    d = MixLane(d, words + i + 6);
  }
  uint64_t h = a;
  for (uint64_t lane : {b, c, d}) h = (h ^ lane) * 0xFF51AFD7ED558CCDull, h ^= h >> 32;
  for (; i < count; ++i) h = (h ^ words[i]) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

}  // namespace

PixelStore::PixelStore(std::size_t words) : words_(new uint32_t[words]()), count_(words) {}

PixelStore::PixelStore(std::unique_ptr<uint32_t[]> words, std::size_t count)
    : words_(std::move(words)), count_(count) {}

PixelStore::~PixelStore() {
  if (!pooled_) return;
  std::lock_guard<std::mutex> guard(ThePool().lock);
  Unlist(this, hash_);
}

uint32_t* PixelStoreRef::write() {
  if (store_.use_count() > 1) {
    auto own = std::make_shared<PixelStore>(store_->count_);
    std::memcpy(own->words_.get(), store_->words_.get(), store_->count_ * sizeof(uint32_t));
    store_ = std::move(own);
  } else if (store_->pooled_) {
    std::lock_guard<std::mutex> guard(ThePool().lock);
    Unlist(store_.get(), store_->hash_);
    store_->pooled_ = false;
  }
  return store_->words_.get();
}

void PixelStoreRef::Share() {
  if (store_->pooled_) return;
  const uint64_t hash = HashWords(store_->words(), store_->count_);
  std::shared_ptr<PixelStore> equal;
  {
    std::lock_guard<std::mutex> guard(ThePool().lock);
    auto [first, last] = ThePool().stores.equal_range(hash);
    for (auto it = first; it != last && equal == nullptr; ++it) {
      PixelStore* candidate = it->second;
      if (candidate->count_ != store_->count_ ||
          std::memcmp(candidate->words(), store_->words(), store_->count_ * sizeof(uint32_t)) != 0) {
        continue;
      }
      equal = candidate->self_.lock();  // null while its last holder is letting it go
    }
    if (equal == nullptr) {
      store_->hash_ = hash;
      store_->pooled_ = true;
      store_->self_ = store_;
      ThePool().stores.emplace(hash, store_.get());
      return;
    }
  }
  // Outside the lock: dropping the last hold on our words unlists nothing, but frees them.
  store_ = std::move(equal);
}

std::size_t SharedPixelStoreCount() {
  std::lock_guard<std::mutex> guard(ThePool().lock);
  return ThePool().stores.size();
}

}  // namespace tallix::win32
