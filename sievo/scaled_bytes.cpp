#include "scaled_bytes.h"

#include <climits>
#include <cstring>

#include "refusal.h"
#include "walk.h"

namespace sievo {
namespace {

// A byte array of room for `count` values of `width` bytes each.
Tcl_Obj* new_byte_array(int64_t count, int width, unsigned char** bytes) {
  if (count > INT_MAX / width) throw Refusal("too many values for one byte array");
  const int length = static_cast<int>(count) * width;
  Tcl_Obj* result = Tcl_NewByteArrayObj(nullptr, 0);
  *bytes = Tcl_SetByteArrayLength(result, length);
  std::memset(*bytes, 0, static_cast<std::size_t>(length));
  return result;
}

}  // namespace

Tcl_Obj* extract_binary(const Descriptor& descriptor, double lower, double upper) {
  const int32_t base_code = descriptor.base_code();
  const int64_t count = count_base_values(descriptor);
  const bool raw = upper - lower == 0.0;
  const int width = raw ? 8 : 1;
  unsigned char* out;
  Tcl_Obj* result = new_byte_array(count, width, &out);
  // The array was sized by one walk and is filled by a second; the bound
  // keeps the writes inside it whatever the second walk meets.
  unsigned char* const end = out + count * width;
  auto move_to_double = [&](const unsigned char* at) {
    if (out == end) return;
    const double number = read_number(base_code, at);
    std::memcpy(out, &number, sizeof number);
    out += sizeof number;
  };
  auto scale_to_byte = [&](const unsigned char* at) {
    if (out == end) return;
    *out++ = convert_to_byte(read_number(base_code, at), lower, upper);
  };
  if (raw) {
    call_for_each_val(descriptor, move_to_double);
  } else {
    call_for_each_val(descriptor, scale_to_byte);
  }
  return result;
}

}  // namespace sievo
