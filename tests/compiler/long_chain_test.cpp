// A dependency chain as long as a large model's: linking, stepping and the
// antecedent search walk it without recursion.
#include <gtest/gtest.h>

#include "block_terms.h"
#include "compiler/antecedent_search.h"
#include "compiler/step_assignment.h"

namespace eng::testing {
namespace {

class LongChain : public TermsTest {};

// v(0) needs v(1), which needs v(2) ... : each block's maker is listed after it.
Term reverse_chain(int64_t length) {
    std::vector<Term> raw;
    for (int64_t i = 0; i < length; ++i) {
        const Term needs = i + 1 < length ? Term::list({Term::compound("v", {Term::integer(i + 1)})}) : Term(atoms::nil);
        raw.push_back(Term::compound("make", {Term::compound("v", {Term::integer(i)}), needs, Term(atoms::nil),
                                              Term::integer(1), Term(atoms::nil)}));
    }
    return Term::list(raw);
}

TEST_F(LongChain, SixtyThousandBlocksLinkStepAndSearchWithoutExhaustingTheStack) {
    constexpr int64_t length = 60000;
    const auto converted = link_blocks(reverse_chain(length), Term::integer(4));
    ASSERT_TRUE(converted);
    std::vector<Term> blocks;
    list_to_vector(*converted, blocks);
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(length));
    sort_assignments(*converted, Term::integer(3), Term::atom("no"));
    for (const Term& b : blocks) ASSERT_EQ(info(b, 2).as_int(), -2);
    mark_eval(blocks);
    const Term result = Term::var();
    EXPECT_TRUE(find_antecedent(Term::list({blocks.front()}), Term::atom("="), Term::integer(2), blocks.back(), result,
                                [] { return true; }));
    EXPECT_EQ(shown(result.arg(0)), "v(59999)");
}

}  // namespace
}  // namespace eng::testing
