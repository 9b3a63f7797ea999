// The class catalogue: which sorts each class has, in which order the
// answers come, and the sorts of the elements of a model.
#include "model/class_catalogue.h"

#include <set>

#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// Checks the catalogue at two levels: first the fixed table of classes and sorts, then nodes and
// arcs that get their sorts through their class or type. The relation forms pass each answer to a
// continuation, and the collected labels are compared as whole lists, so a change of order fails
// as surely as a missing answer. The typed forms on atoms must agree with the relation forms.
// ElementSortTest builds a small model for the second level; the tests before it build none.
class ClassCatalogueTest : public ModelQueryTest {};

// Each row goes through both the term form and the atom form, so the two cannot drift apart. The
// last three rows use names without a box entry of their own: box is a sort, and asking for it as
// a class simply fails.
TEST_F(ClassCatalogueTest, ClassesAgainstSorts) {
    struct Case {
        const char* cls;
        const char* sort;
        bool listed;
    };
    const Case cases[] = {
        {"variable", "can_be_ghost", true},
        {"variable", "discrete", false},
        {"event", "discrete", true},
        {"function", "box", true},
        {"function", "has_function", false},
        {"compartment", "level", true},
        {"compartment", "tall_box", false},
        {"state", "continuous", true},
        {"state", "level", false},
        {"submodel", "rounded_rect", true},
        {"submodel", "can_be_input", false},
        {"flow", "rate", true},
        {"flow", "box", false},
        {"squirt", "discrete", true},
        {"squirt", "rate", false},
        {"influence", "captionless", true},
        {"relation", "captionless", false},
        {"relation", "curved", true},
        {"cloud", "cloud", true},
        {"cloud", "no_properties", true},
        {"text", "no_properties", true},
        {"text", "regular_box", false},
        {"alarm", "boolean_value", true},
        {"condition", "cond_value", true},
        {"creation", "init_eval", true},
        {"immigration", "init_eval", false},
        {"immigration", "value_outside", true},
        {"reproduction", "value_outside", false},
        {"loss", "pop_only", true},
        {"loss", "level", false},
        {"border", "box", false},
        {"node", "box", false},
        {"box", "box", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.sort);
        EXPECT_EQ(is_class_of_sort(A(c.cls), A(c.sort)), c.listed);
        EXPECT_EQ(class_has_sort(Atom(c.cls), Atom(c.sort)), c.listed);
    }
}

TEST_F(ClassCatalogueTest, AnswersComeInRowAndTableOrder) {
    // Both variables serve several queries in turn, which works because a query that has run out
    // of answers leaves them unbound again.
    const Term c = V(), s = V();
    EXPECT_EQ(labels(s, [&](Cont k) { return is_class_of_sort(A("compartment"), s, k); }),
              (Strings{"rectangle", "elongated_box", "box", "has_function", "can_be_input", "init_eval", "level",
                       "can_be_ghost"}));
    EXPECT_EQ(labels(c, [&](Cont k) { return is_class_of_sort(c, A("channel"), k); }),
              (Strings{"alarm", "condition", "creation", "immigration", "reproduction", "loss"}));
    EXPECT_EQ(labels(c, [&](Cont k) { return is_class_of_sort(c, A("cloud"), k); }), Strings{"cloud"});
    EXPECT_EQ(labels(c, [&](Cont k) { return is_class_of_sort(c, A("line"), k); }),
              (Strings{"flow", "squirt", "influence", "relation"}));
    // An unknown sort gives no answers and raises nothing.
    EXPECT_EQ(labels(c, [&](Cont k) { return is_class_of_sort(c, A("no_such_sort"), k); }), Strings{});

    // Every pair, row by row: 97 pairs over 26 sorts, variable first, loss last.
    const Term pair = F("-", {c, s});
    const Strings pairs = labels(pair, [&](Cont k) { return is_class_of_sort(c, s, k); });
    // Stops the test on a wrong size, since front, back and index 5 below would be undefined on a
    // list that is too short.
    ASSERT_EQ(pairs.size(), 97u);
    EXPECT_EQ(pairs.front(), "-(variable,regular_box)");
    // Index 5 already belongs to event, so the variable row can hold at most five sorts, at
    // indices 0 to 4.
    EXPECT_EQ(pairs[5], "-(event,regular_box)");
    EXPECT_EQ(pairs.back(), "-(loss,pop_only)");
    std::set<std::string> sorts;
    // Keeps what follows the comma, closing bracket included: "-(loss,pop_only)" gives
    // "pop_only)". The bracket is on every entry, so the number of distinct sorts is unaffected.
    for (const std::string& p : pairs) sorts.insert(p.substr(p.find(',') + 1));
    EXPECT_EQ(sorts.size(), 26u);
}

TEST_F(ClassCatalogueTest, PrimitivesAreEveryClassButSubmodel) {
    const Term c = V();
    // The order here is not that of the table: compartment leads, where the pairs above begin with
    // variable.
    EXPECT_EQ(labels(c, [&](Cont k) { return is_primitive(c, k); }),
              (Strings{"compartment", "state", "function", "variable", "event", "cloud", "flow", "squirt", "influence",
                       "relation", "alarm", "text", "condition", "creation", "immigration", "reproduction", "loss"}));
    EXPECT_TRUE(is_primitive(A("text")));
    EXPECT_FALSE(is_primitive(A("submodel")));
    // A node can carry the class border, yet it does not count as primitive.
    EXPECT_FALSE(is_primitive(A("border")));
}

class ElementSortTest : public ClassCatalogueTest {
public:
    void SetUp() override {
        ClassCatalogueTest::SetUp();
        // The model comes first because the other nodes are placed in it.
        model = node("M", "submodel", A("root"));
        stock = node("C", "compartment", model);
        border = node("B", "border", model);
        cloud = node("K", "cloud", model);
        declassed = node("X", "variable", model);
        // Leaves a node that is still placed in the model but has no class, the case that lookups
        // by class must skip.
        EXPECT_TRUE(no_longer_has_class(declassed, A("variable")));
        flow = arc("F", cloud, stock, "flow");
    }
    Term model, stock, border, cloud, declassed, flow;
};

TEST_F(ElementSortTest, AnElementHasTheSortsOfItsClassOrType) {
    struct Case {
        Term element;
        const char* sort;
        bool holds;
    };
    const Case cases[] = {
        {flow, "line", true},      {flow, "has_function", true},   {flow, "has_bowtie", true}, {flow, "box", false},
        {model, "box", true},      {model, "elongated_box", true}, {model, "line", false},     {border, "box", false},
        {declassed, "box", false}, {A("root"), "box", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.element) + " " + c.sort);
        EXPECT_EQ(is_of_sort(c.element, A(c.sort)), c.holds);
        // Every element in the table is an atom, root included, so the conversion holds for each
        // row.
        EXPECT_EQ(element_has_sort(c.element.as_atom(), Atom(c.sort)), c.holds);
    }
    const Term s = V();
    // Border has a class but no sorts, while the next element has no class at all; both end in an
    // empty list.
    EXPECT_EQ(labels(s, [&](Cont k) { return is_of_sort(border, s, k); }), Strings{});
    EXPECT_EQ(labels(s, [&](Cont k) { return is_of_sort(declassed, s, k); }), Strings{});
    EXPECT_EQ(labels(s, [&](Cont k) { return is_of_sort(stock, s, k); }),
              (Strings{"rectangle", "elongated_box", "box", "has_function", "can_be_input", "init_eval", "level",
                       "can_be_ghost"}));
}

TEST_F(ElementSortTest, FindTypeGivesTheClassOfANodeAndTheTypeOfAnArc) {
    const Term kind = V();
    ASSERT_TRUE(find_type(flow, kind));
    EXPECT_EQ(show(kind), "flow");
    // A second variable is needed because the successful call above leaves kind bound to flow.
    const Term other = V();
    EXPECT_EQ(labels(other, [&](Cont k) { return find_type(stock, other, k); }), Strings{"compartment"});
    EXPECT_FALSE(find_type(declassed, V()));
    EXPECT_EQ(kind_of(border.as_atom()), Atom("border"));
    EXPECT_EQ(kind_of(declassed.as_atom()), std::nullopt);
}

TEST_F(ElementSortTest, WithTheElementUnboundOnlyClassedNodesAreEnumerated) {
    const Term e = V(), kind = V(), pair = F("-", {e, kind});
    // Children come newest first, so K precedes B and C although C was made first. The declassed
    // node is passed over, and the flow is missing because the walk visits nodes, not arcs.
    EXPECT_EQ(labels(pair, [&](Cont k) { return find_type(e, kind, k); }),
              (Strings{"-(M,submodel)", "-(K,cloud)", "-(B,border)", "-(C,compartment)"}));
    EXPECT_EQ(labels(e, [&](Cont k) { return is_of_sort(e, A("box"), k); }), (Strings{"M", "K", "C"}));
    // Empty although the flow has this sort: with the element open no arc is tried, so a sort held
    // by arcs alone finds nothing.
    EXPECT_EQ(labels(e, [&](Cont k) { return is_of_sort(e, A("has_bowtie"), k); }), Strings{});
}

}  // namespace
}  // namespace eng::testing
