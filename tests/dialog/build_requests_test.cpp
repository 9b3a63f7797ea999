// The front end's build, export and run requests: the commands each sends,
// in order, around a build that a test scripts in place of the model
// compiler's, and what each answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog/build_requests.h"
#include "dialog/build_services.h"
#include "frontend/model_run_commands.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"
#include "text/internal_encoding.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// The arguments of one call of the compile hook, kept as plain text in the order the hook receives
// them, so that a test compares strings and needs no terms.
struct BuildCall {
    std::string language, model, folder, mode;
};

// Runs the requests against two hooks filled here: the build is recorded and answered from
// build_succeeds, and the scrub goes on to the scripted front end, where it shows up among the
// commands. What a test sets in build_succeeds and during_build must be in place before it calls
// tk_code.
class BuildRequests : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        // Taking away any earlier fact first leaves /tmp/work as the one temporary folder, and
        // every expected path below begins with it.
        facts().retractall(F("use_temp_dir", {V()}));
        facts().assertz(F("use_temp_dir", {A("/tmp/work")}));
        // With no file facts left over, a model is offered as untitled unless the test calls
        // set_file for it.
        facts().retractall(F("model_file", {V(), V()}));
        facts().retractall(F("running_model_is", {V()}));
        // The run clean-up is the drawing's; here it goes straight to the front end.
        hooks::scrub_run.fill([](const Term& model, const Term& flag) { return tk_scrub_run(model, flag); });
        // The call is recorded before during_build runs, so calls holds the arguments as they came
        // even where the script then changes the model. The lambda keeps a pointer to this
        // fixture.
        hooks::compile.fill([this](const Term& language, const Term& model, const Term& folder, const Term& mode) {
            calls.push_back({text(language), text(model), text(folder), text(mode)});
            if (during_build) during_build(model);
            return build_succeeds;
        });
    }
    // The compile hook points into this fixture, so it has to be emptied before the fixture goes;
    // a later build would otherwise call into a destroyed object.
    void TearDown() override {
        hooks::compile.reset();
        hooks::scrub_run.reset();
        ModelQueryTest::TearDown();
    }

    // The label serves both as the node's label and as its caption; the caption is what the
    // expected folders are named after.
    Term named(const std::string& label, const char* cls, const Term& container) {
        const Term n = node(label, cls, container);
        name_node(n, A(label));
        return n;
    }
    static std::string text(const Term& t) { return t.deref().as_atom().text(); }
    static std::string id(const Term& node) { return text(node); }
    // Adds a fact without removing an earlier one, so call it once for each model.
    static void set_file(const Term& model, const char* file) {
        facts().assertz(F("model_file", {model, A(file)}));
    }
    // The number ends up in the name of the program file that an export copies: 3 gives model3, 0
    // gives plain model, and a model without c_new gives model1.
    static void set_program_number(const Term& model, int64_t n) {
        EXPECT_TRUE(has_new_model_refinement(model, of("c_new", I(n))));
    }
    // Answers "none" when no fact is there, so that a comparison with a model's id fails cleanly
    // instead of reading an unbound variable.
    static std::string running_model() {
        const Term m = V();
        return facts().first(F("running_model_is", {m})) ? text(m) : "none";
    }

    // Grows with each build; a test that sends several requests clears it between them.
    std::vector<BuildCall> calls;
    bool build_succeeds = true;
    // Stands for what a build changes in the model; it runs inside the compile hook, before the
    // hook answers. Left empty, it is skipped.
    std::function<void(const Term&)> during_build;
};

// The build itself sets c_new to 0 here, after the name was chosen, and the copy then takes
// model.cpp without a number. So the number has to be read after the build, not before it.
TEST_F(BuildRequests, SourceExportOffersTheFileNameAndCopiesTheBuiltSource) {
    const Term lake = named("Lake", "submodel", A("root"));
    set_file(lake, "/home/me/ponds/lake.vrl");
    during_build = [](const Term& model) { set_program_number(model, 0); };
    // One reply for each command, in order: the path chosen, then the empty answer of the copy.
    ScriptedFrontEnd fe({"result:/out/lake.cpp", "result:"});
    EXPECT_TRUE(tk_code(lake, A("build_c"), V()));
    EXPECT_EQ(fe.commands(), (Commands{"ChooseFile {lake.cpp} {Export to:} 1 " + id(lake),
                                       "file copy -force {/tmp/work/Lake/model.cpp} {/out/lake.cpp}"}));
    // Asserted, not expected, because calls[0] below does not exist when no build ran.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].language, "c");
    EXPECT_EQ(calls[0].model, id(lake));
    EXPECT_EQ(calls[0].folder, "/tmp/work");
    EXPECT_EQ(calls[0].mode, "export_source");
}

// Where each export builds and what it copies, by the model's place, file
// and program number.
TEST_F(BuildRequests, ExportsBuildInTheLevelFolderAndCopyTheNumberedProgram) {
    // Sub and Deep have no file of their own and are offered as untitled.cpp, although Top, which
    // holds them, has one.
    const Term top = named("Top", "submodel", A("root"));
    const Term mid = named("Mid", "submodel", top);
    const Term sub = named("Sub", "submodel", top);
    const Term deep = named("Deep", "submodel", mid);
    const Term other = named("Other", "submodel", A("root"));
    set_file(top, "/m/top.vrl");
    // The dot in old.runs must not be taken for an extension, and a.b.vrl must lose only .vrl,
    // giving a.b.so.
    set_file(other, "/m/old.runs/a.b.vrl");
    set_program_number(sub, 3);
    // The folder is the one handed to the build and stops at the parent's level; the source adds
    // the model's own caption and the numbered file. For Deep these are /tmp/work/Top/Mid and then
    // Deep/model1.cpp below it.
    const struct {
        const char* name;
        Term model;
        const char* action;
        Commands before_choice;
        const char* offered;
        const char* folder;
        const char* source;
    } cases[] = {
        {"a submodel of a top-level model", sub, "build_c", {}, "untitled.cpp", "/tmp/work/Top",
         "/tmp/work/Top/Sub/model3.cpp"},
        {"a submodel two levels down", deep, "build_c", {}, "untitled.cpp", "/tmp/work/Top/Mid",
         "/tmp/work/Top/Mid/Deep/model1.cpp"},
        {"a top-level model without c_new, as a shared library", top, "compile_c", {"info sharedlibextension"},
         "top.so", "/tmp/work", "/tmp/work/Top/model1.so"},
        {"only the last extension goes, and only a slash separates folders", other, "compile_c",
         {"info sharedlibextension"}, "a.b.so", "/tmp/work", "/tmp/work/Other/model1.so"},
    };
    for (const auto& c : cases) {
        calls.clear();
        std::vector<std::string> replies;
        // Only the library rows ask for the extension, and they ask before the choice, so its
        // reply must come first; in a source row it would be taken as the chosen path.
        if (!c.before_choice.empty()) replies.push_back("result:.so");
        replies.push_back("result:/out/chosen");
        replies.push_back("result:");
        ScriptedFrontEnd fe(replies);
        EXPECT_TRUE(tk_code(c.model, A(c.action), V())) << c.name;
        Commands expected = c.before_choice;
        expected.push_back("ChooseFile {" + std::string(c.offered) + "} {Export to:} 1 " + id(c.model));
        expected.push_back("file copy -force {" + std::string(c.source) + "} {/out/chosen}");
        EXPECT_EQ(fe.commands(), expected) << c.name;
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].folder, c.folder) << c.name;
        EXPECT_EQ(calls[0].mode, std::string(c.action) == "compile_c" ? "export_sharelib" : "export_source")
            << c.name;
    }
}

// An empty answer to the choice means cancelled. Only one reply is scripted, since no command may
// follow.
TEST_F(BuildRequests, ACancelledChoiceFailsBeforeAnyBuild) {
    const Term lake = named("Lake", "submodel", A("root"));
    ScriptedFrontEnd fe({"result:"});
    EXPECT_FALSE(tk_code(lake, A("build_c"), V()));
    EXPECT_EQ(fe.commands(), (Commands{"ChooseFile {untitled.cpp} {Export to:} 1 " + id(lake)}));
    EXPECT_TRUE(calls.empty());
}

// The three replies serve the choice, the failure message and the scrub. The request still answers
// true, unlike a failed run, which answers false.
TEST_F(BuildRequests, AFailedExportIsReportedAndStillAnswersSuccessWithoutACopy) {
    const Term lake = named("Lake", "submodel", A("root"));
    build_succeeds = false;
    ScriptedFrontEnd fe({"result:/out/lake.cpp", "result:", "result:"});
    EXPECT_TRUE(tk_code(lake, A("build_c"), V()));
    EXPECT_EQ(fe.commands(), (Commands{"ChooseFile {untitled.cpp} {Export to:} 1 " + id(lake),
                                       "puts rebuild_code_failed", "ScrubRun " + id(lake) + " 0"}));
}

// Sub lies inside Top, yet a run builds in /tmp/work itself, where an export of the same model
// would build in /tmp/work/Top.
TEST_F(BuildRequests, ARunBuildsInTheTemporaryFolderAndMakesTheModelTheRunningModel) {
    const Term top = named("Top", "submodel", A("root"));
    const Term sub = named("Sub", "submodel", top);
    for (const char* action : {"run_tcl", "run_c"}) {
        calls.clear();
        ScriptedFrontEnd fe({"result:"});
        EXPECT_TRUE(tk_code(sub, A(action), V())) << action;
        EXPECT_EQ(fe.commands(), (Commands{"ScrubRun " + id(sub) + " 0"})) << action;
        ASSERT_EQ(calls.size(), 1u) << action;
        EXPECT_EQ(calls[0].language, std::string(action) == "run_tcl" ? "tcl" : "c") << action;
        EXPECT_EQ(calls[0].folder, "/tmp/work") << action;
        EXPECT_EQ(calls[0].mode, "prepare_exec") << action;
        EXPECT_EQ(running_model(), id(sub)) << action;
    }
}

TEST_F(BuildRequests, AFailedRunFailsAfterScrubbingTwiceAndKeepsTheRunningModel) {
    const Term first = named("First", "submodel", A("root"));
    const Term second = named("Second", "submodel", A("root"));
    {
        // The block ends this scripted front end before the next one is made, so the commands
        // checked below are those of the failing run alone.
        ScriptedFrontEnd fe({"result:"});
        ASSERT_TRUE(tk_code(first, A("run_c"), V()));
    }
    build_succeeds = false;
    ScriptedFrontEnd fe({"result:", "result:", "result:"});
    EXPECT_FALSE(tk_code(second, A("run_c"), V()));
    // The first scrub comes before the build and the second after its failure, with the message
    // between them.
    EXPECT_EQ(fe.commands(), (Commands{"ScrubRun " + id(second) + " 0", "puts rebuild_code_failed",
                                       "ScrubRun " + id(second) + " 0"}));
    EXPECT_EQ(running_model(), id(first));
}

TEST_F(BuildRequests, AnActionOutsideTheTableFailsWithoutACommand) {
    const Term lake = named("Lake", "submodel", A("root"));
    ScriptedFrontEnd fe;
    // Covers an unknown name, a mere beginning of known names, a number and an unbound variable;
    // the variable must not match the first entry of the table.
    for (const Term& action : {A("export_xml"), A("run"), I(1), V()})
        EXPECT_FALSE(tk_code(lake, action, V())) << debug_text(action);
    EXPECT_TRUE(fe.commands().empty());
    EXPECT_TRUE(calls.empty());
}

// Names with braces, blanks and characters no file name may hold: each
// path is still one word of the command, and the copy reads the file from
// the folder the build cleaned its name into.
TEST_F(BuildRequests, PathsOfAnyCaptionOrFileNameStayOneWordEach) {
    // In the folder each double quote becomes a blank while the brace stays, which gives two
    // blanks before Lake and one after it. A lone brace cannot stand in a braced word, so such
    // paths go with backslashes, while the balanced {b} of the chosen path may stay in braces.
    const Term odd = named("Big} \"Lake\"", "submodel", A("root"));
    set_file(odd, "/m/my {pond.vrl");
    ScriptedFrontEnd fe({"result:/out/a {b}.cpp", "result:"});
    EXPECT_TRUE(tk_code(odd, A("build_c"), V()));
    EXPECT_EQ(fe.commands(), (Commands{"ChooseFile my\\ \\{pond.cpp {Export to:} 1 " + id(odd),
                                       "file copy -force /tmp/work/Big\\}\\ \\ Lake\\ /model1.cpp {/out/a {b}.cpp}"}));
}

// Captions and file names are the engine's internal text; the commands
// carry them as the front end wrote them.
TEST_F(BuildRequests, AnXInANameReachesTheCommandsAsItself) {
    // Both the caption and the file name are stored encoded, and the expected commands show the
    // plain X in each.
    const Term xmas = node("Xmas", "submodel", A("root"));
    name_node(xmas, A(latin1_to_ttfn("Xmas")));
    facts().assertz(F("model_file", {xmas, A(latin1_to_ttfn("/m/Xmas.vrl"))}));
    ScriptedFrontEnd fe({"result:/out/X.cpp", "result:"});
    EXPECT_TRUE(tk_code(xmas, A("build_c"), V()));
    EXPECT_EQ(fe.commands(), (Commands{"ChooseFile {Xmas.cpp} {Export to:} 1 " + id(xmas),
                                       "file copy -force {/tmp/work/Xmas/model1.cpp} {/out/X.cpp}"}));
}

// The build succeeds here and only the copy's reply is an error; it leaves tk_code as an
// exception, not as a false answer.
TEST_F(BuildRequests, AnErrorOfTheCopyPassesOut) {
    const Term lake = named("Lake", "submodel", A("root"));
    ScriptedFrontEnd fe({"result:/out/lake.cpp", "error:cannot copy"});
    EXPECT_THROW(tk_code(lake, A("build_c"), V()), EngineError);
}

}  // namespace
}  // namespace eng::testing
