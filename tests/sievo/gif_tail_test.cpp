// extract_gif_tail: the scaled bytes as GIF LZW data sub-blocks, checked
// bit for bit on small inputs and by a standard decoder on long ones.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "descriptor_builder.h"
#include "gif_decoder.h"
#include "sievo_interp.h"

namespace sievo_test {
namespace {

using Bytes = std::vector<unsigned char>;

// The data byte counts of consecutive sub-blocks; fails the test if a
// sub-block runs past the end.
std::vector<int> sub_block_lengths(const Bytes& sub_blocks) {
  std::vector<int> lengths;
  std::size_t at = 0;
  while (at < sub_blocks.size()) {
    lengths.push_back(sub_blocks[at]);
    at += 1 + sub_blocks[at];
  }
  EXPECT_EQ(at, sub_blocks.size());
  return lengths;
}

// The codes of the stream: 9 bits wide after each clear, widening after
// the 255th, 767th and 1791st code that follows it, as a decoder that
// builds the same table sees them.
std::vector<unsigned> codes_of(const Bytes& data) {
  std::vector<unsigned> codes;
  uint32_t bits = 0;
  int bit_count = 0;
  int since_clear = 0;
  for (unsigned char byte : data) {
    bits |= uint32_t{byte} << bit_count;
    bit_count += 8;
    for (;;) {
      const int width = since_clear < 255 ? 9 : since_clear < 767 ? 10 : since_clear < 1791 ? 11 : 12;
      if (bit_count < width) break;
      const unsigned code = bits & ((1u << width) - 1);
      bits >>= width;
      bit_count -= width;
      codes.push_back(code);
      since_clear = code == 256 ? 0 : since_clear + 1;
    }
  }
  return codes;
}

Bytes data_bytes(const Bytes& sub_blocks) {
  Bytes data;
  for (std::size_t at = 0; at < sub_blocks.size(); at += 1 + sub_blocks[at]) {
    data.insert(data.end(), sub_blocks.begin() + at + 1, sub_blocks.begin() + at + 1 + sub_blocks[at]);
  }
  return data;
}

TEST(SievoGif, SmallInputsGiveTheExactCodes) {
  const ListHead none = head(0, nullptr);
  const double seven[] = {6};  // 255 * 6 / 255 + 1 = 7
  const double ones[] = {-1, -2, -3, -4};
  const Descriptor empty = describe({-4, -1}, &none);
  const Descriptor one = describe({1, -1}, seven);
  const Descriptor four = describe({4, -1}, ones);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_gif_tail", &empty, {"0", "255"}).bytes(), (Bytes{3, 0, 3, 2}));
  EXPECT_EQ(interp.call("extract_gif_tail", &one, {"0", "255"}).bytes(), (Bytes{4, 0, 15, 4, 4}));
  EXPECT_EQ(interp.call("extract_gif_tail", &four, {"0", "255"}).bytes(),
            (Bytes{6, 0, 3, 8, 12, 16, 16}));
}

class SievoGifRoundTrip : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 120;

  void SetUp() override {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> spread(-10.0, 110.0);
    values_.resize(kWidth * kHeight);
    for (double& value : values_) value = spread(random);
    values_[17] = std::numeric_limits<double>::quiet_NaN();
    descriptor_ = describe({kHeight, kWidth, -1}, values_.data());
  }

  Bytes decoded(const char* lower, const char* upper) {
    const Outcome tail = interp_.call("extract_gif_tail", &descriptor_, {lower, upper});
    EXPECT_TRUE(tail.ok()) << tail.text();
    const auto pixels = decode_gif_image(tail.bytes(), kWidth, kHeight);
    EXPECT_TRUE(pixels.has_value()) << "the decoder rejected the data";
    return pixels.value_or(Bytes());
  }

  Interpreter interp_;
  std::vector<double> values_;
  Descriptor descriptor_;
};

TEST_F(SievoGifRoundTrip, RandomBytesDecodeThroughClearsAtCode4095) {
  // Random bytes fill the string table many times over: one clear per
  // 3838 strings.
  ASSERT_GT(values_.size(), 10u * 3838u);
  const Bytes pixels = decoded("0", "100");
  EXPECT_EQ(pixels, interp_.call("extract_binary", &descriptor_, {"0", "100"}).bytes());
  EXPECT_EQ(pixels[17], 0) << "NaN";
}

TEST_F(SievoGifRoundTrip, ClearsComeWhenCode4095IsAssigned) {
  // After each clear, codes 258 to 4095 are assigned, one per code written.
  const std::vector<unsigned> codes =
      codes_of(data_bytes(interp_.call("extract_gif_tail", &descriptor_, {"0", "100"}).bytes()));
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), 256u);
  std::vector<std::size_t> clears;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == 256) clears.push_back(i);
  }
  ASSERT_GT(clears.size(), 10u);
  for (std::size_t c = 1; c < clears.size(); ++c) {
    EXPECT_EQ(clears[c] - clears[c - 1] - 1, 4095u - 258u + 1u) << "clear " << c;
  }
  EXPECT_EQ(codes.back(), 257u) << "the stream ends with the end code";
}

TEST_F(SievoGifRoundTrip, SubBlocksHoldTwoHundredFiftyOneOrTwoBytesButTheLast) {
  const Outcome tail = interp_.call("extract_gif_tail", &descriptor_, {"0", "100"});
  const std::vector<int> lengths = sub_block_lengths(tail.bytes());
  ASSERT_GT(lengths.size(), 2u);
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
    EXPECT_TRUE(lengths[i] == 251 || lengths[i] == 252) << "sub-block " << i << ": " << lengths[i];
  }
  EXPECT_GT(lengths.back(), 0);
}

TEST_F(SievoGifRoundTrip, EqualLimitsCodeOnlyTheEndsAndNaN) {
  const Bytes pixels = decoded("50", "50");
  ASSERT_EQ(pixels.size(), values_.size());
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const unsigned char expected = i == 17 ? 0 : values_[i] >= 50 ? 255 : 1;
    ASSERT_EQ(pixels[i], expected) << "value " << i;
  }
}

}  // namespace
}  // namespace sievo_test
