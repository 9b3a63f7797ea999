// Builds the JSON form of a described value: objects keyed by position or
// by stored index, members joined by commas without blanks. Nothing needs
// escaping: keys are digits and values are numbers, a double's text, or
// quoted letters.
#pragma once

#include <tcl.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "text_buffer.h"

namespace sievo {

class JsonForm {
 public:
  struct Mark {
    bool backwards;
    std::size_t members;
    std::size_t first_start;  // in member_starts_
  };

  explicit JsonForm(Tcl_Interp* interp) : interp_(interp) {}

  Mark open(bool backwards, int64_t) {
    text_.put('{');
    return Mark{backwards, 0, member_starts_.size()};
  }

  template <class Convert>
  void extend(Mark& mark, int64_t key, Convert&& convert) {
    constexpr std::size_t kKeySpace = 24;
    text_.reserve(kKeySpace);
    char* const start = text_.tail();
    char* out = start;
    if (mark.members++ > 0) *out++ = ',';
    // Only members collected back to front need moving when they close.
    if (mark.backwards) member_starts_.push_back(text_.size() + static_cast<std::size_t>(out - start));
    *out++ = '"';
    out = std::to_chars(out, out + 20, key).ptr;
    *out++ = '"';
    *out++ = ':';
    text_.advance(static_cast<std::size_t>(out - start));
    convert();
  }

  void close(const Mark& mark);
  void empty_container() { text_.put("{}"); }
  void value(int32_t base_code, const unsigned char* at);

  // The finished text as a fresh string object.
  Tcl_Obj* take_result() { return text_.take(); }

 private:
  void put_members_in_order(std::size_t first_member);

  Tcl_Interp* interp_;
  TextBuffer text_;
  // Where each member of the open backward containers starts, innermost
  // last.
  std::vector<std::size_t> member_starts_;
};

}  // namespace sievo
