// Every GDI object lives in one table keyed by its handle. A handle is never a raw pointer to
// the object: a stale or forged handle is looked up and refused instead of dereferenced, which
// is what lets GetObjectA answer 0 for an invalid handle instead of crashing.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tallix::win32 {

enum class GdiKind : uint8_t { Bitmap, Brush, Pen, Font, Region, Dc, Icon };

class GdiObject {
 public:
  explicit GdiObject(GdiKind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  GdiKind kind() const { return kind_; }
  // The last DC holding the object selected has let go of it.
  virtual void LastSelectionReleased() {}
  bool stock = false;
  // DCs that hold this object selected. A selected bitmap refuses deletion; a selected brush,
  // pen or font is freed when the last DC lets go of it (Windows defers those the same way).
  int selectCount = 0;
  bool deletePending = false;

 private:
  GdiKind kind_;
};

// Takes ownership; returns the new handle.
void* RegisterGdiObject(std::unique_ptr<GdiObject> object);
// Stock objects are registered once and never counted or deleted.
void* RegisterStockGdiObject(std::unique_ptr<GdiObject> object);
GdiObject* LookupGdiObject(const void* handle);
// Removes and destroys; false if the handle is unknown.
bool DestroyGdiObject(const void* handle);

template <typename T>
T* LookupGdi(const void* handle) {
  GdiObject* object = LookupGdiObject(handle);
  return object && object->kind() == T::kKind ? static_cast<T*>(object) : nullptr;
}

// Bookkeeping for SelectObject: the DC lets go of `handle`, freeing it if its deletion waited.
void ReleaseSelection(void* handle);
void AcquireSelection(void* handle);

}  // namespace tallix::win32
