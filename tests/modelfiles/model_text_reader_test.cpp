// The model text reader: the golden model read back in copy and merge
// mode, the header and its versions, deferred records and their report,
// misparsed records, records without handler, and the version check.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/change_log.h"
#include "model_text_test_support.h"
#include "terms/error.h"
#include "text/internal_encoding.h"

namespace eng::testing {
namespace {

// A node line gives the parent, the class (a dash when there is none) and three lists. An arc line
// gives its two ends and the class, and its last list names the nodes placed in the arc: node00004
// sits in arc00001 and so appears in both lines.
const Strings golden_model = {
    "node00000 in root - [] [] []",
    "node00001 in node00000 compartment [max_val= 1.0e+20,name=stock] [] [centre=[130,120]]",
    "node00002 in node00000 function [spec='100',units=kg,value=100] [] []",
    "node00003 in node00000 cloud [] [] [centre=[40,120]]",
    "node00004 in arc00001 function [spec=rate,units=kg/day,value=rate] [] [along=550]",
    "node00005 in node00000 variable [name=rate] [] [centre=[85,40]]",
    "node00006 in node00000 function [spec='0.25',units=kg/day,value= 0.25] [] []",
    "arc00001 node00003->node00001 flow [name=inflow] [curve=[550,1000]] [node00004]",
    "arc00002 node00002->node00001 influence [] [] []",
    "arc00003 node00006->node00005 influence [] [] []",
    "arc00004 node00005->node00004 influence [] [] []",
};

// File version 10.5 means program version 6.5. Tests that are not about versions start from this
// header, so no version question mixes with the ones they count.
const std::string header = "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n";

// The classes set, in the order the change log holds them.
Strings classes_set_in_order() {
    // Reading the log also empties it, so a test has to drain it before the load if entries from
    // its own preparation are not to be counted. Only additions of a class are kept, and of those
    // just the element's identifier.
    Strings out;
    for (const Term& entry : drain_log())
        if (entry.is_compound(Atom("add"), 1) && entry.arg(0).is_compound(Atom("node_class"), 2))
            out.push_back(show(entry.arg(0).arg(0)));
    return out;
}

using ModelTextReader = ModelTextTest;

TEST_F(ModelTextReader, GoldenTextLoadsIntoAFreshTopLevelModelInCopyMode) {
    make_top_level();
    // The local variable hides the member function of the same name from its own initialiser on,
    // so the call needs this->.
    const Load load = this->load(golden_text());
    EXPECT_EQ(load.mapping(), "copy");
    // The leading blank belongs to the float as it is written, so the expected text must keep it.
    EXPECT_EQ(load.version(), " 6.5");
    EXPECT_EQ(describe_model(), golden_model);
    // The valve's record waits for its flow and is placed in the first pass,
    // so nothing is reported and nothing is asked.
    EXPECT_EQ(load.progress(), (Strings{"reading_file {}", "pl_coord {}"}));
    EXPECT_TRUE(load.sent("Query").empty());
}

// The expected list is the one used for the plain text, so neither the carriage returns nor the
// longer exponents may leave a trace in a name or a value such as max_val.
TEST_F(ModelTextReader, CrLfLineEndsAndThreeDigitExponentsLoadTheSameModel) {
    make_top_level();
    const Load load = this->load(golden_text_crlf());
    EXPECT_EQ(load.mapping(), "copy");
    EXPECT_EQ(describe_model(), golden_model);
    EXPECT_TRUE(load.sent("Query").empty());
}

TEST_F(ModelTextReader, GoldenTextMergesBesideNodesOfTheSameIdentifiers) {
    make_top_level();
    // These take node00001 to node00006, the identifiers of all the nodes in the golden text,
    // while its arc identifiers stay free.
    for (int i = 1; i <= 6; ++i) make_node(N(i), "variable", A("node00000"));
    const Load load = this->load(golden_text());
    // The pairs stand newest first. Read from the back, nodes 1, 2, 3, 5 and 6 become 101 to 105,
    // then arc00001 is mapped, and node00004, which lies in that arc, comes after it as 106. The
    // arcs keep their identifiers because nothing held them.
    EXPECT_EQ(load.mapping(),
              "[arc00004-arc00004,arc00003-arc00003,arc00002-arc00002,node00004-node00106,arc00001-arc00001,"
              "node00006-node00105,node00005-node00104,node00003-node00103,node00002-node00102,"
              "node00001-node00101]");
    const Strings model = describe_model();
    const Strings expected_new = {
        "node00101 in node00000 compartment [max_val= 1.0e+20,name=stock] [] [centre=[130,120]]",
        "node00104 in node00000 variable [name=rate] [] [centre=[85,40]]",
        "node00106 in arc00001 function [spec=rate,units=kg/day,value=rate] [] [along=550]",
        "arc00001 node00103->node00101 flow [name=inflow] [curve=[550,1000]] [node00106]",
        "arc00004 node00104->node00106 influence [] [] []",
    };
    // Parents, arc ends and arc contents must all use the new identifiers: the flow now runs from
    // node00103 to node00101 and holds node00106.
    for (const std::string& line : expected_new)
        EXPECT_NE(std::find(model.begin(), model.end(), line), model.end()) << line;
    // The node that was there first must come through the merge unchanged, with no name taken over
    // from the file's node00001.
    EXPECT_NE(std::find(model.begin(), model.end(), "node00001 in node00000 variable [] [] []"), model.end());
}

// The mapping tells the mode: a copy gives the word copy, and a merge gives a list of pairs, even
// where an identifier is paired with itself.
TEST_F(ModelTextReader, ModeIsMergeUnlessTheTargetIsTheOnlyPlacedNode00000) {
    make_top_level();
    make_node(N(7), "submodel", A("node00000"));
    const std::string text = header + "roots([node00007]).\n";
    // Into the submodel node00007: merge, and node00007 is taken.
    EXPECT_EQ(load(text, "node00007").mapping(), "[node00007-node00001]");
    // node00000 beside another top-level model: merge as well.
    EXPECT_TRUE(is_new_part_of(N(9), A("root")));
    // A merge replaces just the identifiers that are taken, so the free node00008 is paired with
    // itself.
    EXPECT_EQ(load(header + "roots([node00008]).\n").mapping(), "[node00008-node00008]");
}

// An identifier that something in the engine still holds (here a
// pending removal, which taking back the move would undo) may name an
// element that comes back under it, so no load keeps it: into an empty
// node00000 the file's own numbering is kept only while none of its
// identifiers is held, and a merge gives each held one a fresh
// identifier.  An identifier whose element was made and deleted with
// nothing left to bring it back is kept.
TEST_F(ModelTextReader, AnIdentifierSomethingStillHoldsIsNeverKept) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "not held");
        // Both turns share one test body, so the store has to be set up anew or the second would
        // see the first one's model.
        SetUp();
        make_top_level();
        for (const char* id : {"node00003", "arc00002"}) {
            const Atom a = A(id).as_atom();
            const bool node = std::string(id).starts_with("node");
            // Making and deleting the element leaves the identifier without an element in either
            // turn. What differs between the turns is the retraction below, which leaves a pending
            // removal that still names it.
            ASSERT_TRUE(node ? struct_db().create_node(a) : struct_db().create_arc(a));
            if (node) struct_db().delete_node(a);
            else struct_db().delete_arc(a);
            if (held) retract_from_current(Term::compound(node ? "is_node" : "is_arc", {A(id)}));
        }
        const Load load = this->load(golden_text());
        // With nothing holding the two identifiers the file's numbering stays, and the merge
        // expectations below do not apply.
        if (!held) {
            EXPECT_EQ(load.mapping(), "copy");
            continue;
        }
        // Only the two held identifiers change. Nodes and arcs are numbered apart, so both can
        // become 101: node00003 gives node00101 and arc00002 gives arc00101.
        EXPECT_EQ(load.mapping(),
                  "[arc00004-arc00004,arc00003-arc00003,arc00002-arc00101,node00004-node00004,arc00001-arc00001,"
                  "node00006-node00006,node00005-node00005,node00003-node00101,node00002-node00002,"
                  "node00001-node00001]");
        // The renamed elements must be found under their new identifiers wherever they are used,
        // so arc00001 has to start at node00101.
        const Strings model = describe_model();
        for (const char* line : {"node00101 in node00000 cloud [] [] [centre=[40,120]]",
                                 "arc00001 node00101->node00001 flow [name=inflow] [curve=[550,1000]] [node00004]",
                                 "arc00101 node00002->node00001 influence [] [] []"})
            EXPECT_NE(std::find(model.begin(), model.end(), line), model.end()) << line;
    }
}

// The copy test reads the text: a word that names a held identifier (a
// caption reading like one too) turns a load into a merge, the target's
// own identifier does not, and neither does a word that only begins like
// one.
TEST_F(ModelTextReader, CopyModeNeedsEveryIdentifierTheTextNamesUnheld) {
    // The cases differ in one word of the text. A caption of node00007 forces a merge although no
    // element of the file uses it, while node00007x and xarc00007, one longer at the end and one
    // at the front, do not. In the last case the held identifier is the element itself, so it also
    // gets a new one.
    struct Case {
        const char* records;
        const char* mapping;
    } cases[] = {
        {"roots([node00001]).\nnode(node00001,variable,[],[name=node00000],[]).\n", "copy"},
        {"roots([node00001]).\nnode(node00001,variable,[],[name=node00007],[]).\n", "[node00001-node00001]"},
        {"roots([node00001]).\nnode(node00001,variable,[],[name=node00007x],[]).\n", "copy"},
        {"roots([node00001]).\nnode(node00001,variable,[],[name=xarc00007],[]).\n", "copy"},
        {"roots([node00001]).\nnode(node00001,variable,[],[name=arc00007],[]).\n", "[node00001-node00001]"},
        {"roots([node00007]).\nnode(node00007,variable,[],[],[]).\n", "[node00007-node00001]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        SetUp();
        make_top_level();
        // Both identifiers are held in every case, so a different mapping can come from the text
        // alone.
        ASSERT_TRUE(struct_db().create_node(A("node00007").as_atom()));
        struct_db().delete_node(A("node00007").as_atom());
        retract_from_current(Term::compound("is_node", {A("node00007")}));
        ASSERT_TRUE(struct_db().create_arc(A("arc00007").as_atom()));
        struct_db().delete_arc(A("arc00007").as_atom());
        retract_from_current(Term::compound("is_arc", {A("arc00007")}));
        EXPECT_EQ(load(header + c.records).mapping(), c.mapping);
    }
}

TEST_F(ModelTextReader, HeaderOnlyGivesTheStartingMappingAndPlacesNothing) {
    make_top_level();
    const Load load = this->load(header);
    // The mode is settled even when no record follows the header.
    EXPECT_EQ(load.mapping(), "copy");
    EXPECT_EQ(describe_model(), Strings{"node00000 in root - [] [] []"});
}

// The header shapes, the versions and the upgrade chain, with running
// version 6.1.
struct VersionCase {
    // A label, printed with each failed comparison.
    const char* what;
    std::string text;
    // The file's version less four, written as a float with its leading blank, or -1 when the text
    // has no header of the expected shape.
    const char* program_version;
    Strings steps;        // progress messages after reading_file and pl_coord
    // Whether the load leaves c_new with the value 0 on the top-level node.
    bool marked_for_rebuild;
    Strings questions;
};

class ReaderVersions : public ModelTextTest, public ::testing::WithParamInterface<VersionCase> {};

// The order is the order the steps run in, and the cases pick a tail of it by index: 3 is the step
// to 4.3 and 4 is the step to 4.8. A step added in front of those moves the indices the cases use.
const Strings all_steps = {"updating_v {0.0}", "updating_v {2.0}", "updating_v {4.0}", "pl_convert_to {4.3}",
                           "updating_v {4.8}", "updating_v {5.0}", "updating_v {5.5}", "updating_v {5.8}",
                           "pl_convert_from {5.x}", "updating_v {5.x}"};
// The index may be at most the length of the list, as it is added to the iterator unchecked.
Strings steps_from(std::size_t first) { return Strings(all_steps.begin() + first, all_steps.end()); }

TEST_P(ReaderVersions, RunTheStepsBelowTheirThresholdsAndCheckTheVersion) {
    const VersionCase& c = GetParam();
    // This has to come before the load, which compares the file's version with it. Version 6.0 is
    // below 6.1 and runs the last step, 6.5 is newer but of the same major version and passes
    // without a question, and 7.0 raises one.
    set_running_version("6.1");
    make_top_level();
    const Load load = this->load(c.text);
    EXPECT_EQ(load.version(), c.program_version) << c.what;
    Strings progress = load.progress();
    // The next comparison skips the first two messages, so a shorter list has to end the test
    // before the iterator would run past its end.
    ASSERT_GE(progress.size(), 2u) << c.what;
    EXPECT_EQ(Strings(progress.begin() + 2, progress.end()), c.steps) << c.what;
    EXPECT_EQ(has_model_refinement(A("node00000"), of("c_new", I(0))), c.marked_for_rebuild) << c.what;
    EXPECT_EQ(load.sent("Query"), c.questions) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderVersions,
    ::testing::Values(
        VersionCase{"newer major version", "source(program='RYN',version= 11.0,date=d).\n", " 7.0", {}, false,
                    {"Query {future_shock \\ 7.0} warning top {} {ok}"}},
        VersionCase{"10.0: only the last step, and a rebuild", "source(program='RYN',version= 10.0,date=d).\n",
                    " 6.0", {"updating_v {5.x}"}, true, {}},
        VersionCase{"10.1: the running version", "source(program='RYN',version= 10.1,date=d).\n", " 6.1", {},
                    false, {}},
        VersionCase{"10.5: a newer minor version", "source(program='RYN',version= 10.5,date=d).\n", " 6.5", {},
                    false, {}},
        VersionCase{"8.3 skips the step to 4.3", "source(program='RYN',version= 8.3,date=d).\n", " 4.3",
                    steps_from(4), true, {}},
        VersionCase{"8.5 runs it before the step to 4.8", "source(program='RYN',version= 8.5,date=d).\n",
                    " 4.5", steps_from(3), true, {}},
        VersionCase{"an empty file has no header", "", "-1", all_steps, true, {}},
        VersionCase{"source/2", "source(program='RYN',version= 10.0).\n", " 6.0", {"updating_v {5.x}"}, true, {}},
        VersionCase{"source/4", "source(program='RYN',version=11,author=x,date=d).\n", " 7.0", {}, false,
                    {"Query {future_shock \\ 7.0} warning top {} {ok}"}},
        VersionCase{"a first term of another shape is a record", "roots([]).\n", "-1", all_steps, true, {}}));

// The two bytes of the accented letter must become the one internal form of U+00E9. The header's
// version, 10.0 here, is what turns the decoding on.
TEST_F(ModelTextReader, FilesFromVersionTenOnAreDecodedFromUtf8) {
    make_top_level();
    const std::string records = "roots([node00001]).\nnode(node00001,variable,[],[name='caf\xc3\xa9'],[]).\n";
    load("source(program='RYN',version= 10.0,date=d).\n" + records);
    // An unbound variable: the query below binds it to the name found, and it can be read only
    // once that query has succeeded.
    const Term name = V();
    ASSERT_TRUE(has_class_refinement(N(1), of("name", name)));
    EXPECT_EQ(name.as_atom().text(), "caf" + unicode_to_ttfn(0xE9));
}

// Version 9.9 is just under the limit, so the same two bytes stay two separate characters of the
// name.
TEST_F(ModelTextReader, FilesBeforeVersionTenAreReadByteForByte) {
    make_top_level();
    const std::string records = "roots([node00001]).\nnode(node00001,variable,[],[name='caf\xc3\xa9'],[]).\n";
    load("source(program='RYN',version= 9.9,date=d).\n" + records);
    const Term name = V();
    ASSERT_TRUE(has_class_refinement(N(1), of("name", name)));
    EXPECT_EQ(name.as_atom().text(), "caf\xc3\xa9");
}

TEST_F(ModelTextReader, InvalidUtf8AfterAVersionTenHeaderFailsSilentlyPlacingNothing) {
    make_top_level();
    // The byte C3 opens a two-byte sequence, and the bracket after it cannot continue one. The
    // roots record before it is well formed, yet it must place nothing, so the text has to be
    // decoded before its records are acted on.
    const Load load = this->load("source(program='RYN',version= 10.0,date=d).\nroots([node00001]).\n'\xc3('.\n");
    EXPECT_FALSE(load.result);
    EXPECT_TRUE(load.sent("Query").empty());
    EXPECT_EQ(describe_model(), Strings{"node00000 in root - [] [] []"});
}

TEST_F(ModelTextReader, UnopenableFileFailsAfterTheWarning) {
    make_top_level();
    const Load load = load_path("/nonexistent-folder/model.pl");
    EXPECT_FALSE(load.result);
    // The count is asserted because the next line takes the first question by index.
    ASSERT_EQ(load.sent("Query").size(), 1u);
    EXPECT_EQ(load.sent("Query")[0].rfind("Query {bad_access ", 0), 0u);
    // The load stops before it shows progress, unlike loads of files that open.
    EXPECT_TRUE(load.sent("FillProgressBox").empty());
}

// The fifth record does not read: the question, then `more` goes on.
const std::string fifth_record_broken = header +
                                        "roots([node00001,node00002,node00003]).\n"
                                        "node(node00001,variable,[],[],[]).\n"
                                        "node(node00002,variable,[],[],[]).\n"
                                        "properties([]).\n"
                                        "node(node00003,variable,[],[],[)].\n"
                                        "node(node00004,variable,[],[],[]).\n"
                                        "roots([node00004]).\n";

TEST_F(ModelTextReader, MisparsedRecordAnsweredMoreIsPassedOver) {
    make_top_level();
    // The broken record closes its round bracket before its square one. It is the fifth counted
    // after the header, and the reply more is what lets the load go on past it.
    const Load load = this->load(fifth_record_broken, "node00000", {"result:", "result:more"});
    EXPECT_EQ(load.mapping(), "copy");
    const Strings questions = load.sent("Query");
    ASSERT_EQ(questions.size(), 2u);
    // The text of the syntax error in the middle is not held to, only the kind of question before
    // it and the buttons after it.
    EXPECT_EQ(questions[0].rfind("Query {declaration_misparse error(syntax_error(", 0), 0u) << questions[0];
    EXPECT_NE(questions[0].find("} error top {} {abort}"), std::string::npos) << questions[0];
    // The node whose record was lost has no class: it is dropped and named.
    EXPECT_EQ(questions[1], "Query {bad_model_format \\[node00003\\]} warning top {} {ok}");
    // node00004 has its record after the broken one, so its presence shows that reading went on to
    // the end of the text.
    EXPECT_EQ(describe_model(), (Strings{"node00000 in root - [] [] []", "node00001 in node00000 variable [] [] []",
                                         "node00002 in node00000 variable [] [] []",
                                         "node00004 in node00000 variable [] [] []"}));
}

TEST_F(ModelTextReader, MisparsedRecordAnsweredOtherwiseFailsTheLoad) {
    make_top_level();
    const Load load = this->load(fifth_record_broken, "node00000", {"result:", "result:abort"});
    EXPECT_FALSE(load.result);
    // The load ends at this question, so the report on classless nodes that follows a continued
    // load is not sent.
    EXPECT_EQ(load.sent("Query").size(), 1u);
    // What was placed before stays for the caller to undo.
    EXPECT_TRUE(has_class(N(2), A("variable")));
}

// A broken later record leads to a question, but in the header or the first record the error is
// raised to the caller instead.
TEST_F(ModelTextReader, SyntaxErrorInTheHeaderOrTheFirstRecordReachesTheCallerUnasked) {
    const std::string texts[] = {"source(program='RYN',version=.\nroots([]).\n",
                                 "source(program='RYN',version= 10.5,date=d).\nroots([)].\nroots([]).\n"};
    for (const std::string& text : texts) {
        make_top_level();
        // The merge is called directly with scripted replies, the first being the path of the
        // file, so that the raised term can be caught and the commands sent can be looked through.
        ScriptedFrontEnd fe({"result:\"" + write_file(text) + "\".", "result:", "result:"});
        // This stays if nothing is raised, and then the comparison below fails with a readable
        // word.
        std::string raised = "nothing";
        try {
            ryn_merge(A("node00000"), A("m"), A("yes"));
        } catch (const EngineError& e) {
            raised = sys_writeq_to_chars(e.term());
        }
        EXPECT_EQ(raised.rfind("error(syntax_error(", 0), 0u) << raised;
        for (const std::string& c : fe.commands()) EXPECT_EQ(c.rfind("Query", 0), std::string::npos) << c;
        // The next text needs an empty store, whatever the failed load placed.
        ModelStoreTest::SetUp();
    }
}

TEST_F(ModelTextReader, RecordsWithoutHandlerRaiseAndCallNothing) {
    // No record can reach a relation of the engine: each raises the
    // dispatcher's existence error with the arity a handler would have.
    struct Case {
        const char* record;
        const char* error;
    };
    // The arity in the error is the record's own plus three: query/2 gives query/5, the atom halt
    // gives halt/3, and a node record with four arguments gives node/7. A number cannot be called
    // at all, so it raises a type error.
    const Case cases[] = {
        {"query(x,warning).", "error(existence_error(procedure,query/5),query/5)"},
        {"my_assert(is_node(node00007)).", "error(existence_error(procedure,my_assert/4),my_assert/4)"},
        {"halt.", "error(existence_error(procedure,halt/3),halt/3)"},
        {"node(node00001,variable,[],[]).", "error(existence_error(procedure,node/7),node/7)"},
        {"42.", "error(type_error(callable,42),_"},
    };
    for (const Case& c : cases) {
        ModelStoreTest::SetUp();
        make_top_level();
        // A valid roots record comes first, so the record under test is never the first one of the
        // text.
        ScriptedFrontEnd fe(
            {"result:\"" + write_file(header + "roots([]).\n" + c.record + "\n") + "\".", "result:", "result:"});
        std::string raised = "nothing";
        try {
            ryn_merge(A("node00000"), A("m"), A("yes"));
        } catch (const EngineError& e) {
            raised = sys_writeq_to_chars(e.term());
        }
        // Only the beginning is compared, since the last error ends in a variable whose printed
        // name is not fixed.
        EXPECT_EQ(raised.rfind(c.error, 0), 0u) << c.record << ": " << raised;
        for (const std::string& cmd : fe.commands()) EXPECT_EQ(cmd.rfind("Query", 0), std::string::npos) << c.record;
        // Carrying out the my_assert record would have made this node, so its absence shows that
        // the record was not run.
        EXPECT_FALSE(struct_db().node_exists(Atom("node00007"))) << c.record;
    }
}

TEST_F(ModelTextReader, DeferredPassesAlternateDirection) {
    // Refused in the order 1, 3, 4, 2: the first pass runs 2, 4, 3, 1 and
    // places 2 and 1; the second runs forwards again: 3, then 4.
    make_top_level();
    // Discards what making the top-level model logged, so that the log holds the load's entries
    // alone.
    drain_log();
    // The roots record stands last, so each node record is refused when first read. Nodes 3 and 4
    // also need node00001 placed before them, as its record is what gives them their parent.
    load(header +
         "node(node00001,variable,[node00003,node00004],[],[]).\n"
         "node(node00003,variable,[],[],[]).\n"
         "node(node00004,variable,[],[],[]).\n"
         "node(node00002,variable,[],[],[]).\n"
         "roots([node00001,node00002]).\n");
    EXPECT_EQ(classes_set_in_order(), (Strings{"node00002", "node00001", "node00003", "node00004"}));
}

TEST_F(ModelTextReader, RecordsNoPassCanPlaceAreReportedOnceAndDropped) {
    make_top_level();
    // Neither node00009 nor node00008 is listed as a root or as a part of another node, so they
    // have no place in the tree. The report names them in the order of the text, and node00001 is
    // placed all the same.
    const Load load = this->load(header +
                                 "roots([node00001]).\n"
                                 "node(node00009,variable,[],[],[]).\n"
                                 "node(node00001,variable,[],[],[]).\n"
                                 "node(node00008,variable,[],[],[]).\n");
    EXPECT_EQ(load.mapping(), "copy");
    EXPECT_EQ(load.sent("Query"),
              Strings{"Query {bad_model_format \\[node(node00009,variable,\\[\\],\\[\\],\\[\\]),"
                      "node(node00008,variable,\\[\\],\\[\\],\\[\\])\\]} warning top {} {ok}"});
    EXPECT_TRUE(has_class(N(1), A("variable")));
}

// A text that names one arc identifier in two arc records (as a store
// that gave one identifier to two arcs wrote it) loses neither link: both
// arcs are placed, the second under a fresh identifier, and the text's
// other records mean the first.  Into an empty node00000 that load is a
// merge, since keeping the text's numbering would leave the second arc
// no identifier of its own.  A node named in two node records is refused
// and named in the warning, as a node has one place in the tree.
TEST_F(ModelTextReader, AnArcIdentifierNamedTwiceKeepsBothArcsTheSecondUnderAFreshIdentifier) {
    // The references record stands after both arcs, so its arc00001 could mean either of them.
    const std::string text = header +
                             "roots([node00001,node00002,node00003,node00004]).\n"
                             "node(node00001,variable,[],[name=v1],[]).\n"
                             "node(node00002,function,[],[],[]).\n"
                             "node(node00003,variable,[],[name=v2],[]).\n"
                             "node(node00004,function,[],[],[]).\n"
                             "arc(arc00001,node00002,node00001,influence,[name=first],[]).\n"
                             "arc(arc00001,node00004,node00003,influence,[name=second],[]).\n"
                             "references(node00001,[arc00001]).\n";
    // One pair for arc00001, the first arc's: the references record means it.
    const std::string mapping =
        "[arc00001-arc00001,node00004-node00004,node00003-node00003,node00002-node00002,node00001-node00001]";
    struct Case {
        const char* target;
        Strings model;
    };
    const Case cases[] = {
        {"node00000",
         {"node00000 in root - [] [] []", "node00001 in node00000 variable [name=v1] [references=[arc00001]] []",
          "node00002 in node00000 function [] [] []", "node00003 in node00000 variable [name=v2] [] []",
          "node00004 in node00000 function [] [] []", "arc00001 node00002->node00001 influence [name=first] [] []",
          "arc00101 node00004->node00003 influence [name=second] [] []"}},
        {"node00007",
         {"node00000 in root - [] [] []", "node00001 in node00007 variable [name=v1] [references=[arc00001]] []",
          "node00002 in node00007 function [] [] []", "node00003 in node00007 variable [name=v2] [] []",
          "node00004 in node00007 function [] [] []", "node00007 in node00000 submodel [] [] []",
          "arc00001 node00002->node00001 influence [name=first] [] []",
          "arc00101 node00004->node00003 influence [name=second] [] []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SetUp();
        make_top_level();
        // The second target is a submodel, so that load is a merge in any case and must give the
        // same mapping as the one into node00000.
        if (std::string(c.target) == "node00007") make_node(N(7), "submodel", A("node00000"));
        // Fixes the next new arc number at 101, the one the expected models use for the second
        // arc.
        set_counter("arc", 100);
        const Load load = this->load(text, c.target);
        EXPECT_EQ(load.sent("Query"), Strings{});
        // Into node00000 a copy would have given the word copy, so a list of pairs here also
        // proves the merge. The second arc adds no pair.
        EXPECT_EQ(load.mapping(), mapping);
        EXPECT_EQ(describe_model(), c.model);
    }
    // A fresh store for the node case: the first record is placed, and only the second, with the
    // name b, is reported.
    SetUp();
    make_top_level();
    const Load load = this->load(header +
                                 "roots([node00001]).\n"
                                 "node(node00001,variable,[],[name=a],[]).\n"
                                 "node(node00001,variable,[],[name=b],[]).\n");
    EXPECT_EQ(load.sent("Query"),
              Strings{"Query {bad_model_format \\[node(node00001,variable,\\[\\],\\[name=b\\],\\[\\])\\]} "
                      "warning top {} {ok}"});
}

TEST_F(ModelTextReader, RepeatedRefinementKeyRefusesTheRecordWholeAndDropsItsNode) {
    make_top_level();
    const Load load = this->load(header + "roots([node00001]).\nnode(node00001,variable,[],[name=a,name=b],[]).\n");
    // Two entries are reported: the refused record, and node00001 itself, which roots had placed
    // but which never got a class.
    EXPECT_EQ(load.sent("Query"),
              Strings{"Query {bad_model_format \\[node(node00001,variable,\\[\\],\\[name=a,name=b\\],\\[\\]),node00001\\]} "
                      "warning top {} {ok}"});
    EXPECT_EQ(describe_model(), Strings{"node00000 in root - [] [] []"});
}

TEST_F(ModelTextReader, AMergeDropsOnlyTheNodesItLeftWithoutAClass) {
    make_top_level();
    ASSERT_TRUE(is_new_part_of(N(1), A("node00000")));  // held before the load, classless as it is
    const Load load = this->load(header + "roots([node00001,node00002]).\nnode(node00002,variable,[],[],[]).\n");
    // node00001 is taken, so the file's node becomes node00101. It has no record and so no class,
    // and it is dropped, while the older node00001 stays although it is classless too.
    EXPECT_EQ(load.mapping(), "[node00002-node00002,node00001-node00101]");
    EXPECT_EQ(load.sent("Query"), Strings{"Query {bad_model_format \\[node00101\\]} warning top {} {ok}"});
    EXPECT_EQ(describe_model(), (Strings{"node00000 in root - [] [] []", "node00001 in node00000 - [] [] []",
                                         "node00002 in node00000 variable [] [] []"}));
}

TEST_F(ModelTextReader, LinksWithoutTheirArcsNameTheFirstMissingArc) {
    make_top_level();
    // Both arcs of the pair are missing, and the message names the first, arc00005. The submodel's
    // own record is placed, so the links record is all that is reported.
    const Load load = this->load(header + "roots([node00001]).\nnode(node00001,submodel,[],[],[]).\n"
                                          "links(node00001,[arc00005-arc00009]).\n");
    EXPECT_EQ(load.sent("Query"), Strings{"Query {lost_component arc00005 "
                                          "\\[links(node00001,\\[arc00005-arc00009\\])\\]} warning top {} {ok}"});
}

TEST_F(ModelTextReader, ArcAcrossSubmodelsIsReportedAsBadFormatEvenAfterALostComponent) {
    make_top_level();
    // node00002 lies at the top level and node00003 inside node00001, so the arc would cross the
    // submodel's border.
    const std::string across = header +
                               "roots([node00001,node00002]).\n"
                               "node(node00001,submodel,[node00003],[],[]).\n"
                               "node(node00002,variable,[],[],[]).\n"
                               "node(node00003,variable,[],[],[]).\n"
                               "arc(arc00001,node00002,node00003,influence,[attached=[]],[]).\n";
    // This load loses a component. Its report must not colour the next load, where the arc has to
    // be told as bad format.
    load(header + "roots([node00011]).\nnode(node00011,submodel,[],[],[]).\n"
                  "links(node00011,[arc00005-arc00009]).\n");
    // Clears the store between the loads, so only something the reader kept for itself could carry
    // over.
    ModelStoreTest::SetUp();
    make_top_level();
    const Load load = this->load(across);
    EXPECT_EQ(load.sent("Query"), Strings{"Query {bad_model_format "
                                          "\\[arc(arc00001,node00002,node00003,influence,\\[attached=\\[\\]\\],\\[\\])\\]} "
                                          "warning top {} {ok}"});
}

}  // namespace
}  // namespace eng::testing
