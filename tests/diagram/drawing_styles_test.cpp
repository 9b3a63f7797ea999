// Drawing styles and stipples of every kind of element, and the ends of
// link sections carried across submodel borders.
#include <gtest/gtest.h>

#include "diagram/drawing_depths.h"
#include "diagram/drawing_styles.h"
#include "editing/link_model_fixture.h"

namespace eng::testing {
namespace {

// The style goes in as an unbound variable, so the relation has to supply it; a failure becomes
// the text "fails" and shows up in an ordinary string comparison.
std::string style_of_type(const char* type) {
    const Term style = V();
    return use_style_for(A(type), style) ? show(style) : "fails";
}

TEST(DrawingStyles, ChannelsEventsAndSquirtsShareAStyleEveryOtherTypeIsItsOwn) {
    const struct {
        const char *type, *style;
    } cases[] = {
        {"creation", "channel"},  {"alarm", "channel"},   {"loss", "channel"},      {"event", "variable"},
        {"squirt", "flow"},       {"flow", "flow"},       {"compartment", "compartment"}, {"influence", "influence"},
        {"border", "border"},     {"channel", "channel"},
    };
    // Each type is looked up twice, through the relation and through the plain function
    // style_of_kind, and both must give the same row: "squirt" gives "flow" either way.
    for (const auto& c : cases) {
        EXPECT_EQ(style_of_type(c.type), c.style) << c.type;
        EXPECT_EQ(show(Term(style_of_kind(Atom(c.type)))), c.style) << c.type;
    }
}

// With the style already bound the same relation only checks it. An alarm passes as its mapped
// style "channel" and under its own name, but not as "variable"; for a state the two names
// coincide, so one style is accepted.
TEST(DrawingStyles, AGivenStyleMayAlsoBeTheTypeItself) {
    EXPECT_TRUE(use_style_for(A("alarm"), A("channel")));
    EXPECT_TRUE(use_style_for(A("alarm"), A("alarm")));
    EXPECT_FALSE(use_style_for(A("alarm"), A("variable")));
    EXPECT_TRUE(use_style_for(A("squirt"), A("squirt")));
    EXPECT_TRUE(use_style_for(A("state"), A("state")));
    EXPECT_FALSE(use_style_for(A("state"), A("compartment")));
}

class ElementStyles : public LinkModel {
public:
    std::string style(const Term& element) {
        const Term s = V();
        return draw_style_for(element, s) ? show(s) : "fails";
    }
    // "{}" is a successful answer meaning no stipple, so it must be kept apart from "fails".
    std::string stipple(const Term& element) {
        const Term s = V();
        return density_for(element, s) ? show(s) : "fails";
    }
    std::string boundary_end(const Term& link) {
        const Term flag = V();
        return get_boundary_end(link, flag) ? show(flag) : "fails";
    }
};

TEST_F(ElementStyles, EachElementIsDrawnInItsStyleAndHalfTonedWhereItStandsForAnother) {
    const struct {
        const char* name;
        Term element;
        const char *style, *stipple;
    } cases[] = {
        {"a compartment", c, "compartment", "{}"},
        {"a creation", cr, "channel", "{}"},
        {"an event", ev, "variable", "{}"},
        {"a variable with a ghost", v, "variable", "{}"},
        {"its ghost", g, "variable", "gray50"},
        {"the ghost link", gl, "ghost_link", "gray50"},
        {"an influence into a function node", cf, "influence", "{}"},
        {"a relation link", rel, "relation", "gray50"},
        {"a flow chain's base section", fl1, "flow", "{}"},
        {"a later section of that flow", fl2, "flow", "gray50"},
        {"a section of an influence chain", k2, "influence", "{}"},
        {"a submodel", s, "submodel", "{}"},
        {"a border node", bi, "border", "{}"},
    };
    // Being a later section does not by itself give half-tone: fl2 is gray50 while k2, also a
    // section after the first of its chain, is "{}".
    for (const auto& e : cases) {
        EXPECT_EQ(style(e.element), e.style) << e.name;
        EXPECT_EQ(stipple(e.element), e.stipple) << e.name;
    }
    // An unknown element has no style, yet asking for its stipple still succeeds with "{}", so a
    // stipple answer does not prove that the element exists.
    EXPECT_EQ(style(A("nothing")), "fails");
    EXPECT_EQ(stipple(A("nothing")), "{}");
}

TEST_F(ElementStyles, AGivenStyleMatchesTheElementsStyleOrItsClass) {
    EXPECT_TRUE(draw_style_for(al, A("channel")));
    EXPECT_TRUE(draw_style_for(al, A("alarm")));
    EXPECT_FALSE(draw_style_for(al, A("variable")));
    EXPECT_TRUE(draw_style_for(gl, A("ghost_link")));
    EXPECT_FALSE(draw_style_for(gl, A("influence"))) << "a ghost link is drawn as one, not as an influence";
}

// A section that stops at a border answers "false", whereas the compartment c, being no link,
// makes the relation fail outright.
TEST_F(ElementStyles, OnlyTheLastSectionOfALinkReachesItsEnd) {
    EXPECT_EQ(boundary_end(k1), "false") << "finishes at the submodel's box";
    EXPECT_EQ(boundary_end(k2), "true");
    EXPECT_EQ(boundary_end(r1), "false");
    EXPECT_EQ(boundary_end(r2), "false");
    EXPECT_EQ(boundary_end(r3), "true");
    EXPECT_EQ(boundary_end(cf), "true") << "a link in one section";
    EXPECT_EQ(boundary_end(c), "fails");
}

TEST_F(ElementStyles, TheOuterEquivalentIsTheSectionOutsideTheSubmodel) {
    const Term arc = V(), outer = V();
    // Both sides are unbound here, so every pair is enumerated, and the order of the answers is
    // compared too. The section inside comes first: i1 with i2, but k2 with k1, so the numbering
    // does not tell which side a section is on.
    EXPECT_EQ(labels(F("-", {arc, outer}), [&](Cont k) { return has_outer_equiv(arc, s, outer, k); }),
              (Strings{"-(i1,i2)", "-(k2,k1)", "-(fl2,fl1)"}));
    EXPECT_EQ(labels(outer, [&](Cont k) { return has_outer_equiv(k2, s, outer, k); }), Strings{"k1"});
    EXPECT_EQ(labels(outer, [&](Cont k) { return has_outer_equiv(k1, s, outer, k); }), Strings{})
        << "k1 is itself the outer section";
    // The relation also runs backwards: given the outer section fl1 it finds the inner one, fl2.
    EXPECT_EQ(labels(arc, [&](Cont k) { return has_outer_equiv(arc, s, fl1, k); }), Strings{"fl2"});
    EXPECT_EQ(labels(outer, [&](Cont k) { return has_outer_equiv(arc, r1_sub, outer, k); }), Strings{})
        << "a submodel without equivalences";
    EXPECT_EQ(labels(outer, [&](Cont k) { return has_outer_equiv(arc, c, outer, k); }), Strings{}) << "no submodel";
}

TEST_F(ElementStyles, ALinkIsConnectedAtBothEndsAndAnOpenEndIsTheStart) {
    EXPECT_TRUE(connected_at(k1, A("start")));
    EXPECT_TRUE(connected_at(k1, A("finish")));
    EXPECT_FALSE(connected_at(k1, A("middle")));
    EXPECT_FALSE(connected_at(c, A("start")));
    const Term end = V();
    // connected_at takes no continuation, so the lambda calls k itself, once at most. An unbound
    // end is therefore bound to "start" and never retried as "finish", although "finish" holds
    // when asked for by name.
    EXPECT_EQ(labels(end, [&](Cont k) { return connected_at(k1, end) && k(); }), Strings{"start"});
}

TEST_F(ElementStyles, SectionsSettingsDrawEverySectionTheEndsOrOnlyLocalLinks) {
    const struct {
        const char* setting;
        bool r1, r2, r3, cf;
    } cases[] = {
        {"showAll", true, true, true, true},
        {"showTerminal", true, false, true, true},
        {"showLocal", false, false, false, true},
        {"showSome", false, false, false, false},
    };
    // r1, r2 and r3 are the start, middle and end of one chain, so "showTerminal" drops only r2.
    // cf has a single section, which is both ends and local, and passes all three known settings;
    // an unknown setting such as "showSome" rejects even that.
    for (const auto& e : cases) {
        EXPECT_EQ(right_section(r1, A(e.setting)), e.r1) << e.setting;
        EXPECT_EQ(right_section(r2, A(e.setting)), e.r2) << e.setting;
        EXPECT_EQ(right_section(r3, A(e.setting)), e.r3) << e.setting;
        EXPECT_EQ(right_section(cf, A(e.setting)), e.cf) << e.setting;
    }
}

}  // namespace
}  // namespace eng::testing
