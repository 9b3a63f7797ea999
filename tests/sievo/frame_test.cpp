// Loading, command creation, argument conventions and the refusal of
// handles and descriptors that the library cannot read safely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptor_builder.h"
#include "sievo_interp.h"

namespace sievo_test {
namespace {

// Checks what surrounds the conversions: which commands exist before and after loadcommands, and
// which error text a bad call gives. Bad input is tried layer by layer, from the argument count
// through numeric arguments and the handle's bytes to the descriptor's codes. The bad handles and
// descriptors run against every entry of kReaders, so those six commands must refuse the same
// input with the same words. The last test reads descriptors that just stay within the limits.
const char* const kResultCommands[] = {
    "get_vorela_verson", "extract_list",     "extract_json", "distinct_values",
    "extract_binary",    "extract_gif_tail", "count_values", "c_killmodel",
};

bool exists(Interpreter& interp, const std::string& command) {
  // info commands takes a pattern and returns the matching names; a missing command gives an empty
  // text, which differs from the name asked for.
  return interp.eval("info commands " + command).text() == command;
}

TEST(SievoLoading, LoadingCreatesOnlyLoadcommandsUntilItRuns) {
  Interpreter interp(false);
  EXPECT_TRUE(exists(interp, "loadcommands"));
  for (const char* command : kResultCommands) EXPECT_FALSE(exists(interp, command)) << command;

  ASSERT_TRUE(interp.eval("loadcommands").ok());
  EXPECT_EQ(interp.eval("loadcommands").text(), "") << "a second call creates them again";
  for (const char* command : kResultCommands) EXPECT_TRUE(exists(interp, command)) << command;
  EXPECT_EQ(interp.eval("get_vorela_verson").text(), "6.8");
}

TEST(SievoLoading, FailingLoadcommandsCreatesNothing) {
  Interpreter interp(false);
  const Outcome outcome = interp.eval("loadcommands extra");
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.text(), "wrong # args: should be \"loadcommands \"");
  for (const char* command : kResultCommands) EXPECT_FALSE(exists(interp, command)) << command;
}

TEST(SievoArguments, WrongArgumentCountsGiveTheUsageText) {
  // The handles here are plain words such as h, not addresses, so the argument count has to be
  // checked before a handle is read.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"get_vorela_verson x", "wrong # args: should be \"get_vorela_verson \""},
      {"extract_list h", "wrong # args: should be \"extract_list data_handle value_count\""},
      {"extract_json h 1 2", "wrong # args: should be \"extract_json data_handle value_count\""},
      {"count_values h1 h2", "wrong # args: should be \"count_values data_handle\""},
      {"distinct_values", "wrong # args: should be \"distinct_values data_handle\""},
      {"extract_binary h 0",
       "wrong # args: should be \"extract_binary data_handle lower_limit upper_limit\""},
      {"extract_gif_tail h 0 1 2",
       "wrong # args: should be \"extract_gif_tail data_handle lower_limit upper_limit\""},
      {"c_killmodel", "wrong # args: should be \"c_killmodel pid\""},
  };
  Interpreter interp;
  for (const auto& c : cases) {
    const Outcome outcome = interp.eval(c.script);
    EXPECT_FALSE(outcome.ok()) << c.script;
    EXPECT_EQ(outcome.text(), c.message) << c.script;
  }
}

TEST(SievoArguments, NumbersThatDoNotParseGiveTclsOwnErrorInArgumentOrder) {
  const double value = 1.0;
  // The descriptor is valid, which leaves the number as the only cause of an error. With low and
  // high both unreadable, the message names low, because the lower limit is parsed first.
  const Descriptor descriptor = describe({-1}, &value);
  const struct {
    const char* command;
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {"extract_list", {"ten"}, "expected integer but got \"ten\""},
      {"extract_json", {"1.5"}, "expected integer but got \"1.5\""},
      {"extract_binary", {"low", "high"}, "expected floating-point number but got \"low\""},
      {"extract_gif_tail", {"0", "high"}, "expected floating-point number but got \"high\""},
  };
  Interpreter interp;
  for (const auto& c : cases) {
    const Outcome outcome = interp.call(c.command, &descriptor, c.arguments);
    EXPECT_FALSE(outcome.ok()) << c.command;
    EXPECT_EQ(outcome.text(), c.message) << c.command;
  }
}

// Every command that reads a handle, with arguments that parse.
const struct {
  const char* command;
  std::vector<std::string> arguments;
} kReaders[] = {
    {"extract_list", {"10"}},     {"extract_json", {"10"}},        {"count_values", {}},
    {"distinct_values", {}},      {"extract_binary", {"0", "1"}}, {"extract_gif_tail", {"0", "1"}},
};

TEST(SievoHandles, HandlesWithoutAUsableAddressAreRefused) {
  const struct {
    std::vector<unsigned char> handle;
    const char* message;
  } cases[] = {
      {{}, "data handle holds 0 bytes, an address needs 8"},
      {{1, 2, 3}, "data handle holds 3 bytes, an address needs 8"},
      {std::vector<unsigned char>(8, 0), "data handle holds a null address"},
  };
  Interpreter interp;
  for (const auto& c : cases) {
    for (const auto& reader : kReaders) {
      const Outcome outcome = interp.call_with_handle(reader.command, c.handle, reader.arguments);
      EXPECT_FALSE(outcome.ok()) << reader.command;
      EXPECT_EQ(outcome.text(), c.message) << reader.command;
    }
  }
}

TEST(SievoHandles, BytesAfterTheAddressAreIgnored) {
  const double value = 2.5;
  const Descriptor descriptor = describe({-1}, &value);
  std::vector<unsigned char> handle = handle_bytes(&descriptor);
  // The handle is now 11 bytes long, and the first 8 hold the address.
  handle.insert(handle.end(), {9, 9, 9});
  Interpreter interp;
  EXPECT_EQ(interp.call_with_handle("extract_list", handle, {"1"}).text(), "2.5");
}

TEST(SievoDescriptors, DescriptorsBeyondWhatCanBeAddressedAreRefused) {
  const double values[4] = {};
  Descriptor endless = describe({}, values);
  // Every slot says array of one element, so no base code ever ends the sequence.
  for (int32_t& slot : endless.codes) slot = 1;
  const Descriptor cut_dimension = [&] {
    Descriptor d = describe({}, values);
    for (int32_t& slot : d.codes) slot = 1;
    // An indexed list keeps its index count in the slot after -5. From slot 31 that would be slot
    // 32, beyond the array, where the data pointer lies.
    d.codes[31] = -5;
    return d;
  }();
  // The sizes overflow at different steps. 65536 * 32768 flags of 4 bytes make 2^33 bytes, while
  // 65536 * 65536 absent values take no bytes, so only their count can be too large. 268435455
  // doubles make 2147483640 bytes, which still fits a signed 32-bit integer; the 8 bytes of two
  // indices bring the record to 2147483648, one more than fits.
  const struct {
    const char* name;
    Descriptor descriptor;
    const char* message;
  } cases[] = {
      {"codes never end", endless, "value descriptor: type codes do not end within 32 codes"},
      {"dimension code past the end", cut_dimension,
       "value descriptor: type codes do not end within 32 codes"},
      {"negative index count", describe({-5, -1, -1}, values),
       "value descriptor: indexed list with -1 indices per record"},
      {"too many indices", describe({-5, 65, -1}, values),
       "value descriptor: indexed list with 65 indices per record"},
      {"array bytes overflow", describe({65536, 32768, -3}, values),
       "value descriptor: array size too large"},
      {"nested array bytes overflow", describe({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, -1}, values),
       "value descriptor: array size too large"},
      {"value count overflow", describe({65536, 65536, 0}, values),
       "value descriptor: array count too large"},
      {"record size overflow", describe({-5, 2, 268435455, -1}, values),
       "value descriptor: record size too large"},
      {"values without storage", describe({2, -1}, nullptr), "value descriptor: no data block"},
  };
  Interpreter interp;
  // The storage behind these descriptors is at most four doubles, so a reader that followed the
  // large sizes would run past it.
  for (const auto& c : cases) {
    for (const auto& reader : kReaders) {
      const Outcome outcome = interp.call(reader.command, &c.descriptor, reader.arguments);
      EXPECT_FALSE(outcome.ok()) << c.name << ": " << reader.command;
      EXPECT_EQ(outcome.text(), c.message) << c.name << ": " << reader.command;
    }
  }
}

TEST(SievoDescriptors, DescriptorsAtTheLimitsAreRead) {
  const double value = 4.0;
  Descriptor longest = describe({}, &value);
  for (int32_t& slot : longest.codes) slot = 1;
  // 31 arrays of one element around a double fill all 32 slots. Only this last code sets it apart
  // from the endless descriptor refused above, and the value count is still 1.
  longest.codes[31] = -1;
  int32_t records[64 + 1] = {};
  // One record: 64 indices, all 0, then its integer in slot 64.
  records[64] = 42;
  const ListHead list = head(1, records);
  const Descriptor widest = describe({-5, 64, -2}, &list);
  // A null data pointer is accepted here because code 0 stores nothing; {2, -1} with a null
  // pointer is refused.
  const Descriptor absent = describe({5, 0}, nullptr);
  Interpreter interp;
  EXPECT_EQ(interp.call("count_values", &longest).text(), "1");
  std::string nested = "42";
  // Each index becomes one level of keys, built here from the inside out; two zero indices would
  // give {"0":{"0":42}}.
  for (int level = 0; level < 64; ++level) nested = "{\"0\":" + nested + "}";
  EXPECT_EQ(interp.call("extract_json", &widest, {"1"}).text(), nested);
  EXPECT_EQ(interp.call("count_values", &widest).text(), "1");
  EXPECT_EQ(interp.call("extract_json", &absent, {"9"}).text(),
            R"({"1":"sm","2":"sm","3":"sm","4":"sm","5":"sm"})");
}

}  // namespace
}  // namespace sievo_test
