// Stored roles: the accepted input list kept on the influences, the names
// the user set marked as theirs; and the renumbering of every reference
// into a submodel's references when one relation link is made the lookup
// link.  Every changing check drains the log, compares it and undoes it to
// find the store as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/stored_roles.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class RoleTest : public ModelQueryTest {
public:
    void TearDown() override {
        facts().retractall(F("input_links_were", {V()}));
        ModelQueryTest::TearDown();
    }
    // The store's facts; undoing a removal puts a property back at the end
    // of its relation, so the order of facts is not compared.
    static Strings store() {
        Strings facts = model_snapshot(40);
        std::sort(facts.begin(), facts.end());
        return facts;
    }
    // The drained log with labels (removals first), after which the store
    // is undone to `before`.
    Strings logged_and_undone(const Strings& before) {
        const std::vector<Term> entries = drain_log();
        Strings out;
        for (const Term& e : entries) out.push_back(label(e));
        undo_entries(entries);
        EXPECT_EQ(store(), before);
        return out;
    }
    std::string role_of(const Term& arc) {
        const Term role = V();
        return has_attribute(arc, of("role", role)) ? label(role) : "none";
    }
};

// Variables a, b and c feed d through the influences ia, ib and ic; c's
// influence has a role of its own.
class StoredRoles : public RoleTest {
public:
    void SetUp() override {
        RoleTest::SetUp();
        const Term top = node("T", "submodel", A("root"));
        const Term a = node("a", "variable", top), b = node("b", "variable", top), c = node("c", "variable", top);
        const Term fd = node("fd", "function", top);
        ia = arc("ia", a, fd, "influence");
        ib = arc("ib", b, fd, "influence");
        ic = arc("ic", c, fd, "influence");
        EXPECT_TRUE(has_new_attribute(ic, of("role", T("[use(none, in_hierarchy, usr(k), m)]"))));
        EXPECT_TRUE(has_new_attribute(ia, of("role", T("[use(-2, in_8_nbrs, old, m)]"))));
        drain_log();
    }
    // An input list with the readings of ia and ib; all_a names ia's
    // reading up the hierarchy.
    Term inputs(const char* all_a) const {
        const std::string a = show(ia), b = show(ib);
        const std::string plain = "'/none/', in_hierarchy, '/none/')", up = "'/none/', up_hierarchy, '/none/')";
        return T("[input_link(id(" + a + ", none, in_hierarchy), role_texts(a, " + plain + ", a, m, m),"
                 " input_link(id(" + b + ", none, in_hierarchy), role_texts(b, " + plain + ", [b], array(m, 2),"
                 " array(m, 2)),"
                 " input_link(id(" + a + ", -1, up_hierarchy), role_texts(a, " + up + ", " + all_a + ","
                 " array(m, var), m)]");
    }
    static void remember(const Term& links) {
        facts().retractall(F("input_links_were", {V()}));
        facts().assertz(F("input_links_were", {links}));
    }

    Term ia, ib, ic;
};

TEST_F(StoredRoles, OnlyTheNameTheUserChangedIsMarkedAsTheirs) {
    remember(inputs("all_a"));
    const Strings before = store();
    ASSERT_TRUE(update_links_and_vars(inputs("everyone")));
    EXPECT_EQ(role_of(ic), "[use(none,in_hierarchy,usr(k),m)]");
    EXPECT_EQ(logged_and_undone(before),
              (Strings{"remove(arc_info(ia,role,[use(-2,in_8_nbrs,old,m)]))",
                       "add(arc_info(ia,role,[use(none,in_hierarchy,a,m),use(-1,up_hierarchy,usr(everyone),m)]))",
                       "add(arc_info(ib,role,[use(none,in_hierarchy,[b],array(m,2))]))"}));
}

TEST_F(StoredRoles, AMarkStaysWhenTheSameListIsStoredAgain) {
    remember(inputs("all_a"));
    ASSERT_TRUE(update_links_and_vars(inputs("everyone")));
    // The next listing hands out the user's name; accepted unchanged, it
    // keeps its mark and the defaults stay plain.
    remember(inputs("everyone"));
    ASSERT_TRUE(update_links_and_vars(inputs("everyone")));
    EXPECT_EQ(role_of(ia), "[use(none,in_hierarchy,a,m),use(-1,up_hierarchy,usr(everyone),m)]");
    EXPECT_EQ(role_of(ib), "[use(none,in_hierarchy,[b],array(m,2))]");
    // Without a remembered list every name counts as the user's.
    facts().retractall(F("input_links_were", {V()}));
    const Term use = V();
    ASSERT_TRUE(make_role(inputs("x").deref().arg(0), use));
    EXPECT_EQ(show(use), "use(none,in_hierarchy,usr(a),m)");
}

TEST_F(StoredRoles, ALinkChangedInAnyFieldCountsAsTheUsers) {
    remember(inputs("all_a"));
    const std::string a = show(ia);
    const Term retyped =
        T("input_link(id(" + a + ", none, in_hierarchy), role_texts(a, '/none/', in_hierarchy, '/none/'), a, m, km)");
    const Term use = V();
    ASSERT_TRUE(make_role(retyped, use));
    EXPECT_EQ(show(use), "use(none,in_hierarchy,usr(a),km)");
    EXPECT_FALSE(make_role(T("input_link(x)"), V()));
}

TEST_F(StoredRoles, ARefusedStoreChangesNothing) {
    remember(inputs("all_a"));
    const Strings before = store();
    const Term with_stray =
        L({inputs("all_a").deref().arg(0), T("input_link(id(nowhere, none, in_hierarchy), t, n, m, m)")});
    EXPECT_FALSE(update_links_and_vars(with_stray));
    EXPECT_FALSE(update_links_and_vars(T("[x]")));
    EXPECT_FALSE(update_links_and_vars(T("[_|_]")));
    EXPECT_TRUE(update_links_and_vars(T("[]")));
    EXPECT_TRUE(logged_and_undone(before).empty());
}

TEST(SortForLink, ThePartitionIsStable) {
    const Term links = T(
        "[input_link(id(a, 1, k), t, n1, s, u), input_link(id(b, 1, k), t, n2, s, u),"
        " input_link(id(a, 2, k), t, n3, s, u), input_link(id(c, 1, k), t, n4, s, u)]");
    const Term mine = V(), rest = V();
    ASSERT_TRUE(sort_for_link(links, A("a"), mine, rest));
    EXPECT_EQ(show(mine), "[input_link(id(a,1,k),t,n1,s,u),input_link(id(a,2,k),t,n3,s,u)]");
    EXPECT_EQ(show(rest), "[input_link(id(b,1,k),t,n2,s,u),input_link(id(c,1,k),t,n4,s,u)]");
    const Term none = V(), all = V();
    ASSERT_TRUE(sort_for_link(links, A("z"), none, all));
    EXPECT_EQ(show(none), "[]");
    EXPECT_EQ(show(all), show(links));
}

TEST(Renumbering, EntriesMoveByTheShiftAroundTheList) {
    // local(a), local(b), local(c) with b moved last: Shift 1, Total 3.
    const std::pair<const char*, const char*> cases[] = {
        {"ancestor(0)", "ancestor(1)"},
        {"ancestor(1)", "ancestor(2)"},
        {"ancestor(2)", "ancestor(0)"},
        {"use(0, in_base, x, m)", "use(1,in_base,x,m)"},
        {"use(-1, up_hierarchy, x, m)", "use(-1,up_hierarchy,x,m)"},
        {"use(none, in_hierarchy, x, m)", "use(none,in_hierarchy,x,m)"},
        {"local(a)", "local(a)"},
        {"obsolete", "obsolete"},
        {"ancestor(2.0)", "ancestor(2.000000)"},
    };
    for (const auto& [before, after] : cases) EXPECT_EQ(show(roll_match(T(before), 1, 3)), after) << before;
    EXPECT_EQ(roll_ref(0, 2, 5), 2);
    EXPECT_EQ(roll_ref(3, 2, 5), 0);
    EXPECT_EQ(roll_ref(4, 2, 5), 1);
    EXPECT_EQ(roll_ref(4, 0, 5), 4);
}

// Top-level model T holds the submodels A, B, C and E and the relation
// links ra, rb, rc from each of A, B, C into E, which numbers them
// [local(ra), local(rb), local(rc)]; ra and rb have can_lookup 1.  E holds
// the submodel P numbering [ancestor(0), ancestor(1), ancestor(2),
// obsolete], the variable x whose function node fx is fed by y through iy,
// and a flow f between c1 and c2 whose valve fv is fed by y through iv.
// The function node ft of T is fed through it, with a role reference that
// counts in T, not in E.
class LookupLink : public RoleTest {
public:
    void SetUp() override {
        RoleTest::SetUp();
        const Term top = node("T", "submodel", A("root"));
        const Term a = node("A", "submodel", top), b = node("B", "submodel", top), c = node("C", "submodel", top);
        e = node("E", "submodel", top);
        ra = arc("ra", a, e, "relation");
        rb = arc("rb", b, e, "relation");
        rc = arc("rc", c, e, "relation");
        EXPECT_TRUE(has_new_attribute(ra, of("can_lookup", I(1))));
        EXPECT_TRUE(has_new_attribute(rb, of("can_lookup", I(1))));
        const Term refs = L({F("local", {ra}), F("local", {rb}), F("local", {rc})});
        EXPECT_TRUE(has_new_model_refinement(e, of("references", refs)));
        const Term p = node("P", "submodel", e);
        const Term ancestors = T("[ancestor(0), ancestor(1), ancestor(2), obsolete]");
        EXPECT_TRUE(has_new_model_refinement(p, of("references", ancestors)));
        const Term x = node("x", "variable", e), y = node("y", "variable", e);
        const Term fx = node("fx", "function", e);
        arc("fx>", fx, x, "influence");
        iy = arc("iy", y, fx, "influence");
        const Term uses = T("[use(0, in_base, p0, m), use(-1, up_hierarchy, p1, m), use(none, in_hierarchy, p2, m)]");
        EXPECT_TRUE(has_new_attribute(iy, of("role", uses)));
        const Term c1 = node("c1", "compartment", e), c2 = node("c2", "compartment", e);
        const Term f = arc("f", c1, c2, "flow");
        const Term fv = node("fv", "function", f);
        iv = arc("iv", y, fv, "influence");
        EXPECT_TRUE(has_new_attribute(iv, of("role", T("[use(2, in_assoc, w, m)]"))));
        const Term ft = node("ft", "function", top);
        it = arc("it", a, ft, "influence");
        EXPECT_TRUE(has_new_attribute(it, of("role", T("[use(0, in_base, t, m)]"))));
        drain_log();
    }

    Term e, ra, rb, rc, iy, iv, it;
};

TEST_F(LookupLink, TheLinkComesLastAndEveryReferenceIntoTheListFollows) {
    const Strings before = store();
    EXPECT_FALSE(make_role_first(rb));
    EXPECT_EQ(logged_and_undone(before),
              (Strings{"remove(arc_info(ra,can_lookup,1))",
                       "remove(node_attribute(E,references,[local(ra),local(rb),local(rc)]))",
                       "remove(arc_info(iy,role,"
                       "[use(0,in_base,p0,m),use(-1,up_hierarchy,p1,m),use(none,in_hierarchy,p2,m)]))",
                       "remove(node_attribute(P,references,[ancestor(0),ancestor(1),ancestor(2),obsolete]))",
                       "remove(arc_info(iv,role,[use(2,in_assoc,w,m)]))",
                       "add(arc_info(rc,can_lookup,0))",
                       "add(arc_info(ra,can_lookup,0))",
                       "add(node_attribute(E,references,[local(rc),local(ra),local(rb)]))",
                       "add(arc_info(iy,role,"
                       "[use(1,in_base,p0,m),use(-1,up_hierarchy,p1,m),use(none,in_hierarchy,p2,m)]))",
                       "add(node_attribute(P,references,[ancestor(1),ancestor(2),ancestor(0),obsolete]))",
                       "add(arc_info(iv,role,[use(0,in_assoc,w,m)]))"}));
}

TEST_F(LookupLink, ALinkAlreadyLastMovesNothingButStillClearsTheOthers) {
    const Strings before = store();
    EXPECT_FALSE(make_role_first(rc));
    EXPECT_EQ(logged_and_undone(before),
              (Strings{"remove(arc_info(rb,can_lookup,1))", "remove(arc_info(ra,can_lookup,1))",
                       "add(arc_info(rb,can_lookup,0))", "add(arc_info(ra,can_lookup,0))"}));
}

TEST_F(LookupLink, WithoutItsEntryTheListStaysButTheOthersAreCleared) {
    EXPECT_TRUE(has_changed_model_refinement(e, of("references", L({F("local", {ra})}))));
    drain_log();
    const Strings before = store();
    EXPECT_FALSE(make_role_first(rb));
    EXPECT_EQ(logged_and_undone(before),
              (Strings{"remove(arc_info(ra,can_lookup,1))", "add(arc_info(rc,can_lookup,0))",
                       "add(arc_info(ra,can_lookup,0))"}));
    EXPECT_FALSE(make_role_first(V()));
    EXPECT_FALSE(make_role_first(A("nowhere")));
    EXPECT_TRUE(drain_log().empty());
}

}  // namespace
}  // namespace eng::testing
