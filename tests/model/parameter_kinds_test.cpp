// Parameter kinds: the kind of a component from its class, its implicit
// function node and its param_type, and the table read with the kind
// bound.
#include "model/parameter_kinds.h"

#include "model/hosts_and_ghosts.h"
#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// Checks the code that says how a component gets its value, looked up for one element and listed
// as rows of a table. Components are built in a submodel with a chosen class, an optional function
// node and an optional param_type, which together decide the code. The tests then ask with the
// code unbound, to find it, or bound, to confirm it. A relation that fails is shown as "none",
// which is distinct from the answer -1.
class ParameterKindsTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
    }
    // A component of a class, with or without an implicit function node,
    // whose equation holder carries param_type (none when null).
    Term component(const char* cls, bool with_fn, const char* param_type) {
        // The class doubles as the label. Labels are kept by identifier, so two components of one
        // class do not clash.
        const Term c = node(cls, cls, model);
        Term holder = c;
        if (with_fn) {
            // From here on the holder is the function node, so param_type is stored on it and not
            // on the component. The influence arc from it to the component is what makes it the
            // implicit function.
            holder = node(std::string(cls) + "_fn", "function", model);
            arc("link", holder, c, "influence");
        }
        if (param_type) {
            EXPECT_TRUE(has_new_class_refinement(holder, of("param_type", A(param_type))));
        }
        return c;
    }
    static std::string kind(const Term& element) {
        const Term code = V();
        return is_parameter(element, code) ? show(code) : "none";
    }
    Term model;
};

TEST_F(ParameterKindsTest, KindOfAComponent) {
    struct Case {
        const char* cls;
        bool with_fn;
        const char* param_type;
        const char* kind;
    };
    // The same set-up can mean different codes by class. Without a function or param_type a
    // compartment is 1 but an event is 2; with a function and file an event is 1 but a compartment
    // has no kind.
    const Case cases[] = {
        {"compartment", true, nullptr, "0"}, {"compartment", false, nullptr, "1"},
        {"compartment", false, "file", "2"}, {"compartment", true, "file", "none"},
        {"variable", false, "", "1"},        {"event", true, "file", "1"},
        {"event", false, nullptr, "2"},      {"event", true, nullptr, "0"},
        {"event", false, "file", "none"},    {"compartment", false, "other", "none"},
        {"submodel", false, nullptr, "-1"},  {"cloud", false, nullptr, "-1"},
        {"function", false, nullptr, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + (c.with_fn ? " with fn " : " ") + (c.param_type ? c.param_type : "-"));
        const Term element = component(c.cls, c.with_fn, c.param_type);
        EXPECT_EQ(kind(element), c.kind);
        // With the code bound the relation only confirms, so it must succeed for kind 0 and fail
        // for the others, "none" included.
        EXPECT_EQ(is_parameter(element, I(0)), std::string(c.kind) == "0");
    }
}

TEST_F(ParameterKindsTest, AFunctionNodeIsClassifiedByItsHostAndAGhostIsNoParameter) {
    const Term stock = component("compartment", true, "file");
    const Term var = component("variable", true, nullptr);
    const Term fn = V();
    // Asserted because an unbound fn would give "none" below. The function node then answers 0,
    // the kind of its host variable.
    ASSERT_TRUE(implicit_function(var, fn));
    EXPECT_EQ(kind(fn), "0");
    // The variable's ghost, reached from the compartment directly, whatever
    // its own set-up.
    const Term ghost = component("variable", false, "file");
    // Without this arc the variable would match the row with file and no function, code 2. The
    // influence from another component makes it a ghost, and the code becomes -1.
    arc("ghosting", stock, ghost, "influence");
    EXPECT_EQ(kind(ghost), "-1");
    EXPECT_EQ(kind(V()), "none");
}

// A derivative store st(Node) names no node, so it has no sort that lets it
// be an input.
TEST_F(ParameterKindsTest, AnElementThatNamesNoNodeCannotBeAnInput) {
    const Term var = component("variable", false, nullptr);
    EXPECT_EQ(kind(F("st", {var})), "-1");
    // Code 1 is the variable's own kind, so this shows that the wrapped term does not inherit it.
    EXPECT_FALSE(is_parameter(F("st", {var}), I(1)));
    const Term code = V(), param_type = V(), has_fn = V();
    EXPECT_TRUE(paramness_setup(F("st", {var}), code, param_type, has_fn));
    // For -1 only the code is bound; the other two stay variables.
    EXPECT_EQ(show(L({code, param_type, has_fn})), "[-1,_,_]");
}

TEST_F(ParameterKindsTest, SetupOfAKind) {
    const Term discrete = component("event", false, nullptr);
    const Term continuous = component("state", false, nullptr);
    const Term submodel = component("submodel", false, nullptr);
    struct Case {
        Term host, code;
        Strings rows;
    };
    // One variable can serve several cases because the continuation in labels returns false, which
    // undoes each answer's bindings.
    const Term any = V();
    // A code with no row for the host gives no answers, not an error: -1 for a continuous
    // component, 0 for a submodel.
    const Case cases[] = {
        {continuous, I(2), {"[2,file,no]"}},
        {discrete, I(2), {"[2,,no]"}},
        {discrete, any, {"[0,,yes]", "[1,file,yes]", "[2,,no]"}},
        {continuous, any, {"[0,,yes]", "[1,,no]", "[2,file,no]"}},
        {continuous, I(-1), {}},
        {submodel, any, {"[-1,_,_]"}},
        {submodel, I(0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.host) + " " + show(c.code));
        // The row holds the very variables passed to the relation, so it shows each answer's
        // values when the continuation runs.
        const Term type = V(), has_fn = V(), row = L({c.code, type, has_fn});
        EXPECT_EQ(labels(row, [&](Cont k) { return paramness_setup(c.host, c.code, type, has_fn, k); }), c.rows);
    }
}

}  // namespace
}  // namespace eng::testing
