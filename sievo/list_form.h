// Builds the Tcl list form of a described value: flat lists of key and
// element pairs, nested as the value is. A container without members
// leaves out its key in the container around it.
#pragma once

#include <tcl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sievo {

class ListForm {
 public:
  struct Mark {
    bool backwards;
    std::size_t first_item;
  };

  explicit ListForm(Tcl_Interp* interp) : interp_(interp) {}
  ~ListForm();
  ListForm(const ListForm&) = delete;
  ListForm& operator=(const ListForm&) = delete;

  // `members` is how many members the container will have at most, when
  // that is known cheaply (else 0): room for them is made at once.
  Mark open(bool backwards, int64_t members) {
    const std::size_t needed = 2 * static_cast<std::size_t>(members);
    if (items_.capacity() - items_.size() < needed) {
      items_.reserve(std::max(2 * items_.capacity(), items_.size() + needed));
    }
    return Mark{backwards, items_.size()};
  }

  template <class Convert>
  void extend(Mark&, int64_t key, Convert&& convert) {
    const std::size_t key_slot = items_.size();
    items_.push_back(nullptr);
    convert();
    if (items_.back() == nullptr) {
      items_.resize(key_slot);
      return;
    }
    items_[key_slot] = Tcl_NewWideIntObj(key);
  }

  void close(const Mark& mark);
  void empty_container() { items_.push_back(nullptr); }
  void value(int32_t base_code, const unsigned char* at);

  // The finished result, a fresh object.
  Tcl_Obj* take_result();

 private:
  Tcl_Interp* interp_;
  // Finished elements not yet in a list: fresh objects, or null for a
  // container without members.
  std::vector<Tcl_Obj*> items_;
};

}  // namespace sievo
