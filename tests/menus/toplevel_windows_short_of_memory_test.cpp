// File > new_toplevel and File > close of a second top-level window,
// driven in process through the goals the front end sends, with memory
// failing at the goal's first allocation, then at its second, and so on
// until the goal runs through (helpers/allocation_watch.h).  A new
// top-level model stands whole, with its window, ring and log, its moves
// recorded so that a restore of its log after a crash gives them back, or
// nothing of it stays: no model, no window the engine counts or the front
// end keeps open, no ring, no log, and the goal answers
// resource_error(memory).  A close leaves the model whole with its
// window, ring and log, or, once the front end has been asked to close the
// window, the model goes with its window and, last, its log: never a model
// without its log, never a window counted after the front end closed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "helpers/folder_contents.h"
#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/graph_reading.h"
#include "model/model_test_support.h"
#include "session/autosave_logs.h"
#include "session/log_holds.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/goals.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// An engine in process, started afresh in a folder of its own, with a
// front end that answers as a plain one does and, asked a question,
// applies or abandons where it may.  The logs an earlier engine of this
// process held are let go of before it starts.
class Engine : public InProcessSession {
public:
    explicit Engine(const fs::path& folder) : InProcessSession(folder) { pressed_buttons = {"apply", "abandon"}; }
    // Starts afresh, with a file named at start (an autosave log) or none.
    bool start(const fs::path& start = {}) {
        let_go_of_every_log();
        return InProcessSession::start(start);
    }
};

std::vector<Atom> toplevel_models() { return graph::parts(Atom("root")); }

std::vector<std::pair<std::string, std::string>> window_pairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    const Term w = Term::var(), m = Term::var();
    shows_model(w, m, [&] {
        pairs.emplace_back(w.deref().as_atom().text(), show(m.deref()));
        return false;
    });
    return pairs;
}

std::optional<std::string> current_window() {
    const Term w = Term::var();
    if (!find_current(w)) return std::nullopt;
    return show(w.deref());
}

std::vector<fs::path> logs_in(const fs::path& folder) {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".vrx") logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    return logs;
}

bool has_header(const Term& model) {
    TrailScope undo;
    return translation_info(model, Term::var(), [] { return true; });
}

int variables_in(Atom model) {
    int n = 0;
    for (Atom part : graph::parts(model)) n += graph::has_class(part, Atom("variable"));
    return n;
}

// A variable placed in Window by its tool, as a modeller places one, its
// caption then committed by the choice of the select mode.
void place_variable(Engine& e, const Term& window, int x) {
    e.run("tk_menu_select(variable, from_box)");
    e.run("tk_click(" + Engine::word(window) + ", " + std::to_string(x) + ", 200, 0)");
    e.run("tk_unclick(0, 0)");
    e.run("tk_mode_select(select)");
}

// The variables a restore of Log gives, in a fresh engine of its own after
// the one that wrote it was killed: a copy of the log, as the crash left
// it, named at start.
int variables_restored(const fs::path& log) {
    const ScratchFolder folder{"restore"};
    const fs::path copy = folder / "left.vrx";
    fs::copy_file(log, copy);
    Engine again(folder.path());
    if (!again.start(copy)) return -1;
    if (std::find(again.told.begin(), again.told.end(), "offer_restore") == again.told.end()) return -2;
    return variables_in(again.model.deref().as_atom());
}

bool contains_atom(const std::vector<Atom>& atoms, Atom a) {
    return std::find(atoms.begin(), atoms.end(), a) != atoms.end();
}

const char* const memory_error_answer = "resource_error(memory)";

// Each attempt refuses the n-th allocation of its goal, counted in the
// state the attempt runs in (what earlier tests of the process left, the
// windows numbered so far, change what a goal asks for): the attempts go
// on until one runs through without meeting its refusal.  The number of
// allocations that goal made, where the n-th attempt ran through; else 0.
int ran_through(int n) { return memory_watch_state.asked < n ? memory_watch_state.asked : 0; }
// A bound on the attempts, should a goal never run through.
constexpr int max_refused = 100000;

class TopLevelWindowsShortOfMemory : public ::testing::Test {
public:
    // Each engine empties its session as it goes; the logs it held are
    // let go of here.
    void TearDown() override { let_go_of_every_log(); }
};

std::string new_toplevel(const Engine& e) { return "tk_menu(" + Engine::word(e.window) + ", file, new_toplevel)"; }

TEST_F(TopLevelWindowsShortOfMemory, ANewTopLevelModelStandsWholeOrNothingOfItStays) {
    int made = 0, stood = 0, withdrawn = 0;
    for (int n = 1; made == 0 && n < max_refused; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"new-toplevel"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::vector<Atom> models_before = toplevel_models();
        const auto pairs_before = window_pairs();
        const auto current_before = current_window();
        const auto logs_before = logs_in(e.prefs_folder());
        const std::string answer = e.run(new_toplevel(e), refusing(n));
        made = ran_through(n);
        std::vector<Atom> made_models;
        for (Atom m : toplevel_models())
            if (!contains_atom(models_before, m)) made_models.push_back(m);
        // Every window the front end keeps open shows a model.
        for (const std::string& w : e.opened) {
            if (e.closed.contains(w)) continue;
            const Term m = Term::var();
            EXPECT_TRUE(shows_model(Term::atom_from_internal(w), m)) << w << " open and showing nothing; " << answer;
        }
        if (made_models.empty()) {
            ++withdrawn;
            EXPECT_NE(answer.find(memory_error_answer), std::string::npos) << "nothing made, and " << answer;
            EXPECT_EQ(window_pairs(), pairs_before) << answer;
            EXPECT_EQ(current_window(), current_before) << answer;
            EXPECT_EQ(logs_in(e.prefs_folder()), logs_before) << answer;
            EXPECT_TRUE(pending_entries().empty()) << answer;
            continue;
        }
        ++stood;
        ASSERT_EQ(made_models.size(), 1u) << answer;
        const Term m2(made_models[0]);
        EXPECT_EQ(answer, "exit");
        std::vector<Term> windows = windows_showing(m2);
        ASSERT_EQ(windows.size(), 1u) << answer;
        const Term w2 = windows[0];
        EXPECT_TRUE(ring_markers(m2)) << "no ring; " << answer;
        EXPECT_TRUE(has_autosave_log(m2)) << "no log; " << answer;
        EXPECT_TRUE(has_header(m2)) << "no record header; " << answer;
        // Its moves are recorded: a restore after a crash gives them back.
        place_variable(e, w2, 300);
        ASSERT_EQ(variables_in(made_models[0]), 1) << answer;
        const std::optional<fs::path> log = autosave_log_of(m2);
        ASSERT_TRUE(log && fs::exists(*log)) << answer;
        EXPECT_EQ(variables_restored(*log), 1) << answer;
    }
    std::fprintf(stderr, "File > new_toplevel: %d allocations, %d stood, %d withdrawn\n", made, stood, withdrawn);
    EXPECT_GT(made, 100);
    EXPECT_GT(stood, 0);
    EXPECT_GT(withdrawn, made / 2);
}

// A second top-level window W2 whose model holds a variable, made with
// room in a fresh engine.
struct SecondWindow {
    Term window, model;
    fs::path log;
};

std::optional<SecondWindow> second_window(Engine& e) {
    e.run(new_toplevel(e));
    std::vector<Term> made;
    for (Atom m : toplevel_models())
        if (m != e.model.deref().as_atom()) made.emplace_back(m);
    if (made.size() != 1) return std::nullopt;
    const std::vector<Term> windows = windows_showing(made[0]);
    if (windows.size() != 1) return std::nullopt;
    place_variable(e, windows[0], 300);
    const std::optional<fs::path> log = autosave_log_of(made[0]);
    if (variables_in(made[0].as_atom()) != 1 || !log) return std::nullopt;
    return SecondWindow{windows[0], made[0], *log};
}

std::string close_window(const Term& window) { return "tk_off_window(" + Engine::word(window) + ", 0)"; }

TEST_F(TopLevelWindowsShortOfMemory, AClosedSecondWindowsModelStaysWholeOrGoesWithItsLogLast) {
    int made = 0;
    {
        const ScratchFolder folder{"close-second"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::optional<SecondWindow> w2 = second_window(e);
        ASSERT_TRUE(w2);
        e.run(close_window(w2->window), counting(made));
        // With room the model goes, and its log with it.
        EXPECT_FALSE(contains_atom(toplevel_models(), w2->model.as_atom()));
        EXPECT_FALSE(fs::exists(w2->log));
    }
    ASSERT_GT(made, 50);
    int kept = 0, gone = 0;
    made = 0;
    for (int n = 1; made == 0 && n < max_refused; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"close-second"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::optional<SecondWindow> w2 = second_window(e);
        ASSERT_TRUE(w2);
        const std::string window_name = w2->window.as_atom().text();
        const std::string log_before = file_contents(w2->log);
        const std::optional<RingMarkers> ring_before = ring_markers(w2->model);
        e.closed.clear();
        const std::string answer = e.run(close_window(w2->window), refusing(n));
        made = ran_through(n);
        // The first window and its model are untouched.
        EXPECT_TRUE(shows_model(e.window, e.model)) << answer;
        const bool model_there = contains_atom(toplevel_models(), w2->model.as_atom());
        const Term shown = Term::var();
        const bool window_counted = shows_model(w2->window, shown);
        if (e.closed.contains(window_name)) {
            // The front end closed the window: the model went with it,
            // its log last.
            ++gone;
            EXPECT_FALSE(model_there) << "the window closed, the model kept; " << answer;
            EXPECT_FALSE(window_counted) << "a closed window still counted; " << answer;
            EXPECT_FALSE(ring_markers(w2->model)) << answer;
            EXPECT_FALSE(autosave_log_of(w2->model)) << answer;
            EXPECT_FALSE(fs::exists(w2->log)) << "the log outlived its model; " << answer;
            continue;
        }
        // The window open: the model whole, with its ring and log, and the
        // person told that the close did not go through.
        ++kept;
        EXPECT_NE(answer.find(memory_error_answer), std::string::npos) << "the window kept, and " << answer;
        ASSERT_TRUE(model_there) << answer;
        EXPECT_TRUE(window_counted && identical(shown, w2->model)) << answer;
        EXPECT_EQ(variables_in(w2->model.as_atom()), 1) << answer;
        const std::optional<RingMarkers> ring_after = ring_markers(w2->model);
        ASSERT_TRUE(ring_before && ring_after) << answer;
        EXPECT_EQ(ring_after->current, ring_before->current) << answer;
        EXPECT_EQ(autosave_log_of(w2->model), w2->log) << answer;
        EXPECT_EQ(file_contents(w2->log), log_before) << answer;
        EXPECT_TRUE(pending_entries().empty()) << answer;
        // Its later moves are recorded as before.
        place_variable(e, w2->window, 500);
        EXPECT_EQ(variables_restored(w2->log), 2) << answer;
    }
    std::fprintf(stderr, "File > close of a second window: %d allocations, %d kept, %d gone\n", made, kept, gone);
    EXPECT_GT(gone, 0);
}

}  // namespace
}  // namespace eng::testing
