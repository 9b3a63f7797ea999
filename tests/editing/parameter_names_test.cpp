// Parameter names of a component's inputs: the default name made from an
// input's role texts, names decided in list order against those already
// set, and the input list handed out and remembered.
#include <gtest/gtest.h>

#include "editing/parameter_names.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// The used list belongs to the caller and grows by the name that is made, so calls that share one
// list see each other's names.
std::string name_for(const std::string& role_texts, const Term& used) {
    const Term name = V();
    return name_from_role_texts(T(role_texts), used, name) ? show(name) : "fails";
}

// The relation text joins the caption in an order set by the reading: in_assoc gives C_r, in_base
// gives r_C, and every_C results where the second text is /none/ or open. Only the part after the
// last slash of a path counts, so ../Sub/Leaf gives Leaf and S/ leaves nothing, hence anon.
// Characters a name cannot hold become underscores, including a leading digit: 2nd-rate% turns
// into _nd_rate_.
TEST(DefaultNames, TheFirstRuleThatAppliesGivesTheRawName) {
    const std::pair<const char*, const char*> cases[] = {
        {"role_texts('Leaf area', '/none/', in_hierarchy, '/none/')", "Leaf_area"},
        {"role_texts('Leaf area', '/none/', up_hierarchy, '/none/')", "all_Leaf_area"},
        {"role_texts(c, '/none/', in_8_nbrs, '/none/')", "from_8_nbrs_c"},
        {"role_texts(c, '/none/', in_6_nbrs, '/none/')", "from_6_nbrs_c"},
        {"role_texts(c, '/none/', in_offspring, '/none/')", "from_offspring_c"},
        {"role_texts(c, '/none/', in_all_bases, '/none/')", "c_from_base"},
        {"role_texts('C', r, in_assoc, r)", "C_r"},
        {"role_texts('C', r, in_base, r)", "r_C"},
        {"role_texts('C', '/none/', in_base, r)", "every_C"},
        {"role_texts('C', _, in_assoc, r)", "every_C"},
        {"role_texts('../Sub/Leaf', '/none/', in_hierarchy, '/none/')", "Leaf"},
        {"role_texts('Sub/Leaf', s, in_assoc, 'has part')", "Leaf_has_part"},
        {"role_texts('2nd-rate%', '/none/', in_hierarchy, '/none/')", "_nd_rate_"},
        {"role_texts('  x ', '/none/', in_hierarchy, '/none/')", "x"},
        {"role_texts('', '/none/', in_hierarchy, '/none/')", "anon"},
        {"role_texts('S/', '/none/', in_hierarchy, '/none/')", "anon"},
    };
    // Each row gets a fresh open list of used names. With a shared one the second every_C would
    // clash with the first and come out with a number.
    for (const auto& [texts, name] : cases) EXPECT_EQ(name_for(texts, V()), name) << texts;

    // Latin-1 letters are letters of an equation name.
    const Term latin = Term::compound("role_texts", {A("\xE9t\xE9"), A("/none/"), A("in_hierarchy"), A("/none/")});
    const Term name = V();
    ASSERT_TRUE(name_from_role_texts(latin, V(), name));
    EXPECT_EQ(show(name), "\xE9t\xE9");
    // A term that is not role_texts with four arguments is refused rather than given the name
    // anon.
    EXPECT_EQ(name_for("roles(c)", V()), "fails");
}

TEST(DefaultNames, EachNameIsUniqueAgainstTheUsedNamesAndJoinsThem) {
    // The open tail is where new names go. The first a is taken, so a_0 is made and stored; the
    // second call then finds both and makes a_1. For b both b and b_0 are there from the start,
    // which leaves b_1.
    const Term used = T("[a, b_0, b|_]");
    EXPECT_EQ(name_for("role_texts(a, '/none/', in_hierarchy, '/none/')", used), "a_0");
    EXPECT_EQ(name_for("role_texts(a, '/none/', in_hierarchy, '/none/')", used), "a_1");
    EXPECT_EQ(name_for("role_texts(b, '/none/', in_hierarchy, '/none/')", used), "b_1");
    EXPECT_EQ(show(used), "[a,b_0,b,a_0,a_1,b_1|_]");
    // A used list with no open end can take no name.
    EXPECT_EQ(name_for("role_texts(c, '/none/', in_hierarchy, '/none/')", T("[a]")), "fails");
}

TEST(DecidedNames, NamesAreDecidedInListOrderAgainstThoseAlreadySet) {
    struct Case {
        const char* what;
        const char* links;
        const char* names;
    };
    // Names already set anywhere in the list are reserved first, so an earlier entry gives way to
    // a later one: x becomes x_0 because the second entry holds [x]. Brackets follow from the last
    // two arguments: list(s) over s gives braces, array(m, 3) over m one pair of square brackets,
    // and two nested arrays over m two pairs, as in [[all_c]].
    const Case cases[] = {
        {"two sources with one caption at one place",
         "[input_link(id(a1, none, in_hierarchy), role_texts(a, '/none/', in_hierarchy, '/none/'), _, m, m),"
         " input_link(id(a2, none, in_hierarchy), role_texts(a, '/none/', in_hierarchy, '/none/'), _, m, m)]",
         "a a_0"},
        {"a name set later in the list is avoided; each gets its own brackets",
         "[input_link(id(a1, none, in_hierarchy), role_texts(x, '/none/', in_hierarchy, '/none/'), _, list(s), s),"
         " input_link(id(a2, none, in_hierarchy), role_texts(y, '/none/', in_hierarchy, '/none/'), [x],"
         " array(m, 3), m)]",
         "{}(x_0) [x]"},
        {"readings of one influence",
         "[input_link(id(a1, none, in_hierarchy), role_texts(c, '/none/', in_hierarchy, '/none/'), _, m, m),"
         " input_link(id(a1, -1, up_hierarchy), role_texts(c, '/none/', up_hierarchy, '/none/'), _,"
         " array(array(m, 4), var), m)]",
         "c [[all_c]]"},
        {"a user name that is the default of another",
         "[input_link(id(a1, none, in_hierarchy), role_texts(v, '/none/', in_hierarchy, '/none/'), _, m, m),"
         " input_link(id(a2, none, in_hierarchy), role_texts(w, '/none/', in_hierarchy, '/none/'), v, m, m)]",
         "v_0 v"},
    };
    for (const Case& c : cases) {
        const Term links = T(c.links);
        // The names are bound into the open third arguments of the parsed entries, so the result
        // is read from the same term afterwards.
        ASSERT_TRUE(decide_param_names(links)) << c.what;
        std::string names;
        // Walks the list cell by cell. Argument 0 of a cell is the entry and argument 1 the rest
        // of the list; argument 2 of an entry is its name.
        for (const Term* cell = &links.deref(); cell->is_cons(); cell = &cell->arg(1).deref())
            names += (names.empty() ? "" : " ") + show(cell->arg(0).arg(2));
        EXPECT_EQ(names, c.names) << c.what;
    }
    // Both lists hold something other than an input_link entry with five arguments, and one of
    // them has an open end as well; either is refused.
    EXPECT_FALSE(decide_param_names(T("[input_link(a)]")));
    EXPECT_FALSE(decide_param_names(T("[x|_]")));
}

TEST(DecidedNames, OnlyNamesWithoutUnboundPartsCountAsUsed) {
    const Term links = T(
        "[input_link(i, t, [b], m, m), input_link(i, t, {a}, m, m), input_link(i, t, [_], m, m),"
        " input_link(i, t, _, m, m), input_link(i, t, b, m, m), other]");
    const Term used = V();
    ASSERT_TRUE(already_used_in(links, used));
    // Brackets are stripped before a name counts, so [b] and a plain b are one name. The entries
    // with an unbound part and the element other add nothing. The result is sorted, free of
    // duplicates and open at the end, ready to take further names.
    EXPECT_EQ(show(used), "[a,b|_]");
    const Term name = V();
    // The enumeration, unlike the collected list, keeps list order and repeats b.
    EXPECT_EQ(each(name, [&](Cont k) { return link_uses(links, name, k); }), (Strings{"b", "a", "b"}));
    const Term none = V();
    ASSERT_TRUE(already_used_in(T("[]"), none));
    // Without any names the used list is just an unbound variable, which is an open list that can
    // still grow.
    EXPECT_EQ(show(none), "_");
}

// Top-level model T holds variables a1 and a2, both captioned a (a1's
// units array(m, 3)), b captioned Leaf area, d fed by all three, and e fed
// by none; d, e and a1 have implicit function nodes.
class InputLists : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        const Term top = node("T", "submodel", A("root"));
        a1 = variable("a1", "a", top);
        a2 = variable("a2", "a", top);
        b = variable("b", "Leaf area", top);
        d = variable("d", "d", top);
        e = variable("e", "e", top);
        const Term fa1 = function_for("fa1", a1);
        // These units are what puts brackets around the names given to a1; a2 and b have none and
        // show up with any.
        EXPECT_TRUE(has_new_class_refinement(fa1, of("units", T("array(m, 3)"))));
        fd = function_for("fd", d);
        fe = function_for("fe", e);
        arc("i_a1", a1, fd, "influence");
        arc("i_a2", a2, fd, "influence");
        ib = arc("i_b", b, fd, "influence");
        // Building the model fills the log. Emptying it here lets the tests claim that listing
        // inputs logs nothing.
        drain_log();
    }
    // The remembered listing is a fact in the shared store, so it is withdrawn here before it can
    // show up in the next test.
    void TearDown() override {
        facts().retractall(F("input_links_were", {V()}));
        ModelQueryTest::TearDown();
    }

    // The label identifies the node while the caption is what the role texts carry. Keeping them
    // apart lets a1 and a2 share the caption a and so compete for one default name.
    Term variable(const std::string& label, const char* caption, const Term& container) {
        const Term n = node(label, "variable", container);
        name_node(n, A(caption));
        return n;
    }
    // Puts the function node into the container of its host, which must therefore be placed
    // already, and joins it to the host by an influence that runs from function to host.
    Term function_for(const std::string& label, const Term& host) {
        const Term container = V();
        EXPECT_TRUE(is_part_of(host, container));
        const Term fn = node(label, "function", container);
        arc(label + ">", fn, host, "influence");
        return fn;
    }
    Strings remembered() {
        const Term list = V();
        Strings out;
        facts().enumerate(F("input_links_were", {list}), [&] {
            out.push_back(label(list));
            // Returning false asks for the next fact, so a listing left behind by mistake would
            // appear as a second string.
            return false;
        });
        return out;
    }

    // Inputs are asked for at the function nodes fd and fe, where the influences end. The
    // influence ib is kept because one test stores a name on it.
    Term a1, a2, b, d, e, fd, fe, ib;
};

TEST_F(InputLists, AComponentWithoutInfluencesHasNoInputs) {
    const Term links = V();
    ASSERT_TRUE(get_input_info(fe, links));
    EXPECT_EQ(show(links), "[]");
    // An empty listing is remembered too, as a list without entries rather than as no fact at all.
    EXPECT_EQ(remembered(), Strings{"[]"});
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(InputLists, InputsComeSortedWithTheirNamesDecidedAndAreRemembered) {
    const Term links = V();
    // Entries are sorted by id, so a1 is named first and takes a, in brackets because of its
    // units. For a2 the name a is then used up, which gives a_0.
    ASSERT_TRUE(get_input_info(fd, links));
    const std::string expected =
        "[input_link(id(i_a1,none,in_hierarchy),role_texts(a,/none/,in_hierarchy,/none/),[a],array(m,3),array(m,3)),"
        "input_link(id(i_a2,none,in_hierarchy),role_texts(a,/none/,in_hierarchy,/none/),a_0,any,any),"
        "input_link(id(i_b,none,in_hierarchy),role_texts(Leaf area,/none/,in_hierarchy,/none/),Leaf_area,any,any)]";
    EXPECT_EQ(label(links), expected);
    EXPECT_EQ(remembered(), Strings{expected});

    // A second listing replaces the first.
    ASSERT_TRUE(get_input_info(fe, V()));
    EXPECT_EQ(remembered(), Strings{"[]"});
    // The caller's list must match the real one. The call fails for an empty list where fd has
    // three inputs, and still no second listing may pile up.
    EXPECT_FALSE(get_input_info(fd, T("[]")));
    EXPECT_EQ(remembered().size(), 1u);
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(InputLists, AStoredNameIsKeptAndAvoidedByTheDefaults) {
    // Stores the name a for the plain reading of the influence from b. Although that entry comes
    // last, a is reserved, so the defaults of a1 and a2 move on to a_0 and a_1.
    EXPECT_TRUE(has_new_attribute(ib, of("role", T("[use(none, in_hierarchy, a, any)]"))));
    const Term links = V();
    ASSERT_TRUE(get_input_info(fd, links));
    EXPECT_EQ(label(links),
              "[input_link(id(i_a1,none,in_hierarchy),role_texts(a,/none/,in_hierarchy,/none/),[a_0],array(m,3),"
              "array(m,3)),"
              "input_link(id(i_a2,none,in_hierarchy),role_texts(a,/none/,in_hierarchy,/none/),a_1,any,any),"
              "input_link(id(i_b,none,in_hierarchy),role_texts(Leaf area,/none/,in_hierarchy,/none/),a,any,any)]");
}

}  // namespace
}  // namespace eng::testing
