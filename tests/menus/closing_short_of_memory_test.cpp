// Quitting, closing a submodel's window or a second top-level window,
// File > new beside a submodel's window, File > save, a new top-level
// window and a release, each driven in process through the goals the
// front end sends with memory refused at the goal's first allocation
// (alone, or from there on), then at its second, and so on until it runs
// through (helpers/allocation_watch.h).  A window is counted by the engine
// exactly while the front end keeps it open; a model lets go of its log
// only once it is gone, and a closed model is gone before the next goal
// acts; a quit ends the engine or leaves the model, its window, its ring
// and its log whole; a save leaves a log that, with the file, gives the
// model back, or the person is told no_autosave; a step's record reaches
// the log as the next goal ends.
//
// A quit that stands ends the process, so each quit runs in a child
// process of its own, forked from the test, which reports what it saw
// through a pipe before it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/protocol.h"
#include "helpers/folder_contents.h"
#include "helpers/in_process_session.h"
#include "helpers/allocation_watch.h"
#include "helpers/test_paths.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/graph_reading.h"
#include "model/model_test_support.h"
#include "session/autosave_logs.h"
#include "session/log_holds.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

const char* const memory_error_answer = "resource_error(memory)";

// A model of 20 variables, and one of a variable beside a submodel sub1
// that holds another.
std::string model_of_variables(int count) {
    std::string roots, nodes;
    for (int i = 1; i <= count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "node%05d", i);
        roots += (i > 1 ? "," : "") + std::string(id);
        nodes += "node(" + std::string(id) + ",variable,[],[name=v" + std::to_string(i) + "],[centre=[" +
                 std::to_string(40 + 30 * (i % 10)) + "," + std::to_string(60 + 60 * (i / 10)) + "]]).\n";
    }
    return "source(program='RYN',version= 10.5,date=d).\n\nroots([" + roots + "]).\n\nproperties([]).\n\n" + nodes;
}

const char* const model_with_submodel = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001,node00002]).

properties([]).

node(node00001,variable,[],[name=var1],[centre=[300,100]]).
node(node00002,submodel,[node00003],[name=sub1],[bounding_box=[100,340,220,440],internal_extent=[0,0,300,300]]).
node(node00003,variable,[],[name=var2],[centre=[50,50]]).
)";

// An engine in process in a folder of its own, whose front end abandons
// at the save question and applies a restore offered, makes and renames folders, loads and packs model files by copying the model
// text, and answers the file chooser with `chosen`.
class Engine : public InProcessSession {
public:
    explicit Engine(const fs::path& folder) : InProcessSession(folder) { pressed_buttons = {"apply", "abandon"}; }
    bool start(const fs::path& start = {}) {
        let_go_of_every_log();
        return InProcessSession::start(start);
    }
    fs::path chosen;
    // Called with each command's name as it is answered: what a test sees
    // while a goal runs.
    std::function<void(const std::string&)> on_command = [](const std::string&) {};

private:
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int) override {
        on_command(name);
        if (name == "ChooseFile") return result(chosen.string());
        // No caption is typed into a caption being edited.
        if (name == "GetText") return result("/no_caption/");
        if (name == "file" && w.size() == 3 && w[1] == "mkdir") {
            fs::create_directories(w[2]);
            return result("");
        }
        if (name == "file" && w.size() == 5 && w[1] == "rename") {
            std::error_code ignored;
            fs::rename(w[3], w[4], ignored);
            return result("");
        }
        return packed_model_files(name, w);
    }
};

int variables_in(Atom model) {
    int n = 0;
    for (Atom part : graph::parts(model)) n += graph::has_class(part, Atom("variable"));
    return n;
}

std::vector<Atom> toplevel_models() { return graph::parts(Atom("root")); }

bool counted(const Term& window, const Term& model) { return shows_model(window, model); }
bool counted(const Term& window) { return shows_model(window, Term::var()); }

void place_variable(Engine& e, const Term& window, int x) {
    e.run("tk_menu_select(variable, from_box)");
    e.run("tk_click(" + Engine::word(window) + ", " + std::to_string(x) + ", 200, 0)");
    e.run("tk_unclick(0, 0)");
    e.run("tk_mode_select(select)");
}

bool told(const Engine& e, const std::string& key) {
    return std::find(e.told.begin(), e.told.end(), key) != e.told.end();
}

// What a fresh engine gives back from a copy of Log, as a crash left it,
// named at start: the variables of its model, and whether it was told
// that the log continues another file.
struct Restored {
    int variables = -1;
    bool offered = false, other_autosave = false;
};
Restored restored_from(const fs::path& log) {
    const ScratchFolder folder{"restore"};
    const fs::path copy = folder / "left.vrx";
    fs::copy_file(log, copy);
    Engine again(folder.path());
    Restored r;
    if (!again.start(copy)) return r;
    r.offered = told(again, "offer_restore");
    r.other_autosave = told(again, "other_autosave");
    r.variables = variables_in(again.model.deref().as_atom());
    return r;
}

// The variables a fresh engine opens from a model file.
int variables_opened(const fs::path& file) {
    const ScratchFolder folder{"reopen"};
    Engine again(folder.path());
    if (!again.start(file)) return -1;
    return variables_in(again.model.deref().as_atom());
}

// The autosave logs anywhere below a folder.
std::vector<fs::path> logs_below(const fs::path& folder) {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".vrx") logs.push_back(entry.path());
    return logs;
}

// How a child process running a quit ended: by the quit (the engine
// wound up), or by finishing the test's steps, with what it saw.
struct ChildEnd {
    bool quit = false;
    std::string report;  // empty when all the child checked held
};

// Runs `steps` in a child process; steps write what failed into their
// string.  Should the engine wind up meanwhile, the child reports that
// the quit ended it and how many allocations the goal had asked for.
template <class Steps>
ChildEnd in_child(Steps steps) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {false, "no pipe"};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_ends[0]);
        const int out = pipe_ends[1];
        const auto say = [out](const std::string& text) {
            [[maybe_unused]] const ssize_t n = ::write(out, text.data(), text.size());
        };
        at_wind_up.fill([say] {
            const int asked = memory_watch_state.asked;
            memory_watch_state.on = false;
            say("quit " + std::to_string(asked));
            let_go_of_every_log();
        });
        // The child never goes back to the test runner, whatever its steps
        // raise.
        std::string failed;
        try {
            steps(failed);
        } catch (const std::exception& e) {
            failed += std::string("raised ") + e.what();
        } catch (...) {
            failed += "raised";
        }
        say("done " + failed);
        std::_Exit(3);
    }
    ::close(pipe_ends[1]);
    std::string heard;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) heard.append(buffer, n);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildEnd end;
    end.quit = heard.rfind("quit ", 0) == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (end.quit)
        end.report = heard.substr(5);
    else if (heard.rfind("done ", 0) == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 3)
        end.report = heard.substr(5);
    else
        end.report = "the child ended otherwise (status " + std::to_string(status) + "): " + heard;
    return end;
}

// The quit of the only window, whose model holds the file's variables and
// one placed since: the save question answered abandon.
struct QuitCase {
    const char* name;
    int variables;
};

class AQuitShortOfMemory : public ::testing::TestWithParam<QuitCase> {};

TEST_P(AQuitShortOfMemory, EndsTheEngineOrLeavesModelWindowRingAndLogWhole) {
    const QuitCase& c = GetParam();
    const ScratchFolder folder{"quit"};
    std::ofstream(folder / "m.vrl", std::ios::binary) << model_of_variables(c.variables);
    const int held = c.variables + 1;
    // Each attempt's engine in its child, readied with room.
    const auto attempt = [&](int n, std::string& failed) {
        Engine e(folder.path());
        if (!e.start(folder / "m.vrl")) return void(failed = "no start");
        place_variable(e, e.window, 500);
        const std::optional<fs::path> log = autosave_log_of(e.model);
        const std::optional<RingMarkers> ring = ring_markers(e.model);
        if (!log || !fs::exists(*log) || !ring || variables_in(e.model.deref().as_atom()) != held)
            return void(failed = "not readied");
        const std::string log_text = file_contents(*log);
        const std::string window = e.window.deref().as_atom().text();
        // Allocation 0 counts them all, refusing none.
        const std::string answer = e.run("tk_off_window(" + e.window_word() + ", 0)", [n] {
            return n > 0 ? std::make_unique<MemoryWatch>(MemoryWatch::Nth{n})
                         : std::make_unique<MemoryWatch>(MemoryWatch::count);
        });
        // The goal came back: the engine goes on, so all must be whole.
        const auto check = [&](bool holds, const char* what) {
            if (!holds) failed += std::string(what) + "; ";
        };
        check(answer.find(memory_error_answer) != std::string::npos, "the engine goes on, not answering the error");
        check(counted(e.window, e.model), "the window no longer counted");
        check(!e.closed.contains(window), "the window closed at the front end");
        check(variables_in(e.model.deref().as_atom()) == held, "the model not whole");
        const std::optional<RingMarkers> ring_after = ring_markers(e.model);
        check(ring_after && ring_after->current == ring->current, "the ring moved");
        check(autosave_log_of(e.model) == log && fs::exists(*log) && file_contents(*log) == log_text,
              "the log not whole");
        // The next move is recorded: a restore gives it back.
        place_variable(e, e.window, 600);
        const int after = variables_in(e.model.deref().as_atom());
        const Restored r = restored_from(*log);
        if (!(r.offered && r.variables == held + 1))
            failed += "the next move not recorded (" + std::to_string(after) + " held, " +
                      std::to_string(r.variables) + " restored); ";
        if (!failed.empty()) failed += "answer " + answer;
    };
    ChildEnd counted_run = in_child([&](std::string& failed) { attempt(0, failed); });
    ASSERT_TRUE(counted_run.quit) << counted_run.report;
    const int made = std::stoi(counted_run.report);
    ASSERT_GT(made, 10);
    int ended = 0, kept = 0;
    for (int n = 1; n <= made + 1; ++n) {
        SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n));
        for (const fs::path& log : logs_below(folder.path())) fs::remove(log);
        const ChildEnd end = in_child([&](std::string& failed) { attempt(n, failed); });
        if (end.quit) {
            ++ended;
            // The model went with the engine, and its log with it.
            EXPECT_EQ(logs_below(folder.path()), std::vector<fs::path>{}) << "the quit left the log";
            continue;
        }
        ++kept;
        EXPECT_EQ(end.report, "");
    }
    std::fprintf(stderr, "%s: %d allocations, %d ended the engine, %d kept all\n", c.name, made, ended, kept);
    EXPECT_GT(ended, 0);
}

INSTANTIATE_TEST_SUITE_P(OneOrTwentyVariables, AQuitShortOfMemory,
                         ::testing::Values(QuitCase{"one variable", 1}, QuitCase{"twenty variables", 20}),
                         [](const auto& info) { return info.index == 0 ? "OneVariable" : "TwentyVariables"; });

// The model of the first window with a submodel sub1, whose window W2 is
// opened by a double click on it.
struct SubmodelWindow {
    Term window, submodel;
};

std::optional<SubmodelWindow> open_submodel_window(Engine& e) {
    // The double click on sub1's drawn box, then the one the canvas
    // sends for the window as well.
    e.run("tk_mode_select(select)");
    e.run("tk_click_obj(" + e.window_word() + ", doubleclick, 160, 390, node00002, 0)");
    e.run("tk_doubleclick(" + e.window_word() + ", 160, 390, 0)");
    const Term w = Term::var(), m = Term::var();
    std::optional<SubmodelWindow> found;
    shows_model(w, m, [&] {
        if (!identical(w.deref(), e.window)) found = SubmodelWindow{w.deref(), m.deref()};
        return found.has_value();
    });
    return found;
}

// A command run with W2 open, short of memory: W2 is counted by the engine
// exactly while the front end keeps it open, and a press in it is
// answered as in a window that shows its model, or not at all.
struct SubmodelWindowCase {
    const char* name;
    std::string (*goal)(const Engine& e, const SubmodelWindow& w2);
    bool closes;       // with room, the command closes W2
    bool closes_only;  // it changes nothing in the model
};

class ASubmodelWindowShortOfMemory : public ::testing::TestWithParam<SubmodelWindowCase> {};

TEST_P(ASubmodelWindowShortOfMemory, IsCountedExactlyWhileTheFrontEndKeepsItOpen) {
    const SubmodelWindowCase& c = GetParam();
    const ScratchFolder folder{"submodel-window"};
    std::ofstream(folder / "m.vrl", std::ios::binary) << model_with_submodel;
    int made = 0;
    {
        Engine e(folder.path());
        ASSERT_TRUE(e.start(folder / "m.vrl"));
        const std::optional<SubmodelWindow> w2 = open_submodel_window(e);
        ASSERT_TRUE(w2);
        EXPECT_EQ(e.run(c.goal(e, *w2), counting(made)), "exit");
        EXPECT_EQ(e.closed.contains(w2->window.as_atom().text()), c.closes);
        EXPECT_EQ(counted(w2->window), !c.closes);
    }
    ASSERT_GT(made, 5);
    int refused = 0;
    for (int n = 1; n <= made + 1; ++n) {
        SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n));
        const ScratchFolder attempt{"submodel-window"};
        std::ofstream(attempt / "m.vrl", std::ios::binary) << model_with_submodel;
        Engine e(attempt.path());
        ASSERT_TRUE(e.start(attempt / "m.vrl"));
        const std::optional<SubmodelWindow> w2 = open_submodel_window(e);
        ASSERT_TRUE(w2);
        const int variables_before = variables_in(e.model.deref().as_atom());
        const std::string answer = e.run(c.goal(e, *w2), refusing(n));
        const bool closed = e.closed.contains(w2->window.as_atom().text());
        EXPECT_EQ(counted(w2->window), !closed) << answer;
        EXPECT_TRUE(counted(e.window, e.model)) << answer;
        // A goal whose step stood and whose rest ran short fails rather
        // than answer the error.
        if (answer == "exit" || answer == "fail") {
            EXPECT_EQ(closed, c.closes) << answer;
            continue;
        }
        ++refused;
        EXPECT_NE(answer.find(memory_error_answer), std::string::npos) << answer;
        if (c.closes_only) {
            EXPECT_EQ(variables_in(e.model.deref().as_atom()), variables_before) << "the model changed; " << answer;
        }
        if (closed) continue;
        // W2 is whole: it shows sub1, still in the model, and closing it
        // again goes.
        EXPECT_TRUE(counted(w2->window, w2->submodel)) << answer;
        const std::vector<Atom> parts = graph::parts(e.model.deref().as_atom());
        EXPECT_NE(std::find(parts.begin(), parts.end(), w2->submodel.as_atom()), parts.end())
            << "W2 counted for a submodel gone; " << answer;
        EXPECT_EQ(e.run("tk_off_window(" + Engine::word(w2->window) + ", 0)"), "exit") << answer;
        EXPECT_TRUE(e.closed.contains(w2->window.as_atom().text())) << answer;
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(
    CloseOrNew, ASubmodelWindowShortOfMemory,
    ::testing::Values(SubmodelWindowCase{"close of W2",
                                         [](const Engine&, const SubmodelWindow& w2) {
                                             return "tk_off_window(" + Engine::word(w2.window) + ", 0)";
                                         },
                                         true, true},
                      SubmodelWindowCase{"File > new in the first window",
                                         [](const Engine& e, const SubmodelWindow&) {
                                             return "tk_menu(" + e.window_word() + ", file, new)";
                                         },
                                         true, false}),
    [](const auto& info) { return info.index == 0 ? "CloseOfItsWindow" : "FileNewInTheFirstWindow"; });

// File > save after File > save_as and a move, short of memory after the
// file is written or before: then a move with room and a crash.  The
// restarted log and the file give the model back, or the person was told
// no_autosave and the file holds the model as saved.
TEST(ASaveShortOfMemory, LeavesALogThatWithTheFileGivesTheModelBackOrTellsNoAutosave) {
    const auto readied = [](Engine& e, const fs::path& folder) {
        e.chosen = folder / "m.vrl";
        place_variable(e, e.window, 300);
        e.run("tk_menu(" + e.window_word() + ", file, save_as)");
        place_variable(e, e.window, 400);
        return fs::exists(folder / "m.vrl") && variables_in(e.model.deref().as_atom()) == 2;
    };
    const auto save = [](const Engine& e) { return "tk_menu(" + e.window_word() + ", file, save)"; };
    int made = 0;
    {
        const ScratchFolder folder{"save"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        ASSERT_TRUE(readied(e, folder.path()));
        EXPECT_EQ(e.run(save(e), counting(made)), "exit");
    }
    ASSERT_GT(made, 100);
    // Each attempt counts what it refuses in the state it runs in: the
    // attempts go on until one runs through without meeting its refusal.
    int refused = 0, written = 0;
    bool ran_through = false;
    for (int n = 1; !ran_through; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"save"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        ASSERT_TRUE(readied(e, folder.path()));
        const fs::path file = folder / "m.vrl";
        const std::string file_before = file_contents(file);
        const std::string answer = e.run(save(e), refusing(n));
        ran_through = memory_watch_state.asked < n;
        refused += !ran_through;
        // A save whose file was written stands: it answers exit, whatever
        // memory then meets.
        if (file_contents(file) != file_before) {
            written += !ran_through;
            EXPECT_EQ(answer, "exit") << "the file was written";
        }
        const bool no_autosave = told(e, "no_autosave");
        place_variable(e, e.window, 500);
        ASSERT_EQ(variables_in(e.model.deref().as_atom()), 3) << answer;
        const std::optional<fs::path> log = autosave_log_of(e.model);
        if (!log) {
            EXPECT_TRUE(no_autosave) << "no log, nothing told; " << answer;
            EXPECT_EQ(variables_opened(file), 2) << answer;
            continue;
        }
        ASSERT_TRUE(fs::exists(*log)) << answer;
        const Restored r = restored_from(*log);
        EXPECT_FALSE(r.other_autosave) << "the log continues the old file; " << answer;
        EXPECT_TRUE(r.offered) << answer;
        EXPECT_EQ(r.variables, 3) << answer;
    }
    std::fprintf(stderr, "File > save: %d allocations, %d refused, %d of them after the file was written\n", made,
                 refused, written);
    EXPECT_GT(written, 0);
}

// A variable placed, its release run with memory gone for good from one
// of its allocations on, then a goal that records nothing, with room.
// Once that goal has ended, the log holds the step the release made: a
// record held back where memory ran short on its way to the log goes out
// as a goal ends with room, not only with the model's next record.
TEST(ARecordHeldShortOfMemory, ReachesTheLogAsTheNextGoalEnds) {
    // A model read from a file, whose log is beside it.
    const auto readied = [](Engine& e, const fs::path& folder) {
        std::ofstream(folder / "m.vrl", std::ios::binary) << model_of_variables(2);
        if (!e.start(folder / "m.vrl")) return false;
        e.run("tk_menu_select(variable, from_box)");
        e.run("tk_click(" + e.window_word() + ", 300, 200, 0)");
        return true;
    };
    const std::string release = "tk_unclick(0, 0)";
    // The change records of the log, each a list on a line of its own.
    const auto records = [](const Engine& e) {
        const std::optional<fs::path> log = autosave_log_of(e.model);
        if (!log || !fs::exists(*log)) return -1;
        std::ifstream in(*log);
        int count = 0;
        for (std::string line; std::getline(in, line);) count += line.starts_with("[");
        return count;
    };
    int made = 0;
    {
        const ScratchFolder folder{"record-held"};
        Engine e(folder.path());
        ASSERT_TRUE(readied(e, folder.path()));
        const int before = records(e);
        ASSERT_GE(before, 0);
        EXPECT_EQ(e.run(release, counting(made)), "exit");
        ASSERT_EQ(records(e), before + 1);
    }
    int held = 0;  // attempts whose step stood with its record held back as the goal ended
    for (int n = 1; n <= made; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"record-held"};
        Engine e(folder.path());
        ASSERT_TRUE(readied(e, folder.path()));
        const int before = records(e);
        const int slot = ring_markers(e.model)->current;
        const std::string answer =
            e.run(release, [n] { return std::make_unique<MemoryWatch>(MemoryWatch::Onwards{n}); });
        const bool stood = ring_markers(e.model)->current != slot;
        held += stood && records(e) == before;
        EXPECT_EQ(e.run("true"), "exit");
        if (told(e, "no_autosave")) continue;
        EXPECT_EQ(records(e), stood ? before + 1 : before) << (stood ? "the step stood; " : "") << answer;
    }
    std::fprintf(stderr, "a release: %d allocations, %d held its record back\n", made, held);
    EXPECT_GT(held, 0);
}

// A second top-level window, and its model.
struct SecondWindow {
    Term window, model;
};

// A second top-level window closed with memory gone for good from one
// allocation of the close on: where the front end closed the window, what
// is left of its model is gone before the next goal from the front end
// acts, and the engine no longer counts the window.
TEST(ASecondWindowClosedShortOfMemory, LeavesNothingOfItsModelForTheNextGoal) {
    const auto readied = [](Engine& e) {
        e.run("tk_menu(" + e.window_word() + ", file, new_toplevel)");
        std::optional<SecondWindow> second;
        const Term w = Term::var(), m = Term::var();
        shows_model(w, m, [&] {
            if (!identical(w.deref(), e.window)) second = SecondWindow{w.deref(), m.deref()};
            return second.has_value();
        });
        if (second) place_variable(e, second->window, 200);
        return second;
    };
    const auto close = [](const SecondWindow& w2) { return "tk_off_window(" + Engine::word(w2.window) + ", 0)"; };
    int made = 0;
    {
        const ScratchFolder folder{"second-closed"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::optional<SecondWindow> w2 = readied(e);
        ASSERT_TRUE(w2);
        EXPECT_EQ(e.run(close(*w2), counting(made)), "exit");
    }
    int left = 0;  // attempts whose close left the model to go
    for (int n = 1; n <= made; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const ScratchFolder folder{"second-closed"};
        Engine e(folder.path());
        ASSERT_TRUE(e.start());
        const std::optional<SecondWindow> w2 = readied(e);
        ASSERT_TRUE(w2);
        const std::string answer =
            e.run(close(*w2), [n] { return std::make_unique<MemoryWatch>(MemoryWatch::Onwards{n}); });
        if (!e.closed.contains(w2->window.as_atom().text())) continue;
        const auto stays = [&] {
            const std::vector<Atom> models = toplevel_models();
            return counted(w2->window) ||
                   std::find(models.begin(), models.end(), w2->model.as_atom()) != models.end();
        };
        left += stays();
        // As the next goal, a tool chosen, sets the cursors for its mode.
        bool seen = false, stayed = false;
        e.on_command = [&](const std::string& name) {
            if (name == "UpdateCursors" && !std::exchange(seen, true)) stayed = stays();
        };
        EXPECT_EQ(e.run("tk_menu_select(variable, from_box)"), "exit") << answer;
        e.on_command = [](const std::string&) {};
        EXPECT_TRUE(seen) << answer;
        EXPECT_FALSE(stayed) << "the closed model stays for the next goal; " << answer;
        EXPECT_FALSE(stays()) << answer;
    }
    std::fprintf(stderr, "a second window closed: %d allocations, %d left its model to go\n", made, left);
    EXPECT_GT(left, 0);
}

// The top-level models that have a ring, and those that have a log.
std::vector<std::string> models_with_rings() {
    std::vector<std::string> models;
    const Term m = Term::var();
    saved_state(m, Term::atom("current"), Term::var(), [&] {
        models.push_back(show(m.deref()));
        return false;
    });
    return models;
}

std::vector<std::string> models_with_logs() {
    std::vector<std::string> models;
    const Term m = Term::var();
    autosave_file_is(m, Term::var(), [&] {
        models.push_back(show(m.deref()));
        return false;
    });
    return models;
}

// A command that makes a top-level window, run with two allocations
// refused: one in its making, one in its withdrawal.  The first window W
// shows a model of two variables, read from a file.
struct TwiceCase {
    const char* name;
    std::string (*goal)(Engine& e, const fs::path& folder);
    int variables;  // those of the new window's model when it stands
    bool every_gap;  // each first refusal with each gap, else one gap a turn
};

class ANewTopLevelWindowShortOfMemoryTwice : public ::testing::TestWithParam<TwiceCase> {};

// A new model stands whole in a window of its own, or nothing of it stays:
// no model in the store, no window open at the front end or counted by
// the engine, no ring, no log, and the goal answers the error.
TEST_P(ANewTopLevelWindowShortOfMemoryTwice, StandsWholeOrLeavesNothing) {
    const TwiceCase& c = GetParam();
    const auto readied = [](Engine& e, const fs::path& folder) {
        std::ofstream(folder / "w.vrl", std::ios::binary) << model_of_variables(2);
        std::ofstream(folder / "other.vrl", std::ios::binary) << model_of_variables(3);
        return e.start(folder / "w.vrl") && variables_in(e.model.deref().as_atom()) == 2;
    };
    int made = 0;
    {
        const ScratchFolder folder{"new-window"};
        Engine e(folder.path());
        ASSERT_TRUE(readied(e, folder.path()));
        EXPECT_EQ(e.run(c.goal(e, folder.path()), counting(made)), "exit");
        EXPECT_EQ(toplevel_models().size(), 2u);
    }
    ASSERT_GT(made, 100);
    int withdrawn = 0, stood = 0;
    for (int n1 = 1; n1 <= made; ++n1) {
        for (int after : {1, 5, 20}) {
            if (!c.every_gap && after != std::array{1, 5, 20}[n1 % 3]) continue;
            const int n2 = n1 + after;
            SCOPED_TRACE(std::string(c.name) + ", allocations " + std::to_string(n1) + " and " + std::to_string(n2));
            const ScratchFolder folder{"new-window"};
            Engine e(folder.path());
            ASSERT_TRUE(readied(e, folder.path()));
            const std::string goal = c.goal(e, folder.path());
            const std::vector<Atom> models_before = toplevel_models();
            // A ring or log an earlier attempt's model left in the store
            // names no model of this session: the withdrawal of a new
            // model given the same identifier may take it.
            const auto of_models_before = [&](std::vector<std::string> held) {
                std::erase_if(held, [&](const std::string& m) {
                    return std::none_of(models_before.begin(), models_before.end(),
                                        [&](Atom b) { return show(Term(b)) == m; });
                });
                return held;
            };
            const auto rings_before = of_models_before(models_with_rings());
            const auto logs_before = of_models_before(models_with_logs());
            const auto log_files_before = logs_below(folder.path());
            const std::string answer =
                e.run(goal, [&] { return std::make_unique<MemoryWatch>(MemoryWatch::Pair{n1, n2}); });
            // Every window open at the front end is counted for a model,
            // and every one counted is open.
            for (const std::string& w : e.opened) {
                const Term window = Term::atom_from_internal(w);
                EXPECT_EQ(counted(window), !e.closed.contains(w)) << w << "; " << answer;
            }
            EXPECT_TRUE(counted(e.window, e.model)) << answer;
            EXPECT_EQ(variables_in(e.model.deref().as_atom()), 2) << answer;
            std::vector<Term> made_models;
            for (Atom m : toplevel_models())
                if (std::find(models_before.begin(), models_before.end(), m) == models_before.end())
                    made_models.emplace_back(m);
            if (!made_models.empty()) {
                // The new model stands whole and drawn in a window of its
                // own, with its ring and log, and the goal answers so.
                ++stood;
                EXPECT_EQ(answer, "exit");
                for (const std::string& d : e.undrawn()) ADD_FAILURE() << d << "; " << answer;
                ASSERT_EQ(made_models.size(), 1u) << answer;
                const Term& m2 = made_models[0];
                const std::vector<Term> windows = windows_showing(m2);
                ASSERT_EQ(windows.size(), 1u) << answer;
                EXPECT_FALSE(identical(windows[0], e.window)) << answer;
                EXPECT_TRUE(e.opened.contains(windows[0].as_atom().text())) << answer;
                EXPECT_TRUE(ring_markers(m2)) << "no ring; " << answer;
                const std::optional<fs::path> log = autosave_log_of(m2);
                EXPECT_TRUE(log && fs::exists(*log)) << "no log; " << answer;
                EXPECT_EQ(variables_in(m2.as_atom()), c.variables) << answer;
                continue;
            }
            ++withdrawn;
            EXPECT_NE(answer.find(memory_error_answer), std::string::npos) << answer;
            // What the withdrawal set aside goes as the next goal ends with
            // room.
            e.run("true");
            EXPECT_EQ(of_models_before(models_with_rings()), rings_before) << answer;
            EXPECT_EQ(of_models_before(models_with_logs()), logs_before) << answer;
            EXPECT_EQ(logs_below(folder.path()), log_files_before) << answer;
        }
    }
    std::fprintf(stderr, "%s: %d allocations, %d pairs withdrawn, %d stood\n", c.name, made, withdrawn, stood);
    EXPECT_GT(withdrawn * (c.every_gap ? 1 : 3), made);
}

INSTANTIATE_TEST_SUITE_P(
    NewToplevelOrOpen, ANewTopLevelWindowShortOfMemoryTwice,
    ::testing::Values(TwiceCase{"File > new_toplevel",
                                [](Engine& e, const fs::path&) {
                                    return "tk_menu(" + e.window_word() + ", file, new_toplevel)";
                                },
                                0, true},
                      // W holds variables: the file goes to a new window.
                      TwiceCase{"File > open beside a model",
                                [](Engine& e, const fs::path& folder) {
                                    e.chosen = folder / "other.vrl";
                                    return "tk_menu(" + e.window_word() + ", file, open)";
                                },
                                3, false}),
    [](const auto& info) { return info.index == 0 ? "FileNewToplevel" : "FileOpenBesideAModel"; });

}  // namespace
}  // namespace eng::testing
