// The program file of a build is written whole or not at all: a program
// writer that fails or raises half way leaves no file behind, one that
// finishes leaves its text.  The front end is scripted; the writer is a
// test writer in the program writer's hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "compiler/program_reuse.h"
#include "compiler/program_writer_hook.h"
#include "codegen/program_file.h"
#include "helpers/engine_paths.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"
#include "terms/error.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

class ProgramFileTest : public ModelQueryTest {
protected:
    void SetUp() override {
        ModelQueryTest::SetUp();
        top = node("Top", "submodel", A("root"));
        name_node(top, A("Top"));
        scratch_.emplace("program-file");
        folder = scratch_->path();
    }
    void TearDown() override {
        provide_program_writer();
        scratch_.reset();
        ModelQueryTest::TearDown();
    }

    // The replies up to the program writer: folder, freshness (status 0,
    // as the front end splits it), the two deletes, the progress key and
    // the file's native name.
    std::vector<std::string> replies_to_writer() const {
        return {"result:", "result:0", "result:", "result:1", "result:0", "result:", "result:", "result:",
                "result:\"" + program_file().string() + "\"."};
    }
    ProgramRequest request() const {
        return {A("c"), top, A(engine_path(folder)), T("[]"), T("[]"), I(1), A("export_source"), true};
    }
    fs::path program_file() const { return folder / "model.cpp"; }

    Term top;
    fs::path folder;

private:
    std::optional<ScratchFolder> scratch_;
};

TEST_F(ProgramFileTest, AWriterThatRaisesHalfWayLeavesNoProgramFile) {
    hooks::protected_build.fill([](const Term&, OutputStream& out, const Term&, const Term&, const Term&) -> bool {
        out.write("half a program\n");
        raise_exception(A("writer_broke"));
    });
    ScriptedFrontEnd front(replies_to_writer());
    try {
        build_program(request());
        ADD_FAILURE() << "the writer's error was lost";
    } catch (const EngineError& e) {
        EXPECT_EQ(show(e.term()), "writer_broke");
    }
    EXPECT_FALSE(fs::exists(program_file()));
}

TEST_F(ProgramFileTest, AWriterThatFailsHalfWayLeavesNoProgramFileAndFailsTheBuild) {
    hooks::protected_build.fill([](const Term&, OutputStream& out, const Term&, const Term&, const Term&) {
        out.write("half a program\n");
        return false;
    });
    ScriptedFrontEnd front(replies_to_writer());
    EXPECT_FALSE(build_program(request()));
    EXPECT_FALSE(fs::exists(program_file()));
}

TEST_F(ProgramFileTest, AFinishedProgramIsCompiledAndItsNumberStored) {
    hooks::protected_build.fill([](const Term&, OutputStream& out, const Term&, const Term&, const Term&) {
        out.write("a whole program\n");
        return true;
    });
    std::vector<std::string> replies = replies_to_writer();
    replies.insert(replies.end(), {"result:", "result:12"});
    ScriptedFrontEnd front(replies);
    EXPECT_TRUE(build_program(request()));
    std::ifstream in(program_file());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "a whole program\n");
    const Term number = V();
    EXPECT_TRUE(has_model_refinement(top, of("c_new", number)));
    EXPECT_EQ(show(number), "12");
    EXPECT_EQ(front.commands().back(), "compile_c {" + folder.string() + "} {} 1");
}

}  // namespace
}  // namespace eng::testing
