// Logged changes to the model, and the taking back of an edit journal,
// with a few more bytes of memory each time, from none to enough.
// Wherever the memory runs out, the model and its change log agree: what
// the log holds pending, undone, gives back the model as it was before
// the change; and a journal taken back, whole or as far as the memory
// went, leaves its changes not reached whole in the store and in the log.
#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "helpers/memory_watch.h"
#include "model/edit_journal.h"
#include "model_test_support.h"
#include "terms/error.h"

namespace eng::testing {
namespace {

class ChangesShortOfMemory : public ModelStoreTest {
public:
    // A committed model: node00001 in root holding node00002..node00005,
    // classes, centres and a refinement each, and arc00001 from node00002
    // to node00003.
    void SetUp() override {
        ModelStoreTest::SetUp();
        const Term top = A("node00001");
        ASSERT_TRUE(assert_model(F("is_node", {top})));
        ASSERT_TRUE(assert_model(F("subsystem", {A("root"), top})));
        ASSERT_TRUE(assert_model(F("node_class", {top, A("submodel")})));
        for (int n = 2; n <= 5; ++n) {
            const Term node = N(n);
            ASSERT_TRUE(assert_model(F("is_node", {node})));
            ASSERT_TRUE(assert_model(F("subsystem", {top, node})));
            ASSERT_TRUE(assert_model(F("node_class", {node, A("variable")})));
            ASSERT_TRUE(assert_model(F("graphical_info", {node, A("centre"), Ints({10 * n, 20})})));
            ASSERT_TRUE(assert_model(F("node_refinement", {node, A("name"), A("v" + std::to_string(n))})));
        }
        ASSERT_TRUE(assert_model(F("is_arc", {A("arc00001")})));
        ASSERT_TRUE(assert_model(F("connection", {N(3), N(2), A("arc00001")})));
        ASSERT_TRUE(assert_model(F("arc_type", {A("arc00001"), A("influence")})));
        drain_log();
    }

    static Term N(int n) {
        std::string id = std::to_string(n);
        return A("node" + std::string(5 - id.size(), '0') + id);
    }

    // Every fact of the model, in the store's order.
    static Strings model() {
        Strings out;
        for (int n = 1; n <= 7; ++n) {
            if (struct_db().node_exists(N(n).as_atom())) out.push_back("is_node(" + show(N(n)) + ")");
            const Strings centre = answers(F("graphical_info", {N(n), A("centre"), V()}));
            out.insert(out.end(), centre.begin(), centre.end());
        }
        if (struct_db().arc_exists(Atom("arc00001"))) out.push_back("is_arc(arc00001)");
        for (const Term& pattern :
             {F("subsystem", {V(), V()}), F("node_class", {V(), V()}), F("node_refinement", {V(), V(), V()}),
              F("connection", {V(), V(), V()}), F("arc_type", {V(), V()})}) {
            const Strings found = answers(pattern);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

    // What the change log holds pending, undone without logging, must give
    // back the facts the model had before (each fact put back goes last
    // among its kind, so the order is not compared): every change made is
    // one the log holds, and no entry names a change the store has not.
    static void expect_log_agrees_with(const Strings& before) {
        undo_entries(drain_log());
        EXPECT_EQ(sorted(model()), sorted(before));
    }
    static Strings sorted(Strings facts) {
        std::sort(facts.begin(), facts.end());
        return facts;
    }

    static constexpr long long budget_step = 8;
};

struct Change {
    const char* name;
    void (*make)();
};

// The logged changes an edit is made of: an addition and one that
// replaces a value, a removal of a named fact and of a pattern, of a
// part, of a whole node's record, and a link that goes in at both ends.
const Change changes[] = {
    {"a new node placed, classed and named",
     [] {
         assert_model(F("is_node", {A("node00006")}));
         assert_model(F("subsystem", {A("node00001"), A("node00006")}));
         assert_model(F("node_class", {A("node00006"), A("function")}));
         assert_model(F("node_refinement", {A("node00006"), A("name"), A("f")}));
     }},
    {"a class and a centre replaced",
     [] {
         assert_model(F("node_class", {A("node00002"), A("stock")}));
         assert_model(F("graphical_info", {A("node00003"), A("centre"), Ints({7, 7})}));
     }},
    {"named facts removed",
     [] {
         retract_model(F("node_class", {A("node00004"), V()}));
         retract_model(F("node_refinement", {A("node00004"), A("name"), V()}));
         retract_model(F("graphical_info", {A("node00004"), A("centre"), V()}));
     }},
    {"a node deleted", [] {
         retract_model(F("subsystem", {A("node00001"), A("node00005")}));
         retractall_model(F("node_class", {A("node00005"), V()}));
         retractall_model(F("graphical_info", {A("node00005"), V(), V()}));
         retractall_model(F("node_refinement", {A("node00005"), V(), V()}));
         retract_model(F("is_node", {A("node00005")}));
     }},
    {"every part of a node taken out", [] { retractall_model(F("subsystem", {A("node00001"), V()})); }},
    {"a link moved to another end",
     [] {
         retract_model(F("connection", {A("node00003"), A("node00002"), A("arc00001")}));
         assert_model(F("connection", {A("node00004"), A("node00002"), A("arc00001")}));
     }},
};

TEST_F(ChangesShortOfMemory, AChangeAndItsLogEntryAreMadeTogetherOrNotAtAll) {
    for (const bool journal : {false, true}) {
        for (const Change& change : changes) {
            bool ran_short = true;
            for (long long budget = 0; ran_short; budget += budget_step) {
                SCOPED_TRACE(std::string(change.name) + (journal ? ", in a journal, " : ", ") +
                             std::to_string(budget) + " bytes");
                SetUp();
                const Strings before = model();
                const Strings parts = answers(F("subsystem", {V(), V()}));
                std::size_t mark = 0;
                if (journal) mark = open_edit_journal();
                ran_short = runs_short_within(budget, change.make);
                if (journal) {
                    // Taken back with room: the model's facts as before
                    // (one put back into the fact store goes last among
                    // its kind), the parts of each node in their order,
                    // nothing pending.
                    take_back_edit_journal(mark);
                    EXPECT_EQ(sorted(model()), sorted(before));
                    EXPECT_EQ(answers(F("subsystem", {V(), V()})), parts);
                    EXPECT_FALSE(anything_done());
                    continue;
                }
                expect_log_agrees_with(before);
            }
        }
    }
}

// An edit made with room, then taken back with a few more bytes each
// time: what is not taken back stays whole, each change with its entries.
TEST_F(ChangesShortOfMemory, TakingBackThatRunsShortLeavesWhatItDidNotReachWholeInStoreAndLog) {
    for (const Change& change : changes) {
        bool ran_short = true;
        for (long long budget = 0; ran_short; budget += budget_step) {
            SCOPED_TRACE(std::string(change.name) + ", " + std::to_string(budget) + " bytes");
            SetUp();
            const Strings before = model();
            const std::size_t mark = open_edit_journal();
            change.make();
            ran_short = runs_short_within(budget, [&] { take_back_edit_journal(mark); });
            EXPECT_FALSE(edit_journal_open());
            if (!ran_short) {
                EXPECT_FALSE(anything_done());
            }
            expect_log_agrees_with(before);
        }
    }
}

// What the outermost journal hands over where its taking back runs short,
// kept here as the session keeps it, for as long as a test lives.
class RemnantsKept {
public:
    RemnantsKept() {
        hooks::taking_back_fell_short.fill([this](JournalRemnant&& left) { kept.emplace(std::move(left)); });
    }
    ~RemnantsKept() { hooks::taking_back_fell_short.reset(); }
    RemnantsKept(const RemnantsKept&) = delete;
    RemnantsKept& operator=(const RemnantsKept&) = delete;
    std::optional<JournalRemnant> kept;
};

// The same, and the remnant taken back once memory is there again: the
// model as it was, the parts of each node in their order, nothing pending.
TEST_F(ChangesShortOfMemory, ARemnantTakenBackWithRoomGivesBackTheModelAsItWas) {
    RemnantsKept remnants;
    for (const Change& change : changes) {
        bool ran_short = true;
        for (long long budget = 0; ran_short; budget += budget_step) {
            SCOPED_TRACE(std::string(change.name) + ", " + std::to_string(budget) + " bytes");
            SetUp();
            remnants.kept.reset();
            const Strings before = model();
            const Strings parts = answers(F("subsystem", {V(), V()}));
            const std::size_t mark = open_edit_journal();
            change.make();
            ran_short = runs_short_within(budget, [&] { take_back_edit_journal(mark); });
            ASSERT_EQ(remnants.kept.has_value(), ran_short);
            if (ran_short) {
                remnants.kept->take_back();
                EXPECT_TRUE(remnants.kept->taken_back());
            }
            EXPECT_EQ(sorted(model()), sorted(before));
            EXPECT_EQ(answers(F("subsystem", {V(), V()})), parts);
            EXPECT_FALSE(anything_done());
        }
    }
}

// A journal inside another leaves what it did not reach to the outer one,
// which takes it back: no remnant.
TEST_F(ChangesShortOfMemory, AnInnerJournalThatRunsShortLeavesTheRestToTheOuterOne) {
    RemnantsKept remnants;
    const Strings before = model();
    const std::size_t outer = open_edit_journal();
    const std::size_t inner = open_edit_journal();
    changes[3].make();
    ASSERT_TRUE(runs_short_within(0, [&] { take_back_edit_journal(inner); }));
    EXPECT_FALSE(remnants.kept.has_value());
    take_back_edit_journal(outer);
    EXPECT_EQ(sorted(model()), sorted(before));
    EXPECT_FALSE(anything_done());
}

// Inside a journal that spans goals (a gesture's), the outermost journal
// of a goal hands over as its remnant what it did not reach, and only
// that: the spanning journal keeps its own changes, to take back or keep
// with its gesture.
TEST_F(ChangesShortOfMemory, AGoalsJournalInsideASpanningOneHandsOverOnlyItsOwnRemnant) {
    RemnantsKept remnants;
    const Strings before = model();
    const std::size_t gesture = open_spanning_edit_journal();
    changes[1].make();
    const Strings moved = model();
    const std::size_t goal = open_edit_journal();
    const std::size_t edit = open_edit_journal();
    changes[3].make();
    // The edit leaves what it did not reach to the goal's journal.
    ASSERT_TRUE(runs_short_within(0, [&] { take_back_edit_journal(edit); }));
    EXPECT_FALSE(remnants.kept.has_value());
    ASSERT_TRUE(runs_short_within(0, [&] { take_back_edit_journal(goal); }));
    ASSERT_TRUE(remnants.kept.has_value());
    EXPECT_EQ(edit_journal_depth(), 1u);
    remnants.kept->take_back();
    EXPECT_EQ(sorted(model()), sorted(moved));
    take_back_edit_journal(gesture);
    EXPECT_EQ(sorted(model()), sorted(before));
    EXPECT_FALSE(anything_done());
}

// Once the log has drained, the entries a remnant would restore have left
// it for good: taking it back is refused, and it is dropped.
TEST_F(ChangesShortOfMemory, ARemnantWhoseEntriesTheLogDrainedIsDropped) {
    RemnantsKept remnants;
    const std::size_t mark = open_edit_journal();
    changes[3].make();
    ASSERT_TRUE(runs_short_within(0, [&] { take_back_edit_journal(mark); }));
    ASSERT_TRUE(remnants.kept.has_value());
    drain_log();
    const Strings drained = model();
    EXPECT_THROW(remnants.kept->take_back(), EngineError);
    EXPECT_TRUE(remnants.kept->taken_back());
    EXPECT_EQ(model(), drained);
}

}  // namespace
}  // namespace eng::testing
