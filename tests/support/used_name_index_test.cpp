/*
 * Checks the lookup of names in a list that may end in an unbound tail: a name's place is counted
 * from 1 at its first occurrence, and 0 means it is absent. Such a list grows when its tail is
 * bound and shrinks again when the trail is undone. The tests change a list in these ways and ask
 * again with a new UsedNames over the same term, so an answer remembered from an earlier state of
 * the list would show up as a wrong place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/used_name_index.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::Parsed;
using testing::parse;
using testing::term;

using UsedNameIndex = testing::TermsTest;

// The place of each name in the list, as the index gives it.
std::vector<int64_t> places(const Term& used, const std::vector<const char*>& names) {
    const UsedNames taken(used);
    std::vector<int64_t> out;
    // Each name is parsed afresh, so a compound such as f(x) has to be found by its structure, not
    // by being the same cell.
    for (const char* name : names) out.push_back(taken.place(term(name)));
    return out;
}

// Appends the names at the open end of the list.
void append(const Term& used, std::vector<Term> names) {
    // The list must still be open. The new part ends in a fresh variable, so a further append is
    // possible, and undoing the trail to an earlier mark takes the part off again.
    bind(UsedNames(used).tail(), Term::list(names, Term::var()));
}

TEST_F(UsedNameIndex, PlacesAreTheFirstOccurrenceInTheClosedFront) {
    const Term used = term("[a, 7, b, a, f(x), 2.5, 7 | _]");
    // Repeats keep their first place but still count in the length of the front. Types are kept
    // apart: the integer 7 is found, while the float 7.0 and the atom '7' are not.
    EXPECT_EQ(places(used, {"a", "7", "b", "f(x)", "2.5", "c", "7.0", "f(y)", "'7'"}),
              (std::vector<int64_t>{1, 2, 3, 5, 6, 0, 0, 0, 0}));
    const UsedNames taken(used);
    EXPECT_EQ(taken.front().size(), 7u);
    EXPECT_TRUE(taken.tail().is_var());
    EXPECT_TRUE(taken.ground());
}

TEST_F(UsedNameIndex, FollowsAppendsAndUndos) {
    const Term used = term("[int, double | _]");
    EXPECT_EQ(places(used, {"x", "y"}), (std::vector<int64_t>{0, 0}));
    const TrailMark before_x = trail().mark();
    append(used, {term("x")});
    EXPECT_EQ(places(used, {"x", "y"}), (std::vector<int64_t>{3, 0}));
    const TrailMark before_y = trail().mark();
    // The second x lands at place 5, yet the answer for x must remain 3.
    append(used, {term("y"), term("x")});
    EXPECT_EQ(places(used, {"x", "y"}), (std::vector<int64_t>{3, 4}));

    trail().undo_to(before_y);
    EXPECT_EQ(places(used, {"x", "y"}), (std::vector<int64_t>{3, 0})) << "y was undone";
    trail().undo_to(before_x);
    // The list is again three long, as when x was its last element, so comparing lengths would not
    // reveal the change.
    append(used, {term("y")});
    EXPECT_EQ(places(used, {"x", "y", "double"}), (std::vector<int64_t>{0, 3, 2}))
        << "y now stands where x stood";
    EXPECT_EQ(UsedNames(used).front().size(), 3u);
}

TEST_F(UsedNameIndex, AnUndoOfAnEarlierLinkDropsWhatWasBoundBeforeIt) {
    // The appended part is built, bound inside, and only then hung on the
    // list: undoing the hanging leaves the inner binding in place.
    const Parsed p = parse("[a | T]");
    const Term inner_tail = Term::var();
    const Term part = Term::cons(term("b"), inner_tail);
    bind(inner_tail, Term::list(std::vector<Term>{term("c")}, Term::var()));
    // Marked after the inner binding, so the undo below frees only T. The names b and c must then
    // vanish together, although the link leading to c is still bound.
    const TrailMark before_hanging = trail().mark();
    bind(p["T"], part);
    EXPECT_EQ(places(p.term, {"a", "b", "c"}), (std::vector<int64_t>{1, 2, 3}));
    trail().undo_to(before_hanging);
    EXPECT_EQ(places(p.term, {"a", "b", "c"}), (std::vector<int64_t>{1, 0, 0}));
    EXPECT_TRUE(UsedNames(p.term).tail().is_var());
}

TEST_F(UsedNameIndex, AnUnboundElementIsReadAgainEachTime) {
    const Parsed p = parse("[a, X | _]");
    // The unbound X makes the front not ground, and binding or undoing X changes that without the
    // list growing or shrinking.
    EXPECT_FALSE(UsedNames(p.term).ground());
    const TrailMark mark = trail().mark();
    bind(p["X"], term("b"));
    EXPECT_TRUE(UsedNames(p.term).ground());
    EXPECT_EQ(places(p.term, {"b"}), (std::vector<int64_t>{2}));
    trail().undo_to(mark);
    EXPECT_FALSE(UsedNames(p.term).ground());
    // Looking up b must not bind X to it: an unbound element matches only itself, as the last
    // check shows.
    EXPECT_EQ(places(p.term, {"b"}), (std::vector<int64_t>{0}));
    EXPECT_EQ(UsedNames(p.term).place(p["X"]), 2) << "the variable itself is in the list";
}

TEST_F(UsedNameIndex, ClosedAndEmptyLists) {
    // The open tail does not count against groundness, so a bare variable is an empty front that
    // is both open and ground. A tail such as f(_) closes the list but is not ground. Anything
    // else that is not a list, like foo, has an empty front.
    const struct {
        const char* list;
        std::size_t front;
        bool open, ground;
    } cases[] = {
        {"[a, b]", 2, false, true},
        {"[a | f(_)]", 1, false, false},
        {"_", 0, true, true},
        {"[]", 0, false, true},
        {"foo", 0, false, true},
    };
    for (const auto& c : cases) {
        const UsedNames taken(term(c.list));
        EXPECT_EQ(taken.front().size(), c.front) << c.list;
        EXPECT_EQ(taken.tail().is_var(), c.open) << c.list;
        EXPECT_EQ(taken.ground(), c.ground) << c.list;
    }
}

TEST_F(UsedNameIndex, ManyListsAskedInTurnEachStayTrue) {
    std::vector<Term> lists;
    // Every list starts with one name of its own, so the name added in round 0 stands at place 2,
    // and after three rounds the front holds four.
    for (int i = 0; i < 9; ++i) lists.push_back(Term::list(std::vector<Term>{Term::atom_from_internal("l" + std::to_string(i))}, Term::var()));
    for (int round = 0; round < 3; ++round) {
        // The lists take turns, so eight others are changed and asked before the same one comes up
        // again; nothing remembered for one may answer for another.
        for (int i = 0; i < 9; ++i) {
            const Term name = Term::atom_from_internal("n" + std::to_string(i) + "_" + std::to_string(round));
            append(lists[i], {name});
            EXPECT_EQ(UsedNames(lists[i]).place(name), round + 2) << i;
        }
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(UsedNames(lists[i]).front().size(), 4u) << i;
}

}  // namespace
}  // namespace eng
