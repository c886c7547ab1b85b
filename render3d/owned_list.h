// A list of objects that an owner made or was given (pure): appended without
// a check, given back by pointer, and what is left deleted by the owner.
#ifndef ZELK_RENDER3D_OWNED_LIST_H
#define ZELK_RENDER3D_OWNED_LIST_H

#include <algorithm>
#include <vector>

namespace zelk {

template <typename T>
class OwnedList {
 public:
  OwnedList() = default;
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;

  void Add(T* object) { items_.push_back(object); }
  // Unlists every entry equal to object, then deletes it (listed or not);
  // null only unlists null entries.
  void Release(T* object) {
    Unlist(object);
    delete object;
  }
  // Deletes every non-null entry from first to last, each object once
  // however often it is listed, and empties the list.
  void DeleteAll() {
    for (size_t i = 0; i < items_.size(); ++i) {
      T* object = items_[i];
      if (object == nullptr) continue;
      std::replace(items_.begin() + static_cast<std::ptrdiff_t>(i), items_.end(), object, static_cast<T*>(nullptr));
      delete object;
    }
    items_.clear();
  }
  // Drops every entry without deleting anything.
  void Clear() { items_.clear(); }
  void Unlist(T* object) { items_.erase(std::remove(items_.begin(), items_.end(), object), items_.end()); }
  const std::vector<T*>& Items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace zelk

#endif
