// Input links: which influences feed an equation and for which kind, the
// source each names, the role switches, the enumeration check with its
// warning, stored names, and the lists built from them.
#include <gtest/gtest.h>

#include "editing/index_meanings.h"
#include "editing/input_links.h"
#include "editing/link_paths.h"
#include "editing/unit_readings.h"
#include "equations/units_fixture.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"

namespace eng::testing {
namespace {

// In T: y with its function node, fed by the variable x (units m) and the
// event ev.
class InputLinks : public InputLinkTest {
public:
    // Both influences end at y's function node, not at y itself, and x's units sit on x's function
    // node. Tests that pass y in place of fn_of(y) rely on this split.
    void SetUp() override {
        InputLinkTest::SetUp();
        y = with_function("y", "variable", top);
        x = with_function("x", "variable", top);
        refine(fn_of(x), "units", A("m"));
        ev = with_function("ev", "event", top);
        xy = arc("xy", x, fn_of(y), "influence");
        ey = arc("ey", ev, fn_of(y), "influence");
        // Empties the change log of everything the fixture did, so a test that expects an empty
        // log sees just its own changes.
        drain_log();
    }
    // Each input link of the holder, with its ids.
    Strings links(const Term& holder, const char* kind) {
        // The two variables are shared with the callback and are read while an answer has them
        // bound. Returning false asks for the next answer, so the whole enumeration is collected
        // in the order it is given.
        const Term ids = V(), link = V();
        Strings out;
        get_all_links(holder, A(kind), ids, link, [&] {
            out.push_back(label(ids) + " " + label(link));
            return false;
        });
        return out;
    }
    std::string captions(const Term& holder) {
        // A failed call gives "fails", so it can't be mistaken for a list that holds no events.
        const Term c = V();
        return list_evt_captions(holder, c) ? label(c) : "fails";
    }
    Term y, x, ev, xy, ey;
};

// x is a variable and ev an event, so "continuous" yields just xy and "discrete" just ey. The two
// last arguments are m for x, from its function node, and any for ev, which has no units set.
TEST_F(InputLinks, ParametersAndTriggersAreTakenApartBySourceKind) {
    EXPECT_EQ(links(fn_of(y), "continuous"),
              Strings{"ids(x,none) input_link(id(xy,none,in_hierarchy),role_texts(x,/none/,in_hierarchy,/none/),_,m,m)"});
    EXPECT_EQ(links(fn_of(y), "discrete"),
              Strings{"ids(ev,none) input_link(id(ey,none,in_hierarchy),role_texts(ev,/none/,in_hierarchy,/none/),_,any,"
                      "any)"});
    // The reset entry stands first and event captions follow it. fn_of(x) has no event feeding it,
    // so the reset entry is left alone there.
    EXPECT_EQ(captions(fn_of(y)), "[reset...,ev]");
    EXPECT_EQ(captions(fn_of(x)), "[reset...]");
    // Only an implicit function node holds inputs of its own.
    EXPECT_EQ(links(y, "continuous"), Strings{});
    // A kind that matches neither source gives no links, even though two influences end at this
    // node.
    EXPECT_EQ(links(fn_of(y), "other"), Strings{});
    EXPECT_EQ(captions(y), "[reset...]");
}

// The second influence ends at the function node of g, yet it is expected among the inputs of y's
// function node, after y's own xy. Code that looks just at arcs ending at the holder would miss
// zg.
TEST_F(InputLinks, AnInfluenceIntoAGhostFeedsTheBase) {
    const Term g = with_function("g", "variable", top);
    const Term z = named("z", "variable", top);
    for (const Term& n : {y, g}) {
        ASSERT_TRUE(has_new_graphical_attribute(n, of("centre", Ints({10, 10}))));
    }
    // This drawn influence from y to g makes g the ghost, with y as its base.
    drawn_arc("ghosting", y, g, "influence");
    arc("zg", z, fn_of(g), "influence");
    const Term arc_found = V();
    EXPECT_EQ(each_answer(arc_found, [&](Cont k) { return valid_input(fn_of(y), A("continuous"), arc_found, k); }),
              (Strings{"xy", "zg"}));
    const Term holder = V(), base = V();
    // Asked about the ghost, the lookup must give the base y and the base's function node, not g
    // and the function node made along with g.
    ASSERT_TRUE(find_node_with_data(g, base, holder));
    EXPECT_EQ(label(base) + " " + label(holder), "y y_fn");
}

TEST_F(InputLinks, AChannelIsNamedByItsEquationHolder) {
    const Term p = submodel("P", top, {kind("population")});
    const Term birth = with_function("birth", "creation", p);
    // Two sections: birth to the border node inside P, then P to y's function node. The link
    // reported below is by.2, the section that ends at the equation, while the names come from
    // birth at the far end of the chain.
    chain("by", "influence", {{birth, border("bp", p)}, {p, fn_of(y)}});
    // Sections come newest first, in the store's order.
    EXPECT_EQ(links(fn_of(y), "continuous"),
              (Strings{"ids(birth_fn,outside) input_link(id(by.2,none,in_hierarchy),role_texts(P/birth,_,in_hierarchy,"
                       "/outside/),_,any,any)",
                       "ids(x,none) input_link(id(xy,none,in_hierarchy),role_texts(x,/none/,in_hierarchy,/none/),_,m,m)"}));
}

// The same arc uw can be read in more than one way. The test starts with the plain reading none,
// adds the reading -1, then takes none away, so that each switch is seen to act alone.
TEST_F(InputLinks, RoleSwitchesTurnReadingsOnAndOff) {
    const Term p = submodel("P", top, {kind("population")});
    const Term u = with_function("u", "variable", p);
    const Term w = with_function("w", "variable", p);
    const Term uw = arc("uw", u, fn_of(w), "influence");
    const auto ids = [&] {
        const Term link = V();
        Strings out;
        // Cuts the text after its first closing bracket, which keeps the arc, role and hierarchy
        // but leaves the outer bracket open: "input_link(id(uw,none,in_hierarchy)".
        for (const std::string& s : each_answer(link, [&](Cont k) {
                 return get_all_links(fn_of(w), A("continuous"), V(), link, k);
             }))
            out.push_back(s.substr(0, s.find(')') + 1));
        return out;
    };
    EXPECT_EQ(ids(), Strings{"input_link(id(uw,none,in_hierarchy)"});
    // Enabling -1 adds the up_hierarchy reading beside the plain one; it does not replace it.
    ASSERT_TRUE(has_new_attribute(uw, of("enabled_roles", L({I(-1)}))));
    EXPECT_EQ(ids(), (Strings{"input_link(id(uw,none,in_hierarchy)", "input_link(id(uw,-1,up_hierarchy)"}));
    // Suppressing none removes the plain reading and leaves the enabled -1 reading in force.
    ASSERT_TRUE(has_new_attribute(uw, of("suppressed_roles", L({A("none")}))));
    EXPECT_EQ(ids(), Strings{"input_link(id(uw,-1,up_hierarchy)"});
}

TEST_F(InputLinks, AnEnumerationSeenDifferentlyAtTheTwoEndsIsWarnedOfAndDropped) {
    const Term s = submodel("S", top);
    const Term c = with_function("c", "variable", s);
    // One enumeration: the name colour paired with its members red and green. Set on S alone, it
    // is visible to c inside S but not to y outside, which is why the warnings below show a full
    // list for one end and [] for the other.
    const Term colours = L({F("-", {A("colour"), L({A("red"), A("green")})})});
    refine(s, "enum_types", colours);
    // The enumeration name carries its own double quotes inside the atom, unlike the bare colour
    // in the declaration.
    refine(fn_of(c), "units", F("array", {A("m"), A("\"colour\"")}));
    const Term bs = border("bs", s);
    chain("cy", "influence", {{c, bs}, {s, fn_of(y)}});
    // A second mismatching reading gets a warning of its own.
    const Term d = with_function("d", "variable", s);
    refine(fn_of(d), "units", F("array", {A("m"), A("\"colour\"")}));
    chain("dy", "influence", {{d, border("bs2", s)}, {s, fn_of(y)}});
    {
        // One reply is scripted for each of the two expected warnings. d's chain was added last
        // and is met first, so its warning precedes c's.
        ScriptedFrontEnd front_end({"result:ok", "result:ok"});
        EXPECT_EQ(links(fn_of(y), "continuous").size(), 1u);  // x's alone
        EXPECT_EQ(front_end.commands(),
                  (Strings{R"(Query {enum_type_mix d \"colour\" \[colour,red,green\] \[\]} warning top {} {ok})",
                           R"(Query {enum_type_mix c \"colour\" \[colour,red,green\] \[\]} warning top {} {ok})"}));
    }
    // Declared once above both ends, it means the same to both.
    ASSERT_TRUE(no_longer_has_class_refinement(s, of("enum_types", V())));
    refine(top, "enum_types", colours);
    ScriptedFrontEnd quiet;
    // x, c and d all count now, and the front end must have received no command, since both ends
    // find the same declaration on T.
    EXPECT_EQ(links(fn_of(y), "continuous").size(), 3u);
    EXPECT_TRUE(quiet.commands().empty());
    EXPECT_TRUE(check_ET_consistency(F("array", {A("a"), A("\"colour\"")}), fn_of(c), fn_of(y)));
}

// An "identified" input needs a stored name whose role and hierarchy match a reading the arc has.
// Unit facts are cleared before the library is loaded and again at the end, so other tests don't
// inherit them.
TEST_F(InputLinks, IdentifiedInputsAreThoseWithAStoredName) {
    forget_unit_facts();
    load_units_library(units_library_path());
    EXPECT_EQ(links(fn_of(y), "identified"), Strings{});
    // The stored entry is for the reading none, in_hierarchy. Its name comes back as speed without
    // the usr wrapper, and its km becomes the last argument, beside the source's own m.
    const Term stored = L({F("use", {A("none"), A("in_hierarchy"), F("usr", {A("speed")}), A("km")})});
    ASSERT_TRUE(has_new_attribute(xy, of("role", stored)));
    const Strings named_link{
        "ids(x,none) input_link(id(xy,none,in_hierarchy),role_texts(x,/none/,in_hierarchy,/none/),speed,m,km)"};
    EXPECT_EQ(links(fn_of(y), "identified"), named_link);
    // A stored name adds the link to "identified" without taking it out of "continuous", and both
    // report it in the same form.
    EXPECT_EQ(links(fn_of(y), "continuous"), named_link);
    // A name stored for another reading names nothing here.
    ASSERT_TRUE(has_changed_attribute(
        xy, changed_to("role", L({F("use", {I(-1), A("up_hierarchy"), A("speed"), A("km")})}))));
    EXPECT_EQ(links(fn_of(y), "identified"), Strings{});
    forget_unit_facts();
}

// With a submodel as holder, the source kind no longer separates the answers: the influences from
// x and from ev are listed for both kinds. The flow fs also ends at S but must stay out.
TEST_F(InputLinks, ASubmodelListsEveryInfluenceEndingAtItForAnyKind) {
    const Term s = submodel("S", top);
    arc("xs", x, s, "influence");
    arc("es", ev, s, "influence");
    arc("fs", y, s, "flow");
    const Term link = V();
    // Cuts each answer at its first comma, so "input_link(id(es,none,..." becomes
    // "input_link(id(es" and just the arc is compared.
    const auto arcs = [&](const char* kind) {
        Strings out;
        for (const std::string& l : each_answer(link, [&](Cont k) { return get_all_links(s, A(kind), V(), link, k); }))
            out.push_back(l.substr(0, l.find(',')));
        return out;
    };
    EXPECT_EQ(arcs("continuous"), (Strings{"input_link(id(es", "input_link(id(xs"}));
    EXPECT_EQ(arcs("discrete"), (Strings{"input_link(id(es", "input_link(id(xs"}));
}

// Three places are tried for units: a refinement on a function node gives m, an attribute on a
// flow gives kg, and y, which has neither, gives any and still succeeds.
TEST_F(InputLinks, UnitsOfAnEquationHolderAndNodesOutsideASubmodel) {
    const Term units = V();
    ASSERT_TRUE(get_spec_units(fn_of(x), units));
    EXPECT_EQ(show(units), "m");
    const Term flow = arc("flow", x, y, "flow");
    ASSERT_TRUE(has_new_attribute(flow, of("units", A("kg"))));
    const Term flow_units = V(), none = V();
    ASSERT_TRUE(get_spec_units(flow, flow_units));
    EXPECT_EQ(show(flow_units), "kg");
    ASSERT_TRUE(get_spec_units(y, none));
    EXPECT_EQ(show(none), "any");

    // x's influence enters S to u, and u's leaves S for y.
    const Term s = submodel("S", top);
    const Term u = with_function("u", "variable", s);
    const Term in_border = border("bi", s), out_border = border("bo", s);
    chain("in", "influence", {{x, s}, {in_border, fn_of(u)}});
    chain("out", "influence", {{u, out_border}, {s, fn_of(y)}});
    const Term node = V();
    // Two chains cross S's border, yet u_fn is answered once, and neither x nor y is. Asked about
    // y, which is no submodel, the call gives nothing.
    EXPECT_EQ(each_answer(node, [&](Cont k) { return get_exogenous_node(s, node, k); }), Strings{"u_fn"});
    EXPECT_EQ(each_answer(node, [&](Cont k) { return get_exogenous_node(y, node, k); }), Strings{});
}

// Bad arguments are tried in two forms, an unbound variable and the number 7. An open variable
// matters most, since a careless lookup could bind it to some element and go on to answer.
TEST_F(InputLinks, ArgumentsThatNameNoElementGiveNoAnswerAndChangeNothing) {
    const Strings before = model_snapshot();
    const Term open = V(), number = I(7);
    for (const Term& bad : {open, number}) {
        SCOPED_TRACE(show(bad));
        int answers = 0;
        // Returning false keeps a search going, so every wrong answer would be counted, not just
        // the first.
        const auto count = [&] {
            ++answers;
            return false;
        };
        get_all_links(bad, A("continuous"), V(), V(), count);
        valid_input(bad, A("continuous"), V(), count);
        get_link_source_data(bad, fn_of(y), V(), V(), V(), V(), V(), count);
        get_link_source_data(xy, bad, V(), V(), V(), V(), V(), count);
        get_unit_conversion(bad, fn_of(y), V(), V(), V(), V(), count);
        get_unit_conversion(fn_of(x), bad, V(), V(), V(), V(), count);
        get_exogenous_node(bad, V(), count);
        EXPECT_EQ(answers, 0);
        EXPECT_FALSE(use_destination(bad, A("m"), A("none"), A("in_hierarchy"), V(), V()));
        EXPECT_FALSE(find_node_with_data(bad, V(), V()));
        EXPECT_FALSE(abs_path_name(bad, A("root"), V()));
        EXPECT_FALSE(abs_path_name(x, bad, V()));
        EXPECT_FALSE(list_index_meanings(bad, V()));
        EXPECT_FALSE(get_link_exits(bad, V()));
        const Term captions = V();
        // The exception among these calls: it succeeds, with the bare reset entry, just as it does
        // for a node without events.
        ASSERT_TRUE(list_evt_captions(bad, captions));
        EXPECT_EQ(show(captions), "[reset...]");
    }
    // The snapshot shows the model is the same, and the log, drained in SetUp, shows that nothing
    // was changed and then put back.
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(drain_log().empty());
}

}  // namespace
}  // namespace eng::testing
