// Menus as data: the items of each HMENU, and the per-window copies of the system menu.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tallix::win32 {

struct MenuItem {
  UINT flags = MF_STRING;  // MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP ...
  UINT_PTR id = 0;         // command ID, or the submenu's handle with MF_POPUP
  std::string text;        // code page 936; "&" marks the mnemonic, "\t" starts the accelerator

  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
  bool IsEnabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
  HMENU Submenu() const { return (flags & MF_POPUP) ? reinterpret_cast<HMENU>(id) : nullptr; }
};

struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
  bool isSystemMenu = false;
};

Menu* FindMenu(HMENU menu);  // null for an unknown or destroyed handle
HMENU NewMenu(bool popup);
void DeleteMenuRecord(HMENU menu);

// The position of the item that `uItem` names (by command, searching submenus, or by position);
// `owner` receives the menu that holds it. -1 when there is none.
int FindMenuItem(HMENU menu, UINT item, UINT byFlags, HMENU* owner);

// The window's system menu as it stands (created on first use); null when the window has no
// WS_SYSMENU. Dropped with the window.
HMENU SystemMenuOf(HWND hwnd, bool create);
void ForgetSystemMenu(HWND hwnd);

}  // namespace tallix::win32
