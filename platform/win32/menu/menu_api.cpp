// The menu functions of the API over the menu store.
#include <algorithm>
#include <cstring>

#include "menu/menu_store.h"

using namespace tallix::win32;

namespace {

// Flags that describe an item (as opposed to the MF_BYPOSITION / MF_APPEND operation bits).
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                            MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_DEFAULT |
                            MF_HELP | MF_HILITE;

// Also true once the walk is over 64 levels deep, so MakeItem refuses such a nesting instead of
// recursing further. A menu counts as its own descendant, which keeps AppendMenuA from adding it
// to itself.
bool IsDescendant(HMENU ancestor, HMENU candidate, int depth = 0) {
  if (ancestor == candidate) return true;
  Menu* menu = FindMenu(ancestor);
  if (menu == nullptr || depth > 64) return depth > 64;
  for (const MenuItem& item : menu->items) {
    if (HMENU sub = item.Submenu(); sub && IsDescendant(sub, candidate, depth + 1)) return true;
  }
  return false;
}

// Builds the item that AppendMenuA/InsertMenuA/ModifyMenuA describe; false when it is invalid.
bool MakeItem(HMENU parent, UINT flags, UINT_PTR id, LPCSTR text, MenuItem* out) {
  MenuItem item;
  item.flags = flags & kItemFlags;
  item.id = id;
  if (item.flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(id);
    // A submenu must exist, and must not contain the menu it is added to.
    if (FindMenu(sub) == nullptr || IsDescendant(sub, parent)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
  }
  if (item.flags & MF_SEPARATOR) {
    // With the id cleared, Submenu() yields null even if MF_POPUP was set as well.
    item.id = 0;
  } else if ((item.flags & (MF_BITMAP | MF_OWNERDRAW)) == 0 && text != nullptr) {
    // For a bitmap or owner-drawn item the pointer is a handle or the application's own value, not
    // a string, so it is not read. A null pointer leaves the text empty.
    item.text = text;
  }
  *out = std::move(item);
  return true;
}

// Submenus go with their menu, as DestroyMenu does on Windows.
void DestroyMenuTree(HMENU handle, int depth) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return;
  // The handles are copied out first because DeleteMenuRecord frees the items. As each record goes
  // before the descent, a submenu reached twice is not found the second time and is passed over.
  std::vector<HMENU> submenus;
  for (const MenuItem& item : menu->items) {
    if (HMENU sub = item.Submenu()) submenus.push_back(sub);
  }
  DeleteMenuRecord(handle);
  if (depth < 64) {
    for (HMENU sub : submenus) DestroyMenuTree(sub, depth + 1);
  }
}

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu(void) { return NewMenu(false); }
HMENU WINAPI CreatePopupMenu(void) { return NewMenu(true); }

BOOL WINAPI IsMenu(HMENU hMenu) { return FindMenu(hMenu) != nullptr; }

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  if (FindMenu(hMenu) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DestroyMenuTree(hMenu, 0);
  return TRUE;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* menu = FindMenu(hMenu);
  MenuItem item;
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!MakeItem(hMenu, uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  menu->items.push_back(std::move(item));
  return TRUE;
}

BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCSTR lpNewItem) {
  Menu* menu = FindMenu(hMenu);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MenuItem item;
  if (!MakeItem(hMenu, uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  // Preset because FindMenuItem leaves the owner untouched when it finds nothing.
  HMENU owner = hMenu;
  // A search by command also enters submenus, so the new item goes in front of the match in
  // whichever menu holds it, not necessarily hMenu.
  int at = FindMenuItem(hMenu, uPosition, uFlags & MF_BYPOSITION, &owner);
  Menu* target = FindMenu(owner);
  // By position, a position past the end (such as -1) appends, as on Windows.
  if (at < 0) {
    if ((uFlags & MF_BYPOSITION) == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    target = menu;
    // A position equal to the item count is refused by FindMenuItem too: with three items,
    // positions 3 and -1 (the largest UINT) both end up here as 3.
    at = static_cast<int>(menu->items.size());
  }
  target->items.insert(target->items.begin() + at, std::move(item));
  return TRUE;
}

BOOL WINAPI ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                        LPCSTR lpNewItem) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMnu, uPosition, uFlags & MF_BYPOSITION, &owner);
  if (at < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem item;
  // Checked against the menu that really holds the item. A refused replacement leaves the old item
  // as it was; an accepted one keeps nothing of it, so a null text empties the text.
  if (!MakeItem(owner, uFlags, uIDNewItem, lpNewItem, &item)) return FALSE;
  FindMenu(owner)->items[static_cast<size_t>(at)] = std::move(item);
  return TRUE;
}

// Only detaches the item: a submenu keeps its record and its handle, and the caller has to destroy
// it. DeleteMenu destroys it too.
BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMenu, uPosition, uFlags & MF_BYPOSITION, &owner);
  if (at < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& items = FindMenu(owner)->items;
  items.erase(items.begin() + at);
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMenu, uPosition, uFlags & MF_BYPOSITION, &owner);
  if (at < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& items = FindMenu(owner)->items;
  // Read before the erase destroys the item. It is set only for MF_BYPOSITION, since a search by
  // command descends into a submenu and does not return the item that opens it.
  HMENU sub = items[static_cast<size_t>(at)].Submenu();
  items.erase(items.begin() + at);
  if (sub) DestroyMenu(sub);
  return TRUE;
}

// The store keeps one copy per window and hands out the same handle until a revert, which destroys
// the copy and so makes that handle stale.
HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert) {
  if (bRevert) {
    // Back to the default menu; the next call with FALSE makes a fresh copy.
    ForgetSystemMenu(hWnd);
    return nullptr;
  }
  return SystemMenuOf(hWnd, true);
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
  Menu* menu = FindMenu(hMenu);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return static_cast<int>(menu->items.size());
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
  Menu* menu = FindMenu(hMenu);
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) {
    return static_cast<UINT>(-1);
  }
  const MenuItem& item = menu->items[static_cast<size_t>(nPos)];
  // The id of such an item is a menu handle, not a command. A separator does pass and reports 0.
  if (item.Submenu()) return static_cast<UINT>(-1);
  return static_cast<UINT>(item.id);
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  Menu* menu = FindMenu(hMenu);
  if (menu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return nullptr;
  return menu->items[static_cast<size_t>(nPos)].Submenu();
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMenu, uId, uFlags & MF_BYPOSITION, &owner);
  if (at < 0) return static_cast<UINT>(-1);
  const MenuItem& item = FindMenu(owner)->items[static_cast<size_t>(at)];
  UINT state = item.flags & ~MF_POPUP;
  // An enabled, unchecked submenu item with three entries gives 0x10 | 0x10 | 0x300 = 0x310. The
  // 0xFF mask keeps the item's own flags out of the count.
  if (HMENU sub = item.Submenu()) {
    // A submenu reports its item count in the high byte, as Windows does.
    state = MF_POPUP | (item.flags & 0xFF) | (static_cast<UINT>(GetMenuItemCount(sub)) << 8);
  }
  return state;
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMenu, uIDItem, flags & MF_BYPOSITION, &owner);
  if (at < 0) {
    if (lpString != nullptr && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  const std::string& text = FindMenu(owner)->items[static_cast<size_t>(at)].text;
  // Without a buffer the call is a length query; the terminator is not counted.
  if (lpString == nullptr || cchMax <= 0) return static_cast<int>(text.size());
  // One byte is kept for the terminator: 11 bytes of text with cchMax 5 copy 4 and return 4. A
  // double-byte character counts as two.
  const size_t n = std::min(text.size(), static_cast<size_t>(cchMax - 1));
  std::memcpy(lpString, text.data(), n);
  lpString[n] = '\0';
  return static_cast<int>(n);
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMenu, uIDEnableItem, uEnable & MF_BYPOSITION, &owner);
  if (at < 0) return -1;
  MenuItem& item = FindMenu(owner)->items[static_cast<size_t>(at)];
  const UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is zero, so passing it clears both bits. Enabling an MF_GRAYED item stores 0 and
  // returns 1: the result is the old bits, not success, and -1 means no such item.
  item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  HMENU owner = nullptr;
  const int at = FindMenuItem(hMenu, uIDCheckItem, uCheck & MF_BYPOSITION, &owner);
  if (at < 0) return static_cast<DWORD>(-1);
  MenuItem& item = FindMenu(owner)->items[static_cast<size_t>(at)];
  const DWORD previous = item.flags & MF_CHECKED;
  // MF_UNCHECKED is zero as well, so it clears the mark. The caller gets the old MF_CHECKED bit, 8
  // or 0.
  item.flags = (item.flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return previous;
}

}  // extern "C"
