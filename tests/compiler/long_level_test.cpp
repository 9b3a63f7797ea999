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

// A converted block of step 1 with one action.
Term converted(const Term& target, const Term& deps, const Term& path) {
    return Term::compound("make", {target, Term::compound("-", {deps, Term(atoms::nil)}), path,
                                   Term::cons(Term::atom("eval"), Term::cons(Term::integer(1), Term::cons(Term::integer(1),
                                              Term::cons(Term::var(), Term::var())))),
                                   Term::list({Term::atom("x")})});
}

// `count` converted blocks of step 1: v(0) needs v(1) ... needs
// v(count-1), listed in that order, all in the context `path`; the first
// block makes `target0`.
std::vector<Term> reverse_chain(const Term& path, const Term& target0 = v(0), int64_t count = length) {
    std::vector<Term> blocks(count);
    for (int64_t i = count - 1; i >= 0; --i) {
        const Term deps = i + 1 < count ? Term::list({blocks[i + 1]}) : Term(atoms::nil);
        blocks[i] = converted(i == 0 ? target0 : v(i), deps, path);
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

TEST_F(LongLevel, ALevelWithThousandsOfSublevelsTakesThemInTurn) {
    // r(k) at the root needs d(k), alone in an array loop of size k+1.
    constexpr int64_t loops = 3000;
    std::vector<Term> blocks;
    for (int64_t k = 0; k < loops; ++k) {
        const Term path = Term::list({Term::compound(
            "set", {Term::var(), Term::compound("loop", {Term::integer(k + 1), Term::atom("int")})})});
        const Term d = converted(Term::compound("d", {Term::integer(k)}), Term(atoms::nil), path);
        blocks.push_back(converted(Term::compound("r", {Term::integer(k)}), Term::list({d}), Term(atoms::nil)));
        blocks.push_back(d);
    }
    const auto ordered = order_assignments(1, Term(atoms::nil), level_tree(Term::list(blocks)), {});
    ASSERT_TRUE(ordered);
    ASSERT_EQ(ordered->size(), static_cast<std::size_t>(4 * loops));
    EXPECT_EQ(listing({(*ordered)[0], (*ordered)[1], (*ordered)[2], (*ordered)[3], (*ordered)[4]}),
              "open_index(A,1) d(0) finish_level r(0) open_index(A,2)");
    EXPECT_EQ(listing({(*ordered)[4 * loops - 3], (*ordered)[4 * loops - 1]}), "d(2999) r(2999)");
}

}  // namespace
}  // namespace eng::testing
