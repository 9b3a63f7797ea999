// Shared fixture for the model text writer tests: models built through the
// model vocabulary, a selection made of lit_obj_is facts, the front-end
// version of the handshake, and saves into a scratch folder whose file
// names the scripted front end gives back as native names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "helpers/engine_paths.h"
#include "helpers/scripted_front_end.h"
#include "model/vocabulary_test_support.h"
#include "modelfiles/model_text_writer.h"
#include "modelfiles/service_hooks.h"
#include "session/highlight.h"
#include "text/operators.h"

namespace eng::testing {

class WriterTest : public VocabularyTest {
public:
    void SetUp() override {
        static const bool ready = (set_up_initial_state(), true);
        (void)ready;
        VocabularyTest::SetUp();
        provide_highlight();
        progress.clear();
        hooks::reassure_user.fill([this](const Term& key, const Term&) { progress.push_back(show(key)); });
        facts().retractall(F("lit_obj_is", {V(), V()}));
        set_version("6.5");
        scratch_.emplace("model-text-writer");
        folder = scratch_->path();
    }
    void TearDown() override {
        hooks::reassure_user.reset();  // forgets this fixture
        facts().retractall(F("lit_obj_is", {V(), V()}));
        scratch_.reset();
        VocabularyTest::TearDown();
    }

    // The front end's version text from the handshake; nullptr for none.
    static void set_version(const char* text) {
        facts().retractall(F("version_is", {V()}));
        if (text) facts().assertz(F("version_is", {code_list(text)}));
    }

    static void select(const Term& element) { facts().assertz(F("lit_obj_is", {element, I(0)})); }

    // The node top placed in root, as a top-level model.
    static Term top_level(int n) {
        const Term top = N(n);
        EXPECT_TRUE(is_new_part_of(top, A("root")));
        return top;
    }
    static Term node_in(int n, const char* cls, const Term& container) {
        make_node(N(n), cls, container);
        return N(n);
    }
    static Term arc_of(int n, const Term& from, const Term& to, const char* type) {
        make_arc(Arc(n), from, to, type);
        return Arc(n);
    }
    static void refine(const Term& node, std::string_view key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value)));
    }
    static void place(const Term& element, std::string_view key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value)));
    }

    std::filesystem::path file(const char* name = "model.pl") const { return folder / name; }

    // ryn_save into the scratch file; the scripted front end names the
    // file's native form.  The file's text, or empty when the save failed.
    std::optional<std::string> save(const Term& top, const char* selection, const char* name = "model.pl") {
        const std::string path = file(name).string();
        ScriptedFrontEnd front_end({"result:\"" + path + "\"."});
        if (!ryn_save(A(engine_path(path)), top, A("Mon Jan 05 10:00:00 GMT 2026"), A(selection), A("yes"))) return std::nullopt;
        return contents(path);
    }

    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> progress;
    std::filesystem::path folder;

private:
    std::optional<ScratchFolder> scratch_;
};

}  // namespace eng::testing
