// Run-time class information of CObject.
#include <afxwin.h>

// Climbs the base links starting with this class itself, so a class counts as derived from itself.
// Descriptors are compared by address, which requires a single one per class.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == pBaseClass) return TRUE;
  }
  return FALSE;
}

const CRuntimeClass* CObject::GetThisClass() {
  // The null base ends the climb in IsDerivedFrom.
  static const CRuntimeClass info = {"CObject", static_cast<int>(sizeof(CObject)), nullptr};
  return &info;
}

const CRuntimeClass* CObject::GetRuntimeClass() const {
  return GetThisClass();
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return pClass != nullptr && GetRuntimeClass()->IsDerivedFrom(pClass);
}
