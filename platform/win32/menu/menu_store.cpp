// Menu handles are small integers wrapped as HMENU and kept in one table; a destroyed handle is
// never handed out again, so a stale one is refused rather than aliasing a new menu.
#include "menu/menu_store.h"

#include <map>
#include <memory>

namespace tallix::win32 {
namespace {

struct MenuTable {
  std::map<UINT_PTR, std::unique_ptr<Menu>> menus;
  UINT_PTR next = 0x1000;
  std::map<HWND, HMENU> systemMenus;
};

MenuTable& Table() {
  static MenuTable table;
  return table;
}

// Texts of the system menu, in code page 936: "移动(&M)" and "关闭(&C)\tAlt+F4".
const char kMoveText[] = "\xD2\xC6\xB6\xAF(&M)";
const char kCloseText[] = "\xB9\xD8\xB1\xD5(&C)\tAlt+F4";

HMENU BuildSystemMenu() {
  HMENU menu = NewMenu(true);
  Menu* m = FindMenu(menu);
  m->isSystemMenu = true;
  m->items.push_back({MF_STRING, SC_MOVE, kMoveText});
  m->items.push_back({MF_SEPARATOR, 0, ""});
  m->items.push_back({MF_STRING, SC_CLOSE, kCloseText});
  return menu;
}

}  // namespace

Menu* FindMenu(HMENU menu) {
  auto& menus = Table().menus;
  auto it = menus.find(reinterpret_cast<UINT_PTR>(menu));
  return it == menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup) {
  MenuTable& table = Table();
  const UINT_PTR key = table.next++;
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  table.menus[key] = std::move(menu);
  return reinterpret_cast<HMENU>(key);
}

void DeleteMenuRecord(HMENU menu) { Table().menus.erase(reinterpret_cast<UINT_PTR>(menu)); }

int FindMenuItem(HMENU handle, UINT item, UINT byFlags, HMENU* owner) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return -1;
  if (byFlags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return -1;
    if (owner) *owner = handle;
    return static_cast<int>(item);
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& entry = menu->items[i];
    if (HMENU sub = entry.Submenu()) {
      // Depth is bounded by the table: a menu cannot be its own descendant through AppendMenu
      // checks, so this recursion ends.
      const int found = FindMenuItem(sub, item, byFlags, owner);
      if (found >= 0) return found;
    } else if (!entry.IsSeparator() && entry.id == item) {
      if (owner) *owner = handle;
      return static_cast<int>(i);
    }
  }
  return -1;
}

HMENU SystemMenuOf(HWND hwnd, bool create) {
  if (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU) == 0) return nullptr;
  auto& systemMenus = Table().systemMenus;
  auto it = systemMenus.find(hwnd);
  if (it != systemMenus.end()) {
    if (FindMenu(it->second) != nullptr) return it->second;
    systemMenus.erase(it);
  }
  if (!create) return nullptr;
  HMENU menu = BuildSystemMenu();
  systemMenus[hwnd] = menu;
  return menu;
}

void ForgetSystemMenu(HWND hwnd) {
  auto& table = Table();
  auto it = table.systemMenus.find(hwnd);
  if (it == table.systemMenus.end()) return;
  DestroyMenu(it->second);
  table.systemMenus.erase(it);
}

}  // namespace tallix::win32
