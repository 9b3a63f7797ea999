// The table of work owed: full, it still keeps a piece of work for its
// own subject while redraws can give way to one of every window; filled
// by work that does not keep goals waiting (log records held), it refuses
// a goal rather than let it begin without room for what it may owe.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "support/owed_work.h"

namespace eng::testing {
namespace {

// What the finishers were handed, as "kind subject/detail".
std::vector<std::string>& finished() {
    static std::vector<std::string> seen;
    return seen;
}

std::string text(Atom a) { return a == Atom() ? "any" : std::string(a.text()); }

void note(const char* kind, Atom subject, Atom detail) {
    finished().push_back(std::string(kind) + " " + text(subject) + "/" + text(detail));
}

class OwedWorkTable : public ::testing::Test {
protected:
    void SetUp() override {
        forget_owed_work();
        finished().clear();
        finish_owed_work_by(OwedWork::redraw, [](Atom s, Atom d) { note("redraw", s, d); });
        finish_owed_work_by(OwedWork::mode_chosen, [](Atom s, Atom d) { note("mode", s, d); });
        finish_owed_work_by(OwedWork::window_to_forget, [](Atom s, Atom d) { note("forget", s, d); });
    }
    void TearDown() override {
        forget_owed_work();
        for (OwedWork kind :
             {OwedWork::redraw, OwedWork::mode_chosen, OwedWork::window_to_forget, OwedWork::held_records})
            finish_owed_work_by(kind, nullptr);
    }

    // Fills the table, 64 entries, with `kind` for windows w1, w2, ...
    static void fill_with(OwedWork kind) {
        for (int i = 1; i <= 64; ++i) owe_work(kind, Atom(("w" + std::to_string(i)).c_str()));
    }
};

TEST_F(OwedWorkTable, FullOfRedrawsAChoiceIsStillMadeAsOwed) {
    fill_with(OwedWork::redraw);
    owe_work(OwedWork::mode_chosen, Atom("select"), Atom("add"));
    EXPECT_TRUE(work_owed(OwedWork::mode_chosen, Atom("select")));
    EXPECT_FALSE(work_owed(OwedWork::mode_chosen, Atom("link")));
    // The windows each still owe their redraw, now as one of every window.
    EXPECT_TRUE(work_owed(OwedWork::redraw, Atom("w7")));
    // A window's redraw owed now is one of every window's.
    owe_work(OwedWork::redraw, Atom("w65"));
    EXPECT_TRUE(work_owed(OwedWork::redraw, Atom("w65")));
    finish_owed_work();
    EXPECT_EQ(finished(), (std::vector<std::string>{"mode select/add", "redraw any/any"}));
    EXPECT_FALSE(model_work_owed());
}

TEST_F(OwedWorkTable, FullOfOtherWorkTheKindIsOwedForEveryWindow) {
    fill_with(OwedWork::window_to_forget);
    owe_work(OwedWork::window_to_forget, Atom("w65"));
    EXPECT_TRUE(work_owed(OwedWork::window_to_forget, Atom("w65")));
    EXPECT_TRUE(work_owed(OwedWork::window_to_forget, Atom("w3")));
    finish_owed_work();
    EXPECT_EQ(finished(), std::vector<std::string>{"forget any/any"});
    EXPECT_FALSE(model_work_owed());
}

// Log records held for one model after another, memory keeping each from
// its log: goals go on while the table keeps room for what one may owe,
// and are refused from there on.  The goal let begin then owes windows to
// forget, a kind that cannot be finished for every window: each is kept
// for its own window, none dropped.
TEST_F(OwedWorkTable, FilledByHeldRecordsItRefusesTheGoalRatherThanDropWorkOwed) {
    finish_owed_work_by(OwedWork::held_records, [](Atom, Atom) { throw std::bad_alloc(); });
    const auto model = [](int i) { return Atom(("m" + std::to_string(i)).c_str()); };
    int held = 0;
    while (held < 64 && models_settled()) owe_work(OwedWork::held_records, model(++held));
    EXPECT_LT(held, 63) << "a goal began with the table full of held records";
    EXPECT_FALSE(models_settled());
    // The last model's records go out: a goal begins.
    settle_work(OwedWork::held_records, model(held));
    ASSERT_TRUE(models_settled());
    std::vector<std::string> expected;
    for (int i = 1; i <= 8; ++i) {
        const std::string window = "w" + std::to_string(i);
        owe_work(OwedWork::window_to_forget, Atom(window.c_str()));
        expected.push_back("forget " + window + "/any");
    }
    finish_owed_work();
    std::sort(finished().begin(), finished().end());
    EXPECT_EQ(finished(), expected);
}

}  // namespace
}  // namespace eng::testing
