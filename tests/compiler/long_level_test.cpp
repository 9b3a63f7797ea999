// Levels as large as a large model's: the ordering chooses each block
// without rescanning and without recursion that grows with the blocks.
#include <gtest/gtest.h>

#include "compiler/assignment_order.h"
#include "ordering_terms.h"

namespace eng::testing {
namespace {

class LongLevel : public TermsTest {};

constexpr int64_t length = 60000;

Term v(int64_t i) { return Term::compound("v", {Term::integer(i)}); }

// Converted blocks of step 1: v(0) needs v(1) ... needs v(length-1),
// listed in that order, all in the context `path`; the first block makes
// `target0`.
std::vector<Term> reverse_chain(const Term& path, const Term& target0 = v(0)) {
    std::vector<Term> blocks(length);
    for (int64_t i = length - 1; i >= 0; --i) {
        const Term deps = i + 1 < length ? Term::list({blocks[i + 1]}) : Term(atoms::nil);
        blocks[i] = Term::compound(
            "make", {i == 0 ? target0 : v(i), Term::compound("-", {deps, Term(atoms::nil)}), path,
                     Term::cons(Term::atom("eval"), Term::cons(Term::integer(1), Term::cons(Term::integer(1),
                                Term::cons(Term::var(), Term::var())))),
                     Term::list({Term::atom("x")})});
    }
    return blocks;
}

TEST_F(LongLevel, AChainListedInReverseIsOrderedAtTheRoot) {
    const auto blocks = reverse_chain(Term(atoms::nil));
    const auto ordered = order_all_assignments(2, Term::list(blocks));
    ASSERT_TRUE(ordered);
    ASSERT_EQ(ordered->size(), static_cast<std::size_t>(length + 2));
    EXPECT_EQ(shown((*ordered)[0].arg(4)), "[check_phase(1,[])]");
    EXPECT_EQ(shown((*ordered)[1].arg(0)), "v(59999)");
    EXPECT_EQ(shown((*ordered)[length].arg(0)), "v(0)");
}

TEST_F(LongLevel, AChainInsideAnArrayLoopIsOrderedInOneLoop) {
    const auto blocks = reverse_chain(term("[set(I,loop(3,int))]"));
    const auto ordered = order_all_assignments(2, Term::list(blocks));
    ASSERT_TRUE(ordered);
    ASSERT_EQ(ordered->size(), static_cast<std::size_t>(length + 4));
    EXPECT_EQ(shown((*ordered)[1].arg(4)), "[open_index(A,3)]");
    EXPECT_EQ(shown((*ordered)[2].arg(0)), "v(59999)");
    EXPECT_EQ(shown((*ordered)[length + 1].arg(0)), "v(0)");
}

TEST_F(LongLevel, AChainBehindAnExistenceTestIsWalkedOnce) {
    // The existence test needs the whole chain: every choice comes from the
    // walk that starts at the test.
    const auto blocks =
        reverse_chain(term("[sm(s,this,P,vm_loop(x,[],[],_))]"), term("existence_tested(s)"));
    const auto ordered = order_all_assignments(2, Term::list(blocks));
    ASSERT_TRUE(ordered);
    ASSERT_EQ(ordered->size(), static_cast<std::size_t>(length + 6));
    EXPECT_EQ((*ordered)[1].arg(4).arg(0).name().text(), "bound_gen_loop");
    EXPECT_EQ(shown((*ordered)[3].arg(0)), "v(59999)");
    EXPECT_EQ(shown((*ordered)[length + 2].arg(0)), "existence_tested(s)");
}

}  // namespace
}  // namespace eng::testing
