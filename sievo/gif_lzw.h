// The LZW coding of GIF image data (minimum code size 8): bytes in, data
// sub-blocks out. The caller wraps them into a GIF file with the header,
// the minimum code size byte and the block terminator.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sievo {

class LzwCoder {
 public:
  LzwCoder();

  // One coding step per byte.
  void growLZW(unsigned char byte);
  // Writes the last string and the end code; returns the sub-blocks.
  std::vector<unsigned char> finish();

 private:
  static constexpr int kTableSlots = 5000;
  static constexpr uint16_t kEmptySlot = 257;

  struct Slot {
    uint16_t prefix;
    uint16_t code;  // 0 until one is assigned
    unsigned char byte;
  };

  Slot& hash_lookup(unsigned char byte);
  void write_bits(unsigned code);
  void empty_table();
  void put_sub_block();

  std::array<Slot, kTableSlots> table_;
  uint16_t prefix_;
  uint16_t next_code_;
  uint32_t bits_ = 0;
  int bit_count_ = 0;
  int code_width_;
  unsigned width_threshold_;
  int sub_block_count_ = 0;
  // Sent at more than 250 data bytes; the end code can add 3 more.
  std::array<unsigned char, 255> sub_block_;
  std::vector<unsigned char> out_;
};

}  // namespace sievo
