// extract_binary: one byte per value between two limits, or the raw
// doubles when the limits are equal.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "descriptor_builder.h"
#include "sievo_interp.h"

namespace sievo_test {
namespace {

using Bytes = std::vector<unsigned char>;

// The raw doubles are compared as bytes because a NaN never equals itself as a double, while its
// copied bytes do match. The order of bytes within a double is the host's.
Bytes doubles_as_bytes(std::initializer_list<double> values) {
  Bytes bytes(values.size() * sizeof(double));
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

// The expected bytes fit 1 + 255 * (value - lower) / (upper - lower), cut to an integer: 5 gives 1
// + 127.5, so 128, and 9.99 gives 255. At 10 the formula would reach 256, so it is held at 255.
// Values outside the limits take the nearer end, which leaves 0 free to mark NaN.
TEST(SievoBinary, ValuesScaleIntoOneToTwoHundredFiftyFive) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {-1, 0, 5, 9.99, 10, 20, nan};
  const Descriptor descriptor = describe({7, -1}, values);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_binary", &descriptor, {"0", "10"}).bytes(),
            (Bytes{1, 1, 128, 255, 255, 255, 0}));
}

TEST(SievoBinary, RoundingJustBelowTheUpperLimitStaysAtTwoHundredFiftyFive) {
  // 1 - (-1e20) and 2 - (-1e20) round to the same double, so the plain
  // formula gives 256 for a value below the upper limit.
  const double values[] = {1.0};
  const Descriptor descriptor = describe({1, -1}, values);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_binary", &descriptor, {"-1e20", "2"}).bytes(), (Bytes{255}));
}

// The test against the lower limit wins: 5 is below 8 and gives 1, although it is also above the
// upper limit 2. Only 10 passes the first test and then gives 255.
TEST(SievoBinary, ReversedLimitsGiveOnlyTheEnds) {
  const double values[] = {0, 5, 10};
  const Descriptor descriptor = describe({3, -1}, values);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_binary", &descriptor, {"8", "2"}).bytes(), (Bytes{1, 1, 255}));
}

TEST(SievoBinary, IntegersAndFlagsScaleAsNumbers) {
  // -5 is held at 1, and 50 gives 1 + 127.5, cut to 128, just as a double would.
  const int32_t integers[] = {-5, 0, 50, 100};
  const ListHead list = head(4, integers);
  const Descriptor descriptor = describe({-4, -2}, &list);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_binary", &descriptor, {"0", "100"}).bytes(),
            (Bytes{1, 1, 128, 255}));
}

TEST(SievoBinary, EqualLimitsGiveTheRawDoubles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {1.5, -2.25, nan};
  const int32_t integers[] = {7, -1};
  const Descriptor reals = describe({3, -1}, values);
  const Descriptor ints = describe({2, -9}, integers);
  // A descriptor with no data still yields one value, a NaN, so the result is eight bytes and not
  // empty.
  const Descriptor absent = describe({1, 0}, nullptr);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_binary", &reals, {"3", "3"}).bytes(),
            doubles_as_bytes({1.5, -2.25, nan}));
  EXPECT_EQ(interp.call("extract_binary", &ints, {"3", "3"}).bytes(), doubles_as_bytes({7.0, -1.0}));
  EXPECT_EQ(interp.call("extract_binary", &absent, {"0", "0"}).bytes(), doubles_as_bytes({nan}));
  // Infinite limits are equal, but their difference is NaN, not 0.
  EXPECT_EQ(interp.call("extract_binary", &reals, {"Inf", "Inf"}).bytes(), (Bytes{1, 1, 0}));
}

// The empty middle list adds no byte and does not stop the walk. With limits 0 and 5.1 each unit
// is worth 255 / 5.1 = 50, so the values 0 to 4 give 1, 51, 101, 151 and 201.
TEST(SievoBinary, ValuesComeInWalkOrderAcrossLists) {
  const double first[] = {0, 1};
  const double third[] = {2, 3, 4};
  const ListHead heads[] = {head(2, first), head(0, nullptr), head(3, third)};
  const Descriptor descriptor = describe({3, -4, -1}, heads);
  Interpreter interp;
  EXPECT_EQ(interp.call("extract_binary", &descriptor, {"0", "5.1"}).bytes(),
            (Bytes{1, 51, 101, 151, 201}));
  EXPECT_EQ(interp.call("extract_binary", &descriptor, {"1", "1"}).bytes(),
            doubles_as_bytes({0, 1, 2, 3, 4}));
}

// Both output forms have to cope with a count of zero, so scaled and equal limits are each tried.
TEST(SievoBinary, NoValuesGiveNoBytes) {
  const ListHead none = head(0, nullptr);
  const Descriptor descriptor = describe({-4, -1}, &none);
  Interpreter interp;
  EXPECT_TRUE(interp.call("extract_binary", &descriptor, {"0", "1"}).bytes().empty());
  EXPECT_TRUE(interp.call("extract_binary", &descriptor, {"0", "0"}).bytes().empty());
}

}  // namespace
}  // namespace sievo_test
