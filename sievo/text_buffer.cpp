#include "text_buffer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "refusal.h"

namespace sievo {

TextBuffer::~TextBuffer() {
  if (object_ == nullptr) return;
  Tcl_IncrRefCount(object_);
  Tcl_DecrRefCount(object_);
}

void TextBuffer::grow(std::size_t more) {
  constexpr std::size_t kMaxText = INT_MAX;
  if (more > kMaxText - size_) throw Refusal("result text too long for a Tcl value");
  const std::size_t capacity =
      std::min(kMaxText, std::max({capacity_ * 2, size_ + more, std::size_t{4096}}));
  // Setting the length reallocates the string and keeps what it holds;
  // the length is set to the text's own at the end.
  if (!Tcl_AttemptSetObjLength(object_, static_cast<int>(capacity))) throw std::bad_alloc();
  data_ = object_->bytes;
  capacity_ = capacity;
}

Tcl_Obj* TextBuffer::take() {
  Tcl_SetObjLength(object_, static_cast<int>(size_));
  Tcl_Obj* text = object_;
  object_ = nullptr;
  return text;
}

}  // namespace sievo
