// The maps from handles to the library's objects. A permanent entry belongs to an object that
// bound itself to a handle (Attach); a temporary entry is a wrapper made by FromHandle, owned by
// the map and deleted when the framework frees its temporaries. Freeing a temporary first
// unbinds it, so it never releases the handle it wrapped.
#pragma once

#include <functional>
#include <utility>
#include <unordered_map>

#include "afx/afx_base.h"

namespace afx_internal {

template <class Handle, class Object>
class HandleMap {
 public:
  // `unbind` clears the handle member of an object before the map deletes it.
  explicit HandleMap(void (*unbind)(Object*)) : unbind_(unbind) {}
  HandleMap(const HandleMap&) = delete;
  HandleMap& operator=(const HandleMap&) = delete;

  Object* FindPermanent(Handle h) const {
    auto it = permanent_.find(h);
    return it == permanent_.end() ? nullptr : it->second;
  }
  Object* FindTemporary(Handle h) const {
    auto it = temporary_.find(h);
    return it == temporary_.end() ? nullptr : it->second;
  }
  void SetPermanent(Handle h, Object* object) {
    auto it = permanent_.find(h);
    if (it != permanent_.end()) {
      it->second = object;
    } else if (spare_.empty()) {
      permanent_.emplace(h, object);
    } else {
      spare_.key() = h;
      spare_.mapped() = object;
      permanent_.insert(std::move(spare_));
      spare_ = {};
    }
  }
  // Removes the entry only while it still names `object`. The node is kept for the next
  // entry: a paint attaches and detaches a device context every time.
  void RemovePermanent(Handle h, const Object* object) {
    auto it = permanent_.find(h);
    if (it != permanent_.end() && it->second == object) spare_ = permanent_.extract(it);
  }
  // Forgets a temporary that is being destroyed by someone else (never the map).
  void RemoveTemporary(Handle h, const Object* object) {
    auto it = temporary_.find(h);
    if (it != temporary_.end() && it->second == object) temporary_.erase(it);
  }

  // The permanent object of h, else its temporary one, made by `make` the first time.
  template <class Make>
  Object* FromHandle(Handle h, Make make) {
    if (h == nullptr) return nullptr;
    if (Object* found = FindPermanent(h)) return found;
    if (Object* found = FindTemporary(h)) return found;
    Object* made = make(h);
    temporary_[h] = made;
    return made;
  }

  // Deletes the temporaries for which `expired` answers true (all of them without a predicate).
  void FreeTemporaries(const std::function<bool(Handle)>& expired = nullptr) {
    for (auto it = temporary_.begin(); it != temporary_.end();) {
      if (expired && !expired(it->first)) {
        ++it;
        continue;
      }
      Object* object = it->second;
      it = temporary_.erase(it);
      unbind_(object);
      delete object;
    }
  }

  std::size_t temporary_count() const { return temporary_.size(); }

 private:
  void (*unbind_)(Object*);
  std::unordered_map<Handle, Object*> permanent_;
  typename std::unordered_map<Handle, Object*>::node_type spare_;
  std::unordered_map<Handle, Object*> temporary_;
};

// Depth of window procedures of ours on the stack. Temporaries may be freed only at depth 0:
// a handler further up may still hold one across a nested modal loop.
int& DispatchDepth();

}  // namespace afx_internal
