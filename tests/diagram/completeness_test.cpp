// The completeness test: equations that use exactly the inputs that reach
// them with units that fit, a state's triggers, parameters and bounds, the
// kinds that are always complete, submodels whose outward links carry on
// inside, and influences judged by their source.  The verdict is cached as
// a logged mark, read again until it is cleared.
#include <gtest/gtest.h>

#include <string>

#include "diagram/completeness.h"
#include "editing/input_links.h"
#include "helpers/scripted_front_end.h"
#include "model/hosts_and_ghosts.h"
#include "route_model_fixture.h"

namespace eng::testing {
namespace {

// Builds small models whose function nodes hold equations, then asks for verdicts through
// draws_complete, test_complete and checks_out_locally. The helpers fix the labels that the
// expected logs are written in, such as x for a component and x.fn for its function node.
class Completeness : public RouteModelTest {
public:
    // A component with its implicit function node, which holds Value and
    // Units (none given: the property is left out).
    Term with_function(const std::string& label, const char* cls, const char* value, const char* units = "1") {
        // The influence from the function node to the host is what makes the node the host's
        // implicit function, so fn_of finds nothing without it. The return value is the host, and
        // a test that needs the function node goes through fn_of.
        const Term host = placed(label, cls, 100, 100);
        const Term fn = node(label + ".fn", "function", top);
        arc(label + ">", fn, host, "influence");
        if (value) {
            EXPECT_TRUE(has_new_class_refinement(fn, of("value", T(value))));
        }
        // Passing nullptr leaves the property out altogether, which the units test relies on. The
        // default "1" lets the other equations pass on units.
        if (units) {
            EXPECT_TRUE(has_new_class_refinement(fn, of("units", T(units))));
        }
        return host;
    }
    // Dereferencing hands back the node itself and not the variable that was bound to it.
    Term fn_of(const Term& host) {
        const Term fn = V();
        EXPECT_TRUE(implicit_function(host, fn));
        return fn.deref();
    }
    // An influence from Source into Host's function node, used under the
    // given role.
    Term input(const std::string& label, const Term& source, const Term& host, const char* role) {
        // The arc ends at the function node and not at the host, because inputs are matched
        // against the equation held there. The host must therefore have been made by
        // with_function.
        const Term a = arc(label, source, fn_of(host), "influence");
        EXPECT_TRUE(has_new_attribute(a, of("role", T(role))));
        return a;
    }
    // Reading the log also empties it, so each call shows just what was logged since the last
    // drain. Tests drain once after building their model, to keep the set-up entries out of the
    // comparison.
    std::string logged() { return label(Term::list(drain_log())); }
    // Nodes carry the mark as a class refinement and lines carry it as an attribute. Naming the
    // place as well as the value lets a test notice a mark stored in the wrong one.
    std::string mark(const Term& element) {
        const Term v = V();
        if (has_class_refinement(element, of("complete", v))) return "refinement " + label(v);
        if (has_attribute(element, of("complete", v))) return "attribute " + label(v);
        return "none";
    }
};

TEST_F(Completeness, AnEmptyEquationLeavesItsComponentIncompleteThoughTheComponentPassesItsOwnTest) {
    const Term x = with_function("x", "variable", "''");
    drain_log();
    // Drawing looks at the component and at its function node. The component's own test is
    // satisfied by having a function at all, so x is marked true while x.fn is marked false, and
    // the false one decides.
    EXPECT_FALSE(draws_complete(x));
    EXPECT_TRUE(test_complete(x)) << "it has an implicit function";
    EXPECT_EQ(mark(x), "refinement true");
    EXPECT_EQ(mark(fn_of(x)), "refinement false");
}

TEST_F(Completeness, AnEquationUsingExactlyItsInputDrawsCompleteAndTheMarkIsLoggedOnceThenRead) {
    const Term v = with_function("v", "variable", "1");
    const Term x = with_function("x", "variable", "v*2");
    input("vx", v, x, "[use(none, in_hierarchy, v, 1)]");
    drain_log();
    EXPECT_TRUE(draws_complete(x));
    // One question marks two nodes, the component first and then its function node. The exact text
    // pins both the order and the fact that nothing else is logged.
    EXPECT_EQ(logged(), "[add(node_refinement(x,complete,true)),add(node_refinement(x.fn,complete,true))]");
    // The mark stands until it is cleared, whatever changes meanwhile.
    ASSERT_TRUE(has_changed_class_refinement(fn_of(x), of("value", A(""))));
    // Drops the entry for the changed value, so that the empty log below can show that the second
    // question was answered from the marks.
    drain_log();
    EXPECT_TRUE(draws_complete(x));
    EXPECT_EQ(logged(), "[]");
    // Clearing through the component also removes the mark of its function node. If x.fn kept its
    // mark, the next question would still be answered from the old equation.
    ASSERT_TRUE(check_complete(x));
    EXPECT_EQ(logged(), "[remove(node_refinement(x,complete,true)),remove(node_refinement(x.fn,complete,true))]");
    // With the marks gone the test runs again and now sees the changed equation, which no longer
    // uses the input v.
    EXPECT_FALSE(draws_complete(x));
}

TEST_F(Completeness, EveryNameNeedsAnInputAndEveryInputANameOfItsOwn) {
    // Names and inputs are paired one to one. When two inputs both offer just a, the first claims
    // it and the second is left without a name, so the equation fails. When the second also offers
    // b, the equation a + b gives a to the first and b to the second. The bracketed [a] and the
    // plain a count as different names.
    const struct {
        const char* name;
        const char* value;
        const char* role_a;
        const char* role_b;  // nullptr: no second input
        bool complete;
    } cases[] = {
        {"one input, its name used", "a + 1", "[use(none, in_hierarchy, a, 1)]", nullptr, true},
        {"a name without an input", "a + w", "[use(none, in_hierarchy, a, 1)]", nullptr, false},
        {"an input whose name is not used", "2", "[use(none, in_hierarchy, a, 1)]", nullptr, false},
        {"a user's name counts plainly", "k", "[use(none, in_hierarchy, usr(k), 1)]", nullptr, true},
        {"two inputs offering only the same name", "a", "[use(none, in_hierarchy, a, 1)]",
         "[use(none, in_hierarchy, a, 1)]", false},
        {"the later one also offers a second used name", "a + b", "[use(none, in_hierarchy, a, 1)]",
         "[use(none, in_hierarchy, a, 1), use(none, in_hierarchy, b, 1)]", true},
        {"a bracketed name needs a use of the bracketed term", "[a]", "[use(none, in_hierarchy, a, 1)]", nullptr,
         false},
        {"and is claimed by it", "[a] + 1", "[use(none, in_hierarchy, [a], 1)]", nullptr, true},
        {"a name defined locally needs no input", "(z = a, z * 2)", "[use(none, in_hierarchy, a, 1)]", nullptr,
         true},
        {"a source whose type does not suit the use claims nothing", "a", "[use(none, in_hierarchy, a, boolean)]",
         nullptr, false},
    };
    // The rows add to one model, so a running number keeps their labels apart: a0, b0 and x0 for
    // the first row, a1, b1 and x1 for the next.
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = std::to_string(n++);
        // Both sources are built in each row, but b is linked only when the row has a second role.
        // An unlinked b is not an input of x and cannot change the verdict.
        const Term a = with_function("a" + id, "variable", "1"), b = with_function("b" + id, "variable", "1");
        const Term x = with_function("x" + id, "variable", c.value);
        input("ax" + id, a, x, c.role_a);
        if (c.role_b) input("bx" + id, b, x, c.role_b);
        // The local check judges the function node directly, and draws_complete reaches the same
        // equation through the host. The two must agree here, since x passes its own test by
        // having a function.
        EXPECT_EQ(checks_out_locally(fn_of(x)), c.complete) << c.name;
        EXPECT_EQ(draws_complete(x), c.complete) << c.name;
    }
}

TEST_F(Completeness, AnEquationNeedsUnitsThatFitAndAHost) {
    // The equation needs no inputs, so the missing units are the one thing that can make it fail.
    // The variable "ok" at the end has the same value with units and passes.
    const Term no_units = with_function("n", "variable", "2", nullptr);
    EXPECT_FALSE(checks_out_locally(fn_of(no_units)));
    // This node has a value and units but no influence to a component, so no host claims it as its
    // function.
    const Term free_fn = node("free", "function", top);
    ASSERT_TRUE(has_new_class_refinement(free_fn, of("value", I(2))));
    ASSERT_TRUE(has_new_class_refinement(free_fn, of("units", I(1))));
    EXPECT_FALSE(checks_out_locally(free_fn)) << "a function node that is no implicit function";
    EXPECT_FALSE(draws_complete(free_fn));
    EXPECT_TRUE(checks_out_locally(fn_of(with_function("ok", "variable", "2"))));
}

TEST_F(Completeness, AStateNeedsEachOfItsTriggersExactlyOnce) {
    // The value alone is enough for a variable, but a state must also say when it is set. Without
    // further inputs the one trigger it has to name is reset....
    const Term plain = with_function("plain", "state", "5");
    const Term reset = with_function("reset", "state", "5 on 'reset...'");
    EXPECT_FALSE(draws_complete(plain));
    EXPECT_TRUE(draws_complete(reset));

    // With one event input the state's trigger list is reset... and the
    // event's path.
    const Term s = with_function("s", "state", "5 on 'reset...'");
    const Term e = with_function("e", "event", "1");
    // The influence from the event into the function node is what adds a second trigger to the
    // state's list.
    arc("es", e, fn_of(s), "influence");
    const Term triggers = V();
    ASSERT_TRUE(list_evt_captions(fn_of(s), triggers));
    std::vector<Term> entries;
    ASSERT_TRUE(list_to_vector(triggers, entries));
    // Stops here if the list has another length, because the next line reads the second entry.
    ASSERT_EQ(entries.size(), 2u);
    // The event's caption is taken from the list and not spelled out, so the equations below name
    // the trigger just as the completeness test will look for it.
    const std::string event = text(entries[1]);
    // The order of the branches is free, but each trigger must appear once. Leaving out the event,
    // naming reset... twice, naming the event twice, or having a branch with no trigger each makes
    // the equation incomplete.
    const struct {
        std::string value;
        bool complete;
    } cases[] = {
        {"5 on 'reset...'", false},
        {"(5 on 'reset...', 6 on " + event + ")", true},
        {"(6 on " + event + ", 5 on 'reset...')", true},
        {"(5 on 'reset...', 6 on 'reset...')", false},
        {"(5 on 'reset...', 6 on " + event + ", 7 on " + event + ")", false},
        {"(5, 6 on " + event + ")", false},
    };
    for (const auto& c : cases) {
        // No mark is cleared between the rows, and none needs to be: checks_out_locally works out
        // its verdict afresh for each value. draws_complete would go on giving the first row's
        // answer.
        ASSERT_TRUE(has_changed_class_refinement(fn_of(s), of("value", T(c.value))));
        EXPECT_EQ(checks_out_locally(fn_of(s)), c.complete) << c.value;
    }
}

TEST_F(Completeness, TheSieveStripsTheTriggersInOrder) {
    const Term stripped = V();
    // The triggers are listed as t2, t1 while the value uses t1, t2, so the list need not follow
    // the branches. What remains keeps the order of the value: a, then b.
    ASSERT_TRUE(sieve_all_events(T("(a on t1, b on t2)"), A("x"), T("[t2, t1]"), stripped));
    EXPECT_EQ(text(stripped), "a,b");
    // The trigger list must be used up exactly. A trigger that no branch names, a branch whose
    // trigger is not listed, and a branch without a trigger are each refused, wherever the odd
    // branch stands.
    const struct {
        const char* value;
        const char* triggers;
    } refused[] = {
        {"a", "['reset...']"},
        {"a on t1", "[t1, t2]"},
        {"a on t1", "[]"},
        {"(a on t1, b)", "[t1]"},
        {"(a, b on t1)", "[t1]"},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(sieve_all_events(T(r.value), A("x"), T(r.triggers), V())) << r.value;
}

TEST_F(Completeness, PickVarTakesParameterNamesOnly) {
    // A name may be wrapped in brackets, or in braces round brackets, and still counts as one
    // name. Quoted text, numbers, operators, calls and a list of two names are not picked.
    const struct {
        const char* subterm;
        bool name;
    } cases[] = {
        {"x", true},     {"[x]", true},    {"{[x]}", true}, {"''", false},   {"'\"q\"'", false},
        {"2", false},    {"x + y", false}, {"[x, y]", false}, {"f(x)", false},
    };
    for (const auto& c : cases) {
        const Term replacement = V(), again = V();
        // Stops at a wrong verdict, since the outputs below have a meaning only when a name was
        // picked. On success the replacement is left as an open variable and the last argument
        // becomes 0.
        ASSERT_EQ(pick_var(A("e"), T(c.subterm), replacement, again), c.name) << c.subterm;
        if (c.name) {
            EXPECT_TRUE(replacement.is_var()) << c.subterm;
            EXPECT_EQ(text(again), "0") << c.subterm;
        }
    }
}

TEST_F(Completeness, ParametersBoundedComponentsAndTypesWithoutEquationsAreComplete) {
    // None of these nodes gets a function node, so each verdict must come from the node's own
    // properties. This one has no properties either and shows the incomplete case the others are
    // measured against.
    const Term bare = placed("bare", "variable", 10, 10);
    const Term bounded = placed("bounded", "variable", 10, 10);
    ASSERT_TRUE(has_new_class_refinement(bounded, of("min_val", I(0))));
    ASSERT_TRUE(has_new_class_refinement(bounded, of("max_val", I(1))));
    // One bound is not enough. With a minimum of 0 and no maximum the variable stays incomplete,
    // unlike the one above with both.
    const Term half_bounded = placed("half", "variable", 10, 10);
    ASSERT_TRUE(has_new_class_refinement(half_bounded, of("min_val", I(0))));
    const Term flag = placed("flag", "variable", 10, 10);
    // The type is found inside the array: three booleans are as complete as a single one.
    ASSERT_TRUE(has_new_class_refinement(flag, of("units", T("array(boolean, 3)"))));
    const Term member = placed("member", "variable", 10, 10);
    ASSERT_TRUE(has_new_class_refinement(member, of("units", T("a(colour)"))));
    const Term file = placed("file", "variable", 10, 10);
    ASSERT_TRUE(has_new_class_refinement(file, of("param_type", A("file"))));
    const Term event = placed("event", "event", 10, 10);
    const struct {
        Term element;
        bool complete;
    } cases[] = {
        {bare, false}, {bounded, true}, {half_bounded, false}, {flag, true},
        {member, true}, {file, true},   {event, true},  // a discrete component's parameter kind 2
    };
    for (const auto& c : cases) EXPECT_EQ(test_complete(c.element), c.complete) << label(c.element);
}

TEST_F(Completeness, CloudsChannelsTextBoxesAndRelationsAreComplete) {
    const Term p = placed("P", "submodel", 10, 10), q = placed("Q", "submodel", 50, 10);
    const Term rel = arc("rel", p, q, "relation");
    // These elements are given no function node, value or units, so a true verdict can only come
    // from their kind.
    std::vector<Term> always{placed("cloud", "cloud", 10, 10), placed("text", "text", 10, 10), rel};
    for (const char* channel : {"creation", "immigration", "reproduction", "loss", "condition", "alarm"})
        always.push_back(placed(channel, channel, 10, 10));
    for (const Term& e : always) {
        // Asking draws_complete first is what leaves the marks that are read after the loop.
        EXPECT_TRUE(draws_complete(e)) << label(e);
        EXPECT_TRUE(test_complete(e)) << label(e);
    }
    EXPECT_EQ(mark(rel), "attribute true") << "a line carries its mark as an attribute";
    // The first entry is the cloud, which is a node and so keeps its mark as a refinement.
    EXPECT_EQ(mark(always[0]), "refinement true");
}

TEST_F(Completeness, ASubmodelNeedsEveryOutwardLinkCarriedOnInside) {
    const Term s = placed("S", "submodel", 200, 200);
    const Term inner = placed_in(s, "inner", "variable", 10, 10);
    // The border node lies inside the submodel. An inner influence ends here when it is to carry
    // on as a link that leaves the submodel.
    const Term border = node("border", "border", s);
    const Term outside = with_function("out", "variable", "1");
    EXPECT_TRUE(test_complete(s)) << "no links";
    arc("in", outside, s, "influence");
    arc("rel", outside, s, "relation");
    EXPECT_TRUE(test_complete(s)) << "links that enter it and relations are not looked at";
    const Term leaving = arc("leaving", s, fn_of(outside), "influence");
    EXPECT_FALSE(test_complete(s)) << "an outward influence that continues nothing";
    const Term from_inside = arc("from_inside", inner, border, "influence");
    // Ties the inner influence to the one leaving S, so that the outward link now continues
    // something. Before this line the same link made S incomplete.
    tie(from_inside, leaving);
    EXPECT_TRUE(test_complete(s));
    // The influence is still tied, so this flow alone turns the verdict back. One outward link
    // without an inner part is enough.
    const Term flow_out = arc("flow_out", s, placed("cl", "cloud", 300, 300), "flow");
    EXPECT_FALSE(test_complete(s)) << "an outward flow that continues nothing";
    (void)flow_out;
}

TEST_F(Completeness, AnInfluenceFollowsItsSourceUntilItsOwnMarkIsCleared) {
    const Term source = with_function("src", "variable", "''");
    const Term x = with_function("x", "variable", "2");
    const Term link = arc("link", source, fn_of(x), "influence");
    // The equation of x is no reason for this verdict. The link is incomplete because the function
    // of its source is.
    EXPECT_FALSE(draws_complete(link));
    EXPECT_EQ(mark(link), "attribute false");
    ASSERT_TRUE(has_changed_class_refinement(fn_of(source), of("value", I(3))));
    // Clears the marks of the source and its function node but not those of the links that start
    // there. Whoever changes a source must clear its links separately to have them judged again.
    ASSERT_TRUE(check_complete(source));
    EXPECT_TRUE(draws_complete(source));
    EXPECT_FALSE(draws_complete(link)) << "its own mark still stands";
    // Once its own mark is gone the link is judged anew, and it finds the source complete.
    ASSERT_TRUE(check_complete(link));
    EXPECT_TRUE(draws_complete(link));
    EXPECT_FALSE(test_complete(arc("loose", node("f", "function", top), fn_of(x), "influence")))
        << "from a function without a host";
}

TEST_F(Completeness, ClearingWithoutMarksChangesNothingAndARefusedMarkLeavesTheElementIncomplete) {
    const Term x = with_function("x", "variable", "2");
    drain_log();
    // Clearing succeeds even when there is nothing to clear, so callers need not ask first whether
    // a mark exists.
    EXPECT_TRUE(check_complete(x));
    EXPECT_EQ(logged(), "[]");
    // A text box outside the model tree passes the test, but the store
    // refuses its mark.
    const Term detached = A("node00900");
    // The node gets a class but is never joined to the root, which puts whatever is created in it
    // outside the model tree.
    ASSERT_TRUE(has_new_class(detached, A("submodel")));
    const Term loose = node("loose", "text", detached);
    // Shows that the test itself passes, so the failure of complete on the next line comes from
    // storing the mark. A verdict that cannot be stored counts as incomplete.
    EXPECT_TRUE(test_complete(loose));
    EXPECT_FALSE(complete(loose));
    EXPECT_EQ(mark(loose), "none");
}

}  // namespace
}  // namespace eng::testing
