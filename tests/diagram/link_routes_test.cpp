// Link routes within the model that holds a link: its ends, the warp that
// spreads parallel links apart, the five cases of a route with the
// preference flowRouting asked anew for every flow or squirt, the bow tie
// on the route, and a link whose ends need its own route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/drawing_forms.h"
#include "diagram/link_routes.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// The request a flow or squirt makes of the front end while it is routed. Tests compare the
// recorded commands with it in full, so another spelling, an extra request or a missing one fails
// them.
const std::string ask_flow_routing = "PrefValue custom(flowRouting) flowRouting";

// Two compartments side by side, their boxes [80, 85, 120, 115] and
// [280, 85, 320, 115], and a flow from the first to the second.
class LinkRoutes : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        s = placed("S", "compartment", 100, 100);
        f = placed("F", "compartment", 300, 100);
        flow = transfer("flow", s, f);
    }
    // The route as text, or `fails` when there is none. Points run from the finish to the start:
    // the flow from S to F begins at x = 280, on F's box, and ends at x = 120, on S's.
    static std::string route(const Term& link) {
        return result([&](const Term& r) { return get_link_route(link, r); });
    }
    static std::string bowtie(const Term& link) {
        return result([&](const Term& b) { return get_bowtie(link, b); });
    }
    static std::string warp(const Term& link) {
        return result([&](const Term& w) { return warp_factor_for(link, w); });
    }
    // Kind, centre and box of one end; `_` for an open kind.
    static std::string end(const Term& link, const char* which) {
        const Term kind = V(), centre = V(), box = V();
        // A call can succeed and still leave the kind unbound, as it does at a submodel's border,
        // so the kind is tested before it is turned into text. Centre and box are printed as they
        // come.
        if (!get_end_pt(link, A(which), kind, centre, box)) return fails;
        return (kind.deref().is_var() ? std::string("_") : text(kind)) + " " + text(centre) + " " + text(box);
    }
    Term s, f, flow;
};

TEST_F(LinkRoutes, AFlowIsStraightAxisParallelOrLeftUnaskedWhileTheDisplayIsSuspended) {
    // The first link in a direction has the warp 3/13, and 104.615 is the centres' y of 100 plus
    // 20 * 3/13. Both ends carry the same offset, so the line stays parallel to the one between
    // the centres.
    const std::string straight = "[[280.0,104.61538461538461],[120.0,104.61538461538461]]";
    // Both boxes span 85 to 115 in y. The warp of 3/13 raises the low end to 85 + 30 * 3/13 =
    // 91.923, and the middle between that and 115 is 103.4615.
    const std::string level = "[[280.0,103.46153846153845],[120.0,103.46153846153845]]";
    const struct {
        const char* name;
        bool suspended;
        const char* reply;
        std::string route;
        Commands asked;
    } cases[] = {
        {"flowRouting 0: straight, moved aside by the warp", false, "result:0", straight, {ask_flow_routing}},
        {"flowRouting 1: level across the boxes' overlap", false, "result:1", level, {ask_flow_routing}},
        {"any other reply: as for 1", false, "result:", level, {ask_flow_routing}},
        {"suspended: nothing asked, as for 1", true, "result:0", level, {}},
    };
    for (const auto& c : cases) {
        // The suspended case scripts the reply 0, which would give the straight route if it were
        // read. The level route and the empty command list together show that it is not.
        if (c.suspended) suspend_display_once();
        ScriptedFrontEnd fe({c.reply});
        EXPECT_EQ(route(flow), c.route) << c.name;
        EXPECT_EQ(fe.commands(), c.asked) << c.name;
    }
}

TEST_F(LinkRoutes, ThePreferenceIsAskedAnewForEveryRoute) {
    // One front end serves both calls with different replies. A preference remembered from the
    // first call would give the straight route twice and leave one recorded command instead of
    // two.
    ScriptedFrontEnd fe({"result:0", "result:1"});
    EXPECT_EQ(route(flow), "[[280.0,104.61538461538461],[120.0,104.61538461538461]]");
    EXPECT_EQ(route(flow), "[[280.0,103.46153846153845],[120.0,103.46153846153845]]");
    EXPECT_EQ(fe.commands(), (Commands{ask_flow_routing, ask_flow_routing}));
}

TEST_F(LinkRoutes, TheBowTieSitsOnTheRouteAtItsValve) {
    {
        // The straight route runs from x = 120 to x = 280 at y = 104.615. The valve stands 0.55 of
        // the way from the start, at 120 + 0.55 * 160 = 208, and the box reaches 6.25 to either
        // side and 12.5 up and down.
        ScriptedFrontEnd fe({"result:0"});
        EXPECT_EQ(bowtie(flow), "[201.75,92.115384615384613,214.25,117.11538461538461]");
    }
    const struct {
        const char* name;
        Term link;
        const char* half;
    } sizes[] = {{"the default flow size, halved", flow, "25.0"}, {"not a link", A("nothing"), fails}};
    for (const auto& c : sizes)
        EXPECT_EQ(result([&](const Term& h) { return get_bowtie_size(c.link, h); }), c.half) << c.name;
    // A flow size stored in the model takes the place of the default: 80 is halved to 40.0, where
    // the same link gave 25.0 before.
    set_box_size(top, A("flow"), I(80), A("s"), I(0));
    EXPECT_EQ(result([&](const Term& h) { return get_bowtie_size(flow, h); }), "40.0");

    // No replies are scripted here. The empty command list shows that the influence is turned down
    // before any preference is asked.
    ScriptedFrontEnd fe;
    EXPECT_EQ(bowtie(arc("tie", s, f, "influence")), fails) << "an influence has no bow tie";
    EXPECT_EQ(fe.commands(), Commands{});
}

TEST_F(LinkRoutes, ABowTieNeedsAValveWithAPosition) {
    // `arc` makes the bare link, without the valve that a flow made by `transfer` has.
    const Term bare = arc("bare", placed("A", "compartment", 100, 300), placed("B", "compartment", 300, 300), "flow");
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    EXPECT_EQ(bowtie(bare), fails) << "no valve";
    EXPECT_TRUE(set_shape(bare, A("curve"), Ints({550, 1000})));
    // A function node inside the link counts as its valve, but without `along` it has no place on
    // the route, so the bow tie goes on failing for a second reason.
    node("loose", "function", bare);
    EXPECT_EQ(bowtie(bare), fails) << "a valve without along";
}

TEST_F(LinkRoutes, TheWarpComesFromTheRankAmongLinksOfTheSameDirection) {
    const Term second = transfer("second", s, f);
    // Each direction is counted apart. This is the third link between the two compartments but the
    // first from F to S, so it gets the same 3/13 as the first from S to F.
    const Term back = transfer("back", f, s);
    const struct {
        const char* name;
        Term link;
        const char* warp;
    } cases[] = {
        {"the first from S to F", flow, "0.23076923076923084"},
        {"the second from S to F", second, "-0.53846153846153832"},
        {"the only one from F to S", back, "0.23076923076923084"},
        {"not a link", A("nothing"), fails},
    };
    for (const auto& c : cases) EXPECT_EQ(warp(c.link), c.warp) << c.name;
}

TEST_F(LinkRoutes, WarpsRepeatEveryThirteenLinksAndTheThirteenthIsOne) {
    const Term a = placed("a", "variable", 0, 0), b = placed("b", "variable", 90, 0);
    std::vector<Term> links;
    // The expected values fit 2 * (8n mod 13) / 13 - 1 for the nth link: n = 1 gives 16/13 - 1 =
    // 3/13 and n = 2 gives 6/13 - 1 = -7/13. At n = 13 the remainder is 0, yet the warp is 1 and
    // not -1. The fourteenth link shows the sequence starting again.
    for (int n = 1; n <= 14; ++n) links.push_back(arc("i" + std::to_string(n), a, b, "influence"));
    std::vector<std::string> got;
    for (const Term& link : links) {
        const std::string w = warp(link);
        // Cuts the text after four decimals without rounding, so 3/13 = 0.23077 reads 0.2307. The
        // text 1.0 is shorter than the cut and stays whole, which is why the thirteenth value is
        // compared again below in full.
        got.push_back(w.substr(0, w.find('.') + 5));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"0.2307", "-0.5384", "0.6923", "-0.0769", "-0.8461", "0.3846", "-0.3846",
                                             "0.8461", "0.0769", "-0.6923", "0.5384", "-0.2307", "1.0", "0.2307"}));
    EXPECT_EQ(warp(links[12]), "1.0") << "exactly";
}

TEST_F(LinkRoutes, TheOverlapMiddleNarrowsBothIntervalsByTheWarp) {
    // The first four arguments are two intervals, low end before high end, and the fifth is the
    // warp, taken as a share of each interval's own length. With 0.25, [0, 40] and [10, 50] become
    // [10, 40] and [20, 50]; they share [20, 40], whose middle is 30. With 0.9, [0, 10] and [5,
    // 15] become [9, 10] and [14, 15], which share nothing, so the call fails.
    const struct {
        const char *name, *args, *middle;
    } cases[] = {
        {"a positive warp moves the low ends in", "0, 40, 10, 50, 0.25", "30.0"},
        {"a negative warp the high ends", "0, 40, 10, 50, -0.25", "20.0"},
        {"no warp", "0, 40, 10, 50, 0", "25.0"},
        {"integers stay integers until halved", "0, 4, 0, 4, 0", "2.0"},
        {"disjoint", "0, 10, 20, 30, 0", fails},
        {"touching is not sharing", "0, 10, 10, 20, 0", fails},
        {"narrowed apart", "0, 10, 5, 15, 0.9", fails},
    };
    for (const auto& c : cases) {
        // Parsing the numbers as arguments of one term keeps integers and reals as they are
        // written, which the integer case depends on.
        const Term args = term(std::string("f(") + c.args + ")");
        EXPECT_EQ(result([&](const Term& m) {
                      return parallel(args.arg(0), args.arg(1), args.arg(2), args.arg(3), args.arg(4), m);
                  }),
                  c.middle)
            << c.name;
    }
}

TEST_F(LinkRoutes, FlowsRunLevelUprightOrRightAngledByHowTheirBoxesOverlap) {
    // A shared y range is preferred to a shared x range, so boxes that overlap both ways get a
    // level route. An upright route takes the warp with its sign turned: for x from 80 to 120 the
    // high end falls to 120 - 40 * 3/13 = 110.77, and the middle between 80 and that is 95.385.
    const struct {
        const char* name;
        int x, y;
        const char* route;
    } cases[] = {
        {"beside: level", 300, 400, "[[280.0,403.46153846153845],[120.0,403.46153846153845]]"},
        {"below: upright, moved the other way", 100, 600, "[[95.384615384615387,585.0],[95.384615384615387,415.0]]"},
        {"both overlap: level", 110, 410, "[[90.0,408.46153846153845],[120.0,408.46153846153845]]"},
        {"neither: right-angled with the kink at 550", 300, 700,
         "[[284.09090909090907,685.0],[284.09090909090907,563.5],[105.66666666666667,563.5],"
         "[105.66666666666667,415.0]]"},
    };
    const Term start = placed("start", "compartment", 100, 400);
    for (const auto& c : cases) {
        // In the right-angled case the kink is measured between the facing box sides, not between
        // the centres: 415 + 0.55 * (685 - 415) = 563.5, where the centres would give 565.
        const Term link = transfer(c.name, start, placed(c.name, "compartment", c.x, c.y));
        ScriptedFrontEnd fe({"result:1"});
        EXPECT_EQ(route(link), c.route) << c.name;
    }
}

// Text boxes are points, met where they stand: the crossing points are the
// stored centres, so the kink's real division shows alone.
TEST_F(LinkRoutes, TheKinkLiesAtItsThousandthsOfTheLongerExtent) {
    const struct {
        const char* name;
        int x, y;
        const char* route;
    } cases[] = {
        {"taller than wide: a level middle segment", 100, 300, "[[100,300],[100,165.0],[0,165.0],[0,0]]"},
        {"wider than tall: an upright one", 300, 100, "[[300,100],[165.0,100],[165.0,0],[0,0]]"},
        {"as wide as tall: an upright one", 100, 100, "[[100,100],[55.0,100],[55.0,0],[0,0]]"},
    };
    // The origin is the start of each link, so it comes last in the route and the kink is counted
    // from it: 0.55 * 300 = 165 and 0.55 * 100 = 55.
    const Term origin = placed("origin", "text", 0, 0);
    for (const auto& c : cases) {
        const Term link = transfer(c.name, origin, placed(c.name, "text", c.x, c.y));
        ScriptedFrontEnd fe({"result:1"});
        EXPECT_EQ(route(link), c.route) << c.name;
    }
}

TEST_F(LinkRoutes, TheRightAngledCaseIsFinal) {
    const Term far = placed("far", "compartment", 300, 300);
    // The two boxes share neither an x nor a y range, so the reply 1 leads to the right-angled
    // case, which needs a curve that this link lacks. The failure does not fall back to the
    // straight line, although the second call shows that the link has one.
    const Term link = arc("kinkless", s, far, "flow");
    ScriptedFrontEnd fe({"result:1", "result:0"});
    EXPECT_EQ(route(link), fails) << "no curve to place the kink";
    EXPECT_EQ(route(link), "[[280.0,287.5],[109.375,115.0]]") << "a straight route needs none";
}

TEST_F(LinkRoutes, InfluencesCurveThroughTheirControlPointWithoutAsking) {
    const Term plain = arc("plain", s, f, "influence");
    const Term bent = arc("bent", f, s, "influence");
    // The control point is the midpoint of the two centres plus the stored curve: (200, 100) for
    // this link, and (200 + 20, 100 - 40) = (220, 60) for the bent one. A link of this kind
    // without a curve has no route, as the relation below shows.
    shape(plain, "curve", "[0,0]");
    shape(bent, "curve", "[20,-40]");
    ScriptedFrontEnd fe;
    EXPECT_EQ(route(plain), "[[280.0,97.307692307692307],[200.0,100.0],[120.0,97.307692307692307]]");
    EXPECT_EQ(route(bent), "[[120.0,92.026143790849673],[220.0,60.0],[280.0,88.514851485148512]]");
    EXPECT_EQ(route(arc("uncurved", s, f, "relation")), fails);
    EXPECT_EQ(fe.commands(), Commands{});
}

TEST_F(LinkRoutes, ALinkWhoseEndsShareACentreHasNoRoute) {
    const Term loop = arc("loop", s, s, "influence");
    // The curve is set so that its absence cannot be the cause of the failure; what remains is
    // that both ends have the same centre.
    shape(loop, "curve", "[0,40]");
    ScriptedFrontEnd fe;
    EXPECT_EQ(route(loop), fails);
}

TEST_F(LinkRoutes, EndsAreTheFormsOfTheirHostsAndAnOpenEndGivesBoth) {
    const Term squirt = transfer("squirt", f, placed("G", "compartment", 500, 100), "squirt");
    // Both influences finish at a valve, so their end is the bow tie of another link, and that
    // link has to be routed to find it. This is why the two ends below need a reply each, while
    // ends at compartments need none.
    const Term into_flow = arc("into flow", placed("u", "variable", 200, 300), valve_of(flow), "influence");
    const Term into_squirt = arc("into squirt", placed("w", "variable", 400, 300), valve_of(squirt), "influence");
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(0));
    EXPECT_EQ(end(flow, "start"), "compartment [100.0,100.0] [80.0,85.0,120.0,115.0]");
    EXPECT_EQ(end(flow, "finish"), "compartment [300.0,100.0] [280.0,85.0,320.0,115.0]");
    EXPECT_EQ(end(flow, "middle"), fails);
    const Term which = V(), centre = V();
    Strings both;
    // Returning false rejects a solution and sends the call on to the next one, with the variables
    // bound anew. That collects both ends, the start first.
    get_end_pt(flow, which, V(), centre, V(), [&] {
        both.push_back(text(which) + " " + text(centre));
        return false;
    });
    EXPECT_EQ(both, (Strings{"start [100.0,100.0]", "finish [300.0,100.0]"}));
    EXPECT_EQ(fe.commands(), Commands{});

    ScriptedFrontEnd asked({"result:0", "result:0"});
    EXPECT_EQ(end(into_flow, "finish"), "flow [208.0,104.61538461538461] [201.75,92.115384615384613,214.25,117.11538461538461]")
        << "a flow's bow tie is met as a box";
    // The squirt runs from x = 320 to x = 480, so its valve stands at 320 + 0.55 * 160 = 408. The
    // box is as high as the flow's but 23 wide instead of 12.5.
    EXPECT_EQ(end(into_squirt, "finish"),
              "variable [408.0,104.61538461538461] [396.5,92.115384615384613,419.5,117.11538461538461]")
        << "a squirt's as a circle";
}

TEST_F(LinkRoutes, AChainThatGoesOnThroughASubmodelEndsOnItsOutline) {
    const Term sub = node("Sub", "submodel", top);
    shape(sub, "bounding_box", "[200,250,300,350]");
    shape(sub, "internal_extent", "[0,0,400,200]");
    // One border node gives the crossing point on both sides. With `along` 0 it lies halfway down
    // the right side: (400, 100) in the submodel's own extent, and (300, 300) on its box, because
    // 100 of 200 in height becomes 250 + 0.5 * 100.
    const Term border = node("b", "border", sub);
    shape(border, "along", "0");
    const Term outer = transfer("outer", s, sub);
    const Term inner = transfer("inner", border, placed_in(sub, "inside", "compartment", 300, 100));
    const Term stops = transfer("stops", f, sub);
    // The tie makes the inner link the continuation of the outer one. The third link is left
    // untied, so its end is the submodel itself, with the box's own centre.
    tie(outer, inner);
    ScriptedFrontEnd fe;
    EXPECT_EQ(end(outer, "finish"), "_ [300.0,300.0] [300.0,300.0,300.0,300.0]") << "the border point, kind open";
    EXPECT_EQ(end(inner, "start"), "border [400.0,100.0] [400.0,100.0,400.0,100.0]") << "the border node inside";
    EXPECT_EQ(end(stops, "finish"), "submodel [250.0,300.0] [200,250,300,350]") << "no chain goes on";
    EXPECT_TRUE(clear_shape(border, A("along")));
    EXPECT_EQ(end(outer, "finish"), fails) << "settled by the border alone, the submodel's box not tried";
    EXPECT_EQ(fe.commands(), Commands{});
}

TEST_F(LinkRoutes, AFlowEndingAtItsOwnValveHasNoRouteAndNoForm) {
    // The finish now depends on the bow tie, the bow tie on the route, and the route on the
    // finish, so the search has to stop with a failure instead of going round. The start does not
    // involve the valve and is still found.
    refinish(flow, s, f, valve_of(flow));
    ScriptedFrontEnd fe;  // nothing is asked: the ends fail first
    EXPECT_EQ(route(flow), fails);
    EXPECT_EQ(bowtie(flow), fails);
    EXPECT_EQ(result([&](const Term& b) { return get_drawing_form(flow, V(), b); }), fails);
    EXPECT_EQ(end(flow, "finish"), fails);
    EXPECT_EQ(end(flow, "start"), "compartment [100.0,100.0] [80.0,85.0,120.0,115.0]");
    EXPECT_EQ(fe.commands(), Commands{});
}

TEST_F(LinkRoutes, ACycleOfValveEndsFailsWhileAnEndAtAnotherValveRoutes) {
    // This compartment stands straight below the bow tie, whose centre is at x = 208, so the
    // feeder reaches it from underneath.
    const Term other = placed("other", "compartment", 208, 300);
    const Term feeder = transfer("feeder", other, valve_of(flow));
    {
        // The flow's route inside the feeder's end, then the feeder's own.
        ScriptedFrontEnd fe({"result:0", "result:0"});
        const Term r = V();
        ASSERT_TRUE(get_link_route(feeder, r));
        EXPECT_EQ(fe.commands(), (Commands{ask_flow_routing, ask_flow_routing}));
        // Element 0 of a route is its finish. The y looked for is the flow's 104.615 plus half the
        // bow tie's height, 12.5.
        const std::string finish = text(r.deref().arg(0));
        EXPECT_NE(finish.find(",117.11538461538461]"), std::string::npos) << finish << ": on the bow tie's lower side";
    }
    const Term back = transfer("back", f, s);
    // Each flow now finishes at the other's valve, so neither route can be found first. The feeder
    // is not part of the cycle but runs into it through its own finish. The empty command list
    // shows that ends are settled before the preference is asked.
    refinish(flow, s, f, valve_of(back));
    refinish(back, f, s, valve_of(flow));
    ScriptedFrontEnd fe;
    EXPECT_EQ(route(flow), fails);
    EXPECT_EQ(route(back), fails);
    EXPECT_EQ(route(feeder), fails) << "its end is the valve of a flow without a route";
    EXPECT_EQ(fe.commands(), Commands{});
}

}  // namespace
}  // namespace eng::testing
