// CObArray: the array holds pointers only; nothing here ever deletes an element.
#include <afxwin.h>

// Pointers sit in one vector, and the calls differ in how they treat an index outside it: GetAt
// gives null, SetAt and RemoveAt do nothing, SetAtGrow and InsertAt fill the gap with nulls, and
// ElementAt throws.
void CObArray::SetSize(INT_PTR nNewSize, INT_PTR) {
  m_items.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0, nullptr);
}

CObject* CObArray::GetAt(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= GetSize()) return nullptr;
  return m_items[static_cast<size_t>(nIndex)];
}

void CObArray::SetAt(INT_PTR nIndex, CObject* newElement) {
  if (nIndex >= 0 && nIndex < GetSize()) m_items[static_cast<size_t>(nIndex)] = newElement;
}

CObject*& CObArray::ElementAt(INT_PTR nIndex) {
  // A negative index becomes a huge size_t, so at() throws for it too. The reference goes stale
  // once the vector reallocates.
  return m_items.at(static_cast<size_t>(nIndex));
}

void CObArray::SetAtGrow(INT_PTR nIndex, CObject* newElement) {
  if (nIndex < 0) return;
  // Size 2 and index 5 give size 6, with slots 2 to 4 null.
  if (nIndex >= GetSize()) m_items.resize(static_cast<size_t>(nIndex) + 1, nullptr);
  m_items[static_cast<size_t>(nIndex)] = newElement;
}

INT_PTR CObArray::Add(CObject* newElement) {
  m_items.push_back(newElement);
  return GetSize() - 1;
}

INT_PTR CObArray::Append(const CObArray& src) {
  const INT_PTR first = GetSize();
  // Appending an array to itself doubles it.
  const std::vector<CObject*> copy = src.m_items;
  m_items.insert(m_items.end(), copy.begin(), copy.end());
  return first;
}

void CObArray::InsertAt(INT_PTR nIndex, CObject* newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount <= 0) return;
  if (nIndex >= GetSize()) {
    // With size 2, index 4 and count 3, growing to index 6 leaves slots 2 and 3 null; the loop
    // then fills 4 to 6.
    SetAtGrow(nIndex + nCount - 1, nullptr);
    for (INT_PTR i = 0; i < nCount; ++i) m_items[static_cast<size_t>(nIndex + i)] = newElement;
    return;
  }
  m_items.insert(m_items.begin() + nIndex, static_cast<size_t>(nCount), newElement);
}

void CObArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  if (nIndex < 0 || nIndex >= GetSize() || nCount <= 0) return;
  // Size 5, index 3 and count 10 stop at 5, so slots 3 and 4 go.
  const INT_PTR last = nIndex + nCount > GetSize() ? GetSize() : nIndex + nCount;
  m_items.erase(m_items.begin() + nIndex, m_items.begin() + last);
}
