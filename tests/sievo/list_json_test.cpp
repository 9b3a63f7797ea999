// extract_list and extract_json: shapes, keys, every kind of base value,
// and value limits from the front and from the back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "descriptor_builder.h"
#include "sievo_interp.h"

namespace sievo_test {
namespace {

// Tests lay out storage, describe it and compare what extract_list and extract_json make of it,
// mostly through expect_shapes at several limits. A positive limit takes that many values from the
// front, a negative one from the back, and zero takes none, but a single value outside arrays and
// lists ignores the limit. Array and counted-list keys are positions from 1, while indexed lists
// use their stored indices. An empty list loses its key in list form and stays as {} in JSON.
struct Shape {
  int limit;
  const char* list;
  const char* json;
};

void expect_shapes(const Descriptor& descriptor, std::initializer_list<Shape> shapes) {
  Interpreter interp;
  for (const Shape& shape : shapes) {
    const std::string limit = std::to_string(shape.limit);
    const Outcome list = interp.call("extract_list", &descriptor, {limit});
    const Outcome json = interp.call("extract_json", &descriptor, {limit});
    ASSERT_TRUE(list.ok()) << list.text();
    ASSERT_TRUE(json.ok()) << json.text();
    EXPECT_EQ(list.text(), shape.list) << "limit " << shape.limit;
    EXPECT_EQ(json.text(), shape.json) << "limit " << shape.limit;
  }
}

TEST(SievoListJson, ArrayOfDoublesFromTheFrontAndTheBack) {
  // Keys keep their place in the whole array: limit -2 gives keys 2 and 3, not 1 and 2. Limits of
  // 10 and -10 reach beyond the three values and take them all.
  const double values[] = {1.5, 2.0, 3.25};
  expect_shapes(describe({3, -1}, values),
                {
                    {10, "1 1.5 2 2.0 3 3.25", R"({"1":1.5,"2":2.0,"3":3.25})"},
                    {3, "1 1.5 2 2.0 3 3.25", R"({"1":1.5,"2":2.0,"3":3.25})"},
                    {2, "1 1.5 2 2.0", R"({"1":1.5,"2":2.0})"},
                    {-2, "2 2.0 3 3.25", R"({"2":2.0,"3":3.25})"},
                    {-10, "1 1.5 2 2.0 3 3.25", R"({"1":1.5,"2":2.0,"3":3.25})"},
                    {0, "", "{}"},
                });
}

TEST(SievoListJson, NestedArraysStopInsideAnInnerArray) {
  // The limit counts single values across rows. Limit 4 takes the three of row 1 and one of row 2;
  // -4 takes row 2 and the last of row 1, under key 3. Limit 3 is used up with row 1, so key 2
  // does not appear.
  const double values[] = {1, 2, 3, 4, 5, 6};
  expect_shapes(describe({2, 3, -1}, values),
                {
                    {4, "1 {1 1.0 2 2.0 3 3.0} 2 {1 4.0}",
                     R"({"1":{"1":1.0,"2":2.0,"3":3.0},"2":{"1":4.0}})"},
                    {-4, "1 {3 3.0} 2 {1 4.0 2 5.0 3 6.0}",
                     R"({"1":{"3":3.0},"2":{"1":4.0,"2":5.0,"3":6.0}})"},
                    {3, "1 {1 1.0 2 2.0 3 3.0}", R"({"1":{"1":1.0,"2":2.0,"3":3.0}})"},
                });
}

TEST(SievoListJson, IndexedListsGroupRecordsByTheirStoredIndices) {
  // Records with the same first index share one outer key: (1, 1) and (1, 2) both go under 1.
  // Limit -2 keeps the records (1, 2) and (2, 5).
  const auto stored = records<double>({{{1, 1}, 0.5}, {{1, 2}, 0.25}, {{2, 5}, 8.0}});
  const ListHead list = head(3, stored.data());
  expect_shapes(describe({-5, 2, -1}, &list),
                {
                    {10, "1 {1 0.5 2 0.25} 2 {5 8.0}", R"({"1":{"1":0.5,"2":0.25},"2":{"5":8.0}})"},
                    {1, "1 {1 0.5}", R"({"1":{"1":0.5}})"},
                    {-2, "1 {2 0.25} 2 {5 8.0}", R"({"1":{"2":0.25},"2":{"5":8.0}})"},
                    {-1, "2 {5 8.0}", R"({"2":{"5":8.0}})"},
                    {0, "", "{}"},
                });
}

TEST(SievoListJson, IndexedRecordsKeepIndicesFromZeroAndGapsAtFourByteAlignment) {
  // One index per record: 12-byte records, so the doubles sit at 4-byte
  // boundaries.
  const auto first = records<double>({{{0}, 1.5}, {{7}, 2.5}});
  const auto second = records<double>({{{3}, 4.0}});
  // The outer keys are the array positions 1 and 2, the inner ones the stored 0, 7 and 3.
  const ListHead lists[] = {head(2, first.data()), head(1, second.data())};
  expect_shapes(describe({2, -5, 1, -1}, lists),
                {
                    {10, "1 {0 1.5 7 2.5} 2 {3 4.0}", R"({"1":{"0":1.5,"7":2.5},"2":{"3":4.0}})"},
                    {-2, "1 {7 2.5} 2 {3 4.0}", R"({"1":{"7":2.5},"2":{"3":4.0}})"},
                });
}

TEST(SievoListJson, EmptyListsLeaveOutTheirKeyInListsButNotInJson) {
  const double first[] = {1.0, 2.0};
  const double third[] = {3.0, 4.0, 5.0, 6.0, 7.0};
  // An empty list uses up none of the limit and appears in JSON only if the walk passes it before
  // the limit is reached. Limit 2 ends with the first list, so key 2 is missing; limit 3 goes on
  // to the third and leaves "2":{} behind. From the back, -5 ends within the third list, and -6
  // passes the empty one.
  const ListHead heads[] = {head(2, first), head(0, nullptr), head(5, third)};
  expect_shapes(describe({3, -4, -1}, heads),
                {
                    {10, "1 {1 1.0 2 2.0} 3 {1 3.0 2 4.0 3 5.0 4 6.0 5 7.0}",
                     R"({"1":{"1":1.0,"2":2.0},"2":{},"3":{"1":3.0,"2":4.0,"3":5.0,"4":6.0,"5":7.0}})"},
                    {2, "1 {1 1.0 2 2.0}", R"({"1":{"1":1.0,"2":2.0}})"},
                    {3, "1 {1 1.0 2 2.0} 3 {1 3.0}", R"({"1":{"1":1.0,"2":2.0},"2":{},"3":{"1":3.0}})"},
                    {-5, "3 {1 3.0 2 4.0 3 5.0 4 6.0 5 7.0}",
                     R"({"3":{"1":3.0,"2":4.0,"3":5.0,"4":6.0,"5":7.0}})"},
                    {-6, "1 {2 2.0} 3 {1 3.0 2 4.0 3 5.0 4 6.0 5 7.0}",
                     R"({"1":{"2":2.0},"2":{},"3":{"1":3.0,"2":4.0,"3":5.0,"4":6.0,"5":7.0}})"},
                });
}

TEST(SievoListJson, ListsWithoutElementsConvertToEmptyResults) {
  const ListHead negative = head(-3, nullptr);
  const ListHead none = head(0, nullptr);
  expect_shapes(describe({-4, -1}, &negative), {{5, "", "{}"}, {-5, "", "{}"}});
  expect_shapes(describe({-5, 2, -1}, &none), {{5, "", "{}"}, {-5, "", "{}"}});
}

TEST(SievoListJson, ListsNestInsideListsAndArraysInsideLists) {
  const int32_t flags[] = {0, 7, 1, 0};
  // The count of 2 counts arrays of two flags, so four integers are stored; the nonzero 7 reads as
  // 1.
  const ListHead counted = head(2, flags);
  expect_shapes(describe({-4, 2, -3}, &counted),
                {{10, "1 {1 0 2 1} 2 {1 1 2 0}", R"({"1":{"1":0,"2":1},"2":{"1":1,"2":0}})"}});

  const double inner[] = {0.5, 0.75};
  // A 4-byte index before a 16-byte head makes 20-byte records, so the heads lie at offsets 4 and
  // 24. With limit -1 the empty second list is passed first and costs nothing, and 0.75 is the
  // value taken.
  const auto stored = records<ListHead>({{{1}, head(2, inner)}, {{2}, head(0, nullptr)}});
  const ListHead outer = head(2, stored.data());
  expect_shapes(describe({-5, 1, -4, -1}, &outer),
                {{10, "1 {1 0.5 2 0.75}", R"({"1":{"1":0.5,"2":0.75},"2":{}})"},
                 {-1, "1 {2 0.75}", R"({"1":{"2":0.75},"2":{}})"}});
}

TEST(SievoListJson, EveryBaseCodeHasItsForm) {
  const int32_t integers[] = {7, -3, 2147483647};
  // For code -3 every nonzero integer is a 1, negative ones included.
  const int32_t flags[] = {0, 5, -1};
  const struct {
    int32_t code;
    const void* data;
    const char* list;
    const char* json;
  } cases[] = {
      {-3, flags, "1 0 2 1 3 1", R"({"1":0,"2":1,"3":1})"},
      {0, nullptr, "1 sm 2 sm 3 sm", R"({"1":"sm","2":"sm","3":"sm"})"},
      {-2, integers, "1 7 2 -3 3 2147483647", R"({"1":7,"2":-3,"3":2147483647})"},
      {-6, integers, "1 7 2 -3 3 2147483647", R"({"1":7,"2":-3,"3":2147483647})"},
      {-7, integers, "1 7 2 -3 3 2147483647", R"({"1":7,"2":-3,"3":2147483647})"},
      {-8, integers, "1 7 2 -3 3 2147483647", R"({"1":7,"2":-3,"3":2147483647})"},
      {-9, integers, "1 7 2 -3 3 2147483647", R"({"1":7,"2":-3,"3":2147483647})"},
      {-100, integers, "1 7 2 -3 3 2147483647", R"({"1":7,"2":-3,"3":2147483647})"},
  };
  for (const auto& c : cases) {
    // expect_shapes names only the limit in its messages, so the trace adds which code failed.
    SCOPED_TRACE("code " + std::to_string(c.code));
    expect_shapes(describe({3, c.code}, c.data), {{3, c.list, c.json}});
  }
}

TEST(SievoListJson, AbsentValuesUseUpTheLimitLikeOthers) {
  expect_shapes(describe({4, 0}, nullptr),
                {{2, "1 sm 2 sm", R"({"1":"sm","2":"sm"})"}, {-1, "4 sm", R"({"4":"sm"})"}});
}

TEST(SievoListJson, ASingleValueIgnoresTheLimit) {
  // With no array or list around it the value stands alone, without key or braces; as JSON, sm
  // still needs its quotes.
  const double real = 0.1;
  const int32_t flag = 3;
  const int32_t integer = -42;
  expect_shapes(describe({-1}, &real), {{0, "0.1", "0.1"}, {-4, "0.1", "0.1"}});
  expect_shapes(describe({-3}, &flag), {{0, "1", "1"}});
  expect_shapes(describe({-2}, &integer), {{1, "-42", "-42"}});
  expect_shapes(describe({0}, nullptr), {{0, "sm", R"("sm")"}});
}

TEST(SievoListJson, DoublesAppearInTclsTextAndOnlyNonNumbersAreQuoted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // JSON has no literals for NaN and the infinities, so they become quoted strings. In list form
  // the quotes are part of the element, and Tcl puts braces around such an element.
  const double values[] = {nan, inf, -inf, 1e20, -0.0, 1e-5, 100.0};
  expect_shapes(describe({7, -1}, values),
                {{7, R"(1 {"NaN"} 2 {"Inf"} 3 {"-Inf"} 4 1e+20 5 -0.0 6 1e-5 7 100.0)",
                  R"({"1":"NaN","2":"Inf","3":"-Inf","4":1e+20,"5":-0.0,"6":1e-5,"7":100.0})"}});
}

TEST(SievoListJson, ListResultsAreTclListsOfNumbers) {
  const double values[] = {1.5, 2.0};
  const Descriptor descriptor = describe({2, -1}, values);
  Interpreter interp;
  // Tcl_NewByteArrayObj copies the bytes, so the temporary vector may go at the end of the
  // statement.
  Tcl_SetVar2Ex(interp.get(), "h", nullptr,
                Tcl_NewByteArrayObj(handle_bytes(&descriptor).data(), 8), 0);
  // Keys and values are added together: 1 + 1.5 + 2 + 2.0 = 6.5.
  EXPECT_EQ(interp.eval("tcl::mathop::+ {*}[extract_list $h 5]").text(), "6.5");
  EXPECT_EQ(interp.eval("llength [extract_list $h 5]").text(), "4");
  EXPECT_EQ(interp.eval("extract_json $h 5").text(), R"({"1":1.5,"2":2.0})");
}

}  // namespace
}  // namespace sievo_test
