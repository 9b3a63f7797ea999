// Decapsulation: a submodel emptied into its parent, each chain across its
// border joined back into one link (the section beyond the border taking
// over the start), spent sections and bare border nodes removed, one
// function node kept on a joined flow; and the lists it refuses.  Crossings
// are made by encapsulation where they can be, so that wrapping and
// dissolving are seen to undo each other.
#include <gtest/gtest.h>

#include "editing/border_services.h"
#include "editing/decapsulation.h"
#include "editing/encapsulation.h"
#include "helpers/scripted_front_end.h"
#include "submodel_wrapping_fixture.h"

namespace eng::testing {
namespace {

// T holds the variables V, u1 and u2, the compartments X and C and the
// submodel S.
class Decapsulation : public SubmodelWrapping {
public:
    void SetUp() override {
        SubmodelWrapping::SetUp();
        draw_components();
        s = drawn("S", "submodel", top);
        drain_log();
    }
    void wrap(std::initializer_list<Term> components) {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
        ASSERT_TRUE(encapsulate(top, L(components), s));
    }
    // decapsulate/3 with every direct part of S, in the sorted order its
    // caller passes them; the links it names, or "fails".
    std::string dissolve() { return dissolve_listing(sorted_parts(s)); }
    std::string dissolve_listing(const Term& nodes) {
        const Term links = V();
        if (!decapsulate(s, nodes, links)) return "fails";
        Strings shown_links;
        for (const Term& l : lookups::list_items(links)) shown_links.push_back(label(l) + route(l));
        std::string out;
        for (const std::string& l : shown_links) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    static Term sorted_parts(const Term& container) {
        std::vector<Term> parts;
        const Term part = V();
        has_part(container, part, [&] {
            parts.push_back(part.deref());
            return false;
        });
        sort_terms(parts, true);
        return Term::list(parts);
    }
    // No border node is left anywhere in T.
    bool no_border_nodes() {
        for (const Term& container : {top, s})
            for (const std::string& part : parts_of(container))
                if (part.rfind("B.", 0) == 0) return false;
        return true;
    }

    Term s;
};

TEST_F(Decapsulation, ASubmodelWithoutCrossingsMovesItsPartsAndNamesNoLinks) {
    const Strings before = model_snapshot(60);
    ASSERT_TRUE(is_no_longer_part_of(u1, top) && is_also_part_of(u1, s));
    ASSERT_TRUE(is_no_longer_part_of(u2, top) && is_also_part_of(u2, s));
    const Term inside = drawn_arc("inside", u1, u2, "influence");
    EXPECT_EQ(dissolve(), "");
    EXPECT_EQ(parts_of(s), Strings{});
    EXPECT_EQ(parts_of(top), (Strings{"C", "S", "V", "X", "u1", "u2"}));
    EXPECT_EQ(route(inside), "(u1>u2)");
    expect_log_undoes_to(before);
}

TEST_F(Decapsulation, AnOutputLinkIsNamedAndLeftAsItIs) {
    ASSERT_TRUE(is_no_longer_part_of(u1, top) && is_also_part_of(u1, s));
    const Term b = border("b", s);
    const Term out = drawn_arc("out", u1, b, "influence");
    drain_log();
    Strings outputs;
    const Term arc_found = V();
    is_output_link(s, L({}), arc_found, [&] {
        outputs.push_back(label(arc_found));
        return false;
    });
    EXPECT_EQ(outputs, Strings{"out"});
    const Strings before = model_snapshot(60);
    EXPECT_EQ(dissolve(), "out(u1>b)");
    EXPECT_EQ(parts_of(top), (Strings{"C", "S", "V", "X", "b", "u1", "u2"}));
    expect_log_undoes_to(before);
    // Named as the Prev of a crossing, it is no output link.
    EXPECT_FALSE(is_output_link(s, L({pair(out, A("arc09999"))}), out));
}

TEST_F(Decapsulation, AWrappedFlowDissolvesIntoOneFlowKeepingItsOwnValve) {
    const struct {
        const char* style;
        bool spare_kept;
    } cases[] = {{"sd", false}, {"other", true}};
    for (const auto& k : cases) {
        const Strings before = model_snapshot(60);
        change_style(A("sd"));
        const Term w = drawn("w", "variable", top);
        const Term flow = drawn_arc("flow", x, c, "flow");
        name_arc(flow, A("q"));
        const Term valve = node("fv", "function", flow);
        refine(valve, "value", I(5));
        const Term input = arc("input", w, valve, "influence");
        wrap({c});
        const Term inner = V();
        ASSERT_TRUE(follows(inner, flow)) << k.style;
        const Term spare = V();
        ASSERT_TRUE(has_part(inner.deref(), spare)) << k.style;
        change_style(A(k.style));
        EXPECT_EQ(dissolve(), label(inner.deref()) + "(X>C)") << k.style;
        // The flow made inside survives, with the caption and the valve the
        // flow had before it was wrapped, and the valve keeps its input.
        EXPECT_FALSE(exists(flow)) << k.style;
        EXPECT_EQ(name_of(inner.deref()), "q") << k.style;
        EXPECT_EQ(route(input), "(w>fv)") << k.style;
        Strings on_flow{"fv=5"};
        if (k.spare_kept) on_flow.insert(on_flow.begin(), label(spare.deref()) + "=-");
        std::sort(on_flow.begin(), on_flow.end());
        EXPECT_EQ(placed_on(inner.deref()), on_flow) << k.style;
        EXPECT_EQ(exists(spare.deref()), k.spare_kept) << k.style;
        EXPECT_TRUE(no_border_nodes()) << k.style;
        EXPECT_EQ(parts_of(s), Strings{}) << k.style;
        expect_log_undoes_to(before);
    }
}

TEST_F(Decapsulation, AFanOutComingInJoinsEveryBranchToTheOrigin) {
    const Strings before = model_snapshot(60);
    const Term in1 = drawn_arc("in1", v, u1, "influence");
    const Term in2 = drawn_arc("in2", v, u2, "influence");
    wrap({u1, u2});
    // The inner section made for u1 is the one arc that ends at it.
    const Term made = V();
    ASSERT_TRUE(is_connector(made, ends(V(), u1)));
    ASSERT_TRUE(follows(made, in1));
    // in1-in2 comes first and joins alone; the outer section in1 still
    // leads to the inner section made for u1 and goes with that join.
    EXPECT_EQ(dissolve(), "in2(V>u2) " + label(made.deref()) + "(V>u1)");
    EXPECT_FALSE(exists(in1));
    EXPECT_EQ(predecessor(in2), "none");
    EXPECT_EQ(predecessor(made.deref()), "none");
    EXPECT_TRUE(no_border_nodes());
    expect_log_undoes_to(before);
}

TEST_F(Decapsulation, ALinkGoingOutKeepsItsOuterSectionFromTheInsideStart) {
    const Strings before = model_snapshot(60);
    const Term out = drawn_arc("out", v, u1, "influence");
    wrap({v});
    const Term inner = V();
    ASSERT_TRUE(follows(out, inner));
    EXPECT_EQ(dissolve(), "out(V>u1)");
    EXPECT_FALSE(exists(inner.deref()));
    EXPECT_TRUE(no_border_nodes());
    expect_log_undoes_to(before);
}

TEST_F(Decapsulation, EveryBranchOfAPassingSectionJoinsToTheOrigin) {
    // o1 enters S and is carried by m between two border nodes, which fans
    // out to o2 and o3 leaving S.
    const Strings before = model_snapshot(60);
    const Term b1 = border("b1", s), b2 = border("b2", s);
    const Term o1 = drawn_arc("o1", v, s, "influence");
    const Term m = arc("m", b1, b2, "influence");
    const Term o2 = drawn_arc("o2", s, u1, "influence");
    const Term o3 = drawn_arc("o3", s, u2, "influence");
    tie(o1, m);
    tie(m, o2);
    tie(m, o3);
    EXPECT_EQ(dissolve(), "o2(V>u1) o3(V>u2)");
    for (const Term& gone : {o1, m, b1, b2}) EXPECT_FALSE(exists(gone)) << label(gone);
    EXPECT_EQ(predecessor(o2), "none");
    EXPECT_EQ(predecessor(o3), "none");
    expect_log_undoes_to(before);
}

TEST_F(Decapsulation, ARelationComingInTakesOverTheOriginsReference) {
    const Term a = drawn("A", "submodel", top), b = drawn("B", "submodel", top);
    const Term rel = relation("rel", a, b);
    refine_model(a, "references", L({A("obsolete"), F("local", {rel})}));
    drain_log();
    const Strings before = model_snapshot(60);
    wrap({b});
    const Term inner = V();
    ASSERT_TRUE(follows(inner, rel));
    EXPECT_EQ(model_value(a, "references"), "[obsolete,local(rel)]");
    EXPECT_EQ(dissolve(), label(inner.deref()) + "(A>B)");
    EXPECT_EQ(model_value(a, "references"), "[obsolete,local(" + label(inner.deref()) + ")]");
    expect_log_undoes_to(before);
}

TEST_F(Decapsulation, AListThatCannotBeMovedWholeIsRefusedWithoutATrace) {
    drawn_arc("in1", v, u1, "influence");
    drawn_arc("out", u2, v, "influence");
    wrap({u1, u2});
    drain_log();
    const Strings inside = parts_of(s);
    ASSERT_EQ(inside.size(), 4u);  // u1, u2 and a border node for each crossing
    const Term parts = sorted_parts(s);
    std::vector<Term> without_u1;
    for (const Term& p : lookups::list_items(parts))
        if (!identical(p, u1)) without_u1.push_back(p);
    const struct {
        const char* name;
        Term nodes;
    } cases[] = {
        {"a node outside the submodel", Term::cons(v, parts)},
        {"a node listed twice", Term::cons(u2, parts)},
        {"the end of a joined link left out", Term::list(without_u1)},
        {"no list", A("parts")},
    };
    const Strings before = model_snapshot(60);
    for (const auto& k : cases) {
        EXPECT_EQ(dissolve_listing(k.nodes), "fails") << k.name;
        EXPECT_TRUE(drain_log().empty()) << k.name;
        EXPECT_EQ(model_snapshot(60), before) << k.name;
    }
    // A top-level model has no parent model to empty into.
    const Term links = V();
    EXPECT_FALSE(decapsulate(top, L({}), links));
    EXPECT_FALSE(extract_nodes(s, top, L({u1, v})));
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(Decapsulation, TheBestFunctionNodeIsTheFirstWithAValue) {
    const Term flow = drawn_arc("flow", x, c, "flow");
    const Term best = V();
    EXPECT_FALSE(pick_best_function(flow, best));
    const Term first = node("first", "function", flow);
    const Term valued = node("valued", "function", flow);
    const Term last = node("last", "function", flow);
    ASSERT_TRUE(pick_best_function(flow, best));
    EXPECT_EQ(label(best), "last");  // the newest is first in the store
    refine(valued, "value", A(""));
    const Term again = V();
    ASSERT_TRUE(pick_best_function(flow, again));
    EXPECT_EQ(label(again), "valued");
    // The others go; an influence into one of them moves to the best.
    const Term in = arc("in", v, first, "influence");
    drain_log();
    const Strings before = model_snapshot(60);
    EXPECT_TRUE(scrap_spare_functions(flow));
    EXPECT_EQ(placed_on(flow), Strings{"valued="});
    EXPECT_EQ(route(in), "(V>valued)");
    EXPECT_FALSE(exists(last));
    expect_log_undoes_to(before);
    // Not for an influence, nor in another style.
    EXPECT_TRUE(scrap_spare_functions(in));
    change_style(A("other"));
    drain_log();
    EXPECT_TRUE(scrap_spare_functions(flow));
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(Decapsulation, DeletingASubmodelThroughTheDialogDissolvesItFirst) {
    const Term in1 = drawn_arc("in1", v, u1, "influence");
    wrap({u1});
    const Term inner = V();
    ASSERT_TRUE(follows(inner, in1));
    drain_log();
    // Deleting end to end; the titles of v, whose input went, are made again.
    ScriptedFrontEnd fe({"result:1", "result:1", "result:unsaved", "result:model"});
    EXPECT_TRUE(hooks::delete_by_dlg(s));
    EXPECT_FALSE(exists(s));
    EXPECT_TRUE(is_part_of(u1, top));
    EXPECT_EQ(route(inner.deref()), "(V>u1)");
    EXPECT_FALSE(exists(in1));
}

}  // namespace
}  // namespace eng::testing
