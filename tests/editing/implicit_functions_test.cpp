// Implicit function nodes without a front end: the default units of each
// kind of host, the units a transfer's ends imply and the check against
// them, the references a new submodel inherits in a style other than sd,
// and the removal of a leaf node.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/implicit_functions.h"
#include "editing/session_services.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "model/vocabulary_test_support.h"

namespace eng::testing {
namespace {

// Checks how units and references are worked out for function nodes in a small model built
// straight from vocabulary calls, with a few unit facts and a fixed style behind it. SetUp lays
// out hosts whose function nodes carry units and joins them by transfers. The earlier tests read
// units back from a host, a function node or a transfer; the later ones add or remove nodes and
// compare the change log. Tests that build further parts drain that log before the call they
// measure, so the entries they compare come from that call alone.
class ImplicitFunctions : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        // Clearing first keeps leftover facts from standing beside the ones stored next. The
        // expected texts rest on these: m/day reduces to m/s through day, and mtr is written m.
        forget_units();
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "baseline(g, g)", "longhand(mtr, m)",
                                 "unit_definition(day, 86400*s)"})
            facts().assertz(term(fact));
        // With a style other than sd, add_implicit_function makes no function node. The undo test
        // fills the hook again with sd.
        hooks::current_style.fill([] { return Atom("plain"); });
        ASSERT_TRUE(is_new_part_of(N(0), A("root")));
        host(1, "compartment", "1");
        host(2, "compartment", "1");
        // Units s here against 1 at node 1 make arc 3 the transfer whose ends disagree.
        host(3, "compartment", "s");
        make_node(N(4), "cloud", N(0));
        make_node(N(5), "cloud", N(0));
        host(6, "state", "mtr");
        host(7, "state", "mtr");
        host(8, "compartment", "array(g, 3)");
        host(9, "compartment", "array(g, 3)");
        make_node(N(10), "condition", N(0));
        make_node(N(30), "alarm", N(0));
        make_node(N(31), "variable", N(0));
        make_node(N(32), "function", N(0));  // free
        make_arc(Arc(1), N(1), N(2), "flow");
        make_arc(Arc(2), N(4), N(5), "flow");
        make_arc(Arc(3), N(1), N(3), "flow");
        make_arc(Arc(4), N(6), N(7), "squirt");
        make_arc(Arc(5), N(8), N(9), "flow");
        // Drops the entries of the set-up, so that a test's first drain shows its own changes.
        drain_log();
    }
    void TearDown() override {
        // The style hook and the unit facts live outside the fixture object, so they are taken
        // back here.
        hooks::current_style.reset();
        forget_units();
        VocabularyTest::TearDown();
    }

    // A host with its implicit function node 10 + n carrying units.
    static void host(int n, const char* cls, const char* units) {
        make_node(N(n), cls, N(0));
        make_node(N(10 + n), "function", N(0));
        // A failed ASSERT leaves host alone, not SetUp, which goes on with the function node
        // lacking units and its arc.
        ASSERT_TRUE(has_new_class_refinement(N(10 + n), of("units", term(units))));
        make_arc(Arc(10 + n), N(10 + n), N(n));
    }

    // Keeps three outcomes apart: no answer at all is "fails", an answer that leaves a variable
    // unbound is "open" in that place, and bound terms are written out. So "open open" is a
    // success without units.
    static std::string defaults(const Term& element) {
        const Term units = V(), dims = V();
        if (!default_units(element, units, dims)) return "fails";
        return (units.deref().is_var() ? "open" : text(units)) + " " + (dims.deref().is_var() ? "open" : text(dims));
    }

private:
    static void forget_units() {
        for (const char* relation : {"baseline", "unit_definition", "longhand"}) facts().clear(Atom(relation), 2);
    }
};

// A transfer takes the units its two ends share and puts them over time: g at both ends of arc 5
// gives g/day, with the size 3 split off from array(g, 3) into the dimensions.
TEST_F(ImplicitFunctions, DefaultUnitsFollowTheKindOfHostAndTheEndsOfATransfer) {
    const struct {
        Term element;
        const char* expected;
    } cases[] = {
        {N(1), "1 open"},
        {N(11), "1 open"},  // a function node answers for its host
        {N(10), "cond_spec []"},
        {N(30), "boolean []"},
        {N(31), "fails"},
        {N(32), "fails"},        // a free function node has no host
        {Arc(1), "1/day []"},    // between two compartments of units 1
        {Arc(2), "open open"},      // between clouds: no units, still an answer
        {Arc(3), "open open"},      // ends that disagree give none
        {Arc(4), "m/1 []"},      // a squirt: the standard name over 1, not reduced
        {Arc(5), "g/day [3]"},   // the ends' sizes carry over
    };
    for (const auto& c : cases) EXPECT_EQ(defaults(c.element), c.expected) << show(c.element);
}

TEST_F(ImplicitFunctions, DisagreeingEndsAreReportedOnlyWhenTheCallerAsks) {
    const Term units = V(), dims = V(), error = V();
    ASSERT_TRUE(units_from_context(Arc(3), units, dims, error));
    // Each side is given as its units and their reduced form: s and s for the receiving end, node
    // 3, then 1 and 1 for node 1.
    EXPECT_EQ(text(error), "mismatched_dimensions(s,s,1,1)");
    EXPECT_TRUE(units.deref().is_var());
    // Passing [] says that no error is wanted: the call still succeeds, and the units stay open
    // rather than taking those of one end.
    EXPECT_TRUE(units_from_context(Arc(3), units, dims, A("[]")));
    EXPECT_TRUE(units.deref().is_var());
    // No context, and an error that is not []: no answer.
    EXPECT_FALSE(units_from_context(N(1), units, dims, A("oops")));
    // The variable error is still bound to the mismatch from the first call, so this too asks with
    // an error that is not [].
    EXPECT_FALSE(units_from_context(N(32), units, dims, error));
}

// In a mismatch the context's units come first and the given ones second, each followed by its
// reduced form: 1/day gives 1/s and m/day gives m/s. Sizes are compared as well, so g/day with [4]
// is refused against the [3] of arc 5.
TEST_F(ImplicitFunctions, GivenUnitsAreCheckedAgainstTheContext) {
    const struct {
        Term element;
        const char* units;
        const char* dims;
        const char* result;
    } cases[] = {
        {N(1), "furlong", "[]", "[]"},  // no context: anything goes
        {Arc(1), "1/day", "[]", "[]"},
        {Arc(1), "m/day", "[]", "mismatched_dimensions(1/day,1/s,m/day,m/s)"},
        {Arc(3), "1/day", "[]", "mismatched_dimensions(s,s,1,1)"},  // the ends' own error
        {Arc(5), "g/day", "[3]", "[]"},
        {Arc(5), "g/day", "[4]", "mismatched_arrays(array(g/day,3),[3],[4])"},
    };
    for (const auto& c : cases) {
        // A new variable for each row, since the previous one is bound to that row's result.
        const Term result = V();
        ASSERT_TRUE(units_match_context(c.element, term(c.units), term(c.dims), result)) << show(c.element);
        EXPECT_EQ(text(result), c.result) << show(c.element) << " " << c.units;
    }
    // Having no context is not enough to accept the units, as it is for node 1: a function node
    // without a host gives no answer.
    EXPECT_FALSE(units_match_context(N(32), A("m"), A("[]"), V()));
}

// An entry's new number is the start plus its position, whatever it held before: ancestor(0) in
// third place becomes ancestor(2). An obsolete entry stays as it is but uses up its number, so
// with start 3 the local(b) after it becomes ancestor(4). One unknown entry or an open tail
// rejects the whole list.
TEST_F(ImplicitFunctions, ReferencesAreRenumberedAsAncestorsFromTheStart) {
    const struct {
        const char* refs;
        int64_t start;
        const char* converted;
    } cases[] = {
        {"[local(a), obsolete, ancestor(0)]", 0, "[ancestor(0),obsolete,ancestor(2)]"},
        {"[obsolete, local(b)]", 3, "[obsolete,ancestor(4)]"},
        {"[]", 0, "[]"},
        {"[local(a), other]", 0, "none"},
        {"[local(a)|_]", 0, "none"},
    };
    for (const auto& c : cases) {
        const std::optional<Term> converted = convert_refs(term(c.refs), c.start);
        // A rejected list is written "none", which keeps it apart from the valid empty list "[]".
        EXPECT_EQ(converted ? text(*converted) : "none", c.converted) << c.refs;
    }
}

TEST_F(ImplicitFunctions, OutsideStyleSdOnlyANewSubmodelInheritsReferences) {
    ASSERT_TRUE(has_new_model_refinement(N(0), of("references", term("[local(a), obsolete, ancestor(0)]"))));
    make_node(N(40), "submodel", N(0));
    make_node(N(41), "compartment", N(0));
    drain_log();
    const Term fn = V();
    ASSERT_TRUE(add_implicit_function(N(41), fn));
    // Success with fn unbound means that there was nothing to make; the same variable can
    // therefore serve the next call.
    EXPECT_TRUE(fn.deref().is_var());
    EXPECT_TRUE(drain_log().empty());
    ASSERT_TRUE(add_implicit_function(N(40), fn));
    EXPECT_EQ(shown(drain_log()),
              Strings{"add(node_attribute(node00040,references,[ancestor(0),obsolete,ancestor(2)]))"});
    // A second time the submodel has references already: refused, nothing stored.
    EXPECT_FALSE(add_implicit_function(N(40), fn));
    EXPECT_TRUE(drain_log().empty());
}

// The container's list is converted as a whole, so the unknown entry junk makes the call fail
// before local(a) is stored.
TEST_F(ImplicitFunctions, ASubmodelUnderContainerWithBadReferencesIsRefused) {
    ASSERT_TRUE(has_new_model_refinement(N(0), of("references", term("[local(a), junk]"))));
    make_node(N(40), "submodel", N(0));
    drain_log();
    EXPECT_FALSE(add_implicit_function(N(40), V()));
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(ImplicitFunctions, OblitterfryRemovesALeafWithEverythingAtIt) {
    ASSERT_TRUE(has_new_graphical_attribute(N(31), of("centre", Ints({10, 20}))));
    make_arc(Arc(20), N(31), N(1));
    drain_log();
    ASSERT_TRUE(oblitterfry(N(31)));
    const Strings removed = shown(drain_log());
    // The order is part of the check: the class goes first, then the arc with its type and
    // connection, then the drawing and the place in the container, and the node's own existence
    // last. The connection names the arc's target before its source.
    EXPECT_EQ(removed, (Strings{"remove(node_class(node00031,variable))", "remove(arc_type(arc00020,influence))",
                                "remove(connection(node00001,node00031,arc00020))", "remove(is_arc(arc00020))",
                                "remove(graphical_info(node00031,centre,[10,20]))",
                                "remove(subsystem(node00000,node00031))", "remove(is_node(node00031))"}));
    EXPECT_FALSE(db.node_exists(Atom("node00031")));
    EXPECT_FALSE(db.arc_exists(Atom("arc00020")));
}

TEST_F(ImplicitFunctions, OblitterfryRefusesANodeWithPartsOrWithoutContainer) {
    const Strings before = model_snapshot(40);
    EXPECT_FALSE(oblitterfry(N(0)));  // holds parts
    EXPECT_FALSE(oblitterfry(A("root")));
    // An unbound argument is refused, not taken as a request to find some leaf and remove it.
    EXPECT_FALSE(oblitterfry(V()));
    EXPECT_TRUE(drain_log().empty());
    EXPECT_EQ(model_snapshot(40), before);
}

TEST_F(ImplicitFunctions, UndoingTheLoggedChangesTakesAFunctionNodeAndARemovalBack) {
    hooks::current_style.fill([] { return Atom("sd"); });
    const Strings before = model_snapshot(120);
    {
        // The captions of the function node and of its influence.
        ScriptedFrontEnd fe({"result:Fn", "result:Fn", "result:I", "result:I"});
        const Term fn = V();
        ASSERT_TRUE(add_implicit_function(N(1), fn));
        EXPECT_EQ(fe.commands().front(), "ExpandMessage function_abbrev");
    }
    const std::vector<Term> made = drain_log();
    // Without this check the comparison after the undo would also pass if nothing had been added.
    EXPECT_NE(model_snapshot(120), before);
    undo_entries(made);
    EXPECT_EQ(model_snapshot(120), before);

    // A part put back by undo takes another place among its siblings: the
    // facts are compared as a set.
    ASSERT_TRUE(oblitterfry(N(11)));
    const std::vector<Term> removed = drain_log();
    undo_entries(removed);
    Strings restored = model_snapshot(120), expected = before;
    std::sort(restored.begin(), restored.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(restored, expected);
}

}  // namespace
}  // namespace eng::testing
