// The model text writer: whole saves, the node pass, the records of
// links and references, the properties rules and every way a save fails.
#include "writer_test_support.h"

namespace eng::testing {
namespace {

TEST_F(WriterTest, EmptySaveWritesSevenLines) {
    const Term top = top_level(0);
    EXPECT_EQ(save(top, "no"),
              "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n\n"
              "roots([]).\n\nproperties([]).\n\n\n");
}

}  // namespace
}  // namespace eng::testing
