/*
 * Checks how a circle of blocks that wait for each other is found when ordering is stuck. The walk
 * goes from a block to one predecessor that is not yet ordered, adds it to the front of a path,
 * and stops when it meets a block already on that path or finds nowhere to go. The predecessors
 * come from order, and not_yet_ordered tells by the slot in info field 3 which of them still
 * count. The tests run the whole walk first and then the two predicates by themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "block_terms.h"
#include "compiler/block_order.h"
#include "compiler/circle_search.h"

namespace eng::testing {
namespace {

class CircleSearch : public TermsTest {};

// The targets of a list of blocks, as text.
std::string targets(const Term& blocks) {
    // Only targets are written out: the blocks of a circle hold each other as dependencies, and
    // shown needs an acyclic term.
    std::vector<Term> list;
    list_to_vector(blocks, list);
    std::string out = "[";
    for (const Term& b : list) out += (out.size() > 1 ? "," : "") + shown(b.arg(0));
    return out + "]";
}

struct CircleCase {
    const char* name;
    const char* raw;
    const char* ordered;  // targets whose blocks are placed already
    const char* found;    // the circle's targets, or the error
};

// A circle starts with the block that closed it, followed by the path from its newest block back.
// In the ring of three the path is [c,b,a] when c leads to a again, which gives [a,c,b]. With a
// start off the circle, a is dropped and [b,c] is left.
TEST_F(CircleSearch, TheWalkFromTheStartBlockGivesTheCircleItRunsInto) {
    const CircleCase cases[] = {
        {"a ring of three", "[make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[a],[],1,[])]", "", "[a,c,b]"},
        {"a block that needs itself", "[make(a,[time,a],[],1,[])]", "", "[a]"},
        {"two blocks", "[make(a,[b],[],1,[]),make(b,[a],[],1,[])]", "", "[a,b]"},
        {"a start off the circle", "[make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[b],[],1,[])]", "", "[b,c]"},
        {"an enumeration first", "[make(a,[b,enumerate(s)],[],1,[]),make(b,[a],[],1,[]),make(enumerate(s),[a],[],1,[])]",
         "", "[a,enumerate(s)]"},
        {"an ordered enumeration passed over",
         "[make(a,[b,enumerate(s)],[],1,[]),make(b,[a],[],1,[]),make(enumerate(s),[a],[],1,[])]", "enumerate(s)",
         "[a,b]"},
        {"earlier entries after the plain ones", "[make(a,[earlier(c),b],[],1,[]),make(b,[a],[],1,[]),make(c,[a],[],1,[])]",
         "", "[a,b]"},
        {"an earlier entry alone", "[make(a,[earlier(c)],[],1,[]),make(c,[a],[],1,[])]", "", "[a,c]"},
        {"ordered blocks passed over", "[make(a,[o,b],[],1,[]),make(o,[a],[],1,[]),make(b,[a],[],1,[])]", "o", "[a,b]"},
        {"a dead end names the block reached", "[make(a,[b],[],1,[]),make(b,[time,o],[],1,[]),make(o,[],[],1,[])]", "o",
         "ordering_failure(b)"},
        {"the choice is final", "[make(a,[b,c],[],1,[]),make(b,[o],[],1,[]),make(c,[a],[],1,[]),make(o,[],[],1,[])]",
         "o", "ordering_failure(b)"},
        {"wrapped entries other than earlier are no predecessors",
         "[make(a,[later(b),this_step(c)],[],1,[]),make(b,[a],[],1,[]),make(c,[a],[],1,[])]", "",
         "ordering_failure(a)"},
        {"an empty block is ordered", "[make(a,[lastvalue(x)],[],1,[])]", "", "ordering_failure(a)"},
    };
    for (const auto& c : cases) {
        const auto blocks = linked(c.raw);
        const std::string ordered = c.ordered;
        // The value 0 is enough to place a block, since what counts is that the slot is bound.
        if (!ordered.empty()) unify(info(block_making(blocks, ordered), 3), Term::integer(0));
        std::string found;
        const std::string error = error_of([&] { found = targets(find_circle(Term::list({blocks.front()}))); });
        // An empty error text means the call returned, so the circle is compared; otherwise the
        // exception is.
        EXPECT_EQ(error.empty() ? found : error, c.found) << c.name;
    }
}

TEST_F(CircleSearch, AWalkCanStartFromALongerPath) {
    // The path [b, a]: b was reached from a, and the circle closes through a.
    const auto blocks = linked("[make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[a],[],1,[])]");
    // The newest block comes first, so the walk goes on from b, and a counts as visited though
    // this call never walked through it.
    EXPECT_EQ(targets(find_circle(Term::list({blocks[1], blocks[0]}))), "[a,c,b]");
    EXPECT_EQ(error_of([] { find_circle(term("[]")); }), "error(domain_error(non_empty_list,[]),A)");
    EXPECT_EQ(error_of([] { find_circle(term("[x]")); }), "error(type_error(converted_block,x),A)");
}

TEST_F(CircleSearch, PredecessorsAreThePlainEntriesThenTheEarlierBlocks) {
    const auto blocks = linked("[make(a,[time,b,earlier(c),later(d),earlier(e)],[],1,[]),make(b,[],[],1,[]),"
                               "make(c,[],[],1,[]),make(d,[],[],1,[]),make(e,[],[],1,[])]");
    std::vector<std::string> answers;
    const Term p = Term::var();
    // With p unbound, order offers all five entries as they stand and then, unwrapped, the two
    // blocks inside earlier, which makes seven answers.
    order(p, blocks[0], [&] {
        const Term& d = p.deref();
        answers.push_back(is_block(d) ? shown(d.arg(0)) : d.is_compound() && d.arity() == 1 && is_block(d.arg(0))
                                                               ? d.name().text() + "(" + shown(d.arg(0).arg(0)) + ")"
                                                               : shown(d));
        return false;
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"time", "b", "earlier(c)", "later(d)", "earlier(e)", "c", "e"}));
    // A pattern holding a block matches that block only.
    int matches = 0;
    // d is held in later(d) and matches once; the next call asks for later(c), which is not an
    // entry, and gives nothing.
    order(Term::compound("later", {blocks[3]}), blocks[0], [&] { return ++matches, false; });
    order(Term::compound("later", {blocks[2]}), blocks[0], [&] { return ++matches, false; });
    // e appears bare only in the second round, as the block inside earlier(e), so this adds the
    // second match.
    order(blocks[4], blocks[0], [&] { return ++matches, false; });
    EXPECT_EQ(matches, 2);
}

TEST_F(CircleSearch, ABlockIsNotYetOrderedWhileItsSlotIsUnset) {
    const auto blocks = linked("[make(a,[lastvalue(x)],[],1,[]),make(b,[],[],1,[])]");
    unify(info(blocks[1], 3), Term::integer(2));
    EXPECT_TRUE(not_yet_ordered(blocks[0]));
    EXPECT_FALSE(not_yet_ordered(blocks[1]));
    EXPECT_FALSE(not_yet_ordered(BlockView(blocks[0]).deps().arg(0)));  // the empty block, slot -2
    // A raw block has no info slot, and it is answered with false rather than an error, as is a
    // plain atom.
    EXPECT_FALSE(not_yet_ordered(term("make(a,_,_,_,_)")));
    EXPECT_FALSE(not_yet_ordered(term("a")));
}

}  // namespace
}  // namespace eng::testing
