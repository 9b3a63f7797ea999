// The index over a level's intermediates lists: it must hand out every
// entry a reading of the whole list would find, in the list's order, for
// lists that grow at the front, older parts of them and lists that branch
// off, and as entries get bound after they were indexed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/intermediates_index.h"
#include "helpers/scripted_front_end.h"
#include "path_goals.h"
#include "terms/unify.h"

namespace eng::testing {
namespace {

// Checks the index by comparing what it hands out with a plain walk over the same list. The index
// passes list cells to a callback as candidates, and the helpers filter these themselves, by
// unifying the key or comparing the storage name, and collect the entries as text. The tests then
// vary the list between lookups: different keys, lists sharing a tail, entries bound after a first
// lookup, and a tail that is open at first. Order counts in the comparisons, since the texts are
// compared as vectors.
const Atom instance("instance"), internal("internal");

// The entries handed out for Sub whose key unifies with it.
std::vector<std::string> keyed(const Term& list, const Term& sub) {
    std::vector<std::string> found;
    entries_keyed_like(list, sub, [&](const Term& cell) {
        const Term& e = cell.arg(0).deref();
        // Undoes the bindings of this trial unification when the callback returns. Without it, a
        // variable in sub bound by one entry would stay bound and rule out later entries.
        TrailScope test;
        if (e.is_compound(instance, 5) && e.arg(0).is_atom(internal) && unify(e.arg(2), sub))
            found.push_back(shown(cell.arg(0)));
        // False lets the search go on, so that all candidates are collected rather than the first
        // match alone.
        return false;
    });
    return found;
}

// The same read from the whole list.
std::vector<std::string> keyed_by_reading(const Term& list, const Term& sub) {
    std::vector<std::string> found;
    // The tail is dereferenced at each step, so a tail variable bound later is followed; the walk
    // ends at the empty list or at an unbound tail.
    for (Term p = list.deref(); p.is_cons(); p = p.arg(1).deref()) {
        const Term& e = p.arg(0).deref();
        TrailScope test;
        if (e.is_compound(instance, 5) && e.arg(0).is_atom(internal) && unify(e.arg(2), sub))
            found.push_back(shown(p.arg(0)));
    }
    return found;
}

// Compares storage names without unifying, so an entry whose storage is still unbound doesn't
// count as a match. The storage given must itself be an atom.
std::vector<std::string> stored(const Term& list, const Term& storage) {
    std::vector<std::string> found;
    entries_stored_as(list, storage, [&](const Term& cell) {
        const Term& e = cell.arg(0).deref();
        if (e.is_compound(instance, 5) && e.arg(3).is_atom() && e.arg(3).as_atom() == storage.as_atom())
            found.push_back(shown(cell.arg(0)));
        return false;
    });
    return found;
}

TEST(IntermediatesIndex, EveryKeyThatUnifiesIsHandedOutNewestFirst) {
    // Mixes keys with constants at various depths, unbound keys, an entry of another kind and a
    // term that is no instance at all, so that the filter has something to reject.
    const Term list = T("[instance(internal, p, sum(param(arr(P1, a1, [I]), m)), s1, m-[3]),"
                        " instance(internal, p, sum(param(arr(P2, a2, [J]), m)), s2, m-[]),"
                        " instance(internal, p, sum(param(arr(this, a1, []), m)), s3, m-[]),"
                        " instance(internal, p, sum(param(Any, m)), s4, m-[]),"
                        " instance(internal, p, K, s5, m-[]),"
                        " instance(internal, p, 3, s6, m-[]),"
                        " instance(internal, p, v, s7, m-[]),"
                        " instance(internal, p, g(1, x), s8, m-[]),"
                        " instance(internal, p, g(2, x), s9, m-[]),"
                        " instance(internal, p, h(c, p1), s12, m-[]),"
                        " instance(internal, p, h(c, p2), s13, m-[]),"
                        " instance(internal, p, h(c, p3), s14, m-[]),"
                        " instance(component, p, v, s10, m-[]),"
                        " other(v),"
                        " instance(internal, p, sum(param(arr(P3, a1, [L]), m)), s11, m-[])]");
    const char* subs[] = {
        "sum(param(arr(this, a1, [1]), m))",  // the constant a1 tells the sums apart
        "sum(param(arr(this, a2, [1]), m))",
        "sum(param(arr(this, a9, [1]), m))",
        "sum(param(arr(this, X, [1]), m))",   // unbound where the keys hold their constant
        "sum(param(X, m))",                   // unbound above it
        "sum(X)",
        "sum(param(arr(this), m))",           // too short to hold it
        "sum(param(arr(this, f(a1), [1]), m))",
        "v", "w", "3", "3.0", "g(1, x)", "g(2, Y)", "g(Y, x)", "h(1)",
        // keys that share their first constant are told apart by another
        "h(c, p2)", "h(Y, p2)", "h(c, Y)", "h(d, p2)",
    };
    for (const char* text : subs) {
        const Term sub = T(text);
        EXPECT_EQ(keyed(list, sub), keyed_by_reading(list, sub)) << text;
    }
    // A fixed count, so that two equally empty results can't pass. The four are s1, s4, s5 and
    // s11: s3 drops out because its [] doesn't unify with [1].
    EXPECT_EQ(keyed(list, T("sum(param(arr(this, a1, [1]), m))")).size(), 4u);
}

TEST(IntermediatesIndex, ListsThatShareAnOlderPartEachSeeTheirOwnEntries) {
    const Term older = T("[instance(internal, p, v, s2, m-[]), instance(internal, p, v, s1, m-[])]");
    // Both lists take the very same older cells as their tail, so entries recorded for one must
    // not show up in the other.
    const Term longer = Term::cons(T("instance(internal, p, v, s3, m-[])"), older);
    const Term branch = Term::cons(T("instance(internal, p, v, s4, m-[])"), older);
    const Term unrelated = T("[instance(internal, p, v, s5, m-[])]");
    // Leaves the candidates unfiltered, so an entry belonging to another list would show up in the
    // result.
    const auto storages = [](const Term& list) {
        std::vector<std::string> found;
        entries_keyed_like(list, T("v"), [&](const Term& cell) {
            found.push_back(shown(cell.arg(0).arg(3)));
            return false;
        });
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(storages(longer), (Names{"s3", "s2", "s1"}));
    EXPECT_EQ(storages(older), (Names{"s2", "s1"}));
    EXPECT_EQ(storages(branch), (Names{"s4", "s2", "s1"}));
    // Asked again after the branch and the older part, to show that the answer doesn't depend on
    // which list was looked up last.
    EXPECT_EQ(storages(longer), (Names{"s3", "s2", "s1"}));
    EXPECT_EQ(storages(unrelated), (Names{"s5"}));
    EXPECT_EQ(storages(T("[]")), Names{});
    EXPECT_EQ(storages(older), (Names{"s2", "s1"}));
}

TEST(IntermediatesIndex, AnEntryBoundAfterItWasIndexedIsStillFound) {
    // Holds three kinds of gap: an unbound key K, an unbound storage S, and a whole entry E that
    // is still a variable.
    const Parsed p = parse("[instance(internal, p, K, S, m-[]), instance(internal, p, v, s1, m-[]), E]");
    const Term list = p.term;
    // These first lookups come before the bindings on purpose, so that the list has already been
    // searched when its entries change.
    EXPECT_EQ(stored(list, T("s1")), std::vector<std::string>{"instance(internal,p,v,s1,m-[])"});
    EXPECT_EQ(keyed(list, T("w")).size(), 1u);  // the unbound key
    ASSERT_TRUE(unify(p["S"], T("s2")));
    ASSERT_TRUE(unify(p["K"], T("w")));
    ASSERT_TRUE(unify(p["E"], T("instance(internal, p, w, s2, m-[3])")));
    // The first entry matches through S and the last through E, and they still come in list order.
    EXPECT_EQ(stored(list, T("s2")),
              (std::vector<std::string>{"instance(internal,p,w,s2,m-[])", "instance(internal,p,w,s2,m-[3])"}));
    EXPECT_EQ(keyed(list, T("w")), keyed_by_reading(list, T("w")));
    EXPECT_EQ(keyed(list, T("w")).size(), 2u);
}

TEST(IntermediatesIndex, AListIsClosedOnlyOnceItsTailIsBoundToTheEmptyList) {
    const Parsed p = parse("[instance(internal, p, v, s1, m-[]) | T]");
    EXPECT_FALSE(closed_list(p.term));
    EXPECT_EQ(stored(p.term, T("s1")).size(), 1u);
    // The binding both extends the list and closes it; s2 must be found although the list was
    // searched while its tail was open.
    ASSERT_TRUE(unify(p["T"], T("[instance(internal, p, v, s2, m-[])]")));
    EXPECT_TRUE(closed_list(p.term));
    EXPECT_EQ(stored(p.term, T("s2")).size(), 1u);
    EXPECT_TRUE(closed_list(T("[]")));
    EXPECT_FALSE(closed_list(Term::var()));
}

}  // namespace
}  // namespace eng::testing
