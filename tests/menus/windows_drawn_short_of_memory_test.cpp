// Undo, Redo, File > open and import into a new window, and a release,
// with memory failing at one allocation of the goal (every one, until the
// goal runs through), or at two (one in the command, one in what puts
// things right after it).  An answer of the memory error means nothing
// stood: the model, its ring and what every window draws are as before
// the goal.  Whatever the answer, every window draws its model: the same
// items, per element, as a redraw of it whole (helpers/window_drawings.h),
// after the goal and after the next move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/engine_paths.h"
#include "helpers/folder_contents.h"
#include "helpers/front_end_pairings.h"
#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "modelfiles/model_text_writer.h"
#include "session/autosave_logs.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// A file of n variables, five to a row 60 apart, rows 50 apart, the
// first centred at (50, 50).
fs::path variables_file(const fs::path& file, int n) {
    std::ofstream out(file);
    out << "source(program='RYN',version= 10.5,date=d).\n\nroots([";
    char id[16];
    for (int i = 1; i <= n; ++i) {
        std::snprintf(id, sizeof id, "node%05d", i);
        out << (i > 1 ? "," : "") << id;
    }
    out << "]).\n\nproperties([]).\n\n";
    for (int i = 1; i <= n; ++i) {
        std::snprintf(id, sizeof id, "node%05d", i);
        out << "node(" << id << ",variable,[],[name=v" << i << "],[centre=[" << 50 + 60 * ((i - 1) % 5) << ","
            << 50 + 50 * ((i - 1) / 5) << "]]).\n";
    }
    return file;
}

class Session : public InProcessSession {
public:
    using InProcessSession::InProcessSession;
    fs::path chosen;  // the file the file chooser answers

private:
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int) override {
        if (name == "PrefValue" && w.size() > 2) return result(w[2] == "gridH" || w[2] == "gridV" ? "10" : "0");
        if (name == "ChooseFile") return result(chosen.string());
        // A log exported as a session of a model with no file is copied.
        if (name == "file" && w.size() == 5 && w[1] == "copy") {
            fs::copy_file(w[3], w[4], fs::copy_options::overwrite_existing);
            return result("");
        }
        // A caption typed over is left as the engine gave it.
        if (name == "GetText") return result("/no_caption/");
        return packed_model_files(name, w);
    }
};

std::string in(const Session& s, const std::string& goal, const std::string& rest) {
    return goal + "(" + s.window_word() + ", " + rest + ")";
}
std::string menu(const Session& s, const char* m, const char* item) {
    return in(s, "tk_menu", std::string(m) + ", " + item);
}
std::string press_on(const Session& s, const char* element, int x, int y) {
    return in(s, "tk_click_obj", "click, " + std::to_string(x) + ", " + std::to_string(y) + ", " + element + ", 0");
}
std::string press_at(const Session& s, int x, int y) {
    return in(s, "tk_click", std::to_string(x) + ", " + std::to_string(y) + ", 0");
}
std::string drag(int x, int y) { return "tk_drag(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
const std::string release = "tk_unclick(0, 0)";
std::string undo(const Session& s) { return "tk_undo(0, [" + s.window_word() + "])"; }
std::string redo(const Session& s) { return "tk_redo(0, [" + s.window_word() + "])"; }

void go(Session& s, const std::string& goal) { ASSERT_EQ(s.run(goal), "exit") << goal; }

// What a goal that did not stand leaves as it was: every top-level
// model's text and ring, and what every window draws.
struct Standing {
    std::vector<std::string> models;
    std::vector<std::string> rings;
    WindowDrawings drawn;
};

// A model file's text without what differs between saves of one model:
// the date it was written, the caption a session's first model is given,
// and the marks the drawing derives (which a step takes back with what
// was pending).
std::string written_model(const fs::path& file) {
    static const std::regex date("date=[^)]*\\)"), caption("name-desktop[0-9]+"),
        derived("(complete=(true|false)|caption_offset=\\[[^\\]]*\\]),?");
    const std::string text = std::regex_replace(file_contents(file), date, "date=d)");
    return std::regex_replace(std::regex_replace(text, caption, "name-desktop"), derived, "");
}

std::string model_text(const Term& model, const fs::path& file) {
    fs::remove(file);
    if (!ryn_save(Term::atom_from_internal(engine_path(file)), model, Term::atom("d"), Term::atom("no"),
                  Term::atom("yes")))
        return "(unwritable)";
    return written_model(file);
}

Standing standing(const Session& s, const fs::path& scratch) {
    Standing now{{}, {}, s.drawings};
    const Term w = Term::var(), m = Term::var();
    std::vector<Term> models;
    shows_model(w, m, [&] {
        if (is_toplevel(m)) models.push_back(m.deref());
        return false;
    });
    for (const Term& model : models) {
        now.models.push_back(model_text(model, scratch / "standing.ryn"));
        const std::optional<RingMarkers> r = ring_markers(model);
        now.rings.push_back(r ? std::to_string(r->first) + "/" + std::to_string(r->current) + "/" +
                                    std::to_string(r->last)
                              : "none");
    }
    return now;
}

// One command as a row: what readies it (with room), its goal, and a move
// made after it.
struct Row {
    const char* name;
    int variables;  // in the model the session starts with
    std::function<void(Session&, const fs::path& folder)> ready;  // the folder of the attempt's own
    std::function<std::string(const Session&)> goal;
    // Whether an error answer leaves all as before the goal; a release
    // takes back its whole gesture, the drag before it too.
    bool whole = true;
};

void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

// The checks after one attempt, as lines; none when it was sound.
std::vector<std::string> faults_after(Session& s, const std::string& answer, const Standing& before,
                                      const fs::path& scratch, bool whole) {
    std::vector<std::string> faults;
    if (answer != "exit" && answer.find("resource_error(memory)") == std::string::npos)
        faults.push_back("answered " + answer);
    if (answer != "exit" && whole) {
        const Standing after = standing(s, scratch);
        if (after.models != before.models)
            faults.push_back("a model changed, yet the error was answered:\n" + before.models[0] + "\nbecame\n" +
                             (after.models.empty() ? "nothing" : after.models[0]));
        if (after.rings != before.rings)
            faults.push_back("a ring moved, yet the error was answered: " + before.rings[0] + " to " +
                             (after.rings.empty() ? "none" : after.rings[0]));
        if (after.drawn.windows() != before.drawn.windows()) faults.push_back("the windows open changed");
        for (const std::string& w : before.drawn.windows())
            for (const std::string& d : after.drawn.differences(w, before.drawn)) faults.push_back("drawn anew: " + d);
    }
    for (const std::string& d : s.undrawn()) faults.push_back(d);
    return faults;
}

// Readies a session in a folder of the attempt's own and runs the row's
// goal with `watch`; the faults seen, each prefixed with the attempt.
template <class Watch>
std::vector<std::string> attempt(const Row& row, const fs::path& folder, const std::string& label, Watch watch,
                                 bool* ran_through = nullptr) {
    const fs::path own = folder / label;
    fs::create_directories(own);
    std::vector<std::string> faults;
    {
        Session s(own / "session");
        if (!s.start(variables_file(own / "start.ryn", row.variables))) return {label + ": no start"};
        row.ready(s, own);
        if (::testing::Test::HasFatalFailure()) return {label + ": not readied"};
        const Standing before = standing(s, own);
        const int windows_before = static_cast<int>(s.drawings.windows().size());
        const std::string answer = s.run(row.goal(s), watch);
        if (ran_through) *ran_through = answer == "exit";
        for (const std::string& f : faults_after(s, answer, before, own, row.whole)) faults.push_back(label + ": " + f);
        // The next move: a press and release on empty canvas in each window.
        for (const std::string& w : s.drawings.windows()) {
            s.run("tk_click('" + w + "', 700, 450, 0)");
            s.run(release);
        }
        for (const std::string& d : s.undrawn()) faults.push_back(label + ", after the next move: " + d);
        (void)windows_before;
    }
    fs::remove_all(own);
    return faults;
}

// The allocations the row's goal asks for with room.
int allocations_of(const Row& row, const fs::path& folder) {
    const fs::path own = folder / "counted";
    fs::create_directories(own);
    int made = 0;
    {
        Session s(own / "session");
        EXPECT_TRUE(s.start(variables_file(own / "start.ryn", row.variables)));
        row.ready(s, own);
        EXPECT_EQ(s.run(row.goal(s), counting(made)), "exit") << row.name;
        EXPECT_EQ(s.undrawn(), std::vector<std::string>{}) << row.name << " with room";
    }
    fs::remove_all(own);
    return made;
}

// An environment variable's number; 0 when it is not set.
int setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

// Every allocation up to `dense`, then every `stride`-th, and each of the
// last `dense` again, where a step's record, the redraw and what follows
// them are made; MEMORY_TABLE_EVERY=1 refuses every allocation.
std::vector<int> refusals(int made, int dense, int stride) {
    if (setting("MEMORY_TABLE_EVERY") != 0) stride = 1;
    std::vector<int> at;
    for (int n = 1; n <= made; n += n < dense || n > made - dense ? 1 : stride) at.push_back(n);
    return at;
}

void all_selected_dragged(Session& s, const fs::path&) {
    go(s, menu(s, "edit", "selall"));
    go(s, "tk_mode_select(select)");
    go(s, press_on(s, "node00005", 290, 50));
    go(s, drag(300, 60));
    go(s, drag(310, 70));
    go(s, release);
}
// A submodel wrapped around the first row's variables.
void wrapped(Session& s, const fs::path&) {
    go(s, "tk_menu_select(submodel, from_box)");
    go(s, press_at(s, 20, 20));
    go(s, drag(330, 80));
    go(s, release);
}
// The submodel wrapped around the first row, selected alone (the only
// top-level element) and deleted: it dissolves, its variables back in the
// model.
void dissolved(Session& s, const fs::path& f) {
    wrapped(s, f);
    go(s, menu(s, "edit", "selall"));
    go(s, menu(s, "edit", "delete"));
}
void undone(Session& s) { go(s, undo(s)); }
void redone(Session& s) { go(s, redo(s)); }

// Two variables placed, the last caption committed by a press elsewhere.
void two_placed(Session& s, const fs::path&) {
    go(s, "tk_menu_select(variable, from_box)");
    for (int x : {100, 250}) {
        go(s, press_at(s, x, 100));
        go(s, release);
    }
    go(s, "tk_mode_select(select)");
    go(s, press_at(s, 700, 450));
    go(s, release);
}
// Thirty variables inserted, then a submodel wrapped around them all: a
// step that moves each into the submodel.
void thirty_wrapped(Session& s, const fs::path& folder) {
    s.chosen = variables_file(folder / "thirty.ryn", 30);
    go(s, menu(s, "model", "insert"));
    go(s, "tk_menu_select(submodel, from_box)");
    go(s, press_at(s, 1, 1));
    go(s, drag(170, 150));
    go(s, drag(340, 330));
    go(s, release);
}

// The moves made in the window emptied by File > new, exported as a
// session with a pause after each record, and run in the window emptied
// again: the replay waits before its first step, which a Redo takes.
// `steps` is left the number of steps the session holds.
void session_of(Session& s, const fs::path& folder, void (*moves)(Session&, const fs::path&), int& steps) {
    go(s, menu(s, "file", "new"));
    moves(s, folder);
    s.chosen = folder / "moves.ssn";
    go(s, menu(s, "file", "export_session"));
    std::ifstream exported(s.chosen);
    std::string paused, line;
    steps = 0;
    while (std::getline(exported, line)) {
        if (line == "pause.") continue;
        paused += line + "\n";
        if (line.rfind("[", 0) == 0) {
            paused += "pause.\n";
            ++steps;
        }
    }
    exported.close();
    s.chosen = folder / "paused.ssn";
    std::ofstream(s.chosen) << paused;
    go(s, menu(s, "file", "new"));
    go(s, menu(s, "file", "run_session"));
    const Term stream = Term::var(), pairs = Term::var();
    ASSERT_TRUE(running_session(s.model, stream, pairs, [] { return true; })) << paused;
}
void session_running(Session& s, const fs::path& folder) {
    int steps = 0;
    session_of(s, folder, two_placed, steps);
}
// The session of a wrap replayed up to the wrap, which one Redo fewer
// than the records before it brings the replay to.
void replayed_up_to_a_wrap(Session& s, const fs::path& folder) {
    int steps = 0;
    session_of(s, folder, thirty_wrapped, steps);
    for (int step = 2; step < steps; ++step) go(s, redo(s));
}

std::vector<Row> rows() {
    const auto undo_goal = [](const Session& s) { return undo(s); };
    const auto redo_goal = [](const Session& s) { return redo(s); };
    return {
        {"undo_of_a_drag", 5, all_selected_dragged, undo_goal},
        {"redo_of_a_drag", 5,
         [](Session& s, const fs::path& f) {
             all_selected_dragged(s, f);
             undone(s);
         },
         redo_goal},
        {"undo_of_a_wrap", 5, wrapped, undo_goal},
        {"redo_of_a_wrap", 5,
         [](Session& s, const fs::path& f) {
             wrapped(s, f);
             undone(s);
         },
         redo_goal},
        {"undo_of_a_dissolve", 5, dissolved, undo_goal},
        {"redo_of_a_dissolve", 5,
         [](Session& s, const fs::path& f) {
             dissolved(s, f);
             undone(s);
         },
         redo_goal},
        {"redo_of_a_session_step", 5, session_running, redo_goal},
        {"undo_of_a_session_step", 5,
         [](Session& s, const fs::path& f) {
             session_running(s, f);
             redone(s);
         },
         undo_goal},
    };
}

// The faults of a series of attempts: the first few in full, then the
// attempts that failed besides, by their labels.
class Faults {
public:
    void add(const std::string& label, const std::vector<std::string>& faults) {
        if (faults.empty()) return;
        if (++failed_ <= 3) {
            for (const std::string& f : faults) text_ += "  " + f + "\n";
        } else {
            others_ += (others_.empty() ? "" : ", ") + label;
        }
    }
    std::string report() const {
        if (failed_ == 0) return "";
        return std::to_string(failed_) + " attempts unsound:\n" + text_ + (others_.empty() ? "" : "  also " + others_);
    }

private:
    int failed_ = 0;
    std::string text_, others_;
};

// Every allocation of the row's goal refused in turn, or every one up to
// `dense` and then every `stride`-th.
void refuse_each(const Row& row, const fs::path& folder, int dense, int stride) {
    const int made = allocations_of(row, folder);
    ASSERT_GT(made, 0);
    Faults faults;
    for (int n : refusals(made, dense, stride)) {
        const std::string label = "refused " + std::to_string(n);
        faults.add(label, attempt(row, folder, label, refusing(n)));
    }
    EXPECT_EQ(faults.report(), "") << row.name << " (" << made << " allocations)";
}

class StepsShortOfMemory : public ::testing::TestWithParam<Row> {
protected:
    const ScratchFolder folder{"steps-drawn"};
};

// The first 200 allocations refused one by one, then every other one.
TEST_P(StepsShortOfMemory, StandDrawnOrLeaveAllAsItWas) {
    refuse_each(GetParam(), folder.path(), 200, 2);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepsShortOfMemory, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Twenty variables selected, pressed on and dragged twice: the release
// to come.
void twenty_dragged(Session& s, const fs::path&) {
    go(s, menu(s, "edit", "selall"));
    go(s, "tk_mode_select(select)");
    go(s, press_on(s, "node00001", 50, 50));
    go(s, drag(60, 60));
    go(s, drag(70, 70));
}
// A submodel's outline dragged around the first row: its release to come.
void wrap_outlined(Session& s, const fs::path&) {
    go(s, "tk_menu_select(submodel, from_box)");
    go(s, press_at(s, 20, 20));
    go(s, drag(330, 80));
}
const auto releasing = [](const Session&) { return release; };

// The second file, of twenty variables, opened or imported from a window
// whose model has components: it goes into a new window.
void other_chosen(Session& s, const fs::path& folder) {
    s.chosen = folder / "other.ryn";
    if (!fs::exists(s.chosen)) variables_file(s.chosen, 20);
}

class ReleasesShortOfMemory : public ::testing::TestWithParam<Row> {
protected:
    const ScratchFolder folder{"releases-drawn"};
};

TEST_P(ReleasesShortOfMemory, LeaveEveryWindowDrawingItsModel) { refuse_each(GetParam(), folder.path(), 100000, 1); }

INSTANTIATE_TEST_SUITE_P(Releases, ReleasesShortOfMemory,
                         ::testing::Values(Row{"of_a_drag", 20, twenty_dragged, releasing, false},
                                           Row{"of_a_wrap", 5, wrap_outlined, releasing, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Memory gone for good from one allocation of the goal on, the room kept
// aside included: what the goal draws, and what its clean-up draws again,
// is cut short.  Once a goal that draws nothing of its own ends with room,
// every window draws its model all the same.
class GoneForGood : public ::testing::TestWithParam<Row> {
protected:
    const ScratchFolder folder{"gone-for-good"};
};

// What the row's goal left, with memory gone from its allocation `from`
// on, and how the session stood before it.
struct GoneFrom {
    Session& s;
    const fs::path& own;  // the attempt's own folder
    const Standing& before;
    std::size_t told_before;
    std::string answer;
};

// Each attempt with memory gone for good from one of `from` on, in a
// session readied in a folder of its own: the faults `check` finds.
template <class Check>
void refuse_for_good(const Row& row, const fs::path& folder, const std::vector<int>& from, Faults& faults,
                     Check check) {
    for (int n : from) {
        const std::string label = "refused from " + std::to_string(n);
        const fs::path own = folder / label;
        fs::create_directories(own);
        {
            Session s(own / "session");
            ASSERT_TRUE(s.start(variables_file(own / "start.ryn", row.variables)));
            row.ready(s, own);
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << label;
            const Standing before = standing(s, own);
            const std::size_t told_before = s.told.size();
            const std::string answer =
                s.run(row.goal(s), [n] { return std::make_unique<MemoryWatch>(MemoryWatch::Onwards{n}); });
            std::vector<std::string> found = check(GoneFrom{s, own, before, told_before, answer});
            for (std::string& f : found) f = label + " (" + answer + "): " + f;
            faults.add(label, found);
        }
        fs::remove_all(own);
    }
}

TEST_P(GoneForGood, EveryWindowDrawsItsModelOnceAGoalEndsWithRoom) {
    const Row& row = GetParam();
    const int made = allocations_of(row, folder.path());
    ASSERT_GT(made, 0);
    Faults faults;
    refuse_for_good(row, folder.path(), refusals(made, 60, 7), faults, [](const GoneFrom& g) {
        g.s.run("tk_mode_select(select)");
        return g.s.undrawn();
    });
    EXPECT_EQ(faults.report(), "") << row.name << " (" << made << " allocations)";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, GoneForGood,
    ::testing::Values(Row{"release_of_a_drag", 20, twenty_dragged, releasing, false},
                      Row{"release_of_a_wrap", 5, wrap_outlined, releasing, false},
                      Row{"undo_of_a_drag", 5, all_selected_dragged, [](const Session& s) { return undo(s); }},
                      Row{"redo_of_a_wrap", 5,
                          [](Session& s, const fs::path& f) {
                              wrapped(s, f);
                              undone(s);
                          },
                          [](const Session& s) { return redo(s); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The windows the front end keeps open against those the engine counts,
// each window counted that shows a model gone (a submodel taken away),
// and each top-level model without a log of which nobody was told.
std::vector<std::string> sessions_faults(const Session& s, std::size_t told_before) {
    std::vector<std::string> faults;
    std::set<std::string> counted;
    std::vector<Term> models;
    const Term w = Term::var(), m = Term::var();
    shows_model(w, m, [&] {
        counted.insert(w.deref().as_atom().text());
        if (is_toplevel(m)) models.push_back(m.deref());
        if (!m.deref().is_atom() || !toplevel_model(m.deref().as_atom()))
            faults.push_back("the window " + w.deref().as_atom().text() + " is still open on a model gone");
        return false;
    });
    const std::set<std::string> open = s.drawings.windows();
    if (open != counted)
        faults.push_back("the engine counts " + std::to_string(counted.size()) + " windows, the front end keeps " +
                         std::to_string(open.size()) + " open");
    const bool told = std::find(s.told.begin() + static_cast<std::ptrdiff_t>(told_before), s.told.end(),
                                "no_autosave") != s.told.end();
    for (const Term& model : models) {
        const bool logged = autosave_file_is(model, Term::var(), [] { return true; });
        if (!logged && !told) faults.push_back(model.as_atom().text() + " has no log, and nobody was told");
    }
    return faults;
}

// A clean-up that memory gone for good kept from finishing (a step taken
// back, a window forgotten, a log begun or its loss told) is finished
// before the next goal from the front end acts on the models: once that
// goal has ended with room, each model is the one before the command or
// after it, the engine counts the windows the front end keeps open, each
// top-level model has its log or the person was told it has none, and
// every window draws its model.
// Models compared across sessions: the numbers of identifiers and of the
// names made from them differ from one session of the process to another,
// and so does the order of the records they sort by, since numbering
// starts again once a long run has reached the last number: a model is
// taken as the set of its records.
std::vector<std::string> unnumbered(std::vector<std::string> models) {
    static const std::regex numbered("([A-Za-z_])[0-9]+\\b");
    for (std::string& m : models) {
        std::vector<std::string> records;
        std::istringstream lines(std::regex_replace(m, numbered, "$1#"));
        for (std::string line; std::getline(lines, line);) records.push_back(line);
        std::sort(records.begin(), records.end());
        m.clear();
        for (const std::string& r : records) m += r + "\n";
    }
    return models;
}

struct Owed {
    Row row;
    int attempts;  // spread evenly over the goal's allocations
};

void PrintTo(const Owed& o, std::ostream* out) { *out << o.row.name; }

class CleanUpsOwed : public ::testing::TestWithParam<Owed> {
protected:
    const ScratchFolder folder{"clean-ups-owed"};
};

// What the row's goal leaves with room.
Standing with_room(const Row& row, const fs::path& folder) {
    const fs::path own = folder / "with room";
    fs::create_directories(own);
    Standing after;
    {
        Session s(own / "session");
        EXPECT_TRUE(s.start(variables_file(own / "start.ryn", row.variables)));
        row.ready(s, own);
        EXPECT_EQ(s.run(row.goal(s)), "exit") << row.name;
        after = standing(s, own);
    }
    fs::remove_all(own);
    return after;
}

TEST_P(CleanUpsOwed, AreFinishedBeforeTheNextGoalActs) {
    const Owed& o = GetParam();
    const Row& row = o.row;
    const int made = allocations_of(row, folder.path());
    ASSERT_GT(made, 0);
    const Standing after = with_room(row, folder.path());
    std::vector<int> from;
    for (int n = 1; n <= made; n += std::max(1, made / o.attempts)) from.push_back(n);
    Faults faults;
    refuse_for_good(row, folder.path(), from, faults, [&](const GoneFrom& g) {
        Session& s = g.s;
        const Standing& before = g.before;
        // The next goal, with room, writes the model it finds.
        s.chosen = g.own / "next.ryn";
        const std::string saved = s.run(menu(s, "file", "save_as"));
        std::vector<std::string> found = sessions_faults(s, g.told_before);
        // A tool and a mode are chosen with every window as it is.
        for (const char* choice : {"tk_menu_select(variable, from_box)", "tk_mode_select(select)"})
            if (const std::string chosen = s.run(choice); chosen != "exit")
                found.push_back(std::string(choice) + " answered " + chosen);
        const Standing now = standing(s, g.own);
        if (now.models != before.models && unnumbered(now.models) != unnumbered(after.models))
            found.push_back("a third model: " + (now.models.empty() ? "none" : now.models[0]));
        if (saved != "exit") {
            found.push_back("the next goal, with room, answered " + saved);
        } else {
            // The first window's model: one of those before or after.
            const std::string written = unnumbered({written_model(s.chosen)})[0];
            const auto among = [&](const std::vector<std::string>& models) {
                const std::vector<std::string> each = unnumbered(models);
                return std::find(each.begin(), each.end(), written) != each.end();
            };
            if (!among(before.models) && !among(after.models))
                found.push_back("the next goal wrote a third model: " + written_model(s.chosen));
        }
        if (now.rings != before.rings && now.rings != after.rings) found.push_back("a third ring");
        for (const std::string& d : s.undrawn()) found.push_back(d);
        return found;
    });
    EXPECT_EQ(faults.report(), "") << row.name << " (" << made << " allocations)";
}

// The submodel's window opened by a double click on its box, and the one
// the canvas sends for the window as well.
void its_window_opened(Session& s) {
    const Term part = Term::var();
    std::string submodel;
    has_part(s.model, part, [&] {
        if (is_model_class(part)) submodel = part.deref().as_atom().text();
        return !submodel.empty();
    });
    go(s, "tk_mode_select(select)");
    go(s, in(s, "tk_click_obj", "doubleclick, 25, 25, " + submodel + ", 0"));
    s.run(in(s, "tk_doubleclick", "25, 25, 0"));
    ASSERT_EQ(s.drawings.windows().size(), 2u);
}
void submodel_opened(Session& s, const fs::path& f) {
    wrapped(s, f);
    its_window_opened(s);
}
// All twenty variables wrapped by the submodel tool, and the submodel's
// window opened, the select tool chosen.
void twenty_wrapped_and_opened(Session& s, const fs::path&) {
    go(s, "tk_menu_select(submodel, from_box)");
    go(s, press_at(s, 20, 20));
    go(s, drag(330, 230));
    go(s, release);
    its_window_opened(s);
}
std::string other_window_of(const Session& s) {
    for (const std::string& w : s.drawings.windows())
        if (w != s.window.as_atom().text()) return w;
    return "none";
}
// The model saved once as a file of its own, and a variable placed.
void saved_and_moved(Session& s, const fs::path& f) {
    s.chosen = f / "m.ryn";
    go(s, menu(s, "file", "save_as"));
    go(s, "tk_menu_select(variable, from_box)");
    go(s, press_at(s, 400, 300));
    go(s, release);
}

// Fifty variables inserted, then the first five rows of them framed and
// deleted: fewer than half of the parts of the model, so that putting them
// back grows the lists that hold the parts instead of filling the room
// their removal left, and asks for memory.
void fifty_inserted_and_some_deleted(Session& s, const fs::path& folder) {
    s.chosen = variables_file(folder / "fifty.ryn", 50);
    go(s, menu(s, "model", "insert"));
    go(s, "tk_mode_select(select)");
    go(s, press_at(s, 1, 1));
    go(s, drag(170, 120));
    go(s, drag(330, 220));
    go(s, release);
    go(s, menu(s, "edit", "delete"));
}
// Its session replayed up to the deletion, whose trial before it is
// recorded is taken back as the Redo runs short.
void replayed_up_to_a_deletion(Session& s, const fs::path& folder) {
    int steps = 0;
    session_of(s, folder, fifty_inserted_and_some_deleted, steps);
    for (int step = 2; step < steps; ++step) go(s, redo(s));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CleanUpsOwed,
    ::testing::Values(
        Owed{{"undo_of_a_wrap", 100, wrapped, [](const Session& s) { return undo(s); }}, 120},
        Owed{{"redo_of_a_dissolve", 20,
              [](Session& s, const fs::path& f) {
                  dissolved(s, f);
                  undone(s);
              },
              [](const Session& s) { return redo(s); }},
             120},
        Owed{{"redo_of_a_replayed_wrap", 5, replayed_up_to_a_wrap, [](const Session& s) { return redo(s); }}, 120},
        // The Undo takes the submodel away: its window is closed, or the
        // closing owed.
        Owed{{"undo_of_a_wrap_with_its_window_open", 20, twenty_wrapped_and_opened,
              [](const Session& s) { return undo(s); }},
             60},
        Owed{{"close_of_a_submodel_window", 5, submodel_opened,
              [](const Session& s) { return "tk_off_window('" + other_window_of(s) + "', 0)"; }},
             40},
        Owed{{"file_new", 20, [](Session&, const fs::path&) {}, [](const Session& s) { return menu(s, "file", "new"); }},
             120},
        Owed{{"file_new_toplevel", 5, [](Session&, const fs::path&) {},
              [](const Session& s) { return menu(s, "file", "new_toplevel"); }},
             80},
        Owed{{"file_open_into_a_new_window", 20, other_chosen,
              [](const Session& s) { return menu(s, "file", "open"); }},
             120},
        Owed{{"file_import_into_a_new_window", 20, other_chosen,
              [](const Session& s) { return menu(s, "file", "import"); }},
             120},
        Owed{{"file_save", 20, saved_and_moved, [](const Session& s) { return menu(s, "file", "save"); }}, 120},
        Owed{{"file_save_as", 20,
              [](Session& s, const fs::path& f) {
                  saved_and_moved(s, f);
                  s.chosen = f / "other.ryn";
              },
              [](const Session& s) { return menu(s, "file", "save_as"); }},
             120},
        Owed{{"redo_of_a_replayed_deletion", 5, replayed_up_to_a_deletion, [](const Session& s) { return redo(s); }},
             120}),
    [](const auto& info) { return std::string(info.param.row.name); });

// The window resized, which waits for the next move end, so that the
// press that follows keeps a journal of its gesture; then twenty variables
// selected, pressed on and dragged twice: the release to come.
void resized_and_dragged(Session& s, const fs::path& f) {
    go(s, in(s, "tk_resize_top_win", "1000, 700"));
    twenty_dragged(s, f);
}

// What a session readied by the row leaves once the release has ended,
// with the row's goal before it (with room) or without it.
std::vector<std::string> released(const Row& row, const fs::path& folder, bool with_goal) {
    const fs::path own = folder / (with_goal ? "released after" : "released before");
    fs::create_directories(own);
    std::vector<std::string> models;
    {
        Session s(own / "session");
        EXPECT_TRUE(s.start(variables_file(own / "start.ryn", row.variables)));
        row.ready(s, own);
        if (with_goal) {
            EXPECT_EQ(s.run(row.goal(s)), "exit") << row.name;
        }
        EXPECT_EQ(s.run(release), "exit") << row.name;
        models = standing(s, own).models;
    }
    fs::remove_all(own);
    return models;
}

// A menu command chosen between a press and its release, its changes
// journalled inside the gesture's, with memory gone for good from one of
// its allocations on: what its taking back could not reach is owed, so
// that once the release has ended with room the model is the one the
// release leaves after the command or without it, never a third, and
// every window draws its model.
class BetweenAPressAndItsRelease : public ::testing::TestWithParam<Row> {
protected:
    const ScratchFolder folder{"between-press-and-release"};
};

TEST_P(BetweenAPressAndItsRelease, ACommandIsTakenBackWholeOrStands) {
    const Row& row = GetParam();
    const int made = allocations_of(row, folder.path());
    ASSERT_GT(made, 0);
    const std::vector<std::string> after = unnumbered(released(row, folder.path(), true));
    const std::vector<std::string> before = unnumbered(released(row, folder.path(), false));
    ASSERT_NE(after, before) << row.name << " changes nothing with room";
    std::vector<int> from;
    for (int n = 1; n <= made; n += std::max(1, made / 120)) from.push_back(n);
    Faults faults;
    refuse_for_good(row, folder.path(), from, faults, [&](const GoneFrom& g) {
        Session& s = g.s;
        std::vector<std::string> found;
        if (const std::string answer = s.run(release); answer != "exit")
            found.push_back("the release, with room, answered " + answer);
        for (const std::string& f : sessions_faults(s, g.told_before)) found.push_back(f);
        const std::vector<std::string> now = unnumbered(standing(s, g.own).models);
        if (now != after && now != before) found.push_back("a third model: " + (now.empty() ? "none" : now[0]));
        for (const std::string& d : s.undrawn()) found.push_back(d);
        return found;
    });
    EXPECT_EQ(faults.report(), "") << row.name << " (" << made << " allocations)";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BetweenAPressAndItsRelease,
    ::testing::Values(Row{"edit_delete", 20, resized_and_dragged,
                          [](const Session& s) { return menu(s, "edit", "delete"); }},
                      Row{"edit_paste", 20,
                          [](Session& s, const fs::path& f) {
                              go(s, menu(s, "edit", "selall"));
                              go(s, menu(s, "edit", "copy"));
                              resized_and_dragged(s, f);
                          },
                          [](const Session& s) { return menu(s, "edit", "paste"); }}),
    [](const auto& info) { return std::string(info.param.name); });

class OpeningsShortOfMemory : public ::testing::TestWithParam<Row> {
protected:
    const ScratchFolder folder{"openings-drawn"};
};

// A load asks for thousands of allocations: the first 200 refused one by
// one, then every 13th.
TEST_P(OpeningsShortOfMemory, StandDrawnInTheNewWindowOrLeaveNothingOfIt) {
    refuse_each(GetParam(), folder.path(), 200, 13);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, OpeningsShortOfMemory,
    ::testing::Values(Row{"file_open", 20, other_chosen, [](const Session& s) { return menu(s, "file", "open"); }},
                      Row{"file_import", 20, other_chosen,
                          [](const Session& s) { return menu(s, "file", "import"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two allocations refused: the first in the command, the second after it,
// in what takes it back or draws the windows again.
struct Twice {
    Row row;
    std::vector<int> first;  // where the command runs short
};

void PrintTo(const Twice& t, std::ostream* out) { *out << t.row.name; }

class RefusedTwice : public ::testing::TestWithParam<Twice> {
protected:
    const ScratchFolder folder{"refused-twice"};
};

TEST_P(RefusedTwice, LeavesEveryWindowDrawingItsModel) {
    const Twice& t = GetParam();
    const int made = allocations_of(t.row, folder.path());
    ASSERT_GT(made, 0);
    Faults faults;
    for (int n1 : t.first) {
        ASSERT_LT(n1, made) << t.row.name;
        for (int n2 = n1 + 1; n2 <= std::min(made, n1 + 300); n2 += n2 < n1 + 60 ? 1 : 7) {
            const std::string label = "refused " + std::to_string(n1) + " and " + std::to_string(n2);
            faults.add(label, attempt(t.row, folder.path(), label, refusing_both(n1, n2)));
        }
    }
    EXPECT_EQ(faults.report(), "") << t.row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Twice, RefusedTwice,
    ::testing::Values(Twice{{"undo_of_a_drag", 5, all_selected_dragged, [](const Session& s) { return undo(s); }},
                            {40, 100}},
                      Twice{{"release_of_a_drag", 20, twenty_dragged, releasing, false}, {20}},
                      Twice{{"release_of_a_wrap", 5, wrap_outlined, releasing, false}, {20}}),
    [](const auto& info) { return std::string(info.param.row.name); });

// The commands that show the progress box while they work, with one
// allocation refused at a time: the box the goal opened is closed by the
// time the goal answers, however it ended.
class ProgressBoxesShortOfMemory : public ::testing::TestWithParam<Row> {
protected:
    const ScratchFolder folder{"progress-boxes"};
};

TEST_P(ProgressBoxesShortOfMemory, AreClosedByTheTimeTheGoalAnswers) {
    const Row& row = GetParam();
    const int made = allocations_of(row, folder.path());
    ASSERT_GT(made, 0);
    Faults faults;
    int opened = 0;  // attempts whose goal opened the box
    for (int n : refusals(made, 12, std::max(1, made / 60))) {
        const std::string label = "refused " + std::to_string(n);
        const fs::path own = folder.path() / label;
        fs::create_directories(own);
        std::vector<std::string> found;
        {
            Session s(own / "session");
            ASSERT_TRUE(s.start(variables_file(own / "start.ryn", row.variables)));
            row.ready(s, own);
            ASSERT_FALSE(HasFatalFailure()) << label;
            const std::string answer = s.run(row.goal(s), refusing(n));
            const std::vector<std::string>& sent = s.fe.commands();
            if (std::any_of(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("OpenProgressBox"); }))
                ++opened;
            for (const std::string& open : pairings_left_open(sent)) found.push_back(label + " (" + answer + "): " + open);
        }
        fs::remove_all(own);
        faults.add(label, found);
    }
    EXPECT_GT(opened, 0) << row.name << ": no attempt opened the box";
    EXPECT_EQ(faults.report(), "") << row.name << " (" << made << " allocations)";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ProgressBoxesShortOfMemory,
    ::testing::Values(
        Row{"edit_selall", 20, [](Session&, const fs::path&) {}, [](const Session& s) { return menu(s, "edit", "selall"); }},
        Row{"edit_unselall", 20, [](Session& s, const fs::path&) { go(s, menu(s, "edit", "selall")); },
            [](const Session& s) { return menu(s, "edit", "unselall"); }},
        Row{"model_insert", 20, other_chosen, [](const Session& s) { return menu(s, "model", "insert"); }},
        Row{"file_open_into_a_new_window", 20, other_chosen,
            [](const Session& s) { return menu(s, "file", "open"); }},
        Row{"edit_paste", 20,
            [](Session& s, const fs::path&) {
                go(s, menu(s, "edit", "selall"));
                go(s, menu(s, "edit", "copy"));
            },
            [](const Session& s) { return menu(s, "edit", "paste"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
