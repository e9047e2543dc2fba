// CObArray: a growable array of CObject pointers. It owns its storage, never the objects:
// RemoveAll and the destructor leave every element alive for whoever created it.
#pragma once

#include <vector>

#include "afx/object.h"

class CObArray : public CObject {
 public:
  CObArray() = default;
  ~CObArray() override = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_items.empty(); }
  // Negative sizes count as 0; new slots hold null.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra() { m_items.shrink_to_fit(); }
  void RemoveAll() { m_items.clear(); }

  // Reading outside the array gives null; writing outside it (SetAt) is ignored.
  CObject* GetAt(INT_PTR nIndex) const;
  void SetAt(INT_PTR nIndex, CObject* newElement);
  CObject*& ElementAt(INT_PTR nIndex);  // nIndex must be inside the array
  const CObject** GetData() const { return const_cast<const CObject**>(m_items.data()); }
  CObject** GetData() { return m_items.data(); }

  // Grows the array (with nulls) as far as needed; a negative index is ignored.
  void SetAtGrow(INT_PTR nIndex, CObject* newElement);
  INT_PTR Add(CObject* newElement);
  INT_PTR Append(const CObArray& src);
  void Copy(const CObArray& src) { m_items = src.m_items; }
  void InsertAt(INT_PTR nIndex, CObject* newElement, INT_PTR nCount = 1);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

  CObject* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  CObject*& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

 private:
  std::vector<CObject*> m_items;
};
