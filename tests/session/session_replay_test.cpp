// Session files replayed step by step in process: each step's records are
// mapped into one slot and left unapplied, a step ends at `pause`, the end
// of the file closes the stream, and a record a replay cannot take ends it
// with the stream closed, the person told.  The front end only names the
// file.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "helpers/engine_paths.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "model/database.h"
#include "model/vocabulary_test_support.h"
#include "session/log_streams.h"
#include "session/change_replay.h"
#include "session/session_replay.h"
#include "session/undo_ring.h"

namespace eng::testing {
namespace {

class SessionReplay : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        make_node(top, "submodel", A("root"));
        initialize_ring(top);
    }
    // Writes the session file and opens it as a stream.
    Term open_session(const std::string& text) {
        std::ofstream(folder / "s.ssn", std::ios::binary) << text;
        ScriptedFrontEnd fe({"result:\"" + (folder / "s.ssn").string() + "\"."});
        const std::optional<Term> stream = open_log(A(engine_path(folder / "s.ssn")));
        EXPECT_TRUE(stream);
        return stream.value_or(A("none"));
    }
    // One step into `slot`: its result, then the slot's entries.
    std::string step(const Term& stream, int slot, const Term pairs, Term& result) {
        result = V();
        if (!run_move_from_file(top, stream, I(slot), pairs, result)) return "fails";
        std::string out = text(result) + " |";
        for (const Term& e : slot_entries(top, slot)) out += " " + text(e);
        return out;
    }
    ScratchFolder folder{"session-replay"};
    const Term top = N(0);
};

TEST_F(SessionReplay, EachStepStoresTheNetOfItsRecordsUnappliedAndTheEndOfTheFileClosesTheStream) {
    make_node(N(1), "variable", top);
    set_counter("node", 1);
    const Term stream = open_session(
        "[top_level_is(node00040), add(node_refinement(node00040, a, 1))].\npause.\n"
        "[add(node_refinement(node00040, k, 2)), add(is_node(node00041))].\n"
        "[remove(node_refinement(node00040, k, 2)), add(subsystem(node00040, node00041))].\npause.\n");
    const Strings before = model_snapshot();
    Term pairs;
    EXPECT_EQ(step(stream, 1, term("[node00000-node00000, node00001-node00001]"), pairs),
              "[node00040-node00000,node00001-node00001] | add(node_refinement(node00000,a,1))");
    EXPECT_EQ(step(stream, 2, pairs, pairs),
              "[node00041-node00002,node00040-node00000,node00001-node00001] |"
              " add(is_node(node00002)) add(subsystem(node00000,node00002))");
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(log_is_open(stream));
    EXPECT_EQ(step(stream, 3, pairs, pairs), "done |");
    EXPECT_FALSE(log_is_open(stream));
    EXPECT_EQ(step(stream, 3, term("[]"), pairs), "fails");
}

// A step keeps what its records, taken in turn, change in the model as it
// stands: the removals a log restarted by File > new begins with remove
// nothing here and cancel none of the additions after them, and the
// addition of a fact the model holds is no change, which a later removal
// then makes one.
TEST_F(SessionReplay, AStepKeepsWhatItsRecordsChangeInTheModelAsItStands) {
    make_node(N(1), "variable", top);
    ASSERT_TRUE(my_assert(term("node_refinement(node00001, name, x)")));
    set_counter("node", 1);
    const Term stream = open_session(
        "[top_level_is(node00040), remove(is_node(node00041)), remove(subsystem(node00040, node00041)),"
        " remove(node_refinement(node00001, k, 2))].\n"
        "[add(is_node(node00041)), add(subsystem(node00040, node00041)), add(node_refinement(node00001, k, 2)),"
        " add(node_refinement(node00001, name, x))].\n"
        "[remove(node_refinement(node00001, name, x))].\n");
    Term pairs;
    EXPECT_EQ(step(stream, 1, term("[node00000-node00000, node00001-node00001]"), pairs),
              "done | add(is_node(node00002)) add(subsystem(node00000,node00002)) add(node_refinement(node00001,k,2))"
              " remove(node_refinement(node00001,name,x))");
}

// The person is told where the replay stopped, and why: the record's
// number in the file and the reason.
TEST_F(SessionReplay, AStepWordOrAnUnmappableRecordEndsTheReplayWithTheStreamClosedAndIsTold) {
    const struct {
        const char* text;
        const char* told;
    } cases[] = {
        {"[add(node_refinement(node00000, a, 1))].\nundo.\n", "record(2,unknown_record(undo/0))"},
        {"[add(node_refinement(node00000, a, 1))].\n[translated([q-r])].\n", "record(2,unmapped_header(translated/1))"},
        {"[add(node_refinement(node00000, a, 1))].\n[add(evil(1))].\n", "record(2,unknown_fact(evil/1))"},
        {"[add(node_refinement(node00000, a, 1))].\n[add(.\n", "record(2,error(syntax_error("},
    };
    for (const auto& c : cases) {
        clear_slot(top, 1);
        const Term stream = open_session(c.text);
        ScriptedFrontEnd fe({"result:ok"});
        Term result;
        EXPECT_EQ(step(stream, 1, term("[node00000-node00000]"), result), "fails") << c.text;
        EXPECT_EQ(slot_entries(top, 1).size(), 1u) << c.text;
        EXPECT_FALSE(log_is_open(stream)) << c.text;
        ASSERT_EQ(fe.commands().size(), 1u) << c.text;
        const std::string told = fe.commands()[0];
        EXPECT_TRUE(told.starts_with("Query {session_stopped ")) << told;
        EXPECT_NE(told.find(std::string("s.ssn ") + c.told), std::string::npos) << told;
        EXPECT_TRUE(told.ends_with("} warning top {} {ok}")) << told;
    }
}

// A step that would leave an element the model cannot hold is not made:
// the replay stops at it and the person is told the rule it breaks, here
// a function node with no host to give an equation to.
TEST_F(SessionReplay, AStepThatWouldBreakARuleOfTheModelIsNotMadeAndEndsTheReplayTold) {
    const Strings before = model_snapshot();
    const Term stream = open_session(
        "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, function))].\n");
    ScriptedFrontEnd fe({"result:ok"});
    Term result;
    EXPECT_EQ(step(stream, 1, term("[node00000-node00000]"), result).substr(0, 5), "fails");
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(log_is_open(stream));
    ASSERT_EQ(fe.commands().size(), 1u);
    EXPECT_NE(fe.commands()[0].find("s.ssn record(1,ill_formed(function_without_host(node00001)))"), std::string::npos)
        << fe.commands()[0];
}

// A link's sections meet at a submodel and at a border node inside it.
// A file whose outer section ends at the border node itself, as no engine
// writes one, makes a link joining two containers: the replay stops at
// it, told, rather than lose the link unseen, whether the submodel is
// still there or the person has since taken it away.
TEST_F(SessionReplay, ALinkWhoseSectionsMeetAtTheBorderNodeEndsTheReplayTold) {
    for (const bool submodel_gone : {false, true}) {
        clear_slot(top, 1);
        clear_slot(top, 2);
        const Term stream = open_session(
            "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, variable)),"
            " add(is_node(node00003)), add(subsystem(node00000, node00003)), add(node_class(node00003, submodel)),"
            " add(is_node(node00002)), add(subsystem(node00003, node00002)), add(node_class(node00002, variable))].\n"
            "pause.\n"
            "[add(is_node(node00004)), add(subsystem(node00003, node00004)), add(node_class(node00004, border)),"
            " add(is_arc(arc00001)), add(connection(node00004, node00001, arc00001)), add(arc_type(arc00001, influence)),"
            " add(is_arc(arc00002)), add(connection(node00002, node00004, arc00002)), add(arc_type(arc00002, influence)),"
            " add(continues(arc00001, arc00002))].\n");
        Term pairs;
        ASSERT_NE(step(stream, 1, term("[node00000-node00000]"), pairs), "fails");
        enact_changes(top, I(1), A("forward"));
        if (submodel_gone) {
            const Term s = V();
            ASSERT_TRUE(query_model(F("node_class", {s, A("submodel")})));
            for (const char* fact : {"node_class(S, submodel)", "subsystem(node00000, S)", "is_node(S)"})
                ASSERT_TRUE(my_retract(term(std::regex_replace(fact, std::regex("S"), text(s)))));
            const Term v = V();
            ASSERT_TRUE(query_model(F("subsystem", {s, v})));
            ASSERT_TRUE(my_retract(F("subsystem", {s, v})));
            ASSERT_TRUE(my_assert(F("subsystem", {top, v})));
        }
        const Strings before = model_snapshot();
        ScriptedFrontEnd fe({"result:ok"});
        Term result;
        EXPECT_EQ(step(stream, 2, pairs, result).substr(0, 5), "fails");
        EXPECT_EQ(model_snapshot(), before);
        EXPECT_FALSE(log_is_open(stream));
        ASSERT_EQ(fe.commands().size(), 1u);
        EXPECT_NE(fe.commands()[0].find("s.ssn record(3,ill_formed(arc_across_containers(arc"), std::string::npos)
            << fe.commands()[0];
    }
}

TEST_F(SessionReplay, ACutOffLastRecordIsLeftOutAndTold) {
    const Term stream = open_session("[add(node_refinement(node00000, a, 1))].\n[add(node_ref");
    ScriptedFrontEnd fe({"result:ok"});
    Term result;
    EXPECT_EQ(step(stream, 1, term("[node00000-node00000]"), result), "done | add(node_refinement(node00000,a,1))");
    ASSERT_EQ(fe.commands().size(), 1u);
    EXPECT_TRUE(fe.commands()[0].starts_with("Query {truncated_autosave ")) << fe.commands()[0];
    EXPECT_FALSE(log_is_open(stream));
}

}  // namespace
}  // namespace eng::testing
