// Shared fixture for the session state tests: every session fact is
// forgotten before and after each test (the halo goes back to its start),
// and answers are shown as quoted text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"

namespace eng::testing {

using Texts = std::vector<std::string>;

class SessionTest : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        forget_session();
    }
    void TearDown() override { forget_session(); }

    // Every answer of a relation, each the quoted text of `shown`.
    template <class Relation>
    static Texts all(const Term& shown, Relation&& relation) {
        Texts out;
        relation([&] {
            out.push_back(text(shown));
            return false;
        });
        return out;
    }
    // The stored facts that match a pattern, in order.
    static Texts facts_of(const char* pattern) {
        const Term p = term(pattern);
        return all(p, [&](Cont k) { return facts().enumerate(p, k); });
    }

private:
    static void forget_session() {
        static const std::pair<const char*, unsigned> relations[] = {
            {"model_in", 2},         {"model_file", 2},          {"display_depth", 3},
            {"current_window_is", 1}, {"current_depth_is", 1},   {"current_node_is", 1},
            {"translation_is", 1},    {"original_click_are", 2}, {"start_coords_are", 2},
            {"current_coords_are", 2}, {"border_offsets_are", 4}, {"running_model_is", 1},
            {"mode_is", 1},           {"adding_object_is", 1},   {"lit_obj_is", 2},
            {"line_start_obj_is", 1}, {"moving_obj_is", 1},      {"line_finish_obj_is", 1},
            {"incomplete", 1},        {"style_is", 1},           {"suspend_display", 0},
            {"running_session", 3},   {"phase_is", 1},           {"box_size_is", 5},
            {"autosave_file_is", 2},  {"translation_info", 2},   {"use_pref_dir", 1},
        };
        for (const auto& [name, arity] : relations) facts().clear(Atom(name), arity);
        set_up_initial_state();
    }
};

}  // namespace eng::testing
