// CObArray: appending with SetAtGrow, reading out of range, and ownership of the elements.
#include <afxwin.h>
#include <gtest/gtest.h>

namespace {

// Each Counted adds one to an int held by the test when it is destroyed, so the tests can see
// whether an array ever deletes what it stores. The int must outlive the object. One test grows
// and reads an array of stack objects; the other stores a heap object and deletes it itself.
class Counted : public CObject {
 public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(CObArray, SetAtGrowAppendsInOrder) {
  int destroyed = 0;
  Counted a(&destroyed), b(&destroyed), c(&destroyed);
  CObArray array;
  for (CObject* item : {static_cast<CObject*>(&a), static_cast<CObject*>(&b), static_cast<CObject*>(&c)}) {
    array.SetAtGrow(array.GetSize(), item);
  }
  ASSERT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array.GetAt(0), &a);
  EXPECT_EQ(array[1], &b);
  EXPECT_EQ(array.GetAt(2), &c);
  EXPECT_EQ(array.GetAt(3), nullptr);
  EXPECT_EQ(array.GetAt(-1), nullptr);

  // Past the end: the gap is filled with nulls.
  array.SetAtGrow(5, &a);
  EXPECT_EQ(array.GetSize(), 6);
  EXPECT_EQ(array.GetAt(4), nullptr);
  array.SetAtGrow(-1, &a);  // ignored
  EXPECT_EQ(array.GetSize(), 6);
}

TEST(CObArray, NeverDestroysItsElements) {
  int destroyed = 0;
  Counted* heap = new Counted(&destroyed);
  {
    CObArray array;
    array.Add(heap);
    array.Add(heap);
    array.RemoveAt(0);
    array.RemoveAll();
    // Stored again so that the array's destructor also runs with an element in it.
    array.Add(heap);
  }
  EXPECT_EQ(destroyed, 0);
  delete heap;
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
