// Containment: fresh node identifiers, placing and moving nodes, tree
// membership, and the collected lists of parts and containers.
#include <algorithm>
#include <functional>

#include "model/edit_journal.h"
#include "model/fresh_identifiers.h"
#include "terms/error.h"
#include "vocabulary_test_support.h"

namespace eng::testing {
namespace {

class ContainmentTest : public VocabularyTest {};

TEST_F(ContainmentTest, FreshIdentifierFollowsThePlacedNodesAndTheCounter) {
    struct Case {
        const char* name;
        int64_t counter;             // -1: no counter yet
        std::vector<int> placed;     // top-level nodes placed beforehand
        const char* expected;
        Strings counter_after;
    };
    const Case cases[] = {
        {"empty store ignores the counter", 12, {}, "node00000", {"12"}},
        {"first node placed, no counter", -1, {0}, "node00001", {"1"}},
        {"first node placed, counter 0", 0, {0}, "node00001", {"1"}},
        {"placed offer is passed over 100 further on", 3, {0, 4}, "node00104", {"104"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int n : c.placed) ASSERT_TRUE(is_new_part_of(N(n), A("root")));
        set_counter("node", c.counter);
        const Term node = V();
        ASSERT_TRUE(is_new_model_class(node));
        EXPECT_EQ(show(node), c.expected);
        EXPECT_TRUE(struct_db().node_exists(node.as_atom()));
        EXPECT_EQ(counter("node"), c.counter_after);
    }
}

// An identifier that an element once had, deleted since (an undo ring or
// a log may still name it), is never handed out again: not node00000 for
// the first model of an empty store, not one a load kept beyond the
// counter.
TEST_F(ContainmentTest, AFreshIdentifierPassesOverEveryIdentifierAnElementOnceHad) {
    struct Case {
        const char* kind;
        int64_t counter;
        std::vector<const char*> once_made;
        std::function<bool(const Term&)> make;
        const char* expected;
    };
    const Case cases[] = {
        {"node", 12, {"node00000"}, [](const Term& n) { return is_new_model_class(n); }, "node00013"},
        {"node", 3, {"node00004", "node00104"},
         [](const Term& n) { return is_new_part_of(N(0), A("root")) && is_new_model_class(n); }, "node00204"},
        {"arc", -1, {"arc00001"},
         [](const Term& a) { return is_new_connector(a, ends(N(1), N(2))); }, "arc00101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetUp();
        for (const char* id : c.once_made) {
            const Atom a = A(id).as_atom();
            if (c.kind == std::string("arc")) {
                ASSERT_TRUE(struct_db().create_arc(a));
                struct_db().delete_arc(a);
            } else {
                ASSERT_TRUE(struct_db().create_node(a));
                struct_db().delete_node(a);
            }
        }
        if (c.kind == std::string("arc")) {
            make_node(N(0), "submodel", A("root"));
            make_node(N(1), "variable", N(0));
            make_node(N(2), "variable", N(0));
        }
        set_counter(c.kind, c.counter);
        const Term made = V();
        ASSERT_TRUE(c.make(made));
        EXPECT_EQ(show(made), c.expected);
    }
}

TEST_F(ContainmentTest, BoundIdentifierIsUsedWhateverTheStoreHolds) {
    make_node(N(7), "variable", A("root"));
    drain_log();
    ASSERT_TRUE(is_new_model_class(N(7)));
    // The record is made afresh: its class goes, and the log says so (the
    // record's own removal and addition cancel).
    EXPECT_FALSE(has_class(N(7), V()));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(node_class(node00007,variable))"}));
}

// The session's holders as a test sets them: the slots listed, of nodes
// and arcs alike, or every slot.
class Holders {
public:
    explicit Holders(std::vector<int> slots, bool every = false) {
        hooks::identifier_holders.fill([slots, every](HeldIdentifiers& held, const std::optional<Atom>&) {
            for (int n = every ? 0 : static_cast<int>(slot_count); n < static_cast<int>(slot_count); ++n) {
                held.hold(A(numbered("node", n)).as_atom());
                held.hold(A(numbered("arc", n)).as_atom());
            }
            for (int n : slots) {
                held.hold(A(numbered("node", n)).as_atom());
                held.hold(A(numbered("arc", n)).as_atom());
            }
            return true;
        });
    }
    ~Holders() { hooks::identifier_holders.reset(); }
};

// Once the counter has passed the last slot, the marks are renewed from
// what holds identifiers and the numbering starts again from the first
// slot that no element and no holder has; the counter follows it.  A
// deleted element that nothing holds gives its identifier back; the
// store's own elements, a holder's slots and a placed node keep theirs.
TEST_F(ContainmentTest, PastTheLastSlotTheNumberingStartsAgainFromTheFirstSlotNothingHolds) {
    make_node(N(0), "submodel", A("root"));
    make_node(N(1), "variable", N(0));
    make_node(N(2), "variable", N(0));
    for (int n : {3, 4, 5, 6, 7, 8}) {
        ASSERT_TRUE(struct_db().create_node(A(numbered("node", n)).as_atom()));
        struct_db().delete_node(A(numbered("node", n)).as_atom());
    }
    const Holders holders({3, 4, 5, 7, 1, 2});
    struct Case {
        const char* kind;
        std::function<bool(const Term&)> make;
    } cases[] = {
        {"node", [](const Term& n) { return is_new_model_class(n); }},
        {"arc", [](const Term& a) { return is_new_connector(a, ends(N(1), N(2))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        set_counter(c.kind, 65534);
        // Slot 6 is the first free one; after it, 7 is held and the offer
        // 100 further on is taken.
        for (int expected : {6, 107}) {
            const Term made = V();
            ASSERT_TRUE(c.make(made));
            EXPECT_EQ(show(made), numbered(c.kind, expected));
        }
        EXPECT_EQ(counter(c.kind), Strings{"107"});
    }
}

// An open edit journal names an element that nothing else holds any
// more: made and removed again inside it, the element's additions and
// removals cancel in the log, and taking the journal back puts its record
// back and takes it out again.  A goal whose changes the journal keeps (a
// menu chosen while a press waits for its release) makes a node once the
// counter has passed the last slot: it is not given that identifier, so
// taking the journal back leaves the kept node whole.
TEST_F(ContainmentTest, AnIdentifierAnOpenJournalCanPutBackIsNotGivenAgain) {
    make_node(N(0), "submodel", A("root"));
    drain_log();
    const Holders holders({});
    const std::size_t mark = open_edit_journal();
    make_node(N(1), "variable", N(0));
    ASSERT_TRUE(no_longer_has_class(N(1), A("variable")));
    ASSERT_TRUE(is_no_longer_part_of(N(1), N(0)));
    ASSERT_TRUE(is_no_longer_model_class(N(1)));
    const std::size_t place = edit_journal_place();
    set_counter("node", 65534);
    const Term made = V();
    ASSERT_TRUE(is_new_part_of(made, N(0)));
    keep_edit_journal_since(place);
    take_back_edit_journal(mark);
    EXPECT_EQ(show(made), "node00002");
    const Term part = V();
    Strings parts = each(part, [&](Cont k) { return has_part(N(0), part, k); });
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, Strings{"node00002"});
    EXPECT_FALSE(struct_db().node_exists(N(1).as_atom()));
}

// When every slot is held, no node or arc can be made: the word raises
// identifiers_used_up, makes nothing and leaves the counter where it was.
// Without a session that can tell what holds identifiers, the marks stand
// as they are, and the same holds once the counter has passed the last
// slot.
TEST_F(ContainmentTest, AnIdentifierPastTheLastSlotIsRefusedWithNothingMadeWhenEverySlotIsHeld) {
    struct Case {
        const char* kind;
        std::function<bool(const Term&)> make;
    } cases[] = {
        {"node", [](const Term& n) { return is_new_model_class(n); }},
        {"arc", [](const Term& a) { return is_new_connector(a, ends(N(1), N(2))); }},
    };
    for (const bool session : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + (session ? ", every slot held" : ", no session"));
            SetUp();
            make_node(N(0), "submodel", A("root"));
            make_node(N(1), "variable", N(0));
            make_node(N(2), "variable", N(0));
            std::optional<Holders> holders;
            if (session) holders.emplace(std::vector<int>{}, true);
            set_counter(c.kind, 65533);
            const Term last = V();
            ASSERT_TRUE(c.make(last));
            EXPECT_EQ(show(last), numbered(c.kind, 65534));
            drain_log();
            const Strings before = model_snapshot();
            const Term refused = V();
            try {
                c.make(refused);
                ADD_FAILURE() << "no refusal";
            } catch (const EngineError& e) {
                EXPECT_EQ(show(e.term()), std::string("identifiers_used_up(") + c.kind + ")");
            }
            EXPECT_TRUE(refused.is_var());
            EXPECT_EQ(model_snapshot(), before);
            EXPECT_TRUE(drain_log().empty());
            EXPECT_EQ(counter(c.kind), Strings{"65534"});
        }
    }
}

TEST_F(ContainmentTest, PartsComeNewestFirstAndEachPartKnowsItsContainer) {
    make_node(N(1), "submodel", A("root"));
    for (int n : {2, 3, 4}) make_node(N(n), "variable", N(1));
    const Term part = V(), container = V(), holder = V();
    EXPECT_EQ(each(part, [&](Cont k) { return has_part(N(1), part, k); }),
              (Strings{"node00004", "node00003", "node00002"}));
    ASSERT_TRUE(is_part_of(N(3), holder));
    EXPECT_EQ(show(holder), "node00001");
    EXPECT_EQ(each(F("p", {part, container}), [&](Cont k) { return is_part_of(part, container, k); }),
              (Strings{"p(node00001,root)", "p(node00004,node00001)", "p(node00003,node00001)",
                       "p(node00002,node00001)"}));

    const Term parts = V(), containers = V();
    ASSERT_TRUE(has_parts(N(1), parts));
    EXPECT_EQ(show(parts), "[node00004,node00003,node00002]");
    EXPECT_FALSE(has_parts(N(2), parts));  // no parts: fails, never []
    ASSERT_TRUE(have_part(containers, N(2)));
    EXPECT_EQ(show(containers), "[node00001]");
    EXPECT_FALSE(have_part(V(), N(9)));
}

TEST_F(ContainmentTest, MovingANodeIsRemoveThenPlaceAndIsLogged) {
    make_node(N(1), "submodel", A("root"));
    make_node(N(2), "submodel", A("root"));
    make_node(N(3), "variable", N(1));
    drain_log();
    ASSERT_TRUE(is_no_longer_part_of(N(3), N(1)));
    ASSERT_TRUE(is_also_part_of(N(3), N(2)));
    EXPECT_FALSE(has_parts(N(1), V()));
    const Term container = V();
    ASSERT_TRUE(is_part_of(N(3), container));
    EXPECT_EQ(show(container), "node00002");
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(subsystem(node00001,node00003))", "add(subsystem(node00002,node00003))"}));
    // Taking a node out of a container that does not hold it changes nothing.
    EXPECT_TRUE(is_no_longer_part_of(N(3), N(1)));
    EXPECT_FALSE(anything_done());
}

TEST_F(ContainmentTest, TreeMembershipWalksUpToTheRoot) {
    // root > node1 > node2; arc1 from node2 to node3 in node1 carries node4;
    // node5 is a container outside the tree holding node6; arc2 from node6
    // to node7 (both outside) carries node8.
    make_node(N(1), "submodel", A("root"));
    make_node(N(2), "variable", N(1));
    make_node(N(3), "variable", N(1));
    make_arc(Arc(1), N(2), N(3), "flow");
    make_node(N(4), "function", Arc(1));
    ASSERT_TRUE(is_new_model_class(N(5)));
    make_node(N(6), "variable", N(5));
    make_node(N(7), "variable", N(5));
    make_arc(Arc(2), N(6), N(7), "flow");
    make_node(N(8), "function", Arc(2));
    const std::pair<Term, bool> cases[] = {{A("root"), true}, {N(1), true},  {N(2), true},  {N(4), true},
                                           {N(5), false},     {N(6), false}, {N(8), false}, {N(9), false},
                                           {Arc(1), false},   {V(), false},  {I(3), false}};
    for (const auto& [node, in_tree] : cases) {
        SCOPED_TRACE(show(node));
        EXPECT_EQ(is_model_class(node), in_tree);
    }
    EXPECT_TRUE(is_root(A("root")));
    EXPECT_FALSE(is_root(N(1)));
}

TEST_F(ContainmentTest, ContainmentCycleIsOutsideTheTree) {
    // Only data stored without the vocabulary can hold a cycle.
    for (int n : {1, 2}) ASSERT_TRUE(my_assert(F("is_node", {N(n)})));
    ASSERT_TRUE(my_assert(F("subsystem", {N(1), N(2)})));
    ASSERT_TRUE(my_assert(F("subsystem", {N(2), N(1)})));
    EXPECT_FALSE(is_model_class(N(1)));
}

TEST_F(ContainmentTest, RemovingTheRecordLeavesItsPlacementToTheCaller) {
    make_node(N(1), "variable", A("root"));
    drain_log();
    ASSERT_TRUE(is_no_longer_model_class(N(1)));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(is_node(node00001))"}));
    EXPECT_FALSE(struct_db().node_exists(N(1).as_atom()));
}

}  // namespace
}  // namespace eng::testing
