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
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/allocation_watch.h"
#include "helpers/answering_front_end.h"
#include "helpers/test_paths.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/graph_reading.h"
#include "model/model_test_support.h"
#include "session/autosave_logs.h"
#include "session/log_holds.h"
#include "session/session_start.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/goals.h"
#include "terms/order.h"
#include "text/internal_encoding.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a Tcl command as a front end reads them: braced words
// whole, quoted words without their quotes.
std::vector<std::string> tcl_words(const std::string& command) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && command[i] == ' ') ++i;
        if (i == command.size()) break;
        std::string word;
        if (command[i] == '{') {
            for (int depth = 0; i < command.size(); ++i) {
                if (command[i] == '{' && depth++ == 0) continue;
                if (command[i] == '}' && --depth == 0) break;
                word += command[i];
            }
            ++i;
        } else if (command[i] == '"') {
            for (++i; i < command.size() && command[i] != '"'; ++i) word += command[i];
            ++i;
        } else {
            for (; i < command.size() && command[i] != ' '; ++i) word += command[i];
        }
        words.push_back(word);
    }
    return words;
}

std::string braced(const std::string& word) { return "{" + word + "}"; }

// An engine in process, started afresh in a folder of its own, with a
// front end that answers as a plain one does, opens and closes the windows
// it is asked to, and, handed a window to close (CertainDeathNode), has
// the engine remove its model and then closes it.
class Engine {
public:
    explicit Engine(const fs::path& folder) : folder_(folder) {
        for (const char* f : {"temp", "prefs", "install"}) fs::create_directories(folder_ / f);
    }
    // Starts afresh, with a file named at start (an autosave log) or none.
    bool start(const fs::path& start = {}) {
        let_go_of_every_log();
        empty_tree(Term::atom("dummy"));
        clear_database();
        drain_log();
        kill_windows();
        start_ = start;
        fe.forget();
        if (!kickoff(Term::atom("engine 1.0"))) return false;
        const Term w = Term::var(), m = Term::var();
        if (!find_current(w) || !shows_model(w, m)) return false;
        window = w.deref();
        model = m.deref();
        return true;
    }
    // Runs a goal as the front end sends it, with the `refused`-th
    // allocation refused (none when 0); its answer line.
    std::string run(const std::string& goal, int refused = 0) {
        fe.forget();
        const std::string text = goal + ".";
        {
            std::optional<MemoryWatch> watch;
            if (refused > 0) watch.emplace(MemoryWatch::Nth{refused});
            do_cmd(text);
        }
        return fe.answers().empty() ? "" : fe.answers().back();
    }
    // The allocations the goal asks for with room.
    int allocations_of(const std::string& goal) {
        fe.forget();
        const std::string text = goal + ".";
        int asked = 0;
        {
            MemoryWatch watch(MemoryWatch::count);
            do_cmd(text);
            asked = watch.asked();
        }
        return asked;
    }
    const fs::path& prefs_folder() const { return prefs_; }

    std::set<std::string> opened, closed;  // windows the front end opened and closed
    std::vector<std::string> told;         // the keys of the questions asked
    AnsweringFrontEnd fe{[this](const std::string& c, int answered) { return answer(c, answered); }};
    Term window, model;

private:
    std::string answer(const std::string& command, int answered) {
        const std::vector<std::string> w = tcl_words(command);
        const std::string& name = w.empty() ? command : w[0];
        const auto result = [](const std::string& text) { return "result:" + text; };
        if (name == "ControlDraw")
            return result("6.5 " + braced((folder_ / "temp").string()) + " " + braced(prefs_.string()) + " " +
                          braced(start_.string()) + " {}");
        if (command == "set ::VORELA_PATH") return result((folder_ / "install").string());
        if (name == "MakeDesktopNode") return answered == 0 ? "call:tk_make_desktop_node(0)" : result(from_engine_);
        if (name == "CertainDeathNode" && w.size() == 2) {
            if (answered == 0) return "call:tk_certain_death_node('" + w[1] + "')";
            closed.insert(w[1]);
            return result("");
        }
        if (name == "MainWindowDraw" && w.size() > 2) {
            opened.insert(w[2]);
            return result(w[2]);
        }
        if (name == "ZapWindow" && w.size() == 2) closed.insert(w[1]);
        // The front end's variables, which the engine sets to have its
        // lists taken apart.
        if (name == "AttackGlobalVariable" && w.size() == 4 && w[2].empty()) {
            variables_[w[1]] = w[3];
            if (w[1] == "fromProlog") from_engine_ = w[3];
        }
        if ((name == "llength" || name == "lindex") && w.size() > 1 && w[1].rfind("$::", 0) == 0) {
            const std::vector<std::string> items = tcl_words(variables_[w[1].substr(3)]);
            if (name == "llength") return result(std::to_string(items.size()));
            const std::size_t at = w.size() > 2 ? std::stoul(w[2]) : 0;
            return result(at < items.size() ? items[at] : "");
        }
        if (name == "CanvasDefBG") return result("#e0e0e0");
        if (name == "GetSystemName" && w.size() > 1) return result("\"" + w[1] + "\".");
        if (name == "file" && w.size() == 3 && w[1] == "exists") return result(fs::exists(w[2]) ? "1" : "0");
        if (name == "Query" && w.size() > 1) {
            const std::string key = tcl_words(w[1]).empty() ? w[1] : tcl_words(w[1])[0];
            told.push_back(key);
            const std::vector<std::string> buttons = tcl_words(w.back());
            for (const std::string& b : buttons)
                if (b == "apply" || b == "abandon") return result(b);
            return result(buttons.empty() ? "ok" : buttons[0]);
        }
        return result("");
    }

    fs::path folder_;
    fs::path prefs_ = folder_ / "prefs";
    fs::path start_;
    std::string from_engine_;
    std::map<std::string, std::string> variables_;
};

std::string word(const Term& atom) { return "'" + atom.deref().as_atom().text() + "'"; }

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

// The model's log, as a path of the system, when it has one.
std::optional<fs::path> log_of(const Term& model) {
    std::optional<fs::path> found;
    const Term log = Term::var();
    autosave_file_is(model, log, [&] {
        std::ostringstream unreadable;
        found = fs::path(all_ttfn_to_utf8(log.deref().as_atom().text(), unreadable).bytes);
        return true;
    });
    return found;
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
    e.run("tk_click(" + word(window) + ", " + std::to_string(x) + ", 200, 0)");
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

class TopLevelWindowsShortOfMemory : public ::testing::Test {
public:
    void TearDown() override {
        let_go_of_every_log();
        empty_tree(Term::atom("dummy"));
        kill_windows();
    }
};

std::string new_toplevel(const Engine& e) { return "tk_menu(" + word(e.window) + ", file, new_toplevel)"; }

TEST_F(TopLevelWindowsShortOfMemory, ANewTopLevelModelStandsWholeOrNothingOfItStays) {
    int made = 0;
    {
        const ScratchFolder folder{"new-toplevel"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        made = e.allocations_of(new_toplevel(e));
    }
    ASSERT_GT(made, 100);
    int stood = 0, withdrawn = 0;
    for (int n = 1; n <= made + 1; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"new-toplevel"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::vector<Atom> models_before = toplevel_models();
        const auto pairs_before = window_pairs();
        const auto current_before = current_window();
        const auto logs_before = logs_in(e.prefs_folder());
        const std::string answer = e.run(new_toplevel(e), n);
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
        const std::optional<fs::path> log = log_of(m2);
        ASSERT_TRUE(log && fs::exists(*log)) << answer;
        EXPECT_EQ(variables_restored(*log), 1) << answer;
    }
    std::fprintf(stderr, "File > new_toplevel: %d allocations, %d stood, %d withdrawn\n", made, stood, withdrawn);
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
    const std::optional<fs::path> log = log_of(made[0]);
    if (variables_in(made[0].as_atom()) != 1 || !log) return std::nullopt;
    return SecondWindow{windows[0], made[0], *log};
}

std::string close_window(const Term& window) { return "tk_off_window(" + word(window) + ", 0)"; }

TEST_F(TopLevelWindowsShortOfMemory, AClosedSecondWindowsModelStaysWholeOrGoesWithItsLogLast) {
    int made = 0;
    {
        const ScratchFolder folder{"close-second"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::optional<SecondWindow> w2 = second_window(e);
        ASSERT_TRUE(w2);
        made = e.allocations_of(close_window(w2->window));
        // With room the model goes, and its log with it.
        EXPECT_FALSE(contains_atom(toplevel_models(), w2->model.as_atom()));
        EXPECT_FALSE(fs::exists(w2->log));
    }
    ASSERT_GT(made, 50);
    int kept = 0, gone = 0;
    for (int n = 1; n <= made + 1; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"close-second"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::optional<SecondWindow> w2 = second_window(e);
        ASSERT_TRUE(w2);
        const std::string window_name = w2->window.as_atom().text();
        const std::string log_before = file_text(w2->log);
        const std::optional<RingMarkers> ring_before = ring_markers(w2->model);
        e.closed.clear();
        const std::string answer = e.run(close_window(w2->window), n);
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
            EXPECT_FALSE(log_of(w2->model)) << answer;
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
        EXPECT_EQ(log_of(w2->model), w2->log) << answer;
        EXPECT_EQ(file_text(w2->log), log_before) << answer;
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
