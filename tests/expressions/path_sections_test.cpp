// Submodel path sections, the search for a component by caption and the
// index meanings they read, over small models built through the model
// vocabulary.
#include <gtest/gtest.h>

#include "editing/index_meanings.h"
#include "editing/location_kinds.h"
#include "equations/submodel_dimensions.h"
#include "helpers/scripted_front_end.h"
#include "model/link_vocabulary.h"
#include "model/model_query_test_support.h"
#include "path_goals.h"

namespace eng::testing {
namespace {

// A top-level model Top with the enumeration colour (red, green, blue) and
// a variable x in it.  Nothing here may talk to the front end: a command
// sent fails the test instead of reaching the real standard streams.
class PathSections : public ModelQueryTest {
protected:
    // The base set-up runs before any node is made. Giving colour three members is what makes a
    // count of colour loop to 3 in the section of E below.
    void SetUp() override {
        ModelQueryTest::SetUp();
        top = named("Top", "submodel", A("root"));
        refine(top, "enum_types", L({F("-", {A("colour"), L({A("red"), A("green"), A("blue")})})}));
        x = named("x", "variable", top);
    }
    // gtest evaluates the streamed message only when the expectation fails, so front() is read
    // only when at least one command was recorded. The base tear-down comes last, mirroring SetUp.
    void TearDown() override {
        EXPECT_TRUE(front_end.commands().empty()) << "sent " << front_end.commands().front();
        ModelQueryTest::TearDown();
    }

    // The label is passed to node() and again, as an atom, to name_node(). Labels need not be
    // unique: one test below gives two variables in the same submodel the label v.
    Term named(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        name_node(n, A(label));
        return n;
    }
    // A refinement that cannot be made is reported with its key, but the test runs on, since this
    // is an EXPECT and not an ASSERT.
    static void refine(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value))) << key;
    }
    static Term setting(const char* key, const Term& value) { return F("=", {A(key), value}); }
    // A submodel of Top with the given multiplication settings.
    Term submodel(const std::string& label, std::initializer_list<Term> settings) {
        // With no settings the submodel gets no multiplication_spec at all, rather than an empty
        // list.
        const Term s = named(label, "submodel", top);
        if (settings.size() > 0) refine(s, "multiplication_spec", L(settings));
        return s;
    }
    // The label doubles as the role name, so it comes back in index meanings such as "A" in role
    // "r" for "B".
    Term relation(const std::string& label, const Term& from, const Term& to) {
        const Term r = arc(label, from, to, "relation");
        name_arc(r, A(label));
        return r;
    }
    // The section of a submodel for its own count, with the submodel term
    // t, the outer pointer O and the pointer P written as such.
    std::string section_of(const Term& s) {
        // get_node_size must run first: it fills specs, the dimensions that path_section_for then
        // reads. The two failures give different texts, so a failed expectation shows which step
        // stopped.
        const Term specs = V(), section = V(), outer = V(), pointer = V();
        if (!get_node_size(s, specs)) return "no size";
        if (!path_section_for(s, A("t"), specs, section, outer, pointer)) return "fails";
        // The names o and p are bound only for printing. The returned text is built before undo
        // leaves scope, so it holds them although the bindings are then taken back. Variables
        // still unbound print as A, B and so on, in order of appearance.
        TrailScope undo;
        bind(outer, A("o"));
        bind(pointer, A("p"));
        return shown(section);
    }
    // A listing that succeeds with nothing in it gives "[]", which stays distinct from "fails".
    std::string meanings_of(const Term& s) {
        const Term records = V();
        return list_local_index_meanings(s, records) ? label(records) : "fails";
    }

    ScriptedFrontEnd front_end;
    Term top, x;
};

TEST_F(PathSections, SectionsByKindOfSubmodel) {
    const Term population = submodel("P", {setting("type", A("population"))});
    const Term conditional = submodel("C", {});
    // A condition inside an otherwise plain submodel is enough to turn its fm_loop into a vm_loop;
    // compare One, which has neither condition nor count.
    named("c1", "condition", conditional);
    const Term single = submodel("One", {});
    const Term fixed = submodel("F", {setting("count", L({I(5), A("boolean")}))});
    const Term enumerated = submodel("E", {setting("count", L({A("colour")}))});
    EXPECT_EQ(section_of(population), "[sm(t,o,p,vm_loop(pop,[int],[],A))]");
    EXPECT_EQ(section_of(conditional), "[sm(t,o,p,vm_loop(A,[],B,C))]");
    EXPECT_EQ(section_of(single), "[sm(t,o,p,fm_loop([],[],A,B))]");
    // The set steps run from the last dimension to the first: B loops over the 2 boolean values,
    // then A over the count of 5.
    EXPECT_EQ(section_of(fixed),
              "[sm(t,o,p,fm_loop([A,B],[int,boolean],C,D)),set(B,loop(2,n(boolean))),set(A,loop(5,const_int))]");
    EXPECT_EQ(section_of(enumerated), "[sm(t,o,p,fm_loop([A],[a(colour)],B,C)),set(A,loop(3,n(colour)))]");
}

TEST_F(PathSections, ASubmodelOfRecordsHangsItsBoundFromTheSectionsOwnTerms) {
    const Term records = submodel("R", {setting("type", A("records")), setting("count", L({I(7), I(2)}))});
    const Term derived = submodel("D", {setting("type", A("derived"))});
    const Parsed p = parse("f(T, O, P, S)");
    ASSERT_TRUE(path_section_for(records, p["T"], term("[7,2]"), p["S"], p["O"], p["P"]));
    // The count [7,2] leaves no trace here: there is one int dimension, bounded by pra_bound of
    // the outer pointer B and the submodel term A, the same variables that were passed in.
    EXPECT_EQ(shown(p.term), "f(A,B,C,[sm(A,B,C,fm_loop([D],[int],E,F)),set(D,loop(pra_bound(B,A),G))])");
    EXPECT_EQ(section_of(derived), "[sm(t,o,p,fm_loop([A],[int],B,C)),set(A,loop(pra_bound(o,t),D))]");
    // Conditional records loop over a variable membership instead.
    named("c1", "condition", records);
    EXPECT_EQ(section_of(records), "[sm(t,o,p,vm_loop(A,[int],B,C))]");
}

TEST_F(PathSections, AnUnreadableSizeMakesTheSectionFail) {
    const Term fixed = submodel("F", {setting("count", L({I(2)}))});
    // mauve is neither a number nor an enumeration of Top, and [2|T] has an open tail. Both must
    // give a plain failure; an exception would fail the test too.
    EXPECT_FALSE(path_section_for(fixed, V(), term("[mauve]"), V(), V(), V()));
    EXPECT_FALSE(path_section_for(fixed, V(), term("[2|T]"), V(), V(), V()));
}

TEST_F(PathSections, DimensionsBroughtByRelationLinksStandInFront) {
    const Term population = submodel("P", {setting("type", A("population"))});
    const Term fixed = submodel("F", {setting("count", L({I(3), I(4)}))});
    const Term r = relation("r", population, fixed);
    // F's own dimensions come last first (size 4 at place 2, then 3 at place 1), followed by the
    // one that r brings from P. With those two, it makes the three ints of the section below.
    EXPECT_EQ(meanings_of(fixed), "[ind_spec(\"F\",2,4,none),ind_spec(\"F\",1,3,none),"
                                  "ind_spec(\"P\" in role \"r\" for \"F\",1,pop,r)]");
    // A relation that ends at F makes its membership variable.
    EXPECT_EQ(section_of(fixed), "[sm(t,o,p,vm_loop(A,[int,int,int],B,C))]");
    // The link adds a dimension only at the end it points to, so P, where r starts, lists its own
    // alone.
    EXPECT_EQ(meanings_of(population), "[ind_spec(\"P\",1,pop,none)]");
    EXPECT_EQ(meanings_of(x), "[]");
    (void)r;
}

TEST_F(PathSections, LinksThatComeBackToASubmodelEndTheListing) {
    const Term a = submodel("A", {setting("count", L({I(2)}))});
    const Term b = submodel("B", {setting("count", L({I(3)}))});
    relation("r", a, b);
    relation("s", b, a);
    // From B the listing follows r back to A. Going on through s would lead to B again, so it
    // stops there instead of circling.
    EXPECT_EQ(meanings_of(b), "[ind_spec(\"B\",1,3,none),ind_spec(\"A\" in role \"r\" for \"B\",1,2,r)]");
}

TEST_F(PathSections, AComponentFoundByCaptionComesWithItsSubmodelsSection) {
    const Term fixed = submodel("F", {setting("count", L({I(4)}))});
    const Term older = named("v", "variable", fixed);
    const Term newer = named("v", "variable", fixed);
    const Term other = named("w", "variable", fixed);
    const Term component = V(), section = V();
    // Both v variables match. The search succeeds with one of them and also gives the section of
    // F, whose count of 4 appears as loop(4,const_int).
    ASSERT_TRUE(with_capt(component, section, fixed, A("v")));
    // Parts come newest first.
    EXPECT_TRUE(identical(component, newer));
    EXPECT_FALSE(identical(component, older));
    EXPECT_EQ(shown(section), "[sm(A,B,C,fm_loop([D],[int],E,F)),set(D,loop(4,const_int))]");
    EXPECT_FALSE(with_capt(V(), V(), fixed, A("nothing")));
    const Term found = V();
    ASSERT_TRUE(with_capt(found, V(), fixed, A("w")));
    EXPECT_TRUE(identical(found, other));
}

TEST_F(PathSections, AnExclusiveRoleKeepsTheDimensionFlag) {
    const Term a = submodel("A", {});
    const Term b = submodel("B", {});
    const Term plain = relation("r", a, b);
    const Term exclusive = relation("s", b, a);
    ASSERT_TRUE(has_new_attribute(exclusive, of("exclusive", I(1))));
    EXPECT_TRUE(is_exclusive_role(exclusive));
    EXPECT_FALSE(is_exclusive_role(plain));
    EXPECT_FALSE(is_exclusive_role(V()));
    const Parsed p = parse("f([a,b,c,d],[b,c],[e],Path,Flag)");
    // Path and flag are fresh on each call, so the answer for one role cannot bind the other's. In
    // [a,b,c,d] the run [b,c] is replaced by [e], giving [a,e,d] for both roles; only the flag
    // differs. It stays unbound, printed as A, for the exclusive role and becomes new_dim for the
    // plain one.
    const auto swapped = [&](const Term& role) {
        const Term path = V(), flag = V();
        EXPECT_TRUE(swap_back(p.term.arg(0), F("path_substitution", {p.term.arg(1), p.term.arg(2), role}), path, flag));
        return shown(F("-", {path, flag}));
    };
    EXPECT_EQ(swapped(exclusive), "[a,e,d]-A");
    EXPECT_EQ(swapped(plain), "[a,e,d]-new_dim");
}

}  // namespace
}  // namespace eng::testing
