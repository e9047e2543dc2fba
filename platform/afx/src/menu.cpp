// CMenu.
#include <afxwin.h>

#include "handle_map.h"

namespace {

afx_internal::HandleMap<HMENU, CMenu>& Menus() {
  // With m_hMenu cleared, ~CMenu finds nothing to destroy, so freeing a wrapper leaves the real
  // menu in place.
  static auto* map = new afx_internal::HandleMap<HMENU, CMenu>([](CMenu* menu) { menu->m_hMenu = NULL; });
  return *map;
}

}  // namespace

CMenu::~CMenu() {
  DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  return Menus().FromHandle(hMenu, [](HMENU h) {
    CMenu* menu = new CMenu;
    menu->m_hMenu = h;
    return menu;
  });
}

void CMenu::DeleteTempMap() {
  // No predicate is passed, so every temporary goes, even if its menu still exists. A pointer from
  // FromHandle must not be kept across an idle pass.
  Menus().FreeTemporaries();
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == NULL || m_hMenu != NULL) return FALSE;
  m_hMenu = hMenu;
  Menus().SetPermanent(hMenu, this);
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  if (hMenu != NULL) Menus().RemovePermanent(hMenu, this);
  m_hMenu = NULL;
  return hMenu;
}

BOOL CMenu::CreateMenu() {
  if (m_hMenu != NULL) return FALSE;
  HMENU hMenu = ::CreateMenu();
  return hMenu != NULL && Attach(hMenu);
}

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu != NULL) return FALSE;
  HMENU hMenu = ::CreatePopupMenu();
  return hMenu != NULL && Attach(hMenu);
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == NULL) return FALSE;
  // Detach runs first, as the argument, so the object is unbound even when the system call fails.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  // With MF_POPUP, nIDNewItem carries a popup's handle, and this menu then destroys that popup
  // with itself; a CMenu attached to it has to Detach.
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
// Unlike DeleteMenu, this leaves an item's popup alive, so its handle can be used again.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
// An item that opens a popup has no ID and gives -1, which is 0xFFFFFFFF as a UINT.
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
