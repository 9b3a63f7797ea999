// count_values and distinct_values: every stored value takes part, in the
// walk over arrays, counted lists and indexed lists.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "descriptor_builder.h"
#include "sievo_interp.h"

namespace sievo_test {
namespace {

// Stored values of several shapes go through count_values and distinct_values, and the result
// texts are compared with literals. A distinct_values text begins with the count of all stored
// values, followed by the different ones in ascending order as doubles. Descriptors only point at
// their storage, so the arrays and list heads are locals that outlive the calls.
struct Summary {
  const char* name;
  Descriptor descriptor;
  const char* count;
  const char* distinct;
};

void expect_summaries(std::initializer_list<Summary> summaries) {
  Interpreter interp;
  for (const Summary& summary : summaries) {
    EXPECT_EQ(interp.call("count_values", &summary.descriptor).text(), summary.count) << summary.name;
    EXPECT_EQ(interp.call("distinct_values", &summary.descriptor).text(), summary.distinct)
        << summary.name;
  }
}

TEST(SievoCounts, TheWalkVisitsEveryStoredValueOfEveryShape) {
  const double single = 2.5;
  const double first[] = {3, 1};
  const double third[] = {3, 2, 9, 9, 1};
  // The heads give 2 + 0 + 5 = 7 values; 3, 1 and 9 repeat, which leaves 1, 2, 3 and 9.
  const ListHead heads[] = {head(2, first), head(0, nullptr), head(5, third)};
  // A count below zero has to act as an empty list; both heads have null elements that must not be
  // followed.
  const ListHead empty_heads[] = {head(0, nullptr), head(-4, nullptr)};
  // Two indices per record, so the doubles lie at offsets 8, 24, 40, 56.
  const auto two_index = records<double>({{{1, 1}, 0.5}, {{1, 2}, 4.0}, {{2, 1}, 0.5}, {{3, 3}, -1.0}});
  const ListHead two_index_list = head(4, two_index.data());
  // One index per record: the doubles lie at 4-byte boundaries.
  const auto one_index = records<double>({{{1}, 6.0}, {{2}, 5.0}, {{3}, 6.0}});
  // Each record takes 4 + 8 = 12 bytes, which puts the doubles at offsets 4, 16 and 28.
  const ListHead one_index_list = head(3, one_index.data());
  const int32_t nested[2][3] = {{4, 5, 4}, {1, 1, 0}};
  expect_summaries({
      {"one value", describe({-1}, &single), "1", "1 2.5"},
      {"array of lists", describe({3, -4, -1}, heads), "7", "7 1.0 2.0 3.0 9.0"},
      {"only empty lists", describe({2, -4, -1}, empty_heads), "0", "0"},
      {"two indices", describe({-5, 2, -1}, &two_index_list), "4", "4 -1.0 0.5 4.0"},
      {"one index", describe({-5, 1, -1}, &one_index_list), "3", "3 5.0 6.0"},
      {"nested arrays", describe({2, 3, -2}, nested), "6", "6 0.0 1.0 4.0 5.0"},
  });
}

TEST(SievoCounts, DistinctValuesAreAscendingAfterTheCountOfAll) {
  const double values[] = {3, 1, 3, 2};
  const int32_t flags[] = {1, 0, 1};
  const int32_t integers[] = {-7, 12, -7};
  double seventeen[17];
  // Stored from 17 down to 1, so ascending output cannot come from storage order.
  for (int i = 0; i < 17; ++i) seventeen[i] = 17 - i;
  expect_summaries({
      {"doubles", describe({4, -1}, values), "4", "4 1.0 2.0 3.0"},
      {"flags as doubles", describe({3, -3}, flags), "3", "3 0.0 1.0"},
      {"integers as doubles", describe({3, -6}, integers), "3", "3 -7.0 12.0"},
      {"seventeen", describe({17, -1}, seventeen), "17",
       "17 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0 14.0 15.0 16.0 17.0"},
  });
}

TEST(SievoCounts, NaNIsListedOnceAtTheEndAndOtherValuesStayDistinct) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN differs from itself under ==, so dropping duplicates by equality alone would list it three
  // times; the first number still counts all 8.
  const double values[] = {nan, 2, nan, -inf, 2, nan, 1, inf};
  expect_summaries({{"NaN among values", describe({8, -1}, values), "8", "8 -Inf 1.0 2.0 Inf NaN"}});
}

TEST(SievoCounts, OfMinusZeroAndZeroTheFirstMetStays) {
  // -0.0 == 0.0 holds, so the two merge into one entry, and only the printed sign shows which was
  // kept.
  const double minus_first[] = {-0.0, 0.0, 1.0};
  const double zero_first[] = {0.0, -0.0, 1.0};
  expect_summaries({
      {"minus zero first", describe({3, -1}, minus_first), "3", "3 -0.0 1.0"},
      {"zero first", describe({3, -1}, zero_first), "3", "3 0.0 1.0"},
  });
}

TEST(SievoCounts, AbsentValuesCountAndHaveNoNumber) {
  // Code 0 takes no storage, so a null data pointer is valid for it. Four absent values merge into
  // a single NaN, while an empty list adds none.
  const ListHead none = head(0, nullptr);
  expect_summaries({
      {"absent values", describe({4, 0}, nullptr), "4", "4 NaN"},
      {"one absent value", describe({0}, nullptr), "1", "1 NaN"},
      {"no values at all", describe({-4, 0}, &none), "0", "0"},
  });
}

TEST(SievoCounts, ManyDistinctValuesComeOutSorted) {
  std::vector<double> values(5000);
  // 5000 and the prime 7919 share no factor, so each number from 0 to 4999 occurs exactly once, in
  // scattered order: 0, 2919, 838 and so on.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>((i * 7919) % 5000);
  const Descriptor descriptor = describe({5000, -1}, values.data());
  Interpreter interp;
  const Outcome outcome = interp.call("distinct_values", &descriptor);
  Tcl_Obj* list = Tcl_NewStringObj(outcome.text().c_str(), -1);
  // The elements array belongs to the list object, so a reference is held until the last element
  // has been read.
  Tcl_IncrRefCount(list);
  int length = 0;
  Tcl_Obj** elements = nullptr;
  ASSERT_EQ(Tcl_ListObjGetElements(nullptr, list, &length, &elements), TCL_OK);
  ASSERT_EQ(length, 5001);
  EXPECT_STREQ(Tcl_GetString(elements[0]), "5000");
  for (int i = 1; i < length; ++i) {
    double value = 0;
    ASSERT_EQ(Tcl_GetDoubleFromObj(nullptr, elements[i], &value), TCL_OK);
    EXPECT_EQ(value, i - 1);
  }
  Tcl_DecrRefCount(list);
}

}  // namespace
}  // namespace sievo_test
