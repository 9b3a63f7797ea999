// Model facts and their routing: what my_assert stores, what query_model
// answers and in which order, what my_retract removes.
#include "model_test_support.h"

namespace eng::testing {
namespace {

// Exercises the routing of model facts between two stores: a structural store that holds
// existence, placement, class, connections and a fixed set of graphical keys, and a general fact
// store for the remaining relations and keys. The two differ in ways the tests pin down:
// structural links answer newest first and single values are replaced, while stored facts answer
// oldest first and keep duplicates. Two fixtures supply the data, one for graphical values and one
// for a small tree with a line. Queries and removals share the continuation rule that returning
// false asks for the next answer.
class DatabaseTest : public ModelStoreTest {
public:
    // node00001 holds bounding box, internal extent, caption offset, centre
    // and is hidden; arc00001 has a curve and a caption offset; node00002 is
    // placed along arc00001.
    void geometry_fixture() {
        for (const char* n : {"node00001", "node00002"}) ASSERT_TRUE(add(F("is_node", {A(n)})));
        ASSERT_TRUE(add(F("is_arc", {A("arc00001")})));
        // The values go in with centre first and bounding_box last, unlike the order in which they
        // are expected back, so an answer in insertion order would fail the tests.
        ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("centre"), Ints({5, 6})})));
        ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("hide_contents"), I(1)})));
        ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("caption_offset"), Ints({-3, 4})})));
        ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("internal_extent"), Ints({0, 0, 50, 60})})));
        ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("bounding_box"), Ints({1, 2, 3, 4})})));
        // Added before the curve, yet expected after it when the key is open.
        ASSERT_TRUE(add(F("graphical_info", {A("arc00001"), A("caption_offset"), Ints({7, 8})})));
        ASSERT_TRUE(add(F("graphical_info", {A("arc00001"), A("curve"), Ints({100, -100})})));
        ASSERT_TRUE(add(F("graphical_info", {A("node00002"), A("along"), I(500)})));
        ASSERT_TRUE(add(F("graphical_info", {A("node00002"), A("hide_contents"), I(1)})));
    }

    // root > node00001 (submodel) > node00002, node00003; node00003 >
    // node00004; arc00001 from node00003 to node00002 carries node00005;
    // node00006 is a second top-level model without a class.
    void tree_fixture() {
        // Appending one digit to the prefix gives a five-digit identifier only while i stays below
        // 10.
        for (int i = 1; i <= 6; ++i) ASSERT_TRUE(add(F("is_node", {A("node0000" + std::to_string(i))})));
        ASSERT_TRUE(add(F("is_arc", {A("arc00001")})));
        // The order of placement matters, since children answer newest first: node00006 is placed
        // under root last and so comes before node00001.
        const std::pair<const char*, const char*> placements[] = {
            {"root", "node00001"},      {"node00001", "node00002"}, {"node00001", "node00003"},
            {"node00003", "node00004"}, {"arc00001", "node00005"},  {"root", "node00006"}};
        for (const auto& [p, c] : placements) ASSERT_TRUE(add(F("subsystem", {A(p), A(c)})));
        // The arguments run to end, from end, arc, so the line leads from node00003 to node00002.
        ASSERT_TRUE(add(F("connection", {A("node00002"), A("node00003"), A("arc00001")})));
        const std::pair<const char*, const char*> classes[] = {{"node00001", "submodel"},
                                                               {"node00002", "compartment"},
                                                               {"node00003", "variable"},
                                                               {"node00004", "variable"},
                                                               {"node00005", "function"}};
        for (const auto& [n, c] : classes) ASSERT_TRUE(add(F("node_class", {A(n), A(c)})));
    }
};

// Covers a node with most keys, a node placed along a line and an arc. Keys without a value are
// left out of the answers, so each list has just what the element holds.
TEST_F(DatabaseTest, OpenKeyAnswersTheStoreKeysInTheirFixedOrder) {
    geometry_fixture();
    const Term k = V();
    EXPECT_EQ(values_of(F("graphical_info", {A("node00001"), k, V()}), k),
              (Strings{"bounding_box", "internal_extent", "caption_offset", "centre", "hide_contents"}));
    EXPECT_EQ(answers(F("graphical_info", {A("node00002"), V(), V()})),
              (Strings{"graphical_info(node00002,along,500)", "graphical_info(node00002,hide_contents,1)"}));
    EXPECT_EQ(answers(F("graphical_info", {A("arc00001"), V(), V()})),
              (Strings{"graphical_info(arc00001,curve,[100,-100])", "graphical_info(arc00001,caption_offset,[7,8])"}));
}

TEST_F(DatabaseTest, BoundKeyAnswersThatKeyOnly) {
    geometry_fixture();
    struct Case {
        const char* element;
        const char* key;
        Strings values;
    };
    // The empty rows cover different misses: a key with no value on this node, a curve asked of a
    // node, a bounding box asked of an arc, an unknown key and a node that was never added. Each
    // gives no answers and no error.
    const Case cases[] = {
        {"node00001", "bounding_box", {"[1,2,3,4]"}}, {"node00001", "internal_extent", {"[0,0,50,60]"}},
        {"node00001", "centre", {"[5,6]"}},           {"node00001", "along", {}},
        {"node00002", "along", {"500"}},              {"node00002", "centre", {}},
        {"node00001", "caption_offset", {"[-3,4]"}},  {"arc00001", "caption_offset", {"[7,8]"}},
        {"arc00001", "curve", {"[100,-100]"}},        {"node00001", "curve", {}},
        {"arc00001", "bounding_box", {}},             {"node00001", "colour", {}},
        {"node00009", "bounding_box", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.key);
        const Term v = V();
        EXPECT_EQ(values_of(F("graphical_info", {A(c.element), A(c.key), v}), v), c.values);
    }
}

TEST_F(DatabaseTest, HideContentsIsOneOrNothing) {
    ASSERT_TRUE(add(F("is_node", {A("node00001")})));
    // Storing 0 succeeds but leaves nothing behind, so a caller cannot tell from the result
    // whether the node is now hidden.
    EXPECT_TRUE(add(F("graphical_info", {A("node00001"), A("hide_contents"), I(0)})));
    EXPECT_FALSE(struct_db().is_hidden(Atom("node00001")));
    EXPECT_TRUE(answers(F("graphical_info", {A("node00001"), V(), V()})).empty());

    const Term open = V();
    // An open value hides the node just as 1 does, and the variable stays unbound.
    EXPECT_TRUE(add(F("graphical_info", {A("node00001"), A("hide_contents"), open})));
    EXPECT_TRUE(open.is_var());
    EXPECT_TRUE(struct_db().is_hidden(Atom("node00001")));
    // Asking for 0 fails on a hidden node, and on a visible one there is no fact to match either,
    // so 0 is never an answer.
    EXPECT_FALSE(query_model(F("graphical_info", {A("node00001"), A("hide_contents"), I(0)})));
    const Term v = V();
    EXPECT_EQ(values_of(F("graphical_info", {A("node00001"), A("hide_contents"), v}), v), (Strings{"1"}));
}

TEST_F(DatabaseTest, StoreHeldValuesOfTheWrongFormAreRefused) {
    ASSERT_TRUE(add(F("is_node", {A("node00001")})));
    ASSERT_TRUE(add(F("is_arc", {A("arc00001")})));
    // The rows vary one thing at a time: too few or too many numbers, a float that happens to be
    // whole, an unbound item, a key of the wrong element kind and a class that is not a usable
    // name. The range is tested at both ends: 2147483648 is one above the largest 32-bit integer,
    // and INT32_MIN is refused although it would fit.
    const Term cases[] = {
        F("graphical_info", {A("node00001"), A("bounding_box"), Ints({1, 2, 3})}),
        F("graphical_info", {A("node00001"), A("bounding_box"), Ints({1, 2, 3, 4, 5})}),
        F("graphical_info", {A("node00001"), A("bounding_box"), L({I(1), I(2), I(3), Term::flt(4.0)})}),
        F("graphical_info", {A("node00001"), A("bounding_box"), L({I(1), I(2), I(3), V()})}),
        F("graphical_info", {A("node00001"), A("bounding_box"), Ints({1, 2, 3, INT32_MIN})}),
        F("graphical_info", {A("node00001"), A("internal_extent"), Ints({1, 2, 3, int64_t{1} << 31})}),
        F("graphical_info", {A("node00001"), A("centre"), Ints({1, INT32_MIN})}),
        F("graphical_info", {A("node00001"), A("centre"), A("middle")}),
        F("graphical_info", {A("node00001"), A("along"), Term::flt(2.5)}),
        F("graphical_info", {A("node00001"), A("along"), I(INT32_MIN)}),
        F("graphical_info", {A("node00001"), A("colour"), A("red")}),
        F("graphical_info", {A("node00001"), V(), Ints({1, 2})}),
        F("graphical_info", {A("node00001"), A("curve"), Ints({1, 2})}),
        F("graphical_info", {A("arc00001"), A("centre"), Ints({1, 2})}),
        F("graphical_info", {V(), A("centre"), Ints({1, 2})}),
        F("node_class", {A("node00001"), V()}),
        F("node_class", {A("node00001"), A("")}),
        F("node_class", {A("node00001"), I(3)}),
        F("arc_type", {A("arc00001"), V()}),
    };
    for (const Term& fact : cases) {
        SCOPED_TRACE(show(fact));
        EXPECT_FALSE(add(fact));
        // The same two elements serve every row, so these checks show that a refused fact left no
        // part of itself behind, such as the first numbers of a list whose last one is bad.
        EXPECT_TRUE(answers(F("graphical_info", {A("node00001"), V(), V()})).empty());
        EXPECT_TRUE(answers(F("graphical_info", {A("arc00001"), V(), V()})).empty());
        EXPECT_FALSE(query_model(F("node_class", {A("node00001"), V()})));
        EXPECT_FALSE(query_model(F("arc_type", {A("arc00001"), V()})));
    }
}

TEST_F(DatabaseTest, LegacyKeysLiveInTheFactStoreAndStayOutOfAnOpenKey) {
    ASSERT_TRUE(add(F("is_node", {A("node00001")})));
    ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("bowtie"), Ints({1, 2})})));
    // A second value under the same key is added beside the first, where a key of the structural
    // store would hold one value.
    ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("bowtie"), A("second")})));
    ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("centre"), Ints({3, 4})})));
    // Two, not three: the centre added above went to the structural store.
    EXPECT_EQ(facts().count(Atom("graphical_info"), 3), 2u);
    const Term v = V();
    EXPECT_EQ(values_of(F("graphical_info", {A("node00001"), A("bowtie"), v}), v), (Strings{"[1,2]", "second"}));
    // With the key open the two bowtie values stay hidden, so code that needs them must name the
    // key.
    EXPECT_EQ(answers(F("graphical_info", {A("node00001"), V(), V()})),
              (Strings{"graphical_info(node00001,centre,[3,4])"}));

    // Removing with an open key reaches only the store-held keys.
    my_retract(F("graphical_info", {A("node00001"), V(), V()}), [] { return false; });  // every match
    EXPECT_FALSE(struct_db().find_centre(Atom("node00001")));
    // The legacy facts survive a removal that reads as if it took everything, so clearing a node's
    // graphics needs their keys by name.
    EXPECT_EQ(facts().count(Atom("graphical_info"), 3), 2u);
}

// Existence can be added and removed as a fact but not asked for, even with the identifier given;
// the tests read it from the structural store instead.
TEST_F(DatabaseTest, ExistenceFactsAreNeverAnswered) {
    tree_fixture();
    for (const Term& q : {F("is_node", {V()}), F("is_node", {A("node00001")}), F("is_arc", {V()}),
                          F("is_arc", {A("arc00001")})}) {
        SCOPED_TRACE(show(q));
        EXPECT_FALSE(query_model(q));
    }
}

TEST_F(DatabaseTest, SubsystemAnswersByChildByParentOrByWalk) {
    tree_fixture();
    const Term p = V(), c = V();
    EXPECT_EQ(values_of(F("subsystem", {p, A("node00004")}), p), (Strings{"node00003"}));
    // The container may be an arc, and it is the arc that is reported, not one of the nodes at its
    // ends.
    EXPECT_EQ(values_of(F("subsystem", {p, A("node00005")}), p), (Strings{"arc00001"}));
    EXPECT_EQ(values_of(F("subsystem", {A("root"), c}), c), (Strings{"node00006", "node00001"}));
    EXPECT_EQ(values_of(F("subsystem", {A("node00001"), c}), c), (Strings{"node00003", "node00002"}));
    EXPECT_EQ(values_of(F("subsystem", {A("arc00001"), c}), c), (Strings{"node00005"}));
    // Root and an arc have no container, so the lookup by child fails for both.
    EXPECT_FALSE(query_model(F("subsystem", {V(), A("root")})));
    EXPECT_FALSE(query_model(F("subsystem", {V(), A("arc00001")})));
    // Both open: every node below root in the order of descendent(root, _).
    EXPECT_EQ(answers(F("subsystem", {V(), V()})),
              (Strings{"subsystem(root,node00006)", "subsystem(root,node00001)", "subsystem(node00001,node00003)",
                       "subsystem(node00003,node00004)", "subsystem(node00001,node00002)",
                       "subsystem(arc00001,node00005)"}));
}

TEST_F(DatabaseTest, DescendentOfRootAnswersRootFirst) {
    tree_fixture();
    Strings seen;
    const Term d = V();
    // Returning false each time drives the walk to its end. The text is taken inside the callback
    // because d holds each answer only while that callback runs.
    descendent(A("root"), d, [&] {
        seen.push_back(show(d));
        return false;
    });
    EXPECT_EQ(seen, (Strings{"root", "node00006", "node00001", "node00003", "node00004", "node00002", "node00005"}));
}

TEST_F(DatabaseTest, NodeClassWithOpenNodeWalksBelowRootSkippingNodesWithoutClass) {
    tree_fixture();
    // The classless node00006 is passed over without ending the walk, although it comes first
    // among root's children.
    EXPECT_EQ(answers(F("node_class", {V(), V()})),
              (Strings{"node_class(node00001,submodel)", "node_class(node00003,variable)",
                       "node_class(node00004,variable)", "node_class(node00002,compartment)",
                       "node_class(node00005,function)"}));
    const Term n = V();
    // Giving the class filters the same walk, so the order among the matches is unchanged.
    EXPECT_EQ(values_of(F("node_class", {n, A("variable")}), n), (Strings{"node00003", "node00004"}));
}

TEST_F(DatabaseTest, SecondClassReplacesTheFirst) {
    ASSERT_TRUE(add(F("is_node", {A("node00001")})));
    ASSERT_TRUE(add(F("node_class", {A("node00001"), A("variable")})));
    // Adding again succeeds with no removal first; a node has one class, and the earlier value is
    // lost.
    ASSERT_TRUE(add(F("node_class", {A("node00001"), A("compartment")})));
    EXPECT_EQ(answers(F("node_class", {A("node00001"), V()})), (Strings{"node_class(node00001,compartment)"}));
}

TEST_F(DatabaseTest, ConnectionAnswersByArcByToEndOrByFromEnd) {
    for (const char* n : {"node00001", "node00002", "node00003"}) ASSERT_TRUE(add(F("is_node", {A(n)})));
    for (const char* a : {"arc00001", "arc00002", "arc00003"}) ASSERT_TRUE(add(F("is_arc", {A(a)})));
    // The first argument is the end the arc leads to: arc00001 runs from node00001 to node00002.
    ASSERT_TRUE(add(F("connection", {A("node00002"), A("node00001"), A("arc00001")})));
    ASSERT_TRUE(add(F("connection", {A("node00002"), A("node00003"), A("arc00002")})));
    ASSERT_TRUE(add(F("connection", {A("node00003"), A("node00001"), A("arc00003")})));

    EXPECT_EQ(answers(F("connection", {V(), V(), A("arc00002")})),
              (Strings{"connection(node00002,node00003,arc00002)"}));
    // Arcs that share an end answer newest first, so arc00002 comes before arc00001.
    EXPECT_EQ(answers(F("connection", {A("node00002"), V(), V()})),
              (Strings{"connection(node00002,node00003,arc00002)", "connection(node00002,node00001,arc00001)"}));
    EXPECT_EQ(answers(F("connection", {V(), A("node00001"), V()})),
              (Strings{"connection(node00003,node00001,arc00003)", "connection(node00002,node00001,arc00001)"}));
    // With both ends given, the second one filters: node00001 is also the from end of arc00001,
    // but that arc leads to node00002.
    EXPECT_EQ(answers(F("connection", {A("node00003"), A("node00001"), V()})),
              (Strings{"connection(node00003,node00001,arc00003)"}));
    // With nothing given there is no walk to fall back on, unlike subsystem and node_class, so the
    // query fails even though three connections exist.
    EXPECT_FALSE(query_model(F("connection", {V(), V(), V()})));
    // A number in place of a node fails quietly and does not raise.
    EXPECT_FALSE(query_model(F("connection", {I(2), V(), V()})));
}

TEST_F(DatabaseTest, ArcTypeAndContinuesNeedTheirKeyArgument) {
    for (const char* a : {"arc00001", "arc00002", "arc00003"}) ASSERT_TRUE(add(F("is_arc", {A(a)})));
    ASSERT_TRUE(add(F("arc_type", {A("arc00001"), A("flow")})));
    ASSERT_TRUE(add(F("continues", {A("arc00001"), A("arc00002")})));
    ASSERT_TRUE(add(F("continues", {A("arc00001"), A("arc00003")})));

    EXPECT_EQ(answers(F("arc_type", {A("arc00001"), V()})), (Strings{"arc_type(arc00001,flow)"}));
    // There is no walk over arcs, so an open arc finds nothing although arc00001 has a type.
    EXPECT_FALSE(query_model(F("arc_type", {V(), V()})));
    const Term n = V(), p = V();
    // One arc can be continued by several, answered newest first; the query after it follows the
    // link backwards to the single arc before.
    EXPECT_EQ(values_of(F("continues", {A("arc00001"), n}), n), (Strings{"arc00003", "arc00002"}));
    EXPECT_EQ(values_of(F("continues", {p, A("arc00002")}), p), (Strings{"arc00001"}));
    EXPECT_FALSE(query_model(F("continues", {V(), V()})));

    ASSERT_TRUE(my_retract(F("is_arc", {A("arc00001")})));
    EXPECT_FALSE(query_model(F("continues", {A("arc00001"), V()})));  // its next list needs the arc in use
    // Here arc00002 is still in use, but the arc it was linked to is gone, so the link cannot be
    // followed from this side either.
    EXPECT_FALSE(query_model(F("continues", {V(), A("arc00002")})));
}

// No node or arc record is made here, and the facts are accepted all the same: these relations do
// not depend on the element existing.
TEST_F(DatabaseTest, FactStoreRelationsAnswerOldestFirst) {
    ASSERT_TRUE(add(F("node_refinement", {A("node00001"), A("units"), A("day")})));
    ASSERT_TRUE(add(F("node_refinement", {A("node00001"), A("value"), I(3)})));
    // The same fact a second time is kept as a separate entry and answers again after the value
    // added between them.
    ASSERT_TRUE(add(F("node_refinement", {A("node00001"), A("units"), A("day")})));
    ASSERT_TRUE(add(F("node_attribute", {A("node00001"), A("c_new"), I(0)})));
    ASSERT_TRUE(add(F("arc_info", {A("arc00001"), A("role"), L({})})));
    EXPECT_EQ(answers(F("node_refinement", {A("node00001"), V(), V()})),
              (Strings{"node_refinement(node00001,units,day)", "node_refinement(node00001,value,3)",
                       "node_refinement(node00001,units,day)"}));
    // Every argument may be open here, since the facts are matched one by one without needing a
    // key.
    EXPECT_EQ(answers(F("node_attribute", {V(), V(), V()})), (Strings{"node_attribute(node00001,c_new,0)"}));
    EXPECT_EQ(answers(F("arc_info", {A("arc00001"), A("role"), V()})), (Strings{"arc_info(arc00001,role,[])"}));
}

TEST_F(DatabaseTest, RemovalBindsWhatItRemoved) {
    geometry_fixture();
    const Term v = V();
    // Used without a continuation, a removal takes the first match and leaves the variables bound
    // to it, so the caller learns the old value in the same step.
    ASSERT_TRUE(my_retract(F("graphical_info", {A("node00001"), A("centre"), v})));
    EXPECT_EQ(show(v), "[5,6]");
    EXPECT_FALSE(struct_db().find_centre(Atom("node00001")));

    const Term c = V();
    ASSERT_TRUE(add(F("node_class", {A("node00001"), A("variable")})));
    ASSERT_TRUE(my_retract(F("node_class", {A("node00001"), c})));
    EXPECT_EQ(show(c), "variable");
    EXPECT_FALSE(query_model(F("node_class", {A("node00001"), V()})));
}

// Each further answer of a removal removes the next match.
TEST_F(DatabaseTest, RemovalGoesOnToTheNextMatchWhenAskedForMore) {
    geometry_fixture();
    ASSERT_TRUE(add(F("node_refinement", {A("node00001"), A("units"), A("day")})));
    ASSERT_TRUE(add(F("node_refinement", {A("node00001"), A("value"), I(3)})));
    // Belongs to another node and must survive the removal below, which asks for every match of
    // node00001.
    ASSERT_TRUE(add(F("node_refinement", {A("node00002"), A("value"), I(4)})));

    Strings removed;
    // Kept under a name so that the callback can show it with the open arguments filled in by each
    // removed fact.
    const Term pattern = F("node_refinement", {A("node00001"), V(), V()});
    my_retract(pattern, [&] {
        // Returning false turns one removal into a loop over all matches, and what was already
        // removed is not put back.
        removed.push_back(show(pattern));
        return false;
    });
    EXPECT_EQ(removed, (Strings{"node_refinement(node00001,units,day)", "node_refinement(node00001,value,3)"}));
    EXPECT_EQ(answers(F("node_refinement", {V(), V(), V()})), (Strings{"node_refinement(node00002,value,4)"}));

    removed.clear();
    const Term key = V();
    my_retract(F("graphical_info", {A("node00001"), key, V()}), [&] {
        removed.push_back(show(key));
        // A match is removed before the callback hears of it, so the second one is gone as well
        // when true ends the loop.
        return removed.size() == 2;  // satisfied after two
    });
    EXPECT_EQ(removed, (Strings{"bounding_box", "internal_extent"}));
    // Five keys less the two removed leaves caption_offset, centre and hide_contents.
    EXPECT_EQ(answers(F("graphical_info", {A("node00001"), V(), V()})).size(), 3u);
}

TEST_F(DatabaseTest, RemovalsThatFindNothingFail) {
    tree_fixture();
    // Reasons for failing differ: node00006 has no class, node00001 has another class than the one
    // named, node00003 is the from end of the line and not its to end, and arc00001 was given no
    // type. An open child makes the subsystem removal fail even though root has two children. The
    // identifier node65535 lies just past 65534, the last slot the containment tests number.
    const Term cases[] = {
        F("node_class", {A("node00006"), V()}),
        F("node_class", {A("node00001"), A("variable")}),
        F("connection", {A("node00003"), V(), V()}),
        F("arc_type", {A("arc00001"), V()}),
        F("continues", {V(), A("arc00001")}),
        F("graphical_info", {A("node00001"), A("centre"), V()}),
        F("graphical_info", {A("node00001"), A("bowtie"), V()}),
        F("node_refinement", {A("node00001"), V(), V()}),
        F("is_node", {V()}),
        F("is_node", {A("node65535")}),
        F("is_arc", {A("node00001")}),
        F("subsystem", {A("root"), V()}),
    };
    for (const Term& fact : cases) {
        SCOPED_TRACE(show(fact));
        EXPECT_FALSE(my_retract(fact));
    }
    // All six placements are still there, so the failed removal under root did not take one child
    // before giving up.
    EXPECT_EQ(answers(F("subsystem", {V(), V()})).size(), 6u);
}

// The store is empty here, yet the removals succeed when the arguments are given and name the
// right kind of element. Success therefore does not tell a caller that something was removed.
TEST_F(DatabaseTest, ContainmentAndExistenceRemovalsSucceedWithoutAMatch) {
    EXPECT_TRUE(my_retract(F("is_node", {A("node00001")})));
    EXPECT_TRUE(my_retract(F("is_arc", {A("arc00001")})));
    EXPECT_TRUE(my_retract(F("subsystem", {A("root"), A("node00001")})));
}

TEST_F(DatabaseTest, NodePlacedOnALineIsReachedThroughTheLinesToNode) {
    tree_fixture();
    // Cuts the one path by which the walk reaches node00005. The node keeps its class and its
    // place on the arc, but enumeration no longer finds it.
    ASSERT_TRUE(my_retract(F("connection", {A("node00002"), A("node00003"), A("arc00001")})));
    const Term n = V();
    EXPECT_EQ(values_of(F("node_class", {n, V()}), n), (Strings{"node00001", "node00003", "node00004", "node00002"}));
}

TEST_F(DatabaseTest, ClearDatabaseEmptiesTheFactStorePartOnly) {
    tree_fixture();
    ASSERT_TRUE(add(F("node_refinement", {A("node00001"), A("units"), A("day")})));
    // A key of the fact store, so it goes with the rest, while a structural key such as centre
    // would not be part of what is cleared.
    ASSERT_TRUE(add(F("graphical_info", {A("node00001"), A("course"), I(1)})));
    ASSERT_TRUE(assert_model(F("arc_info", {A("arc00001"), A("role"), L({})})));
    clear_database();
    EXPECT_FALSE(query_model(F("node_refinement", {V(), V(), V()})));
    EXPECT_FALSE(query_model(F("graphical_info", {A("node00001"), A("course"), V()})));
    EXPECT_FALSE(query_model(F("arc_info", {V(), V(), V()})));
    // The five classes of the tree are still answered, so a full reset has to empty the structural
    // store separately.
    EXPECT_EQ(answers(F("node_class", {V(), V()})).size(), 5u);
    // Changes still count as pending afterwards, so clearing does not leave the change log empty.
    EXPECT_TRUE(anything_done());
}

TEST_F(DatabaseTest, StartUpRecordsTheRootId) {
    const Term id = V();
    // Read straight from the fact store, with no fixture call before it: the fact is in place once
    // the set-up has run.
    EXPECT_TRUE(facts().first(F("node_id_for_root_is", {id})));
    EXPECT_EQ(show(id), "48");
}

// A goal that is itself unbound or a number raises, whereas bad arguments inside a known relation
// make the call return false. Callers that test only the result still have to expect EngineError
// here. The list given to clear_model raises too when an item is a bare name.
TEST_F(DatabaseTest, UnboundOrNumericFactsRaise) {
    EXPECT_THROW(my_assert(V()), EngineError);
    EXPECT_THROW(query_model(V()), EngineError);
    EXPECT_THROW(my_retract(I(3)), EngineError);
    EXPECT_THROW(clear_model(L({A("node_class")})), EngineError);
}

}  // namespace
}  // namespace eng::testing
