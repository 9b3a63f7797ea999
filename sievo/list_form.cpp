#include "list_form.h"

#include <algorithm>
#include <climits>

#include "descriptor.h"
#include "double_text.h"
#include "refusal.h"

namespace sievo {
namespace {

// Tcl lists hold at most this many elements (a larger one panics).
constexpr std::size_t kMaxListItems = INT_MAX / sizeof(Tcl_Obj*);

}  // namespace

ListForm::~ListForm() {
  // Only a refused conversion leaves items behind; they are fresh objects.
  for (Tcl_Obj* item : items_) {
    if (item == nullptr) continue;
    Tcl_IncrRefCount(item);
    Tcl_DecrRefCount(item);
  }
}

void ListForm::close(const Mark& mark) {
  const std::size_t count = items_.size() - mark.first_item;
  if (count == 0) {
    items_.push_back(nullptr);
    return;
  }
  if (count > kMaxListItems) throw Refusal("too many values for one Tcl list");
  const auto first = items_.begin() + static_cast<std::ptrdiff_t>(mark.first_item);
  if (mark.backwards) {
    // Pairs were collected last first: reverse them, keeping each key
    // before its element.
    std::reverse(first, items_.end());
    for (auto pair = first; pair != items_.end(); pair += 2) std::iter_swap(pair, pair + 1);
  }
  Tcl_Obj* list = Tcl_NewListObj(static_cast<int>(count), &*first);
  items_.resize(mark.first_item);
  items_.push_back(list);
}

void ListForm::value(int32_t base_code, const unsigned char* at) {
  switch (base_code) {
    case code::real: {
      const double number = read_double(at);
      if (std::isfinite(number)) {
        items_.push_back(Tcl_NewDoubleObj(number));
      } else {
        char text[kDoubleTextSpace];
        const std::size_t length = write_double_text(interp_, number, text);
        items_.push_back(Tcl_NewStringObj(text, static_cast<int>(length)));
      }
      return;
    }
    case code::flag:
      items_.push_back(Tcl_NewIntObj(read_int32(at) != 0 ? 1 : 0));
      return;
    case code::no_value:
      items_.push_back(Tcl_NewStringObj("sm", 2));
      return;
    default:
      items_.push_back(Tcl_NewIntObj(read_int32(at)));
      return;
  }
}

Tcl_Obj* ListForm::take_result() {
  Tcl_Obj* result = items_.back();
  items_.pop_back();
  return result != nullptr ? result : Tcl_NewObj();
}

}  // namespace sievo
