/*
 * Runs one table of atoms through node_number and arc_number, which read the number behind a node
 * or arc prefix and give nothing where there is none. Each atom goes to both functions, so a node
 * atom must also give no arc number, and the reverse.
 */
#include <gtest/gtest.h>

#include <optional>

#include "model/identifiers.h"

namespace eng {
namespace {

TEST(Identifiers, NumbersOfNodeAndArcIdentifiers) {
    // Leading zeros do not count, so arc00042 gives 42. 65535 would still fit in uint16_t but is
    // refused like the far longer number.
    struct Case {
        const char* atom;
        std::optional<uint16_t> node, arc;
    } const cases[] = {
        {"node00000", 0, std::nullopt},
        {"node007", 7, std::nullopt},
        {"node65534", 65534, std::nullopt},           // the last slot
        {"node65535", std::nullopt, std::nullopt},    // no slot
        {"node99999999999", std::nullopt, std::nullopt},
        {"node12abc", 12, std::nullopt},              // read up to the first non-digit
        {"node", std::nullopt, std::nullopt},
        {"nodeX1", std::nullopt, std::nullopt},
        {"arc00042", std::nullopt, 42},
        {"arc65534", std::nullopt, 65534},
        {"arc65535", std::nullopt, std::nullopt},
        {"archive", std::nullopt, std::nullopt},
        {"Node1", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first learned
        for (const Case& c : cases) {
            EXPECT_EQ(node_number(Atom(c.atom)), c.node) << c.atom << " pass " << pass;
            EXPECT_EQ(arc_number(Atom(c.atom)), c.arc) << c.atom << " pass " << pass;
        }
    }
}

}  // namespace
}  // namespace eng
