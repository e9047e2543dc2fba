#include "gdi/gdi_objects.h"

#include "gdi/surface_dc.h"
#include "kernel/recycled_nodes.h"

#include <unordered_map>

namespace tallix::win32 {
namespace {

struct ObjectTable {
  using Map = std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>>;
  Map objects;
  RecycledNodes<Map> spare;
  // Handles step by 16 from a base no real pointer of ours sits at, and are never reused
  // within a run, so a stale handle cannot alias a newer object.
  uintptr_t next = 0x7A110000;
  std::size_t live = 0;
};

ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable();  // lives to process end: stock objects too
  return *table;
}

void* Insert(std::unique_ptr<GdiObject> object) {
  ObjectTable& table = Table();
  uintptr_t key = table.next;
  table.next += 16;
  if (!object->stock) ++table.live;
  table.spare.Assign(table.objects, key, std::move(object));
  return reinterpret_cast<void*>(key);
}

}  // namespace

void* RegisterGdiObject(std::unique_ptr<GdiObject> object) { return Insert(std::move(object)); }

void* RegisterStockGdiObject(std::unique_ptr<GdiObject> object) {
  object->stock = true;
  return Insert(std::move(object));
}

GdiObject* LookupGdiObject(const void* handle) {
  ObjectTable& table = Table();
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end() || it->second->deletePending) return nullptr;
  return it->second.get();
}

bool DestroyGdiObject(const void* handle) {
  ObjectTable& table = Table();
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end() || it->second->stock) return false;
  // Move out first: a DC's destructor releases its selections, which re-enters the table.
  std::unique_ptr<GdiObject> doomed = std::move(it->second);
  table.spare.Erase(table.objects, it);
  --table.live;
  doomed.reset();
  return true;
}

void AcquireSelection(void* handle) {
  if (GdiObject* object = LookupGdiObject(handle)) ++object->selectCount;
}

void ReleaseSelection(void* handle) {
  ObjectTable& table = Table();
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end()) return;
  GdiObject& object = *it->second;
  if (object.selectCount > 0) --object.selectCount;
  if (object.selectCount != 0) return;
  if (object.deletePending) {
    DestroyGdiObject(handle);
  } else {
    object.LastSelectionReleased();
  }
}

std::size_t LiveGdiObjectCount() { return Table().live; }

}  // namespace tallix::win32
