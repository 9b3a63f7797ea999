// The readings of an influence: the rows in their order and the
// dimensions each gives, the role arrows between the two sides with their
// numbers in the destination's references (logged, and asked for only
// when reached), the location test, and the use type a stored reading
// keeps.
#include <gtest/gtest.h>

#include "compiler/instance_tree.h"
#include "editing/location_kinds.h"
#include "editing/unit_readings.h"
#include "equations/units_fixture.h"
#include "input_link_fixture.h"

namespace eng::testing {
namespace {

class Readings : public InputLinkTest {
public:
    // Every reading of the source's equation holder into the
    // destination's, as RoleRef/Location/Dims/Relation.
    Strings readings(const Term& source, const Term& destination) {
        const Term dims = V(), relation = V(), role = V(), location = V();
        Strings out;
        get_unit_conversion(source, destination, dims, relation, role, location, [&] {
            out.push_back(label(role) + "/" + label(location) + "/" + label(dims) + "/" + label(relation));
            return false;
        });
        return out;
    }
    Strings references_of(const Term& submodel) {
        Strings out;
        const Term refs = V();
        has_model_refinement(submodel, of("references", refs), [&] {
            out.push_back(label(refs));
            return false;
        });
        return out;
    }
};

TEST_F(Readings, HierarchyDimensionsComeOutermostFirst) {
    const Term d = submodel("D", top);
    const Term three = submodel("S3", d, {count({I(3)})});
    const Term five = submodel("S5", three, {count({I(5)})});
    const Term x = with_function("x", "variable", five);
    const Term y = with_function("y", "variable", d);
    EXPECT_EQ(readings(fn_of(x), fn_of(y)), Strings{"none/in_hierarchy/[3,5]/none"});
    // Seen from inside a submodel standing ten times, a source outside it
    // that stands once is a single value.
    const Term ten = submodel("S10", d, {count({I(10)})});
    const Term once = submodel("One", d);
    const Term z = with_function("z", "variable", ten);
    const Term w = with_function("w", "variable", once);
    EXPECT_EQ(readings(fn_of(w), fn_of(z)), Strings{"none/in_hierarchy/[]/none"});
    // A population below the destination's level arrives as a list.
    const Term p = submodel("P", d, {kind("population")});
    const Term member = with_function("m", "variable", p);
    EXPECT_EQ(readings(fn_of(member), fn_of(y)), Strings{"none/in_hierarchy/[var]/none"});
}

TEST_F(Readings, WithinOneSubmodelTheGridAndAggregateRowsFollowThePlainOne) {
    struct Case {
        const char* name;
        std::vector<Term> settings;
        Strings expected;
    };
    const Term grid = F("rect_grid", {I(4), I(4)}), hex = F("hex_grid", {I(3), I(3)});
    const Case cases[] = {
        {"a single submodel", {}, {"none/in_hierarchy/[]/none"}},
        {"a population", {kind("population")}, {"none/in_hierarchy/[]/none", "-1/up_hierarchy/[var]/none"}},
        {"a rectangular grid",
         {kind("population"), setting("interpretation", grid)},
         {"none/in_hierarchy/[]/none", "-2/in_8_nbrs/[var]/none", "-1/up_hierarchy/[var]/none"}},
        {"a hexagonal grid of a fixed count",
         {count({I(9)}), setting("interpretation", hex)},
         {"none/in_hierarchy/[]/none", "-3/in_6_nbrs/[var]/none", "-1/up_hierarchy/[9]/none"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        const Term s = submodel("P" + std::to_string(i++), top);
        if (!c.settings.empty()) refine(s, "multiplication_spec", Term::list(c.settings));
        const Term x = with_function("x", "variable", s);
        const Term y = with_function("y", "variable", s);
        EXPECT_EQ(readings(fn_of(x), fn_of(y)), c.expected) << c.name;
    }
}

TEST_F(Readings, AChannelIsReadAtTheLevelOfTheSubmodelHoldingIt) {
    const Term p = submodel("P", top, {kind("population")});
    const Term birth = with_function("birth", "creation", p);
    const Term member = with_function("m", "variable", p);
    const Term y = with_function("y", "variable", top);
    EXPECT_EQ(readings(fn_of(birth), fn_of(y)), Strings{"none/in_hierarchy/[]/outside"});
    EXPECT_EQ(readings(fn_of(member), fn_of(y)), Strings{"none/in_hierarchy/[var]/none"});
    // A channel as destination is read at its submodel's level too: a
    // member of P is then one level down.
    EXPECT_EQ(readings(fn_of(member), fn_of(birth)), Strings{"none/in_hierarchy/[var]/none"});
}

class RoleArrows : public Readings {
public:
    void SetUp() override {
        Readings::SetUp();
        a = submodel("A", top, {count({I(4)})});
        b = submodel("B", top);
        x = with_function("x", "variable", a);
        y = with_function("y", "variable", b);
        drain_log();
    }
    Term a, b, x, y;
};

TEST_F(RoleArrows, AnArrowFromTheSourceSideGivesABaseReadingNumberedInTheDestination) {
    const Term r = relation("r", a, b);
    drain_log();
    const Strings before = model_snapshot();
    EXPECT_EQ(readings(fn_of(x), fn_of(y)), (Strings{"none/in_base/[4]/none", "0/in_base/[]/r"}));
    EXPECT_EQ(references_of(b), Strings{"[local(r)]"});
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries), Strings{"add(node_attribute(" + show(b) + ",references,[local(" + show(r) + ")]))"});
    undo_entries(entries);
    EXPECT_EQ(model_snapshot(), before);
}

TEST_F(RoleArrows, TheFirstReadingAloneLeavesTheReferencesAndTheLogUntouched) {
    relation("r", a, b);
    drain_log();
    const Strings before = model_snapshot();
    const Term dims = V(), relation = V(), role = V(), location = V();
    EXPECT_TRUE(get_unit_conversion(fn_of(x), fn_of(y), dims, relation, role, location, [] { return true; }));
    EXPECT_EQ(label(F("r", {role, location, dims, relation})), "r(none,in_base,[4],none)");
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(drain_log().empty());
    // Nor does a caller that asks only for the plain reading, or only for
    // aggregates.
    EXPECT_EQ(each_answer(role, [&](Cont k) { return get_unit_conversion(fn_of(x), fn_of(y), V(), V(), A("none"), V(), k); }),
              Strings{"none"});
    EXPECT_EQ(each_answer(role, [&](Cont k) { return get_unit_conversion(fn_of(x), fn_of(y), V(), V(), I(-1), V(), k); }),
              Strings{});
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(RoleArrows, AnArrowFromTheDestinationSideGivesAnAssociateReading) {
    // A relation ending at A makes A's membership conditional: it stands a
    // variable number of times.
    const Term r = relation("r", b, a);
    EXPECT_EQ(readings(fn_of(x), fn_of(y)), (Strings{"none/in_assoc/[var]/none", "0/in_assoc/[var]/r"}));
    ASSERT_TRUE(has_new_attribute(r, of("exclusive", I(1))));
    EXPECT_EQ(readings(fn_of(x), fn_of(y)), (Strings{"none/in_assoc/[var]/none", "0/in_assoc/[]/r"}));
    // The number was taken once; the second listing found it in place.
    EXPECT_EQ(references_of(b), Strings{"[local(r)]"});
}

TEST_F(RoleArrows, ArrowsFromEnclosingSubmodelsOfTheSourceBringTheDimensionsBelowThem) {
    // x2 lies in A2, which stands twice inside A; arrows r from A and s
    // from A2 run into B, s through A's border.
    const Term a2 = submodel("A2", a, {count({I(2)})});
    const Term x2 = with_function("x2", "variable", a2);
    const Term r = relation("r", a, b);
    const Term ba = border("ba", a);
    const std::vector<Term> s = chain("s", "relation", {{a2, ba}, {a, b}});
    name_arc(s.back(), A("s"));
    (void)r;
    EXPECT_EQ(readings(fn_of(x2), fn_of(y)),
              (Strings{"none/in_base/[4,2]/none", "0/in_base/[2]/r", "1/in_base/[]/s"}));
    EXPECT_EQ(references_of(b), Strings{"[local(r),local(s.2)]"});
}

TEST_F(RoleArrows, AnArrowIntoAnEnclosingSubmodelIsNumberedThereFirst) {
    const Term b2 = submodel("B2", b);
    const Term z = with_function("z", "variable", b2);
    const Term r = relation("r", a, b);
    drain_log();
    const Strings before = model_snapshot();
    EXPECT_EQ(readings(fn_of(x), fn_of(z)), (Strings{"none/in_base/[4]/none", "0/in_base/[]/r"}));
    EXPECT_EQ(references_of(b), Strings{"[local(r)]"});
    EXPECT_EQ(references_of(b2), Strings{"[ancestor(0)]"});
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries), (Strings{"add(node_attribute(" + show(b) + ",references,[local(" + show(r) + ")]))",
                                       "add(node_attribute(" + show(b2) + ",references,[ancestor(0)]))"}));
    undo_entries(entries);
    EXPECT_EQ(model_snapshot(), before);
}

TEST_F(RoleArrows, AGivenLocationKindTestsEveryPairOfTheTwoSides) {
    // The source chain is [A2, A]: A2 is joined from B (first pair), A joins
    // B from the source side (second pair).
    const Term a2 = submodel("A2", a);
    const Term ba = border("ba", a);
    chain("s", "relation", {{b, a}, {ba, a2}});
    relation("r", a, b);
    const Term chain_list = L({a2, a}), path = L({b});
    const Term open = V();
    ASSERT_TRUE(relation_of_source(chain_list, path, open));
    EXPECT_EQ(show(open), "in_assoc");
    EXPECT_TRUE(relation_of_source(chain_list, path, A("in_base")));
    EXPECT_TRUE(relation_of_source(chain_list, path, A("in_hierarchy")));
    EXPECT_FALSE(relation_of_source(chain_list, path, A("up_hierarchy")));
    // Influences and flows between the sides are no relations.
    const Term c = submodel("C", top), d = submodel("D", top);
    arc("i", c, d, "influence");
    EXPECT_FALSE(relation_of_source(L({c}), L({d}), A("in_base")));
    EXPECT_TRUE(relation_of_source(L({c}), L({d}), A("in_hierarchy")));
    // Row 1 asked with a location kind answers on that basis.
    const Term x2 = with_function("x2", "variable", a2);
    const Term role = V(), location = V();
    EXPECT_EQ(each_answer(role, [&](Cont k) {
                  return get_unit_conversion(fn_of(x2), fn_of(y), V(), V(), role, A("in_hierarchy"), k);
              }),
              Strings{"none"});
}

class UseTypes : public Readings {
public:
    void SetUp() override {
        Readings::SetUp();
        forget_unit_facts();
        load_units_library(units_library_path());
        x = named("x", "variable", top);
        y = with_function("y", "variable", top);
        link = arc("link", x, fn_of(y), "influence");
    }
    void TearDown() override {
        forget_unit_facts();
        Readings::TearDown();
    }
    std::string use(const Term& roles, const Term& source_type, const Term& role_ref, const char* location) {
        facts().retractall(F("arc_info", {link, A("role"), V()}));
        if (!roles.is_nil()) {
            EXPECT_TRUE(has_new_attribute(link, of("role", roles)));
        }
        const Term name = V(), type = V();
        if (!use_destination(link, source_type, role_ref, A(location), name, type)) return "fails";
        return show(name) + " " + show(type);
    }
    Term x, y, link;
};

TEST_F(UseTypes, AStoredUnitOfTheSameDimensionsSurvivesANewArrayShape) {
    const Term km = F("use", {I(-1), A("up_hierarchy"), F("usr", {L({A("x")})}), F("array", {A("km"), I(3)})});
    const Term sec = F("use", {I(-1), A("up_hierarchy"), A("x"), F("array", {A("s"), I(3)})});
    const Term source = F("array", {F("array", {A("m"), I(4)}), I(2)});
    EXPECT_EQ(use(L({km}), source, I(-1), "up_hierarchy"), "[[x]] array(array(km,4),2)");
    EXPECT_EQ(use(L({sec}), source, I(-1), "up_hierarchy"), "[[x]] array(array(m,4),2)");
    // Only the first entry of the reading counts; the entry of another
    // reading, or none at all, gives nothing.
    EXPECT_EQ(use(L({sec, km}), source, I(-1), "up_hierarchy"), "[[x]] array(array(m,4),2)");
    EXPECT_EQ(use(L({km}), source, A("none"), "up_hierarchy"), "fails");
    EXPECT_EQ(use(L({km}), source, I(-1), "in_hierarchy"), "fails");
    EXPECT_EQ(use(Term(atoms::nil), source, I(-1), "up_hierarchy"), "fails");
    // A plain source takes the name without brackets.
    EXPECT_EQ(use(L({km}), A("m"), I(-1), "up_hierarchy"), "x km");
}

TEST_F(Readings, AFunctionFeedingAChannelAmongOtherHostsCountsAsOutside) {
    const Term p = submodel("P", top, {kind("population")});
    const Term fn = named("f", "function", p);
    const Term v = named("v", "variable", p);
    const Term birth = named("birth", "creation", p);
    arc("fb", fn, birth, "influence");
    arc("fv", fn, v, "influence");
    EXPECT_TRUE(counts_as_outside(fn));
    EXPECT_FALSE(counts_as_outside(v));
    const Term y = with_function("y", "variable", top);
    EXPECT_EQ(readings(fn, fn_of(y)), Strings{"none/in_hierarchy/[]/outside"});
}

TEST(LocationKinds, CodesNameTheirLocationKinds) {
    const struct {
        int64_t code;
        const char* location;
    } cases[] = {{-1, "up_hierarchy"}, {-2, "in_8_nbrs"}, {-3, "in_6_nbrs"}, {-4, "in_offspring"}};
    for (const auto& c : cases) {
        const Term l = V();
        ASSERT_TRUE(source_locn_name(I(c.code), l)) << c.code;
        EXPECT_EQ(show(l), c.location);
    }
    for (int64_t code : {-5, 0, 1}) {
        EXPECT_FALSE(source_locn_name(I(code), V())) << code;
    }
    EXPECT_FALSE(source_locn_name(A("none"), V()));
}

TEST_F(Readings, EveryInterpretationOfASubmodelIsAnAnswer) {
    const Term s = submodel("S", top, {count({I(4)}), setting("interpretation", F("rect_grid", {I(2), I(2)})),
                                       setting("interpretation", A("other"))});
    const Term plain = submodel("Plain", top, {count({I(4)})});
    const Term interpretation = V();
    EXPECT_EQ(each_answer(interpretation, [&](Cont k) { return ready_type(s, interpretation, k); }),
              (Strings{"rect_grid(2,2)", "other"}));
    EXPECT_TRUE(ready_type(s, F("rect_grid", {V(), V()})));
    EXPECT_FALSE(ready_type(s, F("hex_grid", {V(), V()})));
    EXPECT_FALSE(ready_type(plain, V()));
    EXPECT_FALSE(ready_type(V(), V()));
}

}  // namespace
}  // namespace eng::testing
