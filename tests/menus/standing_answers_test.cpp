// What the front end hears from a goal that memory ran short in, each
// allocation of the goal refused in turn (a choice's also with a few after
// it), in process.  Once anything of a goal stood (a scroll's or a
// caption's step before the command, the command itself: an emptying
// recorded, a file written, a window closed) a menu entry or a close
// answers exit; a tool or mode chosen is made whole and answers exit, or
// is left wholly undone (mode, cursor, caption in editing) and fails; an
// error answer means nothing stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "diagram/caption_focus.h"
#include "helpers/case_names.h"
#include "helpers/folder_contents.h"
#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"
#include "session/log_holds.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/owed_work.h"
#include "terms/order.h"
#include "text/writer.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// Two variables, the model a case starts on.
const char* const two_variables = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001,node00002]).

properties([]).

node(node00001,variable,[],[name=a],[centre=[100,100]]).
node(node00002,variable,[],[name=b],[centre=[200,100]]).
)";

class Session : public InProcessSession {
public:
    explicit Session(const fs::path& folder) : InProcessSession(folder) { pressed_buttons = {"abandon"}; }
    std::string caption;  // the text typed into the caption being edited; none when empty
    Term second;          // a second top-level model's window, where a case made one

private:
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int) override {
        if (name == "PrefValue" && w.size() > 2) return result(w[2] == "gridH" || w[2] == "gridV" ? "10" : "0");
        if (name == "GetText") return result(caption.empty() ? "/no_caption/" : caption);
        return packed_model_files(name, w);
    }
};

void go(Session& s, const std::string& goal) { EXPECT_EQ(s.run(goal), "exit") << goal; }

std::string menu(const Session& s, const char* item) { return "tk_menu(" + s.window_word() + ", file, " + item + ")"; }

// A variable placed by its tool on empty canvas, its caption left in
// editing with `caption` typed into it.
void caption_typed(Session& s, const std::string& caption) {
    go(s, "tk_menu_select(variable, from_box)");
    go(s, "tk_click(" + s.window_word() + ", 400, 300, 0)");
    go(s, "tk_unclick(0, 0)");
    s.caption = caption;
}

void scrolled(Session& s) { go(s, "tk_visible(" + s.window_word() + ", 0, 0, 1200, 900)"); }

// The window of a second top-level model, made with room, holding a
// variable; the select mode chosen after.
Term second_window(Session& s) {
    go(s, menu(s, "new_toplevel"));
    Term w2 = s.window;
    const Term w = Term::var(), m = Term::var();
    shows_model(w, m, [&] {
        if (!identical(w, s.window)) w2 = w.deref();
        return false;
    });
    go(s, "tk_menu_select(variable, from_box)");
    go(s, "tk_click(" + Session::word(w2) + ", 200, 200, 0)");
    go(s, "tk_unclick(0, 0)");
    go(s, "tk_mode_select(select)");
    return w2;
}

// What a case reads before and after its goal.
struct Seen {
    int slot = 0;               // the ring's current slot
    std::string file;           // the model file's bytes
    std::string mode, focus;    // the editing mode and the caption in editing
    std::set<std::string> closed;  // the windows the front end closed
};

std::string shown(bool (*get)(const Term&)) {
    const Term t = Term::var();
    return get(t) ? show(t.deref()) : "(none)";
}

Seen seen(const Session& s, const fs::path& file) {
    Seen now;
    now.slot = ring_markers(s.model) ? ring_markers(s.model)->current : -1;
    now.file = file_contents(file);
    now.mode = shown([](const Term& t) { return get_mode(t); });
    now.focus = shown([](const Term& t) { return has_focus(t); });
    now.closed = s.closed;
    return now;
}

// The last of the front end's commands `sent` that begins with `name`;
// empty when none does.
std::string last_sent(const std::vector<std::string>& sent, const std::string& name) {
    const auto found = std::find_if(sent.rbegin(), sent.rend(), [&](const std::string& c) { return c.starts_with(name); });
    return found == sent.rend() ? "" : *found;
}

// How a case's goal stands: a menu entry or a close, which answers exit
// once anything of it stood; or a tool or mode chosen, `mode` and
// `cursor` what it makes whole.
struct Choice {
    std::string mode, cursor;
};

struct Case {
    const char* name;
    std::function<void(Session&)> ready;
    std::function<std::string(const Session&)> goal;
    std::optional<Choice> choice = std::nullopt;
};

bool is_error_answer(const std::string& answer) { return answer != "exit" && answer != "fail"; }

// The faults of one attempt, given what the session showed before the
// goal and after it, and the commands sent meanwhile.
std::vector<std::string> faults_of(const Case& c, const std::vector<std::string>& sent, const Seen& before,
                                   const Seen& after, const std::string& answer) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what + "; answered " + answer); };
    const bool step = after.slot != before.slot, written = after.file != before.file,
               closed = after.closed != before.closed;
    const bool stood = step || written || closed;
    if (is_error_answer(answer) && stood)
        fault(std::string("an error answered, yet ") + (step ? "a step stood" : written ? "the file was written" : "a window closed"));
    if (!c.choice) {
        if (stood && answer != "exit") fault("the goal stood in part, yet was not answered exit");
        return faults;
    }
    if (answer == "exit") {
        if (after.mode != c.choice->mode) fault("chosen, yet the mode is " + after.mode);
        if (after.focus != "{}") fault("chosen, yet the caption of " + after.focus + " is in editing");
        if (before.mode != c.choice->mode && !last_sent(sent, "UpdateCursors").ends_with(c.choice->cursor))
            fault("chosen, yet the cursor last sent is " + last_sent(sent, "UpdateCursors"));
        return faults;
    }
    // Not chosen: nothing of it stands, the caption in editing as before.
    if (step) fault("not chosen, yet the caption's step stood");
    if (after.mode != before.mode) fault("not chosen, yet the mode went from " + before.mode + " to " + after.mode);
    if (after.focus != before.focus) fault("not chosen, yet the focus went from " + before.focus + " to " + after.focus);
    const std::string cursor = last_sent(sent, "UpdateCursors");
    if (!cursor.empty() && cursor.ends_with(c.choice->cursor) && c.choice->mode != before.mode)
        fault("not chosen, yet the cursor last sent is " + cursor);
    return faults;
}

class StandingAnswers : public ::testing::TestWithParam<Case> {
public:
    void TearDown() override { let_go_of_every_log(); }

    // A session on the case's model, readied; false when it cannot be.
    bool readied(Session& s, const fs::path& folder) {
        std::ofstream(folder / "two.ryn", std::ios::binary) << two_variables;
        let_go_of_every_log();
        if (!s.start(folder / "two.ryn")) return false;
        go(s, "tk_mode_select(select)");
        GetParam().ready(s);
        return true;
    }

    // The allocations the case's goal asks for, with room.
    int allocations_with_room() {
        int made = 0;
        const ScratchFolder folder{"standing-answers"};
        Session s(folder.path());
        if (!readied(s, folder.path())) return 0;
        EXPECT_EQ(s.run(GetParam().goal(s), counting(made)), "exit") << "with room";
        return made;
    }
};

TEST_P(StandingAnswers, AnswerWhatStood) {
    const Case& c = GetParam();
    const int made = allocations_with_room();
    ASSERT_GT(made, 0);
    int stood_short = 0;  // attempts in which something stood and memory ran short after
    for (int n = 1; n <= made + 1; ++n) {
        const ScratchFolder folder{"standing-answers"};
        Session s(folder.path());
        ASSERT_TRUE(readied(s, folder.path()));
        const Seen before = seen(s, folder / "two.ryn");
        const std::string answer = s.run(c.goal(s), refusing(n));
        const bool ran_short = memory_watch_state.asked >= n;
        const Seen after = seen(s, folder / "two.ryn");
        if (ran_short && (after.slot != before.slot || after.file != before.file || after.closed != before.closed))
            ++stood_short;
        for (const std::string& f : faults_of(c, s.fe.commands(), before, after, answer))
            ADD_FAILURE() << c.name << ", allocation " << n << ": " << f;
    }
    std::fprintf(stderr, "%s: %d allocations, %d stood and ran short\n", c.name, made, stood_short);
    // Each case meets what it guards: a goal that stood before memory ran
    // short.
    EXPECT_GT(stood_short, 0);
}

const Case commands[] = {
    {"File > new", [](Session&) {}, [](const Session& s) { return menu(s, "new"); }},
    {"File > save", [](Session&) {}, [](const Session& s) { return menu(s, "save"); }},
    {"File > save with a scroll pending", scrolled, [](const Session& s) { return menu(s, "save"); }},
    {"File > save with a caption being edited", [](Session& s) { caption_typed(s, "named"); },
     [](const Session& s) { return menu(s, "save"); }},
    {"File > close of a second window",
     [](Session& s) { s.second = second_window(s); },
     [](const Session& s) { return "tk_off_window(" + Session::word(s.second) + ", 0)"; }},
};

// Typed into, the caption's commit stands as a step before the choice is
// made; left as it was, it stands as nothing.
const Case choices_after_a_step[] = {
    {"the select mode chosen with a caption being edited", [](Session& s) { caption_typed(s, "named"); },
     [](const Session&) { return std::string("tk_mode_select(select)"); }, Choice{"select", "arrow"}},
    {"a tool chosen with a caption being edited", [](Session& s) { caption_typed(s, "named"); },
     [](const Session&) { return std::string("tk_menu_select(squirt, from_box)"); }, Choice{"add", "target"}},
};

const Case choices_alone[] = {
    {"the select mode chosen with a caption left as it was", [](Session& s) { caption_typed(s, ""); },
     [](const Session&) { return std::string("tk_mode_select(select)"); }, Choice{"select", "arrow"}},
    {"a tool chosen with a caption left as it was", [](Session& s) { caption_typed(s, ""); },
     [](const Session&) { return std::string("tk_menu_select(squirt, from_box)"); }, Choice{"add", "target"}},
};

std::vector<Case> joined(std::initializer_list<std::span<const Case>> lists) {
    std::vector<Case> cases;
    for (const std::span<const Case> list : lists) cases.insert(cases.end(), list.begin(), list.end());
    return cases;
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return letters_and_digits(info.param.name); }

// Goals after which something stood.
INSTANTIATE_TEST_SUITE_P(EachGoal, StandingAnswers, ::testing::ValuesIn(joined({commands, choices_after_a_step})),
                         case_name);

// A choice whose memory runs out, and again in each try to make it anew on
// the room kept aside: each allocation of the choice refused together with
// a few of those after it, room again after them.  Where nothing of the
// goal stood, the choice is left wholly undone and fails; once the
// caption's step stood, it answers exit and is made whole, at the latest
// before the next goal from the front end acts.
class ChoicesShortAgain : public StandingAnswers {};

TEST_P(ChoicesShortAgain, AreMadeWholeOrLeftWhollyUndone) {
    const Case& c = GetParam();
    const int made = allocations_with_room();
    ASSERT_GT(made, 0);
    int undone = 0, owed = 0;  // attempts answered fail, and exit with the choice owed
    for (int n = 1; n <= made; ++n) {
        for (const int more : {3, 4, 6, 9}) {
            const ScratchFolder folder{"choices-short-again"};
            Session s(folder.path());
            ASSERT_TRUE(readied(s, folder.path()));
            const Seen before = seen(s, folder / "two.ryn");
            const std::string answer = s.run(c.goal(s), refusing_between(n, n + more));
            std::vector<std::string> sent = s.fe.commands();
            if (answer == "fail") ++undone;
            if (answer == "exit" && model_work_owed()) ++owed;
            // The next goal, with room.
            EXPECT_EQ(s.run("true"), "exit");
            sent.insert(sent.end(), s.fe.commands().begin(), s.fe.commands().end());
            for (const std::string& f : faults_of(c, sent, before, seen(s, folder / "two.ryn"), answer))
                ADD_FAILURE() << c.name << ", allocations " << n << " to " << n + more << ": " << f;
        }
    }
    std::fprintf(stderr, "%s: %d allocations, %d attempts put the choice back, %d owed it\n", c.name, made, undone,
                 owed);
    // The case meets what it guards: a choice that ran short in every try.
    EXPECT_GT(undone + owed, 0);
}

INSTANTIATE_TEST_SUITE_P(EachChoice, ChoicesShortAgain,
                         ::testing::ValuesIn(joined({choices_after_a_step, choices_alone})), case_name);

}  // namespace
}  // namespace eng::testing
