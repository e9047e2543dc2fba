// CObject, the root of the library's classes, with the run-time class information that
// IsKindOf answers from.
#pragma once

#include "afx/afx_base.h"

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  const CRuntimeClass* m_pBaseClass;

  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// A class without these macros reports the run-time class of its nearest base that has them.
#define DECLARE_DYNAMIC(class_name)                                 \
 public:                                                            \
  static const CRuntimeClass* GetThisClass();                       \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                              \
  const CRuntimeClass* class_name::GetThisClass() {                                 \
    static const CRuntimeClass info = {#class_name, static_cast<int>(sizeof(class_name)), \
                                       base_class_name::GetThisClass()};            \
    return &info;                                                                   \
  }                                                                                 \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }

class CObject {
 public:
  virtual ~CObject() = default;

  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

 protected:
  CObject() = default;

 private:
  // Objects of the library own handles; copying one would release them twice.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};
