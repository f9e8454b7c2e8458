#pragma once
// An ordered list of pointers. The list never owns what it points to unless a
// caller asks it to delete an entry (Delete with deleteObject true, Empty).
#include <cstddef>
#include <vector>

template <class T>
class KitPtrList {
 public:
  KitPtrList() = default;
  KitPtrList(const KitPtrList&) = delete;
  KitPtrList& operator=(const KitPtrList&) = delete;

  int GetSize() const { return static_cast<int>(mList.size()); }
  // The entry at idx, or null outside the list.
  T* Get(int idx) const {
    return (idx >= 0 && idx < GetSize()) ? mList[static_cast<size_t>(idx)] : nullptr;
  }
  T* Add(T* p) {
    mList.push_back(p);
    return p;
  }
  // Inserts at idx; an index past the end appends.
  T* Insert(int idx, T* p) {
    if (idx < 0) idx = 0;
    if (idx >= GetSize()) return Add(p);
    mList.insert(mList.begin() + idx, p);
    return p;
  }
  // Removes the entry at idx, deleting the object when asked.
  void Delete(int idx, bool deleteObject = false) {
    if (idx < 0 || idx >= GetSize()) return;
    if (deleteObject) delete mList[static_cast<size_t>(idx)];
    mList.erase(mList.begin() + idx);
  }
  int Find(const T* p) const {
    for (int i = 0; i < GetSize(); ++i)
      if (mList[static_cast<size_t>(i)] == p) return i;
    return -1;
  }
  // Empties the list, deleting the objects last entry first when asked.
  void Empty(bool deleteObjects = false) {
    if (deleteObjects)
      for (size_t i = mList.size(); i-- > 0;) delete mList[i];
    mList.clear();
  }

 private:
  std::vector<T*> mList;
};
