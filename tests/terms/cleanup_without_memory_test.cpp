// The term library where memory has run out, as while a bad_alloc unwinds
// from a half-read term, and in destructors, where a throw ends the
// engine: freeing a term and undoing bindings ask for no memory, every cell
// of a freed term going back however long, deep or wide the term is, and a
// variable that finds no memory throws, leaving nothing half made.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "helpers/memory_watch.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

using testing::MemoryWatch;

const Atom f_a("f"), g_a("g"), h_a("h"), t_a("t"), w_a("w"), c_a("c");

// Each shape holds the marker in every cell, so that the marker's count
// tells whether every cell let go of its parts.  Built from cells alone:
// building asks for no memory but the cells'.
Term long_list(const Term& m, int n) {
    Term list(atoms::nil);
    for (int i = 0; i < n; ++i) list = Term::cons(m, std::move(list));
    return list;
}

Term nested_first(const Term& m, int n) {
    Term t = m;
    for (int i = 0; i < n; ++i) t = Term::compound(f_a, {std::move(t), m});
    return t;
}

Term nested_last(const Term& m, int n) {
    Term t = m;
    for (int i = 0; i < n; ++i) t = Term::compound(g_a, {m, std::move(t)});
    return t;
}

Term nested_middle(const Term& m, int n) {
    Term t = m;
    for (int i = 0; i < n; ++i) t = Term::compound(h_a, {m, std::move(t), m});
    return t;
}

Term tree(const Term& m, int depth) {
    if (depth == 0) return Term::compound(t_a, {m});
    return Term::compound(t_a, {tree(m, depth - 1), m, tree(m, depth - 1)});
}

Term full_tree(const Term& m, int n) { return tree(m, n); }

// One compound too large for the cell pool, every argument a compound.
Term wide(const Term& m, int n) {
    CompoundCell* cell = CompoundCell::make(w_a, static_cast<uint32_t>(n));
    for (int i = 0; i < n; ++i) cell->args()[i] = Term::compound(c_a, {m});
    cell->refresh_ground();
    return CompoundCell::wrap(cell);
}

// A variable bound to f(V, M), V bound to the same, and so on; the
// bindings kept for good, so that the term alone holds the variables.
Term bound_in_first(const Term& m, int n) {
    const TrailMark mark = trail().mark();
    const Term top = Term::var();
    Term at = top;
    for (int i = 0; i < n; ++i) {
        Term next = Term::var();
        bind(at, Term::compound(f_a, {next, m}));
        at = std::move(next);
    }
    trail().forget_to(mark);
    return top;
}

// A list whose tail is a variable bound to the rest of the list.
Term bound_tails(const Term& m, int n) {
    const TrailMark mark = trail().mark();
    const Term top = Term::var();
    Term at = top;
    for (int i = 0; i < n; ++i) {
        Term next = Term::var();
        bind(at, Term::cons(m, next));
        at = std::move(next);
    }
    trail().forget_to(mark);
    return top;
}

struct Shape {
    const char* name;
    Term (*build)(const Term& marker, int n);
    int n;
    int unpooled;  // cells too large for the pool, which a build asks memory for
};

const Shape shapes[] = {
    {"a long list", long_list, 1'000'000, 0},
    {"a compound nested in its first argument", nested_first, 1'000'000, 0},
    {"a compound nested in its last argument", nested_last, 1'000'000, 0},
    {"a compound nested in a middle argument", nested_middle, 1'000'000, 0},
    {"a full tree of compounds", full_tree, 18, 0},
    {"a compound of many compound arguments", wide, 300'000, 1},
    {"variables bound to compounds nested in their first argument", bound_in_first, 1'000'000, 0},
    {"a list whose tails are bound variables", bound_tails, 1'000'000, 0},
};

TEST(TermFreeing, AnyTermIsFreedWholeWithoutAskingForMemory) {
    // A cell too large for the pool is the engine's own allocation.
    int asked = 0;
    bool refused = false;
    {
        MemoryWatch watch(MemoryWatch::refuse);
        try {
            CompoundCell::make(w_a, 100);
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        asked = watch.asked();
    }
    ASSERT_TRUE(refused && asked == 1) << "the watch sees and refuses what is asked";
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const Term marker = Term::var();
        Term term = shape.build(marker, shape.n);
        ASSERT_GT(marker.var_cell()->refs, static_cast<uint32_t>(shape.n));
        {
            MemoryWatch watch(MemoryWatch::refuse);
            term = Term();
            asked = watch.asked();
        }
        EXPECT_EQ(asked, 0) << "freeing asked for memory";
        EXPECT_EQ(marker.var_cell()->refs, 1u) << "a cell kept its parts";
        // Built again, the term takes the cells the free gave back: it
        // needs memory only for cells that are never pooled.
        {
            MemoryWatch watch(MemoryWatch::count);
            term = shape.build(marker, shape.n);
            asked = watch.asked();
        }
        EXPECT_EQ(asked, shape.unpooled) << "a cell was never given back";
    }
}

// The facts that match pattern(Key, N), in order: each its key (_ for a
// variable) and its number.
std::string listed(const Term& pattern) {
    std::string out;
    facts().enumerate(pattern, [&] {
        const Term& key = pattern.arg(0).deref();
        out += (key.is_atom() ? key.as_atom().text() : std::string("_")) +
               std::to_string(pattern.arg(1).deref().as_int()) + " ";
        return false;
    });
    return out;
}

// An owner takes away the very fact it stored, with every allocation
// refused, among facts that are the same up to their variables, at the
// front of the relation and at its end, keyed and unkeyed; the others stay
// in their order, and the index still finds them.
TEST(HeldFacts, AHeldFactGoesWithoutAskingForMemoryAndTheOthersStay) {
    const Term any = Term::compound("held_fact", {Term::var(), Term::var()});
    const auto fact = [](const Term& key, int n) { return Term::compound("held_fact", {key, Term::integer(n)}); };
    facts().assertz(fact(Term::atom("k"), 1));
    HeldFact front = facts().asserta_held(fact(Term::atom("k"), 1));
    HeldFact back = facts().assertz_held(fact(Term::atom("k"), 1));
    HeldFact unkeyed = facts().assertz_held(fact(Term::var(), 2));
    facts().assertz(fact(Term::atom("j"), 3));
    ASSERT_EQ(listed(any), "k1 k1 k1 _2 j3 ");
    int asked = 0;
    {
        MemoryWatch watch(MemoryWatch::refuse);
        facts().retract_held(back);
        facts().retract_held(unkeyed);
        facts().retract_held(front);
        asked = watch.asked();
    }
    EXPECT_EQ(asked, 0) << "taking a held fact away asked for memory";
    EXPECT_EQ(listed(any), "k1 j3 ");
    const Term j = Term::compound("held_fact", {Term::atom("j"), Term::var()});
    EXPECT_EQ(listed(j), "j3 ") << "the index lost a fact";
    facts().clear(Atom("held_fact"), 2);
}

// A hold on a fact that went another way (retracted, or its relation
// cleared, a new fact of the same form standing in its place) takes
// nothing away.
TEST(HeldFacts, AHoldOnAFactAlreadyGoneTakesNothing) {
    const Term any = Term::compound("held_gone", {Term::var(), Term::var()});
    const auto fact = [](int n) { return Term::compound("held_gone", {Term::atom("k"), Term::integer(n)}); };
    HeldFact retracted = facts().assertz_held(fact(1));
    ASSERT_TRUE(facts().retract(fact(1)));
    HeldFact cleared = facts().assertz_held(fact(2));
    facts().clear(Atom("held_gone"), 2);
    facts().assertz(fact(1));
    facts().assertz(fact(2));
    facts().retract_held(retracted);
    facts().retract_held(cleared);
    EXPECT_EQ(listed(any), "k1 k2 ");
    EXPECT_EQ(facts().count(Atom("held_gone"), 2), 2u);
    facts().clear(Atom("held_gone"), 2);
}

// The first fact of a relation, with memory failing at its first
// allocation, then at its second, and so on: the store takes the fact
// whole or stays as it was, and takes it once memory is back.
TEST(HeldFacts, ANewRelationShortOfMemoryLeavesTheStoreAsItWas) {
    const Term fact = Term::compound("unmade_relation", {Term::integer(1)});
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        bool stored = true;
        {
            MemoryWatch watch(MemoryWatch::Nth{n});
            try {
                facts().assertz(fact);
            } catch (const std::bad_alloc&) {
                stored = false;
            }
        }
        EXPECT_EQ(facts().count(Atom("unmade_relation"), 1), stored ? 1u : 0u);
        EXPECT_EQ(facts().first(Term::compound("unmade_relation", {Term::var()})), stored);
        if (!stored) facts().assertz(fact);
        EXPECT_EQ(facts().count(Atom("unmade_relation"), 1), 1u);
        facts().clear(Atom("unmade_relation"), 1);
    }
}

// Emptying a relation asks for no memory either.
TEST(HeldFacts, ClearingARelationAsksForNoMemory) {
    for (int i = 0; i < 1000; ++i) facts().assertz(Term::compound("cleared_fact", {Term::integer(i)}));
    int asked = 0;
    {
        MemoryWatch watch(MemoryWatch::refuse);
        facts().clear(Atom("cleared_fact"), 1);
        asked = watch.asked();
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(facts().count(Atom("cleared_fact"), 1), 0u);
}

// A variable made when the pool has no cell left and no memory is to be
// had: the making throws, and the term it was to go into, which held no
// cell, is not let go of as if it did.  The variables made before are
// untouched.
TEST(TermMaking, AVariableWithoutMemoryThrowsAndTakesNothingFromOthers) {
    std::vector<Term> held;
    bool refused = false;
    while (!refused) {
        if (held.size() == held.capacity()) held.reserve(2 * held.size() + 4096);
        alignas(Term) unsigned char storage[sizeof(Term)] = {};
        MemoryWatch watch(MemoryWatch::refuse);
        try {
            Term* made = new (storage) Term(Term::var());
            held.push_back(std::move(*made));
            made->~Term();
        } catch (const std::bad_alloc&) {
            refused = true;
        }
    }
    for (const Term& v : held) ASSERT_TRUE(v.is_var() && v.var_cell()->refs == 1u);
    EXPECT_TRUE(Term::var().is_var()) << "with memory back, variables are made again";
}

// A trail scope that ends undoes its bindings, in its destructor.  Each
// round leaves one binding more below the next scope, so that every undo
// goes less deep than the one before and is remembered beside the others
// (TrailStamp): the undos ask for no memory however many they are.
TEST(TrailUndo, ScopesEndingOneBindingHigherEachTimeAskForNoMemory) {
    constexpr int rounds = 5000;
    std::vector<Term> kept(rounds), undone(rounds);
    for (int i = 0; i < rounds; ++i) {
        kept[i] = Term::var();
        undone[i] = Term::var();
    }
    const TrailScope outer;
    int asked = 0;
    for (int i = 0; i < rounds; ++i) {
        bind(kept[i], Term::integer(i));
        std::optional<TrailScope> scope(std::in_place);
        bind(undone[i], Term::integer(i));
        MemoryWatch watch(MemoryWatch::refuse);
        scope.reset();
        asked += watch.asked();
    }
    EXPECT_EQ(asked, 0) << "undoing asked for memory";
    for (int i = 0; i < rounds; ++i) {
        ASSERT_TRUE(kept[i].is_int()) << i;
        ASSERT_TRUE(undone[i].is_var()) << i;
    }
}

}  // namespace
}  // namespace eng
