// The change log: what the logged changes enter, how opposite entries
// cancel, the order of draining, and undo from drained entries.
#include "model_test_support.h"

#include "model/edit_journal.h"

namespace eng::testing {
namespace {

// Each test drives the model store through logged calls (assert_model, retract_model,
// retractall_model) and compares the text of what the log then hands over with the entries
// expected. State common to the helpers is the store and its log, so a test first commits its
// starting facts, which empties the log, and then makes the changes it is about. The later tests
// go one step further: they take changes back through an edit journal or pass the drained entries
// to undo_entries, and check that both the store and the log agree with the earlier state. Tests
// that run a table of cases call SetUp themselves before each case.
class ChangeLogTest : public ModelStoreTest {
public:
    // Reading the log this way empties it, so a second call shows only the changes logged since
    // the first.
    static Strings drained() { return shown(drain_log()); }

    // A committed starting point: what `facts` add is in the model, the log is empty.
    static void committed(std::initializer_list<Term> facts) {
        // ASSERT_TRUE returns from the function it stands in, so that function must be void. A
        // failure here leaves this helper before the drain, and the calling test goes on.
        for (const Term& f : facts) ASSERT_TRUE(assert_model(f));
        drain_log();
    }
};

// The value may be an open variable: a retraction then matches whatever value is stored, and an
// addition stores a refinement with an open value.
Term refinement(const char* node, const char* key, Term value) {
    return F("node_refinement", {A(node), A(key), value});
}

TEST_F(ChangeLogTest, DrainGivesRemovalsThenAdditionsEachOldestFirst) {
    // b and d are committed first so that their removals have no pending addition to cancel
    // against and must appear as entries of their own.
    committed({refinement("node00001", "b", I(2)), refinement("node00001", "d", I(4))});
    ASSERT_TRUE(assert_model(refinement("node00001", "a", I(1))));
    ASSERT_TRUE(retract_model(refinement("node00001", "b", V())));
    ASSERT_TRUE(assert_model(refinement("node00001", "c", I(3))));
    ASSERT_TRUE(retract_model(refinement("node00001", "d", V())));
    EXPECT_TRUE(anything_done());
    // The changes were made in the order add a, remove b, add c, remove d. Draining regroups them
    // by side but keeps the order within each side: b, d, then a, c.
    EXPECT_EQ(drained(), (Strings{"remove(node_refinement(node00001,b,2))", "remove(node_refinement(node00001,d,4))",
                                  "add(node_refinement(node00001,a,1))", "add(node_refinement(node00001,c,3))"}));
    EXPECT_FALSE(anything_done());
    // On an empty log even a wholly open pattern finds nothing, and the fetch reports that by
    // returning false.
    EXPECT_FALSE(fetch_update(V(), [] { return true; }));
}

TEST_F(ChangeLogTest, OppositeChangesCancel) {
    struct Case {
        const char* name;
        std::vector<Term> setup;
        // The results of the calls in a change are not looked at; the case is judged only by the
        // log being empty afterwards.
        std::function<void()> change;
    };
    const Term node = F("is_node", {A("node00001")});
    const Term cls = F("node_class", {A("node00001"), A("variable")});
    const Term centre = F("graphical_info", {A("node00001"), A("centre"), Ints({1, 2})});
    const Term ref = refinement("node00001", "units", A("day"));
    // The changes capture the terms above by reference, which holds because they run inside this
    // same function.
    const Case cases[] = {
        {"class added then removed", {node}, [&] { assert_model(cls), retract_model(cls); }},
        {"class removed then added", {node, cls}, [&] { retract_model(cls), assert_model(cls); }},
        {"centre added then removed", {node}, [&] { assert_model(centre), retract_model(centre); }},
        {"refinement removed then added", {ref}, [&] { retract_model(ref), assert_model(ref); }},
        {"node added then removed", {}, [&] { assert_model(node), retract_model(node); }},
        {"open refinement added then removed",
         {},
         [&] {
             // Each V() is a new variable, so this pair cancels although the addition and the
             // removal do not share one.
             assert_model(refinement("node00001", "value", V()));
             retract_model(refinement("node00001", "value", V()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, not once per table row, so it is called by hand to
        // keep facts of one case out of the next.
        SetUp();
        for (const Term& f : c.setup) ASSERT_TRUE(assert_model(f));
        // The setup facts are logged like any others. Left pending, they would make anything_done
        // true whatever the change did.
        drain_log();
        c.change();
        EXPECT_FALSE(anything_done());
    }
}

TEST_F(ChangeLogTest, OneRemovalCancelsTheOlderOfTwoAdditions) {
    const Term x = refinement("node00001", "x", I(1)), y = refinement("node00001", "y", I(2));
    ASSERT_TRUE(assert_model(x));
    ASSERT_TRUE(assert_model(y));
    // Asserting the same refinement a second time is logged again, so the log now holds x, y, x. A
    // class or centre written again with the value it holds logs nothing.
    ASSERT_TRUE(assert_model(x));
    ASSERT_TRUE(retract_model(x));
    // The removal took out the first x and left y, x. Had it cancelled the newest entry, the
    // result would read x, y.
    EXPECT_EQ(drained(), (Strings{"add(node_refinement(node00001,y,2))", "add(node_refinement(node00001,x,1))"}));
}

TEST_F(ChangeLogTest, RemovalIsLoggedWithTheValuesItFound) {
    committed({F("is_node", {A("node00001")}), F("node_class", {A("node00001"), A("stock")})});
    const Term c = V();
    // The pattern leaves the class open. The retraction binds c to the class it found, and the
    // entry carries that value instead of a variable, which undo needs to put the fact back.
    ASSERT_TRUE(retract_model(F("node_class", {A("node00001"), c})));
    EXPECT_EQ(show(c), "stock");
    EXPECT_EQ(drained(), (Strings{"remove(node_class(node00001,stock))"}));
}

TEST_F(ChangeLogTest, RetractAllLogsEachMatchInTheStoreOrder) {
    committed({F("is_node", {A("node00001")}),
               F("graphical_info", {A("node00001"), A("centre"), Ints({10, 20})}),
               F("graphical_info", {A("node00001"), A("bounding_box"), Ints({0, 0, 4, 4})})});
    const Term k = V(), v = V();
    retractall_model(F("graphical_info", {A("node00001"), k, v}));
    // Unlike retract_model, retractall_model leaves the pattern's variables unbound, which is why
    // k and v can serve again in the second call below.
    EXPECT_TRUE(k.is_var());
    EXPECT_TRUE(v.is_var());
    // The bounding box comes first although the centre was asserted first: the entries follow the
    // order in which the store yields matches, not the order of insertion.
    EXPECT_EQ(drained(), (Strings{"remove(graphical_info(node00001,bounding_box,[0,0,4,4]))",
                                  "remove(graphical_info(node00001,centre,[10,20]))"}));
    retractall_model(F("graphical_info", {A("node00001"), k, v}));  // nothing left: still succeeds
    EXPECT_FALSE(anything_done());
}

TEST_F(ChangeLogTest, FailedRemovalLogsNothing) {
    committed({F("is_node", {A("node00001")}), F("node_class", {A("node00001"), A("stock")})});
    // The node is a stock, so a retraction naming another class matches nothing and fails.
    EXPECT_FALSE(retract_model(F("node_class", {A("node00001"), A("variable")})));
    // Removing an absent refinement returns false, whereas removing an absent is_node, is_arc or
    // subsystem fact returns true.
    EXPECT_FALSE(retract_model(refinement("node00001", "units", V())));
    EXPECT_FALSE(anything_done());
    EXPECT_EQ(answers(F("node_class", {A("node00001"), V()})), (Strings{"node_class(node00001,stock)"}));
}

TEST_F(ChangeLogTest, UnloggedChangesLeaveTheLogAsItWas) {
    // my_assert and my_retract change the store without making entries.
    EXPECT_TRUE(my_assert(F("is_node", {A("node00001")})));
    EXPECT_TRUE(my_assert(F("node_class", {A("node00001"), A("stock")})));
    EXPECT_FALSE(anything_done());
    ASSERT_TRUE(assert_model(refinement("node00001", "units", A("day"))));
    // One logged addition is pending while these unlogged removals run; they must neither add
    // entries nor disturb that one.
    EXPECT_TRUE(my_retract(F("node_class", {A("node00001"), V()})));
    EXPECT_TRUE(my_retract(F("is_node", {A("node00001")})));
    EXPECT_EQ(drained(), (Strings{"add(node_refinement(node00001,units,day))"}));
}

TEST_F(ChangeLogTest, FetchTakesOnlyTheEntriesItsPatternMatches) {
    committed({refinement("node00001", "b", I(2))});
    ASSERT_TRUE(assert_model(refinement("node00001", "a", I(1))));
    ASSERT_TRUE(retract_model(refinement("node00001", "b", I(2))));
    const Term fact = V();
    // With the whole log open, the removal of b would come out first. The pattern add(...) passes
    // over it, binds fact to the added refinement and takes that single entry out.
    ASSERT_TRUE(fetch_update(F("add", {fact}), [] { return true; }));
    EXPECT_EQ(show(fact), "node_refinement(node00001,a,1)");
    EXPECT_EQ(drained(), (Strings{"remove(node_refinement(node00001,b,2))"}));
}

// A side that a fetch empties starts afresh; the other side keeps its
// pending entries, which later changes still cancel, and a journal opened
// after the drain takes back exactly what it saw.
TEST_F(ChangeLogTest, DrainingOneSideKeepsTheOtherAndLaterJournalsWhole) {
    const Term a = refinement("node00001", "a", I(1)), b = refinement("node00001", "b", I(2));
    const Term c = refinement("node00001", "c", I(3));
    committed({b});
    ASSERT_TRUE(assert_model(a));
    ASSERT_TRUE(retract_model(b));
    // This empties the removal side only; the addition of a is still pending on the other side.
    ASSERT_TRUE(fetch_update(F("remove", {V()}), [] { return true; }));
    // The addition logged before the fetch must still be found and cancelled here, otherwise the
    // log would show both an add and a remove of a.
    ASSERT_TRUE(retract_model(a));
    EXPECT_FALSE(anything_done());

    ASSERT_TRUE(assert_model(c));
    const std::size_t mark = open_edit_journal();
    // This cancels an entry made before the journal was opened, so taking the journal back has to
    // restore that pending entry as well as the fact c.
    ASSERT_TRUE(retract_model(c));
    // b left the store further up, so this is a real addition with an entry of its own, and both
    // must go when the journal is taken back.
    ASSERT_TRUE(assert_model(b));
    take_back_edit_journal(mark);
    EXPECT_EQ(drained(), (Strings{"add(node_refinement(node00001,c,3))"}));
}

// A journal may stay open across move ends (a pointer gesture keeps one
// from its press to its release).  A drain of the log puts what it held
// out of reach, so that taking back gives back only what followed the
// drain; a fetch of given facts alone leaves what it held in reach.
TEST_F(ChangeLogTest, ADrainKeepsWhatAnOpenJournalHeldAndTakingBackReversesOnlyWhatFollowed) {
    const Term a = refinement("node00001", "a", I(1)), b = refinement("node00001", "b", I(2));
    const Term c = refinement("node00001", "c", I(3)), d = refinement("node00001", "d", I(4));
    committed({b});
    const std::size_t mark = open_edit_journal();
    ASSERT_TRUE(assert_model(a));
    // The drain happens while the journal is open, and from here on the addition of a can no
    // longer be taken back.
    EXPECT_EQ(drained(), (Strings{"add(node_refinement(node00001,a,1))"}));
    ASSERT_TRUE(assert_model(c));
    ASSERT_TRUE(retract_model(b));
    take_back_edit_journal(mark);
    EXPECT_FALSE(edit_journal_open());
    // a survives because it was drained, c is gone, and b is back because its removal came after
    // the drain.
    EXPECT_EQ(answers(F("node_refinement", {A("node00001"), V(), V()})),
              (Strings{"node_refinement(node00001,a,1)", "node_refinement(node00001,b,2)"}));
    EXPECT_FALSE(anything_done());

    const std::size_t again = open_edit_journal();
    ASSERT_TRUE(assert_model(d));
    // The pattern names the exact fact and has no open part, so this counts as a fetch of a given
    // fact and the journal keeps its hold on d.
    ASSERT_TRUE(fetch_update(F("add", {d}), [] { return true; }));
    EXPECT_TRUE(edit_journal_holds_changes(again));
    take_back_edit_journal(again);
    EXPECT_EQ(answers(d), Strings{});
    // The add entry had already left the log, yet taking d back leaves no remove entry in its
    // place.
    EXPECT_FALSE(anything_done());
}

// Parts of one parent taken out one by one, some put back or joined by a
// new part meanwhile, in journals nested two deep: each taking back gives
// the parts the order they had when its journal was opened.
TEST_F(ChangeLogTest, TakingBackRemovalsOfManyPartsGivesEachJournalItsPartsInOrder) {
    const Term p = A("node00001");
    const auto part = [&](const char* n) { return F("subsystem", {p, A(n)}); };
    committed({F("is_node", {p}), F("subsystem", {A("root"), p})});
    for (const char* n : {"node00002", "node00003", "node00004", "node00005", "node00006"}) {
        ASSERT_TRUE(assert_model(F("is_node", {A(n)})));
        ASSERT_TRUE(assert_model(part(n)));
    }
    drain_log();
    const auto parts = [&] { return answers(F("subsystem", {p, V()})); };
    // The order is recorded as the store gives it and not written out, since the test is about
    // getting the same order back, whatever it is.
    const Strings at_start = parts();
    ASSERT_EQ(at_start.size(), 5u);

    const std::size_t outer = open_edit_journal();
    ASSERT_TRUE(retract_model(part("node00004")));
    ASSERT_TRUE(retract_model(part("node00002")));
    // Removing and adding the part again cancels in the log but not in the order, so the outer
    // journal has a change of order to reverse even where the facts are the same.
    ASSERT_TRUE(assert_model(part("node00002")));  // back, but first among the parts now
    const Strings after_outer = parts();
    const std::size_t inner = open_edit_journal();
    ASSERT_TRUE(retract_model(part("node00005")));
    ASSERT_TRUE(retract_model(part("node00003")));
    // A node created inside the inner journal must vanish with it, while the parts removed around
    // it return to their places.
    ASSERT_TRUE(assert_model(F("is_node", {A("node00007")})));
    ASSERT_TRUE(assert_model(part("node00007")));
    retractall_model(part("node00006"));
    // At this point only node00002 and node00007 are left as parts. The inner journal is taken
    // back before the outer one and restores the list as it stood when the inner one was opened.
    take_back_edit_journal(inner);
    EXPECT_EQ(parts(), after_outer);
    // The outer journal goes on recording after the inner one is closed, so these removals must be
    // reversed along with the ones made before the inner one.
    ASSERT_TRUE(retract_model(part("node00003")));
    ASSERT_TRUE(retract_model(part("node00006")));
    take_back_edit_journal(outer);
    EXPECT_EQ(parts(), at_start);
    EXPECT_FALSE(anything_done());
}

// Refused changes: identifiers without a slot of the right table, values
// of the wrong form.  Neither the store nor the log changes.
TEST_F(ChangeLogTest, RefusedChangesLeaveStoreAndLogAsTheyWere) {
    committed({F("is_node", {A("node00001")}), F("is_arc", {A("arc00001")}),
               F("subsystem", {A("root"), A("node00001")})});
    // The rows cover identifiers out of range or malformed, a node where an arc is needed and the
    // reverse, an unknown parent, a centre given to an arc, and a bounding box of three numbers
    // where four are needed.
    const Term additions[] = {
        F("is_node", {A("node65535")}),
        F("is_node", {A("node")}),
        F("is_node", {A("arc00001")}),
        F("is_arc", {A("node00001")}),
        F("is_arc", {A("arc123456")}),
        F("subsystem", {A("root"), A("arc00001")}),
        F("subsystem", {A("nowhere"), A("node00001")}),
        F("node_class", {A("arc00001"), A("variable")}),
        F("arc_type", {A("node00001"), A("flow")}),
        F("connection", {A("node00001"), A("node00001"), A("node00002")}),
        F("connection", {A("arc00001"), A("node00001"), A("arc00001")}),
        F("continues", {A("arc00001"), A("node00001")}),
        F("graphical_info", {A("arc00001"), A("centre"), Ints({1, 2})}),
        F("graphical_info", {A("node00001"), A("bounding_box"), Ints({1, 2, 3})}),
    };
    for (const Term& fact : additions) {
        SCOPED_TRACE(show(fact));
        EXPECT_FALSE(assert_model(fact));
    }
    // The last row is well formed but leaves the part open: retract_model refuses that for
    // subsystem and does not take the first match. retractall_model is the call that accepts such
    // a pattern.
    const Term removals[] = {
        F("is_node", {A("node65535")}),
        F("is_node", {A("arc00001")}),
        F("is_arc", {A("node00001")}),
        F("subsystem", {A("root"), A("node70000")}),
        F("subsystem", {A("root"), V()}),
    };
    for (const Term& fact : removals) {
        SCOPED_TRACE(show(fact));
        EXPECT_FALSE(retract_model(fact));
    }
    EXPECT_FALSE(anything_done());
    EXPECT_TRUE(struct_db().node_exists(Atom("node00001")));
    EXPECT_TRUE(struct_db().arc_exists(Atom("arc00001")));
    EXPECT_FALSE(struct_db().node_exists(Atom("node00000")));  // node65535 did not wrap round
    // The one committed placement is still there, which shows that the open removal above did not
    // take it.
    EXPECT_EQ(answers(F("subsystem", {V(), V()})), (Strings{"subsystem(root,node00001)"}));
    EXPECT_FALSE(query_model(F("node_class", {V(), V()})));
}

// A write that replaces a value logs the removal of the old one first, so
// that undoing the move brings it back.
TEST_F(ChangeLogTest, ReplacedValueIsLoggedSoUndoRestoresIt) {
    struct Case {
        Term old_fact, new_fact;
        // The entries expected from writing new_fact over old_fact, in the order a drain gives
        // them.
        Strings entries;
    };
    auto gi = [](const char* e, const char* k, Term v) { return F("graphical_info", {A(e), A(k), v}); };
    // along and centre replace each other although their keys differ: a node holds one or the
    // other. Writing centre [4,5] over along 300 logs the removal of along, then the addition of
    // centre.
    const Case cases[] = {
        {F("node_class", {A("node00001"), A("variable")}), F("node_class", {A("node00001"), A("stock")}),
         {"remove(node_class(node00001,variable))", "add(node_class(node00001,stock))"}},
        {F("arc_type", {A("arc00001"), A("flow")}), F("arc_type", {A("arc00001"), A("influence")}),
         {"remove(arc_type(arc00001,flow))", "add(arc_type(arc00001,influence))"}},
        {gi("node00001", "along", I(300)), gi("node00001", "centre", Ints({4, 5})),
         {"remove(graphical_info(node00001,along,300))", "add(graphical_info(node00001,centre,[4,5]))"}},
        {gi("node00001", "centre", Ints({4, 5})), gi("node00001", "along", I(300)),
         {"remove(graphical_info(node00001,centre,[4,5]))", "add(graphical_info(node00001,along,300))"}},
        {gi("node00001", "bounding_box", Ints({0, 0, 1, 1})), gi("node00001", "bounding_box", Ints({0, 0, 2, 2})),
         {"remove(graphical_info(node00001,bounding_box,[0,0,1,1]))",
          "add(graphical_info(node00001,bounding_box,[0,0,2,2]))"}},
        {gi("arc00001", "caption_offset", Ints({1, 1})), gi("arc00001", "caption_offset", Ints({2, 2})),
         {"remove(graphical_info(arc00001,caption_offset,[1,1]))", "add(graphical_info(arc00001,caption_offset,[2,2]))"}},
        {gi("arc00001", "curve", Ints({1, 1})), gi("arc00001", "curve", Ints({2, 2})),
         {"remove(graphical_info(arc00001,curve,[1,1]))", "add(graphical_info(arc00001,curve,[2,2]))"}},
        // Creating an existing node again clears its class and geometry.
        {F("node_class", {A("node00001"), A("variable")}), F("is_node", {A("node00001")}),
         {"remove(node_class(node00001,variable))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.new_fact));
        SetUp();
        // Every case gets both a node and an arc, so rows about either can share this setup.
        committed({F("is_node", {A("node00001")}), F("is_arc", {A("arc00001")}), c.old_fact});
        ASSERT_TRUE(assert_model(c.new_fact));
        const std::vector<Term> move = drain_log();
        EXPECT_EQ(shown(move), c.entries);

        // The undo works on the store without logging, as the empty log below shows. For the first
        // row it removes class stock and puts variable back.
        undo_entries(move);
        EXPECT_TRUE(query_model(c.old_fact));
        // Creating the node again is not undone by removing it: the node existed before the move,
        // and the only entry logged was the loss of its class.
        if (!c.new_fact.is_compound(Atom("is_node"), 1)) {
            EXPECT_FALSE(query_model(c.new_fact));
        }
        EXPECT_FALSE(anything_done());
    }
}

TEST_F(ChangeLogTest, WritingTheValueAlreadyHeldLogsNothing) {
    const Term facts[] = {
        F("node_class", {A("node00001"), A("variable")}),
        F("graphical_info", {A("node00001"), A("hide_contents"), I(1)}),
        F("graphical_info", {A("node00001"), A("centre"), Ints({3, 3})}),
        F("is_node", {A("node00001")}),
    };
    for (const Term& fact : facts) {
        SCOPED_TRACE(show(fact));
        SetUp();
        committed({F("is_node", {A("node00001")}), fact});
        // The same fact is written twice, and only the first write, already drained, changed the
        // store. For is_node this holds because the node has no class or geometry to clear.
        ASSERT_TRUE(assert_model(fact));
        EXPECT_FALSE(anything_done());
        // The is_node row passes whatever the query answers; for the others the value must still
        // be there after the second write.
        EXPECT_TRUE(query_model(fact) || fact.is_compound(Atom("is_node"), 1));
    }
}

// Removing an is_node, is_arc or subsystem fact that is not there succeeds
// and logs nothing, so undo cannot create phantom elements.
TEST_F(ChangeLogTest, RemovingAbsentRecordsOrPlacementsLogsNothing) {
    committed({F("is_node", {A("node00001")}), F("is_arc", {A("arc00001")}),
               F("subsystem", {A("root"), A("node00001")})});
    // Each of these returns true although nothing is removed, so a caller cannot learn from the
    // result whether the fact was there.
    EXPECT_TRUE(retract_model(F("is_node", {A("node00002")})));
    EXPECT_TRUE(retract_model(F("is_arc", {A("arc00002")})));
    EXPECT_TRUE(retract_model(F("subsystem", {A("root"), A("node00002")})));
    EXPECT_TRUE(retract_model(F("subsystem", {A("node00001"), A("node00001")})));
    EXPECT_FALSE(anything_done());

    // The same calls on facts that do exist log one entry each, in the order they were made.
    EXPECT_TRUE(retract_model(F("subsystem", {A("root"), A("node00001")})));
    EXPECT_TRUE(retract_model(F("is_node", {A("node00001")})));
    EXPECT_TRUE(retract_model(F("is_arc", {A("arc00001")})));
    EXPECT_EQ(drained(), (Strings{"remove(subsystem(root,node00001))", "remove(is_node(node00001))",
                                  "remove(is_arc(arc00001))"}));
}

TEST_F(ChangeLogTest, HideContentsIsLoggedAsStored) {
    committed({F("is_node", {A("node00001")})});
    // Writing 0 to a node that has no such flag succeeds but changes nothing, hence no entry.
    ASSERT_TRUE(assert_model(F("graphical_info", {A("node00001"), A("hide_contents"), I(0)})));
    EXPECT_FALSE(anything_done());
    const Term open = V();
    // An open value is stored as 1 and logged as 1, and the caller's variable is not bound by it.
    ASSERT_TRUE(assert_model(F("graphical_info", {A("node00001"), A("hide_contents"), open})));
    EXPECT_TRUE(open.is_var());
    EXPECT_EQ(drained(), (Strings{"add(graphical_info(node00001,hide_contents,1))"}));
}

// A whole build drained as one move and undone from its entries leaves the
// store and the fact store as empty as they were.
TEST_F(ChangeLogTest, UndoingADrainedBuildOf5000NodesRestoresTheEmptyStore) {
    // Pads the number to five digits, so 7 becomes node00007. With numbers below 5000 the text
    // takes nine characters at most, well within the buffer.
    auto id = [](const char* prefix, int n) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s%05d", prefix, n);
        return A(buf);
    };
    constexpr int nodes = 5000, submodels = 50;
    for (int n = 0; n < nodes; ++n) {
        const Term node = id("node", n);
        const bool submodel = n < submodels;
        ASSERT_TRUE(assert_model(F("is_node", {node})));
        // The first 50 nodes go into root and the rest are spread over them: node 123 goes into
        // node00023. A parent always has a lower number than its parts, so it exists before they
        // are placed.
        ASSERT_TRUE(assert_model(F("subsystem", {submodel ? A("root") : id("node", n % submodels), node})));
        ASSERT_TRUE(assert_model(F("node_class", {node, A(submodel ? "submodel" : "variable")})));
        ASSERT_TRUE(assert_model(F("graphical_info", {node, A("bounding_box"), Ints({n, n, n + 10, n + 10})})));
        ASSERT_TRUE(assert_model(F("graphical_info", {node, A("centre"), Ints({n + 5, n + 5})})));
        ASSERT_TRUE(assert_model(refinement(node.as_atom().text().c_str(), "name", I(n))));
        // Arcs start at number 50 and each joins its node to the one numbered just below, so
        // arc00050 joins node00050 and node00049.
        if (n >= submodels) {
            const Term arc = id("arc", n);
            ASSERT_TRUE(assert_model(F("is_arc", {arc})));
            ASSERT_TRUE(assert_model(F("connection", {node, id("node", n - 1), arc})));
            ASSERT_TRUE(assert_model(F("arc_type", {arc, A("influence")})));
            ASSERT_TRUE(assert_model(F("arc_info", {arc, A("role"), L({})})));
            // The first arc has no predecessor to continue from, since arc00049 is never created.
            if (n > submodels) {
                ASSERT_TRUE(assert_model(F("continues", {id("arc", n - 1), arc})));
            }
        }
    }
    const std::vector<Term> move = drain_log();
    // Six entries for each node, four for each arc and one for each arc but the first: 30000 +
    // 19800 + 4949 = 54749. The exact count also shows that nothing in the build cancelled or
    // replaced anything.
    EXPECT_EQ(move.size(), std::size_t{nodes * 6 + (nodes - submodels) * 4 + (nodes - submodels - 1)});
    EXPECT_EQ(answers(F("subsystem", {V(), V()})).size(), std::size_t{nodes});

    undo_entries(move);
    // Undoing must not itself be logged, or the undone build would count as a new move.
    EXPECT_FALSE(anything_done());
    EXPECT_FALSE(query_model(F("subsystem", {A("root"), V()})));
    EXPECT_FALSE(query_model(F("node_refinement", {V(), V(), V()})));
    EXPECT_FALSE(query_model(F("arc_info", {V(), V(), V()})));
    // Each identifier is asked for by name, so a leftover in a single record or at either end of a
    // connection is found. ASSERT stops at the first one and prints its number, where EXPECT could
    // report thousands.
    for (int n = 0; n < nodes; ++n) {
        const Term node = id("node", n), arc = id("arc", n);
        ASSERT_FALSE(struct_db().node_exists(node.as_atom())) << n;
        ASSERT_FALSE(struct_db().arc_exists(arc.as_atom())) << n;
        ASSERT_FALSE(query_model(F("subsystem", {node, V()}))) << n;
        ASSERT_FALSE(query_model(F("connection", {node, V(), V()}))) << n;
        ASSERT_FALSE(query_model(F("connection", {V(), node, V()}))) << n;
    }
}

}  // namespace
}  // namespace eng::testing
