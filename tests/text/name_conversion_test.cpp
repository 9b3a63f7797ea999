// The standard name conversion: numbers read whole, every other text the
// atom of that text.
#include <gtest/gtest.h>

#include "terms/order.h"
#include "text/name_conversion.h"
#include "text/operators.h"
#include "text/text_relations.h"

namespace eng {
namespace {

// A number at the start is not enough: 12a stays an atom, and so does "- 3", where a blank parts
// the sign from the digit, though -3 becomes an integer. The empty text gives the empty atom.
TEST(NameConversion, OnlyATextThatReadsWholeAsANumberBecomesOne) {
    set_up_initial_state();
    const struct {
        const char* text;
        Term expected;
    } cases[] = {
        {"12", Term::integer(12)},
        {"-3", Term::integer(-3)},
        {"2.5", Term::flt(2.5)},
        {"v1", Term::atom("v1")},
        {"e10", Term::atom("e10")},
        {"Ab1", Term::atom("Ab1")},
        {"_0", Term::atom("_0")},
        {"12a", Term::atom("12a")},
        {"- 3", Term::atom("- 3")},
        {"", Term::atom("")},
    };
    for (const auto& c : cases) {
        // Comparing terms tells the integer 12 from an atom spelled 12.
        const Term got = name_to_term(c.text);
        EXPECT_TRUE(identical(got, c.expected)) << c.text << " gave " << sys_writeq_to_chars(got);
    }
}

}  // namespace
}  // namespace eng
