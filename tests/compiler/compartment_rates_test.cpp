// A compartment's rate from its flows and squirts across submodel borders,
// and the sums of inputs over their dimensions.
#include "compiler/compartment_rates.h"

#include <gtest/gtest.h>

#include "compiler/flow_terms.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Builds small models of compartments, clouds and submodels under top and compares the rate term
// and the instance patterns that go with it. A variable standing for a flow's value is shared
// between the two, so its letter shows which link each part of the rate comes from.
class CompartmentRates : public InstanceTreeTest {
protected:
    void SetUp() override {
        InstanceTreeTest::SetUp();
        set_up_initial_state();
        // The day of 86400 s is where the 86400 in the expected conversion factors comes from.
        for (const char* fact : {"baseline(g, g)", "baseline(s, s)", "unit_definition(day, 86400*s)"})
            facts().asserta(term(fact));
    }
    void TearDown() override {
        // The pattern matches all baseline/2 facts, not just the ones SetUp added. SetUp asserts
        // without looking for duplicates, so the facts have to go between tests.
        facts().retractall(term("baseline(_, _)"));
        facts().retractall(term("unit_definition(_, _)"));
        InstanceTreeTest::TearDown();
    }
    // A link with its function node placed on it, named label_fn.
    Term link(const std::string& label, const Term& from, const Term& to, const char* type, const char* units) {
        const Term l = arc(label, from, to, type);
        name_arc(l, A(label));
        // The function node lies on the arc and carries the units, which is why the expected
        // patterns name in1_fn and not in1. The arc is what is returned, since tie joins arcs.
        const Term fn = node(label + "_fn", "function", l);
        refine(fn, "units", term(units));
        return l;
    }
    // The rate of the compartment, labelled and lettered, or the error.
    std::string rate(const char* cls, const Term& compartment, const char* dims = "[]") {
        const Term t = V(), patterns = V();
        std::string out;
        // Three outcomes stay apart: a rate with its patterns, "fails" for a call without a
        // solution, and the text of a raised error, which wins when there is one.
        const std::string error = raised([&] {
            out = change_due_to(A(cls), compartment, A("kg"), term(dims), t, patterns)
                      ? lettered(F("r", {t, patterns}))
                      : "fails";
        });
        return error.empty() ? out : error;
    }
    Term compartment(const std::string& label, const Term& container) {
        const Term c = named(label, "compartment", container);
        // Matches the kg that rate asks for, so a link in kg/day needs no conversion factor.
        refine(c, "units", A("kg"));
        return c;
    }
};

TEST_F(CompartmentRates, TheRateHasOneOfFourShapes) {
    const Term s = compartment("s", top), other = compartment("o", top), k = named("k", "cloud", top);
    const Term lonely = compartment("lonely", top);
    link("in1", k, s, "flow", "kg/day");
    link("in2", k, s, "flow", "kg/day");
    link("in3", k, s, "flow", "kg/day");
    link("out1", s, other, "flow", "kg/day");
    // Inflows nest to the right and the outflow is added as a negated term. A is the value of
    // in1_fn both in the rate and in its pattern, and D that of out1_fn.
    EXPECT_EQ(rate("flow", s),
              "r(++(++(A,++(B,C)),-(D)),[instance(E,in1_fn,F,A,G),instance(H,in2_fn,I,B,J),"
              "instance(K,in3_fn,L,C,M),instance(N,out1_fn,O,D,P)])");
    // The same link out1 counts as plus here and as minus for s; with inflows alone there is no
    // outer sum.
    EXPECT_EQ(rate("flow", other), "r(A,[instance(B,out1_fn,C,A,D)])");
    const Term only_out = compartment("only_out", top);
    link("drain", only_out, k, "flow", "kg/day");
    EXPECT_EQ(rate("flow", only_out), "r(-(A),[instance(B,drain_fn,C,A,D)])");
    // A compartment without links still gets a rate, the number 0 with no patterns. The next line
    // gives the same for s, whose links are flows and not squirts.
    EXPECT_EQ(rate("flow", lonely), "r(0,[])");
    EXPECT_EQ(rate("squirt", s), "r(0,[])");
}

TEST_F(CompartmentRates, AFlowIsConvertedPerDayAndASquirtToTheUnitsAlone) {
    const Term s = compartment("s", top), k = named("k", "cloud", top);
    link("f", k, s, "flow", "g/day");
    link("q", k, s, "squirt", "g");
    // 86400/86400000 is 0.001, so 1 g/day adds 0.001 kg per day. The squirt q is left out of this
    // rate, just as f is left out of the next.
    EXPECT_EQ(rate("flow", s), "r(*(A,/(86400.000000,86400000.000000)),[instance(B,f_fn,C,A,D)])");
    // A squirt has no time in its units, so its factor is 1/1000 with no 86400 in it.
    EXPECT_EQ(rate("squirt", s), "r(*(A,/(1.000000,1000.000000)),[instance(B,q_fn,C,A,D)])");
    const Term per_second = compartment("h", top);
    link("fs", k, per_second, "flow", "g/s");
    // 86400/1000 is 86.4, the kg that 1 g/s brings in a day.
    EXPECT_EQ(rate("flow", per_second), "r(*(A,/(86400.000000,1000.000000)),[instance(B,fs_fn,C,A,D)])");
}

TEST_F(CompartmentRates, AFlowFromAFixedArrayOfInstancesIsSummedOverThem) {
    const Term s = compartment("s", top);
    const Term many = named("Many", "submodel", top);
    // A fixed count makes an array of five instances, each with its own a and its own flow out.
    refine(many, "multiplication_spec", L({setting("count", L({I(5)}))}));
    const Term a = compartment("a", many), border = node("b1", "border", many);
    const Term inner = link("f1", a, border, "flow", "kg/day");
    // Only the inner part gets a function node; the outer part f2 carries no value of its own, so
    // the pattern has to name f1_fn.
    const Term outer = arc("f2", many, s, "flow");
    // Joins the two parts at the border into one flow; s touches only f2, and its rate reaches f1
    // through this tie.
    tie(inner, outer);
    // The five values are summed into one, because s exists once.
    EXPECT_EQ(rate("flow", s), "r(sum(A),[instance(B,f1_fn,C,A,D)])");
}

TEST_F(CompartmentRates, LinksAcrossBordersThatCannotBeExpressedAreRefused) {
    const Term k = named("k", "cloud", top);
    const Term population = named("P", "submodel", top);
    refine(population, "multiplication_spec", L({setting("type", A("population"))}));
    const Term apart = named("Apart", "submodel", top);
    refine(apart, "separate", I(1));
    std::vector<Term> inside;
    // Both submodels get the same link, from a cloud outside to a compartment inside, with the
    // function on the outer part. They differ only in what their submodel is, so that alone
    // decides the error.
    for (const Term& holder : {population, apart}) {
        const std::string h = label(holder);
        const Term c = compartment("c" + h, holder), border = node("b" + h, "border", holder);
        const Term outer = link("g" + h, k, holder, "flow", "kg/day");
        const Term inner = arc("in" + h, border, c, "flow");
        tie(outer, inner);
        inside.push_back(c);
    }
    // One value outside cannot be given to a changing number of members. The error names the link,
    // the compartment and the submodel, and P is quoted because it starts with a capital.
    EXPECT_EQ(rate("flow", inside[0]), "flow_splits_at_border(gP,cP,'P')");
    EXPECT_EQ(rate("flow", inside[1]), "flow_crosses_dll_boundary(gApart,cApart,'Apart')");
    const Term s = compartment("s", top);
    link("f", k, s, "flow", "kg/day");
    // The flow is a single value while the caller asks for dimensions [4]; the error gives the
    // flow's dimensions first and the wanted ones after them.
    EXPECT_EQ(rate("flow", s, "[4]"), "flow_comp_dims_mismatch(f,s,[],[4])");
}

TEST_F(CompartmentRates, AFlowIntoAGhostOfTheCompartmentIsItsOwnInFlow) {
    const Term s = compartment("s", top), k = named("k", "cloud", top);
    const Term ghost = named("g", "compartment", top);
    draw(arc("ghosting", s, ghost, "influence"));
    draw(ghost);
    draw(s);
    // The link ends at the ghost and not at s, so s gets it only by way of its ghosts.
    link("f", k, ghost, "flow", "kg/day");
    const Term found = V();
    EXPECT_EQ(labels(found, [&](Cont c) { return find_ghosts(s, found, c); }), Strings{"g"});
    // The search starts from s itself and yet gives f, which shows that flows looks at ghosts too.
    EXPECT_EQ(labels(found, [&](Cont c) { return flows(L({A("flow"), A("squirt")}), A("in"), s, found, c); }),
              Strings{"f"});
    EXPECT_EQ(rate("flow", s), "r(A,[instance(B,f_fn,C,A,D)])");
}

TEST_F(CompartmentRates, FlowsAreFoundByClassAndDirection) {
    const Term s = compartment("s", top), k = named("k", "cloud", top);
    link("f", k, s, "flow", "kg/day");
    link("q", k, s, "squirt", "kg");
    link("o", s, k, "flow", "kg/day");
    const Term found = V();
    // Direction is seen from s. Each answer is collected by its label, so an extra or missing link
    // changes the list.
    const auto of_classes = [&](const char* classes, const char* direction) {
        return labels(found, [&](Cont c) { return flows(term(classes), A(direction), s, found, c); });
    };
    EXPECT_EQ(of_classes("[flow]", "in"), Strings{"f"});
    EXPECT_EQ(of_classes("[squirt]", "in"), Strings{"q"});
    EXPECT_EQ(of_classes("[flow, squirt]", "out"), Strings{"o"});
    EXPECT_TRUE(of_classes("[squirt]", "out").empty());
}

class SummedInputs : public TermsTest {};

TEST_F(SummedInputs, AnInputIsSummedOverItsOuterDimensions) {
    // Dimensions are written outer first: array(array(real, 4), 3) is [3,4]. An unbound K asks for
    // the longest run of inner fixed arrays and gets bound to it, so a list inside an array forces
    // the array to be summed as well.
    const struct {
        const char *input, *kept, *result;
    } cases[] = {
        {"input(l, t, none, list(array(real, 3)))", "K", "sum(input(l,t,none,list(array(real,3))))/[3]"},
        {"input(l, t, none, array(list(real), 3))", "K", "sum(sum(input(l,t,none,array(list(real),3))))/[]"},
        {"input(l, t, none, array(array(real, 4), 3))", "K", "input(l,t,none,array(array(real,4),3))/[3,4]"},
        {"input(l, t, none, array(array(real, 4), 3))", "[]", "sum(sum(input(l,t,none,array(array(real,4),3))))/[]"},
        {"input(l, t, none, array(array(real, 4), 3))", "[4]", "sum(input(l,t,none,array(array(real,4),3)))/[4]"},
        {"input(l, t, none, array(real, 3))", "[3, 5]", "input(l,t,none,array(real,3))/[3,5]"},
        {"input(l, t, none, boolean)", "K", "choose(input(l,t,none,boolean),1,0)/[]"},
        {"sofar(input(l, t, none, list(real)))", "K", "sum(sofar(input(l,t,none,list(real))))/[]"},
        // Inputs converted between units are summed as a whole.
        {"input(l, t, none, list(m)) * (1 / 100)", "K", "sum(input(l,t,none,list(m))*(1/100))/[]"},
        {"sofar(input(l, t, none, list(m)) * 2)", "K", "sum(sofar(input(l,t,none,list(m))*2))/[]"},
        {"input(l, t, none, array(real, 3))", "[5]", "trigger_vs_event_dims_mismatch"},
        {"x + 1", "K", "fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Parsed anew for each case, so that K starts unbound and can be read back after the call
        // as the dimensions kept.
        const Parsed kept = parse(c.kept);
        const Term sum = V();
        std::string out;
        // With [4] given, only the outer 3 is summed away. [3, 5] is accepted for an input of [3],
        // whose dimensions it begins with, while [5] fits no part of it and raises.
        const std::string error = raised(
            [&] { out = sum_over_dims(term(c.input), kept.term, sum) ? text(sum) + "/" + text(kept.term) : "fails"; });
        EXPECT_EQ(error.empty() ? out : error, c.result);
    }
}

TEST_F(SummedInputs, ASumOfInputsNestsToTheRight) {
    const auto sum = build_sum(term("[input(a, x, none, real), input(b, y, none, list(real)), "
                                    "input(c, z, none, boolean)]"));
    ASSERT_TRUE(sum);
    // Each input is reduced to a single number before it is added: the list by sum, the boolean by
    // choose to 1 or 0.
    EXPECT_EQ(text(*sum), "input(a,x,none,real)+(sum(input(b,y,none,list(real)))+choose(input(c,z,none,boolean),1,0))");
    EXPECT_FALSE(build_sum(term("[]")));
    // One element that is not an input makes the whole sum fail, even after a good one.
    EXPECT_FALSE(build_sum(term("[input(a, x, none, real), 3]")));
}

TEST_F(SummedInputs, SumDimsWrapsOncePerElement) {
    // The elements themselves do not show up in the result; a and b only set the number of sums.
    EXPECT_EQ(text(*sum_dims(term("[a, b]"), A("x"))), "sum(sum(x))");
    EXPECT_EQ(text(*sum_dims(term("[]"), A("x"))), "x");
}

}  // namespace
}  // namespace eng::testing
