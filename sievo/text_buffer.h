// A growing text written in place into the string of a fresh Tcl object,
// so that the finished text needs no copy. Bounded by the longest text a
// Tcl value can hold.
#pragma once

#include <tcl.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace sievo {

class TextBuffer {
 public:
  TextBuffer() : object_(Tcl_NewObj()) {}
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Makes room for `more` bytes at tail().
  void reserve(std::size_t more) {
    if (capacity_ - size_ < more) grow(more);
  }
  char* tail() { return data_ + size_; }
  void advance(std::size_t written) { size_ += written; }

  void put(char c) {
    reserve(1);
    data_[size_++] = c;
  }
  void put(std::string_view text) {
    reserve(text.size());
    std::memcpy(tail(), text.data(), text.size());
    size_ += text.size();
  }

  char* data() { return data_; }
  std::size_t size() const { return size_; }

  // The text as a fresh string object; the buffer is spent.
  Tcl_Obj* take();

 private:
  void grow(std::size_t more);

  Tcl_Obj* object_;  // owned until taken
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace sievo
