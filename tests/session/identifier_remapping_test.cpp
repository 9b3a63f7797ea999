// Identifier remapping in process: the pair list and its indexes, fresh
// identifiers that skip what some model uses or some element once had, a
// record that creates a node, references inside special values, the merge
// of a header, opposite entries that cancel in a slot, what a session
// step keeps of its records, and the records that cannot be remapped.
#include <gtest/gtest.h>

#include <cstdio>

#include "helpers/parsed_terms.h"
#include "model/database.h"
#include "model/vocabulary_test_support.h"
#include "session/identifier_pairs.h"
#include "session/identifier_remapping.h"
#include "session/undo_ring.h"

namespace eng::testing {
namespace {

class IdentifierRemapping : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        make_node(top, "submodel", A("root"));
        initialize_ring(top);
    }
    // swap_all_ids/6 into slot 1, giving "Pairs => Entries", or "fails".
    std::string swap(const char* entries, const char* pairs) {
        const Term out = V(), mapped = V();
        if (!swap_all_ids(top, I(1), term(entries), term(pairs), out, mapped)) return "fails";
        return text(out) + " => " + text(mapped);
    }
    Strings slot(int s) const {
        Strings out;
        for (const Term& e : slot_entries(top, s)) out.push_back(text(e));
        return out;
    }
    const Term top = N(0);
};

TEST_F(IdentifierRemapping, ThePairListKeepsItsOrderAndTheFirstPairOfAnOldIdentifierCounts) {
    std::optional<IdPairs> pairs = IdPairs::from_term(term("[a-x, b-y, a-z]"));
    ASSERT_TRUE(pairs);
    EXPECT_EQ(pairs->lookup(Atom("a")), Atom("x"));
    pairs->push_front(Atom("a"), Atom("w"));
    EXPECT_EQ(pairs->lookup(Atom("a")), Atom("w"));
    EXPECT_FALSE(pairs->lookup(Atom("x")));
    EXPECT_TRUE(pairs->rename_old_of(Atom("y"), Atom("t")));
    EXPECT_FALSE(pairs->rename_old_of(Atom("q"), Atom("t")));
    EXPECT_EQ(text(pairs->to_term()), "[a-w,a-x,t-y,a-z]");
    EXPECT_FALSE(pairs->lookup(Atom("b")));
    for (const char* bad : {"[a-f(x)]", "[a]", "[a-b|_]", "x", "[1-a]"}) EXPECT_FALSE(IdPairs::from_term(term(bad))) << bad;
}

TEST_F(IdentifierRemapping, AHeaderMergeRekeysThePairsItNamesInItsOwnOrder) {
    struct Case {
        const char* pairs;
        const char* translated;
        const char* out;  // "" when the merge fails
    };
    for (const Case& c : {Case{"[a-x, b-y]", "[a-c]", "[c-x,b-y]"}, Case{"[a-x, b-y]", "[q-c]", ""},
                          Case{"[a-x, b-y]", "[]", "[a-x,b-y]"}, Case{"[a-x, b-y]", "[b-d, a-c]", "[d-y,c-x]"},
                          Case{"[a-x, b-y, a-z]", "[a-c, a-d]", "[c-x,d-z,b-y]"},
                          Case{"[a-x]", "[a-c, a-d]", ""}, Case{"[a-x]", "[a-f(1)]", ""}}) {
        const Term out = V();
        const bool merged = merge_id_swaps(term(c.pairs), term(c.translated), out);
        EXPECT_EQ(merged ? text(out) : "", c.out) << c.pairs << " " << c.translated;
    }
}

TEST_F(IdentifierRemapping, ANodeCreatedInARecordGetsTheFirstFreeIdentifierEverywhereItIsNamed) {
    // node00001 is a part and arc00001 a connector: the next candidates
    // unique_name/2 offers are taken.
    make_node(N(1), "variable", top);
    make_node(N(2), "variable", top);
    make_arc(Arc(1), N(1), N(2));
    set_counter("node", 0);
    EXPECT_EQ(swap("[add(is_node(node00500)), add(subsystem(node00000, node00500)),"
                   " add(graphical_info(node00500, centre, [10, 10]))]",
                   "[node00000-node00000]"),
              "[node00500-node00101,node00000-node00000] => [add(is_node(node00101)),"
              "add(subsystem(node00000,node00101)),add(graphical_info(node00101,centre,[10,10]))]");
    set_counter("arc", 0);
    EXPECT_EQ(swap("[add(is_arc(arc00007))]", "[]"), "[arc00007-arc00101] => [add(is_arc(arc00101))]");
    EXPECT_EQ(slot(1), (Strings{"add(is_node(node00101))", "add(subsystem(node00000,node00101))",
                                "add(graphical_info(node00101,centre,[10,10]))", "add(is_arc(arc00101))"}));
    // The counter holds the identifier taken: the next one is the next number.
    EXPECT_EQ(swap("[add(is_node(node00501))]", "[]"), "[node00501-node00102] => [add(is_node(node00102))]");
    // Identifiers that all have pairs make nothing and leave the pairs.
    EXPECT_EQ(swap("[remove(connection(node00002, node00001, arc00001))]",
                   "[node00001-node00001, node00002-node00002, arc00001-arc00001]"),
              "[node00001-node00001,node00002-node00002,arc00001-arc00001] => "
              "[remove(connection(node00002,node00001,arc00001))]");
}

// A record restored into one model must not make its new element under an
// identifier another model's undo ring may still name: every identifier
// an element once had is passed over, deleted ones too.
TEST_F(IdentifierRemapping, ANodeOrArcCreatedInARecordPassesOverIdentifiersElementsOnceHad) {
    for (const char* id : {"node00001", "node00101"}) {
        ASSERT_TRUE(struct_db().create_node(A(id).as_atom()));
        struct_db().delete_node(A(id).as_atom());
    }
    ASSERT_TRUE(struct_db().create_arc(A("arc00001").as_atom()));
    struct_db().delete_arc(A("arc00001").as_atom());
    set_counter("node", 0);
    set_counter("arc", 0);
    EXPECT_EQ(swap("[add(is_arc(arc00007)), add(is_node(node00500))]", "[]"),
              "[node00500-node00201,arc00007-arc00101] => [add(is_arc(arc00101)),add(is_node(node00201))]");
}

TEST_F(IdentifierRemapping, IdentifiersInsideASpecialValueAreReplacedAndNumbersStay) {
    const Term out = V(), fact = V();
    ASSERT_TRUE(swap_ids(term("node_attribute(node00000, references, [local(arc00007), ancestor(3), arc00008])"),
                         term("[arc00007-arc00107, node00000-node00000]"), out, fact));
    EXPECT_EQ(text(fact), "node_attribute(node00000,references,[local(arc00107),ancestor(3),arc00008])");
    EXPECT_EQ(text(out), "[arc00007-arc00107,node00000-node00000]");
    const Term args = V();
    ASSERT_TRUE(swap_args(term("[arc00007, k, f(arc00007)]"), term("[both, var, special]"),
                          term("[arc00007-arc00107]"), V(), args));
    EXPECT_EQ(text(args), "[arc00107,k,f(arc00107)]");
    const Term replaced = V(), again = V();
    EXPECT_TRUE(sub_all(term("[a-b, a-c]"), A("a"), replaced, again));
    EXPECT_EQ(text(replaced) + " " + text(again), "b 0");
    EXPECT_FALSE(sub_all(term("[a-b]"), A("c"), V(), V()));
}

TEST_F(IdentifierRemapping, OppositeEntriesCancelInTheSlotWhileEachResultKeepsItsOwnEntry) {
    const char* pairs = "[node00000-node00000]";
    EXPECT_EQ(swap("[add(node_refinement(node00000, k, 1)), add(node_refinement(node00000, j, 2))]", pairs),
              "[node00000-node00000] => [add(node_refinement(node00000,k,1)),add(node_refinement(node00000,j,2))]");
    EXPECT_EQ(swap("[remove(node_refinement(node00000, k, 1))]", pairs),
              "[node00000-node00000] => [remove(node_refinement(node00000,k,1))]");
    EXPECT_EQ(slot(1), Strings{"add(node_refinement(node00000,j,2))"});
    // Of two identical entries one goes, the older.
    add_slot_entry(top, 1, term("add(node_refinement(node00000, j, 2))"));
    EXPECT_EQ(swap("[remove(node_refinement(node00000, j, 2))]", pairs),
              "[node00000-node00000] => [remove(node_refinement(node00000,j,2))]");
    EXPECT_EQ(slot(1), Strings{"add(node_refinement(node00000,j,2))"});
}

TEST_F(IdentifierRemapping, ARecordThatCannotBeRemappedFailsKeepingWhatWasStoredBeforeIt) {
    struct Case {
        const char* entries;
        const char* reason;
    };
    for (const Case& c : {
             Case{"[add(node_refinement(node00000, a, 1)), add(evil(1))]", "unknown_fact(evil/1)"},
             Case{"[add(node_refinement(node00000, a, 1)), add(is_node(_))]", "not_ground(is_node/1)"},
             Case{"[add(node_refinement(node00000, a, 1)), add(is_node(f(x)))]", "not_an_identifier(is_node/1)"},
             Case{"[add(node_refinement(node00000, a, 1)), add(graphical_info(node00404, centre, [1, 2]))]",
                  "unpaired_element(node00404)"},
             Case{"[add(node_refinement(node00000, a, 1)), keep(is_node(node00001))]", "unknown_entry(keep/1)"},
         }) {
        clear_slot(top, 1);
        IdPairs pairs = *IdPairs::from_term(term("[node00000-node00000]"));
        std::vector<Term> items;
        list_to_vector(term(c.entries), items);
        try {
            remap_entries(top, 1, items, pairs);
            ADD_FAILURE() << c.entries;
        } catch (const RecordFault& f) {
            EXPECT_EQ(text(f.reason), c.reason);
        }
        EXPECT_EQ(slot(1), Strings{"add(node_refinement(node00000,a,1))"}) << c.entries;
        EXPECT_EQ(swap(c.entries, "[node00000-node00000]"), "fails");
    }
    // No fresh identifier is left once the counter has passed the last slot
    // and every slot is held (here by the pairs of a replay under way).
    IdPairs every;
    for (int n = 0; n < 65535; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "node%05d", n);
        every.push_back(Atom("x"), Atom(id));
    }
    {
        const PairsInUse in_use(every);
        set_counter("node", 99999);
        EXPECT_EQ(swap("[add(is_node(node00001))]", "[]"), "fails");
    }
    // Once the replay is over, the numbering starts again from the first
    // slot nothing holds.
    EXPECT_EQ(swap("[add(is_node(node00001))]", "[]"), "[node00001-node00001] => [add(is_node(node00001))]");
    set_counter("node", 65533);
    EXPECT_EQ(swap("[add(is_node(node00001))]", "[]"), "[node00001-node65534] => [add(is_node(node65534))]");
}

// A session step gathers its records in one slot before anything is
// enacted: the slot keeps the step's net change to the model as it stood.
// The model: node00000 drawing the variable node00001, its area
// [0,0,800,480], the variable's centre [5,5].
TEST_F(IdentifierRemapping, AReplayedStepKeepsItsNetChangeToTheModelItStoodOn) {
    struct Case {
        const char* name;
        std::vector<const char*> records;  // the step's records, in order
        Strings slot;
    };
    make_node(N(1), "variable", top);
    ASSERT_TRUE(my_assert(term("graphical_info(node00000, internal_extent, [0,0,800,480])")));
    ASSERT_TRUE(my_assert(term("graphical_info(node00001, centre, [5,5])")));
    const char* const variable_out =
        "[remove(node_class(node00001, variable)), remove(subsystem(node00000, node00001)), "
        "remove(is_node(node00001))]";
    const char* const variable_in =
        "[add(is_node(node00001)), add(node_class(node00001, variable)), add(subsystem(node00000, node00001))]";
    const char* const cloud_in = "[add(is_node(node00002)), add(node_class(node00002, cloud))]";
    const char* const cloud_out = "[remove(node_class(node00002, cloud)), remove(is_node(node00002))]";
    for (const Case& c : {
             Case{"an element the model held taken out and given back", {variable_out, variable_in}, {}},
             Case{"an element the model held taken out", {variable_out},
                  {"remove(node_class(node00001,variable))", "remove(subsystem(node00000,node00001))",
                   "remove(is_node(node00001))"}},
             Case{"an element added, taken out and added again",
                  {cloud_in, cloud_out, cloud_in},
                  {"add(is_node(node00002))", "add(node_class(node00002,cloud))"}},
             Case{"an element added and taken out", {cloud_in, cloud_out}, {}},
             Case{"a removal of what is not there and an addition of what is",
                  {"[remove(node_refinement(node00000, x, 1)), add(node_class(node00001, variable)), "
                   "add(is_node(node00001))]"},
                  {}},
             Case{"an area the record replaces with one the model has not",
                  {"[add(graphical_info(node00000, internal_extent, [0,0,970,785])), "
                   "remove(graphical_info(node00000, internal_extent, [-26,-21,1218,1069]))]"},
                  {"remove(graphical_info(node00000,internal_extent,[0,0,800,480]))",
                   "add(graphical_info(node00000,internal_extent,[0,0,970,785]))"}},
             Case{"a place the step fills twice",
                  {"[add(graphical_info(node00001, along, 300))]", "[add(graphical_info(node00001, centre, [2,2]))]"},
                  {"remove(graphical_info(node00001,centre,[5,5]))", "add(graphical_info(node00001,centre,[2,2]))"}},
             Case{"a place the step fills and then gives back",
                  {"[add(graphical_info(node00001, centre, [2,2])), remove(graphical_info(node00001, centre, [5,5]))]",
                   "[add(graphical_info(node00001, centre, [5,5])), remove(graphical_info(node00001, centre, [2,2]))]"},
                  {}},
         }) {
        clear_slot(top, 1);
        IdPairs pairs = *IdPairs::from_term(term("[node00000-node00000, node00001-node00001, node00002-node00002]"));
        StepChanges step;
        for (const char* record : c.records) {
            std::vector<Term> items;
            list_to_vector(term(record), items);
            remap_entries(top, 1, items, pairs, &step);
        }
        EXPECT_EQ(slot(1), c.slot) << c.name;
    }
}

}  // namespace
}  // namespace eng::testing
