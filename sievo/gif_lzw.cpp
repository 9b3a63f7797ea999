#include "gif_lzw.h"

#include <climits>

#include "refusal.h"

namespace sievo {
namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstStringCode = 258;
constexpr int kMaxCodeWidth = 12;
// A sub-block is sent once it holds more than this many data bytes, so
// every sub-block but the last holds 251 or 252.
constexpr int kSubBlockFill = 250;

}  // namespace

LzwCoder::LzwCoder() {
  empty_table();
  // The first byte's step writes the clear code that opens the stream; the
  // string it defines (clear code, byte) is never met again.
  prefix_ = kClearCode;
  next_code_ = kEndCode;
}

void LzwCoder::empty_table() {
  for (Slot& slot : table_) slot = Slot{kEmptySlot, 0, 0};
  code_width_ = 9;
  width_threshold_ = 512;
}

LzwCoder::Slot& LzwCoder::hash_lookup(unsigned char byte) {
  int index = (prefix_ * 847 + byte * 17) % kTableSlots;
  // A clear comes before the table holds 4095 - 258 + 1 strings, so an
  // empty slot is always found.
  while (table_[index].prefix != kEmptySlot &&
         (table_[index].prefix != prefix_ || table_[index].byte != byte)) {
    index = index + 1 == kTableSlots ? 0 : index + 1;
  }
  Slot& slot = table_[index];
  slot.prefix = prefix_;
  slot.byte = byte;
  return slot;
}

void LzwCoder::growLZW(unsigned char byte) {
  Slot& slot = hash_lookup(byte);
  if (slot.code != 0) {
    prefix_ = slot.code;
    return;
  }
  write_bits(prefix_);
  slot.code = next_code_++;
  if (slot.code == width_threshold_) {
    if (code_width_ == kMaxCodeWidth) {
      write_bits(kClearCode);
      empty_table();
      next_code_ = kFirstStringCode;
    } else {
      width_threshold_ *= 2;
      ++code_width_;
      // At the widest codes the table is cleared one code early, at 4095.
      if (code_width_ == kMaxCodeWidth) --width_threshold_;
    }
  }
  prefix_ = byte;
}

void LzwCoder::write_bits(unsigned code) {
  bits_ |= code << bit_count_;
  bit_count_ += code_width_;
  while (bit_count_ > 7) {
    sub_block_[sub_block_count_++] = static_cast<unsigned char>(bits_);
    bits_ >>= 8;
    bit_count_ -= 8;
  }
  if (code == kEndCode && bit_count_ > 0) {
    sub_block_[sub_block_count_++] = static_cast<unsigned char>(bits_);
    bits_ = 0;
    bit_count_ = 0;
  }
  if (code == kEndCode || sub_block_count_ > kSubBlockFill) put_sub_block();
}

void LzwCoder::put_sub_block() {
  // Room for one more sub-block keeps the result within a Tcl byte array.
  if (out_.size() > INT_MAX - 1 - sub_block_.size()) {
    throw Refusal("too many values for one byte array");
  }
  out_.push_back(static_cast<unsigned char>(sub_block_count_));
  out_.insert(out_.end(), sub_block_.begin(), sub_block_.begin() + sub_block_count_);
  sub_block_count_ = 0;
}

std::vector<unsigned char> LzwCoder::finish() {
  write_bits(prefix_);
  write_bits(kEndCode);
  return std::move(out_);
}

}  // namespace sievo
