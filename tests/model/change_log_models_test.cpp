// The change log by top-level model: which model each entry belongs to,
// a model's entries taken while another's wait, and the counts kept as
// entries come and go.
#include "model_test_support.h"

#include "model/edit_journal.h"

namespace eng::testing {
namespace {

// Two top-level models.  node00001 holds node00007 and node00008 joined
// by arc00002.  node00002 holds the submodel node00003 (holding
// node00004), node00005 and node00011; arc00001 runs from node00005 to
// node00004 with node00006 placed on it, and arc00004 from node00004 to
// node00005.
class ChangeLogModels : public ModelStoreTest {
public:
    void SetUp() override {
        ModelStoreTest::SetUp();
        const auto node = [](const char* id, const char* parent, const char* cls) {
            ASSERT_TRUE(assert_model(F("is_node", {A(id)})));
            ASSERT_TRUE(assert_model(F("subsystem", {A(parent), A(id)})));
            ASSERT_TRUE(assert_model(F("node_class", {A(id), A(cls)})));
        };
        const auto arc = [](const char* id, const char* from, const char* to) {
            ASSERT_TRUE(assert_model(F("is_arc", {A(id)})));
            ASSERT_TRUE(assert_model(F("connection", {A(to), A(from), A(id)})));
            ASSERT_TRUE(assert_model(F("arc_type", {A(id), A("flow")})));
        };
        node("node00001", "root", "submodel");
        node("node00002", "root", "submodel");
        node("node00003", "node00002", "submodel");
        node("node00004", "node00003", "compartment");
        node("node00005", "node00002", "compartment");
        node("node00011", "node00002", "variable");
        node("node00007", "node00001", "compartment");
        node("node00008", "node00001", "compartment");
        arc("arc00001", "node00005", "node00004");
        arc("arc00002", "node00007", "node00008");
        arc("arc00004", "node00004", "node00005");
        node("node00006", "arc00001", "function");
        drain_log();
    }

    static Strings pending(const char* top) { return shown(pending_entries(Atom(top))); }

    // Takes a model's entries as its move end does.
    static Strings taken(const char* top) {
        std::vector<Term> entries;
        const Term entry = V();
        fetch_update(Atom(top), entry, [&] {
            entries.push_back(copy_term(entry));
            return false;
        });
        return shown(entries);
    }

    static Term refinement(const char* node, const char* key, Term value) {
        return F("node_refinement", {A(node), A(key), value});
    }
};

TEST_F(ChangeLogModels, EachEntryBelongsToTheTopLevelModelOfTheElementItChanges) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* model;
    };
    const auto add = [](Term fact) { return [fact] { ASSERT_TRUE(assert_model(fact)); }; };
    const auto each = [](std::vector<std::function<void()>> steps) {
        return [steps] {
            for (const auto& s : steps) s();
        };
    };
    const auto remove = [](Term fact) { return [fact] { ASSERT_TRUE(retract_model(fact)); }; };
    const Case cases[] = {
        {"a part two levels down", add(refinement("node00004", "name", A("deep"))), "node00002"},
        {"a node placed on a line", add(F("graphical_info", {A("node00006"), A("along"), I(5)})), "node00002"},
        {"an arc, where its to-node lies", add(F("arc_info", {A("arc00002"), A("name"), A("f")})), "node00001"},
        {"an arc's geometry", add(F("graphical_info", {A("arc00001"), A("curve"), Ints({1, 2})})), "node00002"},
        {"the later arc of a continuation", add(F("continues", {A("arc00001"), A("arc00004")})), "node00002"},
        {"the model itself", add(F("graphical_info", {A("node00001"), A("bounding_box"), Ints({0, 0, 9, 9})})),
         "node00001"},
        {"a new top-level model",
         each({add(F("is_node", {A("node00009")})), add(F("subsystem", {A("root"), A("node00009")}))}),
         "node00009"},
        {"a new node whose placement follows its first facts",
         each({add(F("is_node", {A("node00010")})), add(F("node_class", {A("node00010"), A("variable")})),
               add(F("subsystem", {A("node00001"), A("node00010")}))}),
         "node00001"},
        {"a new arc whose ends follow its record",
         each({add(F("is_arc", {A("arc00005")})), add(F("arc_type", {A("arc00005"), A("flow")})),
               add(F("connection", {A("node00008"), A("node00007"), A("arc00005")}))}),
         "node00001"},
        {"a node whose placement leaves first",
         each({remove(F("subsystem", {A("node00002"), A("node00011")})),
               remove(F("node_class", {A("node00011"), A("variable")})), remove(F("is_node", {A("node00011")}))}),
         "node00002"},
        {"a part of a submodel that left the tree before it",
         each({remove(F("subsystem", {A("node00002"), A("node00003")})),
               remove(F("subsystem", {A("node00003"), A("node00004")})),
               remove(F("node_class", {A("node00004"), A("compartment")}))}),
         "node00002"},
        {"an arc whose ends leave first",
         each({remove(F("connection", {A("node00008"), A("node00007"), A("arc00002")})),
               remove(F("arc_type", {A("arc00002"), A("flow")})), remove(F("is_arc", {A("arc00002")}))}),
         "node00001"},
        // The store keeps the container and the ends that an identifier's
        // former element had: they do not decide the new element's model.
        {"a node made again, in another model, under the identifier of a deleted one",
         each({remove(F("subsystem", {A("node00002"), A("node00011")})),
               remove(F("node_class", {A("node00011"), A("variable")})), remove(F("is_node", {A("node00011")})),
               [] { drain_log(); }, add(F("is_node", {A("node00011")})),
               add(F("subsystem", {A("node00001"), A("node00011")}))}),
         "node00001"},
        {"an arc made again, in another model, under the identifier of a deleted one",
         each({remove(F("connection", {A("node00008"), A("node00007"), A("arc00002")})),
               remove(F("arc_type", {A("arc00002"), A("flow")})), remove(F("is_arc", {A("arc00002")})),
               [] { drain_log(); }, add(F("is_arc", {A("arc00002")})),
               add(F("connection", {A("node00004"), A("node00005"), A("arc00002")}))}),
         "node00002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.change();
        const Strings all = shown(drain_log());
        SetUp();
        c.change();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(pending(c.model), all);
        EXPECT_EQ(entries_to_record(Atom(c.model)), all.size());
        for (const char* other : {"node00001", "node00002", "node00009"})
            if (std::string_view(other) != c.model) {
                EXPECT_EQ(pending(other), Strings{}) << other;
                EXPECT_FALSE(anything_done(Atom(other))) << other;
            }
    }
}

TEST_F(ChangeLogModels, AModelTakesItsOwnEntriesInFetchOrderAndTheOthersWaitForTheirOwn) {
    ASSERT_TRUE(assert_model(refinement("node00007", "a", I(1))));
    ASSERT_TRUE(assert_model(refinement("node00005", "b", I(2))));
    ASSERT_TRUE(retract_model(F("node_class", {A("node00008"), V()})));
    ASSERT_TRUE(retract_model(F("node_class", {A("node00011"), V()})));
    ASSERT_TRUE(assert_model(refinement("node00004", "c", I(3))));
    // Made, not placed yet: it belongs to no model and goes with the
    // first that takes its entries.
    ASSERT_TRUE(assert_model(F("is_node", {A("node00012")})));

    EXPECT_EQ(taken("node00001"), (Strings{"remove(node_class(node00008,compartment))",
                                           "add(node_refinement(node00007,a,1))", "add(is_node(node00012))"}));
    EXPECT_FALSE(anything_done(Atom("node00001")));
    EXPECT_TRUE(anything_done());
    EXPECT_EQ(entries_to_record(), std::size_t{3});
    EXPECT_EQ(shown(drain_log()),
              (Strings{"remove(node_class(node00011,variable))", "add(node_refinement(node00005,b,2))",
                       "add(node_refinement(node00004,c,3))"}));
    EXPECT_FALSE(anything_done());
}

// The counts answer without a walk: a completeness mark, stored or
// cleared, and a first drawing's caption offset [0, 0] count as entries
// but not as changes to record; any other entry counts as both.
TEST_F(ChangeLogModels, CountsFollowEntriesAsTheyComeAndGoAndLeaveTheDrawingsCachesAside) {
    const Term mark = refinement("node00004", "complete", A("true"));
    const Term first_offset = F("graphical_info", {A("node00004"), A("caption_offset"), Ints({0, 0})});
    const Term moved_offset = F("graphical_info", {A("node00005"), A("caption_offset"), Ints({3, 4})});
    const Term name = refinement("node00007", "name", A("n"));
    const auto counts = [](const char* top) {
        return std::to_string(anything_done(Atom(top))) + " " + std::to_string(entries_to_record(Atom(top)));
    };
    ASSERT_TRUE(assert_model(mark));
    ASSERT_TRUE(assert_model(first_offset));
    EXPECT_EQ(counts("node00002"), "1 0");
    EXPECT_EQ(entries_to_record(), std::size_t{0});
    ASSERT_TRUE(assert_model(moved_offset));
    ASSERT_TRUE(assert_model(name));
    EXPECT_EQ(counts("node00002"), "1 1");
    EXPECT_EQ(counts("node00001"), "1 1");
    EXPECT_EQ(entries_to_record(), std::size_t{2});

    // A journal taken back restores the entries and their counts.
    const std::size_t mark_at = open_edit_journal();
    ASSERT_TRUE(retract_model(moved_offset));
    ASSERT_TRUE(retract_model(mark));
    ASSERT_TRUE(assert_model(refinement("node00008", "name", A("m"))));
    EXPECT_EQ(counts("node00002"), "1 0");
    EXPECT_EQ(counts("node00001"), "1 2");
    take_back_edit_journal(mark_at);
    EXPECT_EQ(counts("node00002"), "1 1");
    EXPECT_EQ(counts("node00001"), "1 1");

    taken("node00001");
    EXPECT_EQ(counts("node00001"), "0 0");
    EXPECT_EQ(entries_to_record(), std::size_t{1});
    drain_log();
    EXPECT_EQ(counts("node00002"), "0 0");

    // A cache's removal is a cache too; a first offset's removal is not.
    ASSERT_TRUE(retract_model(mark));
    EXPECT_EQ(counts("node00002"), "1 0");
    ASSERT_TRUE(retract_model(first_offset));
    EXPECT_EQ(counts("node00002"), "1 1");
}

// A level's generated program marked out of date (its program number set
// to 0, where it had none or had one) is a mark the engine derives, as
// the drawing's caches are: an entry, but no change to record.  A program
// number that a build stores is a change to record.
TEST_F(ChangeLogModels, AProgramMarkedOutOfDateIsNoChangeToRecordAndAStoredProgramNumberIs) {
    const auto program = [](int n) { return F("node_attribute", {A("node00003"), A("c_new"), I(n)}); };
    const auto counts = [] {
        return std::to_string(anything_done(Atom("node00002"))) + " " + std::to_string(entries_to_record(Atom("node00002")));
    };
    ASSERT_TRUE(assert_model(program(0)));
    EXPECT_EQ(counts(), "1 0");
    drain_log();
    ASSERT_TRUE(retract_model(program(0)));
    ASSERT_TRUE(assert_model(program(7)));
    EXPECT_EQ(counts(), "1 1");
    drain_log();
    ASSERT_TRUE(retract_model(program(7)));
    ASSERT_TRUE(assert_model(program(0)));
    EXPECT_EQ(counts(), "1 0");
    EXPECT_EQ(entries_to_record(), std::size_t{0});
}

// A model whose entries wait while another ends thousands of moves: its
// entries keep their order and still cancel, and the slots the other
// model's moves used are let go.
TEST_F(ChangeLogModels, EntriesLeftWaitingSurviveThousandsOfAnotherModelsMoves) {
    ASSERT_TRUE(assert_model(refinement("node00004", "a", I(1))));
    ASSERT_TRUE(retract_model(F("node_class", {A("node00011"), V()})));
    ASSERT_TRUE(assert_model(refinement("node00005", "b", I(2))));
    for (int move = 0; move < 6000; ++move) {
        ASSERT_TRUE(assert_model(refinement("node00007", "step", I(move))));
        ASSERT_TRUE(retract_model(refinement("node00007", "step", I(move))));
        ASSERT_TRUE(assert_model(refinement("node00008", "step", I(move))));
        ASSERT_EQ(taken("node00001").size(), std::size_t{1});
        ASSERT_TRUE(retract_model(refinement("node00008", "step", I(move))));
        ASSERT_EQ(taken("node00001").size(), std::size_t{1});
    }
    ASSERT_TRUE(retract_model(refinement("node00004", "a", I(1))));
    ASSERT_TRUE(assert_model(refinement("node00005", "c", I(3))));
    EXPECT_EQ(entries_to_record(Atom("node00002")), std::size_t{3});
    EXPECT_EQ(pending("node00001"), Strings{});
    EXPECT_EQ(taken("node00002"),
              (Strings{"remove(node_class(node00011,variable))", "add(node_refinement(node00005,b,2))",
                       "add(node_refinement(node00005,c,3))"}));
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
