// The walk of a model into its instance tree: levels, their contents and
// counts, the root's outside components, pattern resolution and the
// errors of a level that cannot be prepared.
#include "compiler/instance_tree.h"

#include <gtest/gtest.h>

#include <random>

#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"
#include "support/atom_helpers.h"

namespace eng::testing {
namespace {

// Builds small diagrams under Top or beside it, turns them into an instance tree with
// instantiate_all, and compares the tree with expected text or reaches into it by argument
// position. A tree has the form model(instances, child levels), where a child level is an instance
// whose third field is xrefs(model, list, list). Most checks rest on shared variables: lettering a
// whole term at once shows a shared field as one letter, while fields taken from separate strings
// need identical or a bind. The last test stands apart and compares two ways of merging instance
// lists on random input.
class InstanceTree : public InstanceTreeTest {
protected:
    // Letters are given over the whole root, so equal letters anywhere in the returned text mean
    // the same variable.
    std::string root_of(const Term& level) {
        const Term root = V();
        if (!instantiate_all(level, root)) return "fails";
        return lettered(root);
    }
    // The instances of the top level, from the root.
    std::vector<Term> top_instances(const Term& root) {
        // Arguments count from zero: the root's second argument is the list of levels and its head
        // is the top instance. That instance's xrefs holds the model whose first argument is the
        // wanted list. The deref at each step is needed because a field may be a variable already
        // bound to its value.
        const Term top_instance = root.deref().arg(1).deref().arg(0);
        std::vector<Term> out;
        EXPECT_TRUE(list_to_vector(top_instance.deref().arg(2).deref().arg(0).deref().arg(0), out));
        return out;
    }
    // No value is set here, yet the expected instances carry 2 for this range of 1 to 4, so
    // changing the limits can change the expected strings of several tests.
    Term parameter(const std::string& label, const Term& container) {
        const Term p = named(label, "variable", container);
        refine(p, "units", A("int"));
        refine(p, "min_val", I(1));
        refine(p, "max_val", I(4));
        return p;
    }
    // Constructed with the fixture, so it exists before SetUp runs and lasts until the test is
    // over.
    ScriptedFrontEnd front_end;
};

// The letter A stands both in the path entry of p and in the fourth field of Top's instance, which
// shows that the entry points at its own level through one shared variable.
TEST_F(InstanceTree, ATopLevelWithOneParameterIsOneLevelWithItsDefault) {
    parameter("p", top);
    EXPECT_EQ(root_of(top), "model([],[instance(submodel,Top,xrefs(model([instance(function,p,2,"
                            "elt([sm(A,this,B,fm_loop([],[],C,D))],E,-(int,[])),-(int,[]))],[]),[],[]),A,-(F,[]))])");
}

TEST_F(InstanceTree, AnEmptyLevelIsAnEmptyModel) {
    EXPECT_EQ(root_of(top), "model([],[instance(submodel,Top,xrefs(model([],[]),[],[]),A,-(B,[]))])");
}

// The two instances are lettered together, so the repeated A to E prove that path and storage are
// shared. The ghost's value is the new letter F: it gets storage from its base but no value of its
// own.
TEST_F(InstanceTree, AGhostSharesTheStorageOfItsBase) {
    const Term p = parameter("p", top);
    const Term g = named("g", "variable", top);
    arc("ghosting", p, g, "influence");
    const Term root = V();
    ASSERT_TRUE(instantiate_all(top, root));
    const auto level = top_instances(root);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(lettered(Term::list(level)),
              "[instance(function,p,2,elt([sm(A,this,B,fm_loop([],[],C,D))],E,-(int,[])),-(int,[])),"
              "instance(variable,g,F,elt([sm(A,this,B,fm_loop([],[],C,D))],E,-(int,[])),-(int,[]))]");
    // Naming the base's storage names the ghost's.
    bind(level[0].deref().arg(3).deref().arg(1), A("p_store"));
    // The bind above touched the base's instance alone. Seeing p_store here shows one variable in
    // both, not two equal copies.
    EXPECT_EQ(label(level[1].deref().arg(3).deref().arg(1)), "p_store");
}

// The three instances are the made count, n and n's function node. The count comes first and is
// wrapped in max(0, ...), so a negative n gives a size of zero.
TEST_F(InstanceTree, ASubmodelCountedByAValueIsCountedFirstFromThatValue) {
    const Term n = with_function("n", "variable", top);
    refine(fn_of(n), "units", A("int"));
    const Term s = named("S", "submodel", top);
    refine(s, "multiplication_spec", L({setting("type", A("derived")), setting("count", L({F("value", {A("n")})}))}));
    const Term root = V();
    ASSERT_TRUE(instantiate_all(top, root));
    const auto level = top_instances(root);
    ASSERT_EQ(level.size(), 3u);
    EXPECT_EQ(lettered(level[0]),
              "instance(function,n_made(S),max(0,input(in_hierarchy,A,none,int)),"
              "elt([sm(B,this,C,fm_loop([],[],D,E))],F,-(int,[])),-(int,[]))");
    // Its count reads the storage of n, which n shares with its function
    // node.
    const Term count_target = level[0].deref().arg(2).deref().arg(1).deref().arg(1);
    // The target is still unbound and would print as a letter of its own in separate strings, so
    // only identical can prove the sharing.
    EXPECT_TRUE(identical(count_target, level[1].deref().arg(3)));
    EXPECT_TRUE(identical(count_target, level[2].deref().arg(3)));
    EXPECT_EQ(label(level[1].deref().arg(1)), "n");
    // The submodel's own level hangs its bound from its section.
    const Term child = root.deref().arg(1).deref().arg(0).deref().arg(2).deref().arg(0).deref().arg(1).deref().arg(0);
    // The dimensions keep the count as it was written, value(n), and not the max expression that
    // was made for it.
    EXPECT_EQ(lettered(Term::list({child.deref().arg(3), child.deref().arg(4)})), "[A,-(B,[value(n)])]");
    (void)s;
}

// The same diagram as in the test before, but built from S itself, so n lies outside the tree
// being built. The result is a plain false with the root left unbound, not a raised error.
TEST_F(InstanceTree, ATopCountedByAValueFailsWithoutAnError) {
    const Term n = with_function("n", "variable", top);
    refine(fn_of(n), "units", A("int"));
    const Term s = named("S", "submodel", top);
    refine(s, "multiplication_spec", L({setting("type", A("derived")), setting("count", L({F("value", {A("n")})}))}));
    const Term root = V();
    EXPECT_EQ(raised([&] { EXPECT_FALSE(instantiate_all(s, root)); }), "");
    EXPECT_TRUE(root.is_var());
}

// The creation in P and its function node are listed by Top, and P's own list keeps only q. Q is
// listed in Top as a component because it is separate, while P is not listed; arrival and its
// function node appear in none of the three lists.
TEST_F(InstanceTree, ChannelsOfAPopulationBelongToTheLevelHoldingIt) {
    const Term population = named("P", "submodel", top);
    refine(population, "multiplication_spec", L({setting("type", A("population"))}));
    const Term birth = with_function("birth", "creation", population);
    const Term inner = parameter("q", population);
    const Term apart = named("Q", "submodel", top);
    refine(apart, "multiplication_spec", L({setting("type", A("population"))}));
    refine(apart, "separate", I(1));
    with_function("arrival", "immigration", apart);
    // A separately built population keeps its channels for its own build.
    const struct {
        Term level;
        const char* contents;
    } cases[] = {
        {top, "[Q,birth,birth_fn]"},
        {population, "[q]"},
        {apart, "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.level));
        const Term x = V();
        // The solutions are sorted because their order is not under test. Capitals sort before
        // small letters, which puts Q ahead of birth.
        Strings found = labels(x, [&](Cont k) { return contents(c.level, x, k); });
        std::sort(found.begin(), found.end());
        std::string joined;
        for (const std::string& f : found) joined += (joined.empty() ? "" : ",") + f;
        EXPECT_EQ("[" + joined + "]", c.contents);
    }
    EXPECT_TRUE(counts_as_outside(birth));
    EXPECT_TRUE(counts_as_outside(fn_of(birth)));
    EXPECT_FALSE(counts_as_outside(inner));
}

TEST_F(InstanceTree, OutsideComponentsOfTheTopStandOnlyInTheRootAndMeetTheTreesInstances) {
    // The creation reads p: its pattern meets p's instance inside the tree.
    const Term p = parameter("p", top);
    const Term birth = named("birth", "creation", top);
    arc("feed", p, birth, "influence");
    // The whole root is lettered in one go, so the same A to E in both instances show that birth's
    // pattern was unified with the path and storage of p.
    EXPECT_EQ(root_of(top), "model([instance(creation,birth,function,elt([sm(A,this,B,fm_loop([],[],C,D))],E,"
                            "-(int,[])),-(int,[]))],[instance(submodel,Top,xrefs(model([instance(function,p,2,"
                            "elt([sm(A,this,B,fm_loop([],[],C,D))],E,-(int,[])),-(int,[]))],[]),[],[]),A,-(F,[]))])");
}

// The path runs from the innermost entry outwards: R's entry, its index loop, then Top's entry.
// The level is printed without R's own instance, so the pointer is first bound to r_id to make it
// recognisable in both the entry and pra_bound.
TEST_F(InstanceTree, ASubmodelSizedByRecordsHangsItsBoundFromItsOwnIdentifier) {
    const Term records = named("R", "submodel", top);
    refine(records, "multiplication_spec", L({setting("type", A("records"))}));
    parameter("p", records);
    const Term root = V();
    ASSERT_TRUE(instantiate_all(top, root));
    const Term child = root.deref().arg(1).deref().arg(0).deref().arg(2).deref().arg(0).deref().arg(1).deref().arg(0);
    bind(child.deref().arg(3), A("r_id"));
    const Term level = child.deref().arg(2).deref().arg(0);
    EXPECT_EQ(lettered(level),
              "model([instance(function,p,2,elt([sm(r_id,A,B,fm_loop([C],[int],D,E)),set(C,loop(pra_bound(A,r_id),F)),"
              "sm(G,this,A,fm_loop([],[],H,I))],J,-(int,[])),-(int,[]))],[])");
}

TEST_F(InstanceTree, AChildLevelTakesTheEnclosingPathAndItsOwnSection) {
    const Term fixed = named("F", "submodel", top);
    refine(fixed, "multiplication_spec", L({setting("count", L({I(3)}))}));
    parameter("p", fixed);
    const Term root = V();
    ASSERT_TRUE(instantiate_all(top, root));
    const Term top_xrefs = root.deref().arg(1).deref().arg(0).deref().arg(2);
    // The count of 3 appears twice, as the loop bound in the path of p and as the dimension [3] of
    // F's instance. D links the loop to the index list in F's entry, and B links F's entry to
    // Top's.
    EXPECT_EQ(lettered(top_xrefs.deref().arg(0)),
              "model([],[instance(submodel,F,xrefs(model([instance(function,p,2,elt([sm(A,B,C,fm_loop([D],[int],E,F)),"
              "set(D,loop(3,const_int)),sm(G,this,B,fm_loop([],[],H,I))],J,-(int,[])),-(int,[]))],[]),[],[]),A,"
              "-(K,[3]))])");
    // The top level's own pointer is the child's outer pointer.
    EXPECT_EQ(lettered(root).find("sm(A,this,B,"), std::string::npos);
}

TEST_F(InstanceTree, ALevelThatCannotBePreparedOrAComponentWithoutInstancesIsAnError) {
    // A size that cannot be read is lost; a size that names nothing keeps
    // its own error.
    const Term n = with_function("n", "variable", top);
    // Unlike the derived submodel tested earlier, F below has no type setting beside its value(n)
    // count, and that makes the size unreadable.
    refine(fn_of(n), "units", A("int"));
    const Term fixed = named("F", "submodel", top);
    refine(fixed, "multiplication_spec", L({setting("count", L({F("value", {A("n")})}))}));
    const Term root = V();
    EXPECT_EQ(raised([&] { instantiate_all(top, root); }), "'Lost it for some unknown reason during instantiation.'");
    EXPECT_TRUE(root.is_var());
    // The refinement is replaced, not added, so the next build sees only the count mauve. The same
    // root variable can be used again because the failed build left it unbound.
    EXPECT_TRUE(has_changed_class_refinement(fixed, of("multiplication_spec", L({setting("count", L({A("mauve")}))}))));
    EXPECT_EQ(raised([&] { instantiate_all(top, root); }), "absent_enum_type(mauve,'F')");
    // A flow without a function node on it has no alternative.
    const Term other = named("Other", "submodel", A("root"));
    // Other hangs from root beside Top, so the broken size in F plays no part in this build.
    const Term cloud = named("k", "cloud", other);
    const Term stock = named("s", "compartment", other);
    const Term flow = arc("f", cloud, stock, "flow");
    name_arc(flow, A("f"));
    EXPECT_EQ(raised([&] { instantiate_all(other, root); }), "instantiation_failure(f)");
    // So is a separately built submodel inside the level.
    const Term third = named("Third", "submodel", A("root"));
    refine(named("Apart", "submodel", third), "separate", I(1));
    // Apart is listed among the contents of its level, as Q is in the population test, but has no
    // instance to offer there.
    EXPECT_EQ(raised([&] { instantiate_all(third, root); }), "instantiation_failure('Apart')");
}

// The arc r runs from Ab to Bb. The submodel at its end holds base(Ab,r,_) in the second field of
// xrefs, and the one at its start holds base(Bb,r,_) in the third.
TEST_F(InstanceTree, RelationLinksOfASubmodelAreItsBaseReferences) {
    const Term a = named("Ab", "submodel", top);
    const Term b = named("Bb", "submodel", top);
    refine(b, "multiplication_spec", L({setting("count", L({I(2)}))}));
    const Term r = arc("r", a, b, "relation");
    name_arc(r, A("r"));
    const Term refs = V();
    ASSERT_TRUE(make_base_refs(b, L({r}), refs));
    EXPECT_EQ(lettered(refs), "[base(Ab,r,A)]");
    const Term root = V();
    ASSERT_TRUE(instantiate_all(top, root));
    const Term children = root.deref().arg(1).deref().arg(0).deref().arg(2).deref().arg(0).deref().arg(1);
    std::vector<Term> levels;
    ASSERT_TRUE(list_to_vector(children, levels));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(lettered(Term::list({levels[0].deref().arg(2).deref().arg(1), levels[0].deref().arg(2).deref().arg(2)})),
              "[[],[base(Bb,r,A)]]");
    EXPECT_EQ(lettered(Term::list({levels[1].deref().arg(2).deref().arg(1), levels[1].deref().arg(2).deref().arg(2)})),
              "[[base(Ab,r,A)],[]]");
}

// The term with its variables numbered in order of appearance.
std::string numbered_text(const Term& t) {
    // The numbering is done by binding, so it must be undone on return or the terms under
    // comparison would be changed.
    TrailScope undo;
    std::vector<Term> vars;
    term_variables(t, vars);
    for (std::size_t i = 0; i < vars.size(); ++i) bind(vars[i], F("v", {I(int64_t(i))}));
    return text(t);
}

// Runs the list rule and the indexed merge on equal random input and expects equal results,
// bindings included.
TEST(PatternResolution, TheIndexedMergeGivesTheListRuleResult) {
    set_up_initial_state();
    // The fixed seed gives the same 300 rounds in every run, so a failure can be repeated.
    std::mt19937 random(41);
    const char* nodes[] = {"a", "b", "c", "n_made(s)", "st(a)"};
    // A pick of 0 gives a fresh variable and any other pick an integer: field(3) yields a
    // variable, 1 or 2.
    const auto field = [&](int choices) -> Term {
        const int pick = int(random() % choices);
        return pick == 0 ? V() : I(pick);
    };
    const auto instance_term = [&] {
        // Five nodes and few field values make repeated nodes frequent, with fields that sometimes
        // unify and sometimes clash.
        return F("instance", {field(3), term(nodes[random() % 5]), field(2), field(3), field(2)});
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Term> items, into;
        for (int i = int(random() % 7); i > 0; --i) items.push_back(instance_term());
        for (int i = int(random() % 7); i > 0; --i) into.push_back(instance_term());
        // Merging can bind variables in its input, so the list rule works on a copy taken before
        // either merge has run.
        const Term both = copy_term(F("pair", {Term::list(items), Term::list(into)}));
        const Term by_list = V();
        ASSERT_TRUE(merge_lists(both.arg(0), both.arg(1), by_list));
        const auto by_index = resolve_patterns(Term::list(items), Term::list(into));
        ASSERT_TRUE(by_index);
        // The inputs are compared along with the result, so a binding made by one merge and not by
        // the other also fails the test.
        EXPECT_EQ(numbered_text(F("r", {Term::list(items), Term::list(into), *by_index})),
                  numbered_text(F("r", {both.arg(0), both.arg(1), by_list})));
    }
}

}  // namespace
}  // namespace eng::testing
