// The session records that model editing reaches through its hooks: which
// model a window shows, display depths, the suspended display, the box
// sizes and the autosave log of a new top-level model.
#include <gtest/gtest.h>

#include "editing/session_services.h"
#include "helpers/parsed_terms.h"
#include "session/autosave_logs.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

Term A(std::string_view text) { return Term::atom_from_internal(text); }
Term I(int64_t i) { return Term::integer(i); }
Term V() { return Term::var(); }

class SessionWindows : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        forget();
        provide_session_windows();
        provide_box_sizes();
        provide_autosave_logs();
    }
    void TearDown() override { forget(); }

    // Every answer of a relation, each its bindings written.
    template <class Relation>
    static std::vector<std::string> all(const Term& shown, Relation&& relation) {
        std::vector<std::string> out;
        relation([&] {
            out.push_back(text(shown));
            return false;
        });
        return out;
    }
    static std::vector<std::string> facts_of(const char* pattern) {
        const Term p = term(pattern);
        return all(p, [&](Cont k) { return facts().enumerate(p, k); });
    }

private:
    static void forget() {
        for (const auto& [name, arity] : {std::pair<const char*, unsigned>{"model_in", 2},
                                          {"display_depth", 3},
                                          {"current_window_is", 1},
                                          {"suspend_display", 0},
                                          {"box_size_is", 5},
                                          {"autosave_file_is", 2},
                                          {"translation_info", 2},
                                          {"use_pref_dir", 1}})
            facts().clear(Atom(name), arity);
    }
};

TEST_F(SessionWindows, AWindowShowsOneModelTheLatestPairLastAndNoneWhileSuspended) {
    hooks::create_window(A("w1"), A("m1"));
    hooks::create_window(A("w2"), A("m1"));
    hooks::create_window(A("w1"), A("m2"));
    const Term pair = term("W-M");
    const Term w = pair.arg(0), m = pair.arg(1);
    EXPECT_EQ(all(pair, [&](Cont k) { return shows_model(w, m, k); }), (std::vector<std::string>{"w2-m1", "w1-m2"}));
    hooks::suspend_display();
    hooks::suspend_display();  // set once, however often asked
    EXPECT_EQ(facts().count(Atom("suspend_display"), 0), 1u);
    EXPECT_TRUE(all(pair, [&](Cont k) { return shows_model(w, m, k); }).empty());
}

TEST_F(SessionWindows, ADisplayDepthIsReplacedPerWindowAndKind) {
    hooks::set_display_depth(A("w1"), A("flow"), I(32));
    hooks::set_display_depth(A("w2"), A("flow"), I(5));
    hooks::set_display_depth(A("w1"), A("flow"), I(0));
    EXPECT_EQ(facts_of("display_depth(W, flow, D)"),
              (std::vector<std::string>{"display_depth(w2,flow,5)", "display_depth(w1,flow,0)"}));
    const Term depth = V();
    EXPECT_TRUE(get_display_depth(A("w1"), A("flow"), depth));
    EXPECT_EQ(text(depth), "0");
    EXPECT_FALSE(get_display_depth(A("w1"), A("text"), V()));
    EXPECT_EQ(hooks::initial_window_size(), (std::pair<int64_t, int64_t>{800, 480}));
}

TEST_F(SessionWindows, InitialBoxSizesReplaceWhatTheModelHad) {
    facts().assertz(term("box_size_is(m1, flow, 70, n, 3)"));
    facts().assertz(term("box_size_is(m2, flow, 70, n, 3)"));
    hooks::set_initial_box_sizes(A("m1"));
    const std::vector<std::string> sizes = facts_of("box_size_is(m1, K, S, A, O)");
    ASSERT_EQ(sizes.size(), 12u);
    EXPECT_EQ(sizes.front(), "box_size_is(m1,compartment,50,s,0)");
    EXPECT_EQ(sizes[5], "box_size_is(m1,submodel,50,nw,0)");
    EXPECT_EQ(sizes[7], "box_size_is(m1,flow,50,s,0)");
    EXPECT_EQ(sizes.back(), "box_size_is(m1,text,50,c,0)");
    EXPECT_EQ(facts_of("box_size_is(m2, K, S, A, O)"), std::vector<std::string>{"box_size_is(m2,flow,70,n,3)"});
}

TEST_F(SessionWindows, ANewAutosaveLogIsNamedInThePreferencesFolderWithItsHeader) {
    facts().assertz(term("use_pref_dir('/p')"));
    hooks::new_autosave(A("m1"), A("Model 1"));
    EXPECT_EQ(facts_of("autosave_file_is(M, F)"), std::vector<std::string>{"autosave_file_is(m1,'/p/Model 1.vrx')"});
    EXPECT_EQ(facts_of("translation_info(M, H)"), std::vector<std::string>{"translation_info(m1,[top_level_is(m1)])"});
}

}  // namespace
}  // namespace eng::testing
