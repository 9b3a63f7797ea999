// The value descriptor that a loaded simulation program hands out behind a
// data handle: a chain of type codes (arrays and lists around one base
// value) and the address where the described storage begins.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sievo {

static_assert(std::endian::native == std::endian::little,
              "descriptors and their values are stored little-endian");

namespace code {
inline constexpr int32_t no_value = 0;
inline constexpr int32_t real = -1;
inline constexpr int32_t flag = -3;
inline constexpr int32_t counted_list = -4;
inline constexpr int32_t indexed_list = -5;
}  // namespace code

inline constexpr int kMaxTypeCodes = 32;
// Indexed lists group their records one nesting level per index, so the
// number of indices bounds the recursion; real models stay far below this.
inline constexpr int32_t kMaxIndices = 64;
inline constexpr int64_t kMaxBlockSize = std::numeric_limits<int32_t>::max();
inline constexpr int kListHeadSize = 16;
inline constexpr int kIndexSize = 4;

enum class Kind { array, counted_list, indexed_list, value };

// One type code of the chain. Each container has exactly one element
// type, so the level after a container describes its element.
struct Level {
  Kind kind;
  int32_t code;     // the type code; for a value, its base code
  int32_t count;    // elements of an array, indices per record of an indexed list
  int64_t size;     // bytes one value of this level takes in storage
  int64_t slots;    // list heads or base values inside that storage
  int64_t stride;   // bytes per record of an indexed list
};

struct Descriptor {
  std::array<Level, kMaxTypeCodes> levels;
  int depth = 0;  // levels in use; the last one is the base value
  const unsigned char* data = nullptr;

  const Level* top() const { return levels.data(); }
  // The code at the end of the chain, which decides how every value is
  // read (an indexed list's index count is never taken for it).
  int32_t base_code() const { return levels[depth - 1].code; }
};

// Reads the descriptor at `address` and checks that its chain of codes
// ends within the code area and that no size overflows.
Descriptor read_descriptor(const unsigned char* address);

// Fills the sizes of a chain of levels, innermost first.
void make_sub_block_sizes(Level* levels, int depth);

inline double read_double(const unsigned char* at) {
  double value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

inline int32_t read_int32(const unsigned char* at) {
  int32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

struct ListHead {
  int32_t count;  // 0 or less means no elements
  const unsigned char* elements;
};

inline ListHead read_list_head(const unsigned char* at) {
  ListHead head;
  head.count = read_int32(at);
  std::memcpy(&head.elements, at + 8, sizeof head.elements);
  return head;
}

// One base value as a number: a double, or the stored 32-bit integer. A
// value that is not stored has no number and reads as NaN.
inline double read_number(int32_t base_code, const unsigned char* at) {
  if (base_code == code::real) return read_double(at);
  if (base_code == code::no_value) return std::numeric_limits<double>::quiet_NaN();
  return read_int32(at);
}

}  // namespace sievo
