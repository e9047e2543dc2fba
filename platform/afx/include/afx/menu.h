// CMenu: the owner of one menu handle. A menu the object holds is destroyed with it; the menus
// that FromHandle and CWnd::GetSystemMenu give are temporary wrappers that destroy nothing.
#pragma once

#include "afx/object.h"

class CMenu : public CObject {
 public:
  HMENU m_hMenu = NULL;

  CMenu() = default;
  ~CMenu() override;

  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  static CMenu* FromHandle(HMENU hMenu);
  static void DeleteTempMap();

  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = NULL);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = NULL);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
};
