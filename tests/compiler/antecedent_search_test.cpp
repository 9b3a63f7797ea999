/*
 * Checks the backward search over linked blocks: which blocks the dependencies of a start block
 * lead to, in what order they are offered, and what marks stay behind. Blocks are read from text
 * and linked, then their info fields are bound by hand to give them a kind, a step or a place in
 * the order before the search runs. Answers come through a callback: false asks for the next one,
 * true ends the search. Marks share info field 3 with the place of an ordered block, so some tests
 * read that field during or after a search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_terms.h"
#include "compiler/antecedent_search.h"

namespace eng::testing {
namespace {

class AntecedentSearch : public TermsTest {};

// The targets of every answer of a search, in order.
std::vector<std::string> answers(const Term& from, const char* test, int mark, const Term& arg) {
    std::vector<std::string> found;
    const Term result = Term::var();
    // The text is taken inside the callback because the one variable result carries each answer in
    // turn.
    find_antecedent(from, Term::atom(test), Term::integer(mark), arg, result, [&] {
        found.push_back(shown(result.arg(0)));
        return false;
    });
    return found;
}

bool reaches(const std::vector<Term>& blocks, const char* from, const char* to) {
    // With "=" the argument is the wanted block itself, so any answer at all means it was reached.
    return !answers(Term::list({block_making(blocks, from)}), "=", 2, block_making(blocks, to)).empty();
}

struct ReachCase {
    const char* name;
    const char* raw;  // every block eval unless changed by `adjust`
    const char* adjust;  // target whose block is made update, or ordered with "!"
    bool reached;
};

TEST_F(AntecedentSearch, FindsABlockExactlyWhenPlainEvalDependenciesLeadToIt) {
    const ReachCase cases[] = {
        {"a chain", "[make(a,[b],[],1,[]),make(b,[time,c],[],1,[]),make(c,[],[],1,[])]", "", true},
        {"only wrapped dependencies", "[make(a,[later(c),earlier(c),this_step(c)],[],1,[]),make(c,[],[],1,[])]", "",
         false},
        {"through an update block", "[make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[],[],1,[])]", "b", false},
        {"to an update block", "[make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[],[],1,[])]", "c", false},
        {"through an ordered block", "[make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[],[],1,[])]", "!b", false},
        {"around a cycle", "[make(a,[b],[],1,[]),make(b,[a],[],1,[]),make(c,[],[],1,[])]", "", false},
        {"out of a cycle", "[make(a,[b],[],1,[]),make(b,[a,c],[],1,[]),make(c,[],[],1,[])]", "", true},
    };
    for (const auto& c : cases) {
        const auto blocks = linked(c.raw);
        const std::string adjust = c.adjust;
        for (const Term& b : blocks) {
            const std::string target = shown(b.arg(0));
            // This has to come before mark_eval: a field already bound to update does not unify
            // with eval, so this block keeps its kind while the unbound ones become eval.
            if (adjust == target) unify(info(b, 0), Term::atom("update"));
            // The kind still becomes eval below, so in the "!b" case the bound slot alone must
            // stop the search.
            if (adjust == "!" + target) unify(info(b, 3), Term::integer(1));
        }
        mark_eval(blocks);
        EXPECT_EQ(reaches(blocks, "a", "c"), c.reached) << c.name;
    }
}

TEST_F(AntecedentSearch, NeverVisitsTheEmptyBlockOfAMissingToken) {
    const auto blocks = linked("[make(a,[lastvalue(x)],[],1,[])]");
    mark_eval(blocks);
    // An unbound argument would match any block tested, so no answers means that neither the block
    // standing in for x nor the start block a was offered.
    EXPECT_EQ(answers(Term::list({blocks[0]}), "=", 1, Term::var()), std::vector<std::string>{});
}

TEST_F(AntecedentSearch, SearchesDepthFirstAndMarksABlockEvenWhenItFailsTheTest) {
    // With loop nest [] and step 0 a block passes when its step is another
    // and it has actions: x and w fail, p, q and y pass.  The most recently
    // reached block is searched first: w before the rest of x, x before
    // the rest of s; y, reached from both s and q, is found once.
    auto blocks = linked("[make(s,[x,y],[],1,[]),make(x,[w,q],[],1,[]),make(w,[p],[],1,[]),make(p,[],[],1,[a]),"
                         "make(q,[y],[],1,[a]),make(y,[],[],1,[a])]");
    mark_eval(blocks);
    // Field 2 is the step compared with the 0 of []-0. From s the search goes to x, w and p, the
    // first answer; back in x it takes q and then q's y; back in s, y is already marked and is
    // skipped.
    for (const char* t : {"s", "x", "w"}) unify(info(block_making(blocks, t), 2), Term::integer(0));
    for (const char* t : {"p", "q", "y"}) unify(info(block_making(blocks, t), 2), Term::integer(1));
    EXPECT_EQ(answers(Term::list({blocks[0]}), "outside_loop", 1, term("[]-0")),
              (std::vector<std::string>{"p", "q", "y"}));
}

TEST_F(AntecedentSearch, MarksStayWhileAnAnswerIsUsedAndAreGoneAfterwards) {
    const auto blocks = linked("[make(a,[b],[],1,[]),make(b,[],[],1,[])]");
    mark_eval(blocks);
    const Term b = block_making(blocks, "b");
    std::vector<std::string> slots_during;
    std::vector<std::string> inner_answers;
    const Term result = Term::var();
    find_antecedent(Term::list({blocks[0]}), Term::atom("="), Term::integer(1), b, result, [&] {
        // The slot is read while the answer is in use, because going on after false undoes the
        // marks.
        slots_during.push_back(shown(info(b, 3)));
        // A search with the other mark index is not hindered by this one's marks.
        inner_answers = answers(Term::list({blocks[0]}), "=", 2, b);
        return false;
    });
    EXPECT_EQ(slots_during, (std::vector<std::string>{"[1|A]"}));
    EXPECT_EQ(inner_answers, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(info(b, 3).is_var());
}

TEST_F(AntecedentSearch, ASatisfiedCallerKeepsTheAnswerAndItsMarks) {
    const auto blocks = linked("[make(a,[b],[],1,[]),make(b,[],[],1,[])]");
    mark_eval(blocks);
    const Term result = Term::var();
    // Taken before the search, so that one undo_to removes the marks a successful call leaves
    // bound.
    const TrailMark before = trail().mark();
    ASSERT_TRUE(find_antecedent(Term::list({blocks[0]}), Term::atom("="), Term::integer(2), Term::var(), result,
                                [] { return true; }));
    EXPECT_TRUE(same_block(result, blocks[1]));
    // Index 2 writes its 1 in second place and leaves the first unbound, where a search with index
    // 1 can still put its own.
    EXPECT_EQ(shown(info(blocks[1], 3)), "[A,1|B]");
    trail().undo_to(before);
    EXPECT_TRUE(info(blocks[1], 3).is_var());
}

TEST_F(AntecedentSearch, RefusesUnknownTestsAndBadMarkIndexes) {
    const auto blocks = linked("[make(a,[],[],1,[])]");
    // Each call below spoils one argument only, so the error can be traced to it; the A in the
    // error is its unbound second argument.
    auto run = [&](const char* test, const Term& n, const Term& arg) {
        return error_of([&] { find_antecedent(Term::list(blocks), Term::atom(test), n, arg, Term::var(), [] { return true; }); });
    };
    EXPECT_EQ(run("member", Term::integer(1), Term::var()), "error(existence_error(procedure,member/2),A)");
    EXPECT_EQ(run("=", Term::atom("one"), Term::var()), "error(type_error(integer,one),A)");
    EXPECT_EQ(run("outside_loop", Term::integer(1), Term::atom("x")), "error(type_error(pair,x),A)");
}

}  // namespace
}  // namespace eng::testing
