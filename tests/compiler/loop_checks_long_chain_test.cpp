// The step marking, the loop check and the circle search over a dependency
// chain as long as a large model's: their walks use no recursion.
#include <gtest/gtest.h>

#include "block_terms.h"
#include "compiler/circle_search.h"
#include "compiler/loop_checks.h"
#include "compiler/update_instructions.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

class LoopChecksLongChain : public TermsTest {};

constexpr int64_t length = 60000;

Term v(int64_t i) { return Term::compound("v", {Term::integer(i)}); }

// v(0) needs v(1) ... v(length-1), which needs `last_needs`; each block
// also has the prerequisites `extra`, in phase `phase`, assigning 1.
std::vector<Term> chain(const std::vector<Term>& extra, const Term& last_needs, int64_t phase) {
    std::vector<Term> raw;
    for (int64_t i = 0; i < length; ++i) {
        std::vector<Term> needs = extra;
        needs.push_back(i + 1 < length ? v(i + 1) : last_needs);
        raw.push_back(Term::compound("make", {v(i), Term::list(needs), Term(atoms::nil), Term::integer(phase),
                                              Term::list({Term::compound("assign", {v(i), Term::integer(1)})})}));
    }
    return raw;
}

std::vector<Term> classified(std::vector<Term> raw) {
    std::vector<Term> blocks;
    const auto converted = link_blocks(Term::list(raw), Term::integer(2));
    EXPECT_TRUE(converted);
    if (converted) list_to_vector(*converted, blocks);
    for (const Term& b : blocks) mark_update_insts(b);
    return blocks;
}

TEST_F(LoopChecksLongChain, AnUpdateStepsAChainOfUnplacedBlocks) {
    // Every block waits for time in the free phase, so only the walk from
    // the update u can step the chain.
    std::vector<Term> raw = chain({Term::atom("time")}, Term::atom("time"), 2);
    raw.push_back(term("make(u,[time,v(0)],[],2,[assign(u,u)])"));
    const std::vector<Term> blocks = classified(raw);
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    check_functions(Term::list(blocks), Term::integer(1), Term::list({blocks.back()}));
    for (const Term& b : blocks) ASSERT_EQ(info(b, 2).as_int(), 2) << shown(b.arg(0));
}

TEST_F(LoopChecksLongChain, ALoopClosedAtTheEndOfTheChainIsFound) {
    std::vector<Term> raw = chain({}, term("m"), 1);
    raw.push_back(term("make(m,[later(v(0))],[set(I,loop(3,int))],1,[assign(m,1)])"));
    const std::vector<Term> blocks = classified(raw);
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    EXPECT_EQ(error_of([&] { check_functions(Term::list(blocks), Term::integer(1), Term(atoms::nil)); }),
              "condition_outside_loop(m,v(0),v(0))");
}

TEST_F(LoopChecksLongChain, TheCircleOfAWholeChainIsFound) {
    const std::vector<Term> blocks = classified(chain({}, v(0), 1));
    const Term circle = find_circle(Term::list({blocks.front()}));
    std::vector<Term> in_circle;
    list_to_vector(circle, in_circle);
    ASSERT_EQ(in_circle.size(), static_cast<std::size_t>(length));
    EXPECT_EQ(shown(in_circle[0].arg(0)), "v(0)");
    EXPECT_EQ(shown(in_circle[1].arg(0)), "v(59999)");
}

}  // namespace
}  // namespace eng::testing
