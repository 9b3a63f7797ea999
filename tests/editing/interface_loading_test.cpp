// Reconnecting border links from interface records: records that match
// crossings already there, loose sections joined into chains, and every
// message the user sees on a difference, with what each answer does.
#include <gtest/gtest.h>

#include "editing/interface_loading.h"
#include "editing/interface_records.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"
#include "model/database.h"
#include "model/link_chains.h"
#include "session/drawing_style.h"
#include "text/reader.h"
#include "text/record_writing.h"

namespace eng::testing {
namespace {

// T holds compartment C, variable X, cloud CL and the submodel S; S holds
// compartment Q and variables Y and Y2 with their function nodes.
class InterfaceLoading : public InputLinkTest {
public:
    // The sd drawing style is set before any node is made. Of the nodes here, CL alone is given a
    // centre, which the flow test needs for its drawn cloud.
    void SetUp() override {
        InputLinkTest::SetUp();
        provide_drawing_style();
        change_style(A("sd"));
        c = named("C", "compartment", top);
        x = named("X", "variable", top);
        cl = drawn("CL", "cloud", top);
        s = named("S", "submodel", top);
        q = named("Q", "compartment", s);
        y = with_function("Y", "variable", s);
        y2 = with_function("Y2", "variable", s);
    }
    // Removes the style fact set in SetUp before the base fixture is torn down, so it can't carry
    // over into the next test.
    void TearDown() override {
        facts().retractall(F("style_is", {V()}));
        InputLinkTest::TearDown();
    }
    Term drawn(const std::string& label, const char* cls, const Term& container) {
        const Term n = named(label, cls, container);
        EXPECT_TRUE(has_new_graphical_attribute(n, of("centre", Ints({10, 10}))));
        return n;
    }
    // The records after the references record, as the reader meets them.
    bool load(const std::string& text) {
        // The references argument positions are left open, as the text starts after that record.
        // Whether the stream was closed is kept in `closed`, because the stream itself ends with
        // this call.
        CodeStream stream(text);
        TermReader reader(stream);
        const bool loaded = load_submodel_interface(reader, stream, s, V(), V());
        closed = !stream.is_open();
        return loaded;
    }
    // The six groups the submodel gives now, as the writer lays them out.
    std::string interface_text() {
        // Three types in two directions, each under its own section record, even when a group has
        // no links. The callback returns false so that each link of a group is written.
        std::string text;
        for (const char* type : {"relation", "flow", "influence"})
            for (const char* direction : {"in", "out"}) {
                text += "\nsection(" + std::string(type) + ", " + direction + ").\n";
                const Term link = V();
                get_submodel_interface(s, A(type), A(direction), V(), link, [&] {
                    text += record_text(link);
                    return false;
                });
            }
        return text;
    }
    // The answer is dereferenced so that callers compare the node itself and not the local
    // variable bound to it.
    Term from_of(const Term& arc) {
        const Term from = V();
        EXPECT_TRUE(is_connector(arc, ends(from, V())));
        return from.deref();
    }
    Term to_of(const Term& arc) {
        const Term to = V();
        EXPECT_TRUE(is_connector(arc, ends(V(), to)));
        return to.deref();
    }
    // The Query commands among those sent (joining sends drawing commands).
    static Strings queries(ScriptedFrontEnd& fe) {
        // Keeps the commands that start with "Query". Tests that join sections use it, since they
        // care about the questions put to the user and not about the drawing traffic.
        Strings out;
        for (const std::string& command : fe.commands())
            if (command.rfind("Query", 0) == 0) out.push_back(command);
        return out;
    }
    bool is_border_of_s(const Term& node) { return has_class(node, A("border")) && is_part_of(node, s); }

    Term c, x, cl, s, q, y, y2;
    bool closed = false;
};

// A round trip: the text written from the model is loaded straight back. Each record must find its
// own crossing, so nothing is logged and nothing is sent.
TEST_F(InterfaceLoading, RecordsOfTheCrossingsAlreadyThereChangeNothingAndAskNothing) {
    const std::vector<Term> f = chain("f", "flow", {{c, s}, {border("fb", s), q}});
    name_arc(f[0], A("F"));
    chain("k", "influence", {{x, s}, {border("kb", s), fn_of(y)}});
    const std::string text = interface_text();
    // Guards the test against passing for nothing: text without link records would also load
    // without a change or a question.
    ASSERT_NE(text.find("link('F','Q',control(any,in))."), std::string::npos) << text;
    ASSERT_NE(text.find("link('X','X',"), std::string::npos) << text;
    drain_log();
    ScriptedFrontEnd fe;
    EXPECT_TRUE(load(text));
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown(drain_log()), Strings{});
    EXPECT_EQ(fe.commands(), Strings{});
}

TEST_F(InterfaceLoading, AnInfluenceRecordJoinsBothLooseInnerSectionsToTheOneOuterSection) {
    const Term k = arc("k", x, s, "influence");
    const Term stand_in = named("X", "variable", s);  // where the cut link now starts inside
    const Term d1 = arc("d1", stand_in, fn_of(y), "influence");
    const Term d2 = arc("d2", stand_in, fn_of(y2), "influence");
    // Joining sends drawing commands that each want a reply, so a generous stock of forty is
    // scripted. The number itself isn't checked.
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    ASSERT_TRUE(load("section(influence, in).\nlink('X', 'X', [entry(any, ' ', in_hierarchy)]).\n"));
    EXPECT_EQ(queries(fe), Strings{});
    EXPECT_TRUE(identical(to_of(k), s));
    const Term b = from_of(d1);
    EXPECT_TRUE(is_border_of_s(b));
    EXPECT_TRUE(identical(from_of(d2), b)) << "the second joins through the first one's border node";
    EXPECT_TRUE(follows(d1, k));
    EXPECT_TRUE(follows(d2, k));
    EXPECT_FALSE(has_class(stand_in, V())) << "the floating stand-in goes";
}

// Before the load, f stops at the cloud outside S and fi starts at a border node inside, with no
// tie between them. The record F to Q brings them together by the name of f and the compartment at
// the end of fi.
TEST_F(InterfaceLoading, AFlowEndingAtADrawnCloudIsMovedOntoTheSubmodelAndContinuedInside) {
    const Term f = arc("f", c, cl, "flow");
    name_arc(f, A("F"));
    const Term old_border = border("ob", s);
    const Term inner = arc("fi", old_border, q, "flow");
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    ASSERT_TRUE(load("section(flow, in).\nlink('F', 'Q', control(any, in)).\n"));
    EXPECT_EQ(queries(fe), Strings{});
    EXPECT_TRUE(identical(to_of(f), s));
    EXPECT_FALSE(has_class(cl, V())) << "the cloud goes";
    // Checks the tie itself as well as the ends, since two sections can touch S on both sides and
    // still not follow one another.
    EXPECT_TRUE(follows(inner, f));
    const Term b = from_of(inner);
    EXPECT_TRUE(is_border_of_s(b));
    EXPECT_FALSE(identical(b, old_border)) << "a new border node";
}

// A flow crossing that is already there, against records of other data.
class InterfaceMessages : public InterfaceLoading {
public:
    // Adds a complete flow F from C through S to Q. The log is drained afterwards, so the checks
    // for an empty log concern the load alone.
    void SetUp() override {
        InterfaceLoading::SetUp();
        const std::vector<Term> f = chain("f", "flow", {{c, s}, {border("fb", s), q}});
        name_arc(f[0], A("F"));
        drain_log();
    }
    // Agrees with the crossing in its flow, compartment and direction, but asks for kg where the
    // crossing has any. The units are the sole difference to report.
    static constexpr const char* mismatch =
        "section(flow, in).\nlink('F', 'Q', control(kg, in)).\n";
    // No influence in this fixture comes from anything called Z, so the record can't be matched to
    // a source.
    static constexpr const char* no_source =
        "section(influence, in).\nlink('Z', 'Z', [entry(any, ' ', in_hierarchy)]).\n";
};

// Each message is tried with both answers. The question is the same either way; the reply alone
// decides whether loading succeeds and the stream is closed.
TEST_F(InterfaceMessages, EachMessageGoesOnOnlyWhenAnsweredMore) {
    struct Case {
        const char* what;
        const char* text;
        const char* reply;
        bool goes_on;
        const char* query;
    };
    const Case cases[] = {
        {"units differ, more", mismatch, "result:more", true,
         "Query {interface_mismatch Found flow F Q control(any,in) control(kg,in)} warning top {} {abort}"},
        {"units differ, abort", mismatch, "result:abort", false,
         "Query {interface_mismatch Found flow F Q control(any,in) control(kg,in)} warning top {} {abort}"},
        {"no loose source, more", no_source, "result:more", true,
         "Query {spare_interface_spec influence in source Z} warning top {} {abort}"},
        {"no loose source, abort", no_source, "result:abort", false,
         "Query {spare_interface_spec influence in source Z} warning top {} {abort}"},
    };
    // The cases share one model. That works because none of them changes it, not even those
    // answered more, as the empty log at the end of each round confirms.
    for (const Case& k : cases) {
        ScriptedFrontEnd fe({k.reply});
        EXPECT_EQ(load(k.text), k.goes_on) << k.what;
        EXPECT_EQ(closed, k.goes_on) << k.what;
        EXPECT_EQ(fe.commands(), Strings{k.query}) << k.what;
        EXPECT_EQ(shown(drain_log()), Strings{}) << k.what;
    }
}

// The order of the two sections matters: the influence record is joined first, then the flow
// record raises the mismatch. The stop therefore comes when there is already a change to undo.
TEST_F(InterfaceMessages, AStopAfterAJoinTakesTheJoinBack) {
    arc("k", x, s, "influence");
    const Term stand_in = named("X", "variable", s);
    arc("d1", stand_in, fn_of(y), "influence");
    drain_log();
    // Every command, the Query among them, gets an empty reply: not more.
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    EXPECT_FALSE(load(std::string("section(influence, in).\nlink('X', 'X', [entry(any, ' ', in_hierarchy)]).\n") +
                      mismatch));
    // The join itself asks nothing, so the single question must be the one about the flow. Its
    // full text is covered by the test of the messages.
    ASSERT_EQ(queries(fe).size(), 1u);
    EXPECT_EQ(queries(fe)[0].rfind("Query {interface_mismatch Found flow", 0), 0u) << queries(fe)[0];
    // Undoing must also clear the log: no trace of the join or of its reversal may be left behind.
    EXPECT_EQ(shown(drain_log()), Strings{});
    EXPECT_TRUE(has_class(stand_in, V())) << "the stand-in is back";
}

// Each text breaks the record format in its own way: a link with no section, a variable as a
// caption, an unknown direction and a term that is neither a section nor a link. The reader stops
// without asking the user.
TEST_F(InterfaceMessages, MalformedRecordsStopTheReaderWithoutAnyChange) {
    const char* texts[] = {
        "link('F', 'Q', control(kg, in)).\n",                  // before any section record
        "section(flow, in).\nlink(_, 'Q', control(any, in)).\n",  // a variable in a record
        "section(flow, sideways).\n",
        "section(flow, in).\nhalt.\n",
    };
    for (const char* text : texts) {
        ScriptedFrontEnd fe;
        EXPECT_FALSE(load(text)) << text;
        // A failed load leaves the stream open; just a load that runs to the end of the records
        // closes it.
        EXPECT_FALSE(closed) << text;
        EXPECT_EQ(fe.commands(), Strings{}) << text;
        EXPECT_EQ(shown(drain_log()), Strings{}) << text;
    }
}

// An empty set of records is a success, not an error. The crossing F, which no record mentions,
// stays as it is.
TEST_F(InterfaceMessages, NoRecordsAfterTheReferencesCloseTheStreamAndChangeNothing) {
    ScriptedFrontEnd fe;
    EXPECT_TRUE(load("\n"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown(drain_log()), Strings{});
}

}  // namespace
}  // namespace eng::testing
