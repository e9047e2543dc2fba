// Lookup in the message maps: the most derived class's table first, then each base's; the
// first entry that matches decides.
#include <afxwin.h>

namespace {

// Command entries match on the notification code, and unreflected ones on the ID range too.
bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT key, WPARAM wParam) {
  if (entry.nMessage != key) return false;
  if (key == WM_COMMAND || key == WM_REFLECT_BASE + WM_COMMAND) {
    const UINT code = HIWORD(wParam);
    if (entry.nCode != code) return false;
    if (key == WM_COMMAND) {
      const UINT id = LOWORD(wParam);
      return id >= entry.nID && id <= entry.nLastID;
    }
  }
  return true;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

BOOL CCmdTarget::DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                                      UINT mapKey) {
  const UINT key = mapKey != 0 ? mapKey : message;
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (Matches(*entry, key, wParam)) {
        LRESULT result = 0;
        const BOOL handled = entry->pfn(this, message, wParam, lParam, &result);
        if (handled && pResult != nullptr) *pResult = result;
        return handled;
      }
    }
  }
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
  const WPARAM wParam = MAKEWPARAM(nID, static_cast<WORD>(nCode));
  return DispatchToMessageMap(WM_COMMAND, wParam, 0, nullptr);
}
