// LoadIconA and LoadCursorA. Both answer shared handles: one icon per (kind, name), made on
// first use and kept for the life of the process, as the system does for icons and cursors
// loaded this way. The group directory is checked before the lookup reads it, so a damaged
// resource gives a null handle and not an overrun.
#include "gdi/icon_resources.h"

#include <map>
#include <tuple>

#include "resources/resource_table.h"
#include "gdi/system_images.h"
#include "win32/gdi_api.h"
#include "win32/kernel_api.h"
#include "win32/resource_api.h"

namespace tallix::win32 {
namespace {

constexpr uint16_t kRtCursor = 1, kRtIcon = 3, kRtGroupCursor = 12, kRtGroupIcon = 14;
constexpr size_t kGroupHeaderBytes = 6, kGroupEntryBytes = 14;
// Version of the icon format that CreateIconFromResourceEx expects.
constexpr DWORD kIconFormatVersion = 0x00030000;

bool GroupDirectoryIsWhole(const ResourceEntry &group, bool icon) {
  const auto &d = group.data;
  if (d.size() < kGroupHeaderBytes) return false;
  auto word = [&](size_t at) {
    return static_cast<unsigned>(d[at]) | (static_cast<unsigned>(d[at + 1]) << 8);
  };
  unsigned type = word(2), count = word(4);
  return word(0) == 0 && type == (icon ? 1u : 2u) && count > 0 &&
         d.size() >= kGroupHeaderBytes + count * kGroupEntryBytes;
}

// Shared handles, keyed by kind and name.
struct SharedKey {
  bool icon;
  bool system;
  ResourceId name;
  bool operator<(const SharedKey &o) const {
    return std::tie(icon, system, name.isOrdinal, name.ordinal, name.name) <
           std::tie(o.icon, o.system, o.name.isOrdinal, o.name.ordinal, o.name.name);
  }
};

std::map<SharedKey, HICON> &SharedHandles() {
  static std::map<SharedKey, HICON> handles;
  return handles;
}

std::map<HCURSOR, SystemCursor> &SystemCursors() {
  static std::map<HCURSOR, SystemCursor> cursors;
  return cursors;
}

HICON FromImageBytes(std::vector<BYTE> bytes, bool icon) {
  return CreateIconFromResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), icon,
                                  kIconFormatVersion, kSystemIconSize, kSystemIconSize, LR_DEFAULTCOLOR);
}

HICON LoadShared(HINSTANCE instance, LPCSTR name, bool icon) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool system = instance == nullptr;
  // The shared table knows only the program's own module; anything else is refused before
  // it could be answered from there.
  if (!system && !IsProgramModule(reinterpret_cast<HMODULE>(instance))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  SharedKey key{icon, system, ResourceIdFromArgument(name)};
  auto &handles = SharedHandles();
  if (auto it = handles.find(key); it != handles.end()) return it->second;

  HICON made = nullptr;
  if (system) {
    if (!key.name.isOrdinal) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    auto image = icon ? SystemIconImage(key.name.ordinal) : SystemCursorImage(key.name.ordinal);
    if (!image) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    made = FromImageBytes(std::move(*image), icon);
    if (made != nullptr && !icon) SystemCursors()[made] = static_cast<SystemCursor>(key.name.ordinal);
  } else {
    made = CreateIconFromResources(reinterpret_cast<HMODULE>(instance), name, icon, 0, 0);
  }
  if (made != nullptr) handles.emplace(std::move(key), made);
  return made;
}

}  // namespace

HICON CreateIconFromResources(HMODULE module, LPCSTR name, bool icon, int cx, int cy) {
  if (name == nullptr || !IsProgramModule(module)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (cx == 0) cx = kSystemIconSize;
  if (cy == 0) cy = kSystemIconSize;
  const ResourceEntry *group = FindProgramResource(
      ResourceId::Ordinal(icon ? kRtGroupIcon : kRtGroupCursor), ResourceIdFromArgument(name));
  if (group == nullptr) return nullptr;
  if (!GroupDirectoryIsWhole(*group, icon)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<std::byte *>(group->data.data())),
                                       icon, cx, cy, LR_DEFAULTCOLOR);
  if (id <= 0 || id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const ResourceEntry *image = FindProgramResource(ResourceId::Ordinal(icon ? kRtIcon : kRtCursor),
                                                   ResourceId::Ordinal(static_cast<uint16_t>(id)));
  if (image == nullptr || image->data.empty()) return nullptr;
  return CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<std::byte *>(image->data.data())),
                                  static_cast<DWORD>(image->data.size()), icon, kIconFormatVersion, cx,
                                  cy, LR_DEFAULTCOLOR);
}

std::optional<SystemCursor> SystemCursorOf(HCURSOR cursor) {
  auto &cursors = SystemCursors();
  if (auto it = cursors.find(cursor); it != cursors.end()) return it->second;
  return std::nullopt;
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) { return LoadShared(hInstance, lpIconName, true); }

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  return LoadShared(hInstance, lpCursorName, false);
}

}  // extern "C"
