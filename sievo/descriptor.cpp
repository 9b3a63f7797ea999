/*
 * Decodes a descriptor into a chain of levels, outermost first, and works out the storage each
 * level takes. read_descriptor copies the code area, turns codes into levels until a base value
 * ends the chain, then has make_sub_block_sizes fill in the sizes. A broken limit is thrown as
 * Refusal.
 */
#include "descriptor.h"

#include <string>

#include "refusal.h"

namespace sievo {
namespace {

constexpr int kCodeAreaSize = 4 * kMaxTypeCodes;

int64_t value_size(int32_t base_code) {
  if (base_code == code::no_value) return 0;
  if (base_code == code::real) return 8;
  return 4;
}

// Sizes and counts stay within one 32-bit block, as the program's own
// size table does; then every offset computed from them, a list index
// times an element size, fits in 64 bits. Both factors are below 2^31.
int64_t checked_product(int64_t count, int64_t each, const char* what) {
  const int64_t product = count * each;
  if (product > kMaxBlockSize) throw Refusal(std::string("value descriptor: ") + what + " too large");
  return product;
}

}  // namespace

// Runs backwards because an array or indexed list needs the size of the level after it, so the
// chain must end in a value. Codes 3, -4, -1 give the real 8 bytes, the counted list a 16-byte
// head, and the array 48 bytes with 3 slots.
void make_sub_block_sizes(Level* levels, int depth) {
  for (int i = depth - 1; i >= 0; --i) {
    Level& level = levels[i];
    switch (level.kind) {
      case Kind::value:
        level.size = value_size(level.code);
        level.slots = 1;
        break;
      case Kind::counted_list:
      case Kind::indexed_list:
        level.size = kListHeadSize;
        level.slots = 1;
        break;
      case Kind::array: {
        const Level& element = levels[i + 1];
        level.size = checked_product(level.count, element.size, "array size");
        level.slots = checked_product(level.count, element.slots, "array count");
        break;
      }
    }
    if (level.kind == Kind::indexed_list) {
      // Two indices before a real make a record of 4 * 2 + 8 = 16 bytes.
      level.stride = int64_t{kIndexSize} * level.count + levels[i + 1].size;
      if (level.stride > kMaxBlockSize) throw Refusal("value descriptor: record size too large");
    }
  }
}

Descriptor read_descriptor(const unsigned char* address) {
  int32_t codes[kMaxTypeCodes];
  std::memcpy(codes, address, sizeof codes);
  Descriptor descriptor;
  std::memcpy(&descriptor.data, address + kCodeAreaSize, sizeof descriptor.data);

  int position = 0;
  auto next_code = [&] {
    if (position == kMaxTypeCodes) {
      throw Refusal("value descriptor: type codes do not end within " +
                    std::to_string(kMaxTypeCodes) + " codes");
    }
    return codes[position++];
  };
  for (;;) {
    const int32_t type_code = next_code();
    // A level uses up at least one code, so depth cannot pass the kMaxTypeCodes entries of levels.
    Level& level = descriptor.levels[descriptor.depth++];
    level = Level{Kind::value, type_code, 0, 0, 0, 0};
    if (type_code > 0) {
      level.kind = Kind::array;
      level.count = type_code;
    } else if (type_code == code::counted_list) {
      level.kind = Kind::counted_list;
    } else if (type_code == code::indexed_list) {
      level.kind = Kind::indexed_list;
      level.count = next_code();
      if (level.count < 0 || level.count > kMaxIndices) {
        throw Refusal("value descriptor: indexed list with " + std::to_string(level.count) +
                      " indices per record");
      }
    } else {
      // Any other code, unlisted negatives included, is the base value and ends the chain.
      break;
    }
  }
  make_sub_block_sizes(descriptor.levels.data(), descriptor.depth);
  // With a size of 0, as for no_value or an array of it, nothing is stored and null is accepted.
  if (descriptor.data == nullptr && descriptor.top()->size > 0) {
    throw Refusal("value descriptor: no data block");
  }
  return descriptor;
}

}  // namespace sievo
