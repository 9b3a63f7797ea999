// Each command of the menus, Undo and Redo, driven in process through the
// goal the front end sends, with memory failing at the command's first
// allocation, then at its second, and so on until the command runs
// through (helpers/memory_watch.h refuses the one allocation named).  A
// session starts afresh for each attempt, on a small model opened from a
// model file: three variables, each fed by its function node, an
// influence between two of them, and a submodel that holds a fourth.
// After every attempt the model is whole and its text can be written, and
// model, ring and log agree: the command stood and was recorded (the ring
// moved one step), or it was taken back whole (the model text, what is
// pending, the ring and the log as before), or the person was told
// no_autosave; unless told so, the log restored into a fresh session gives
// back the model shown.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/answering_front_end.h"
#include "helpers/engine_paths.h"
#include "helpers/memory_watch.h"
#include "model/model_test_support.h"
#include "model/change_log.h"
#include "model/database.h"
#include "modelfiles/model_text_writer.h"
#include "session/autosave_logs.h"
#include "session/session_start.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/goals.h"
#include "terms/order.h"
#include "text/internal_encoding.h"
#include "text/writer.h"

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
            int depth = 0;
            for (; i < command.size(); ++i) {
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

// The model text without the caption each session's first model is given
// (desktop1, desktop2, ...), which a fresh session numbers anew.
std::string without_desktop_caption(const std::string& text) {
    static const std::regex caption("name-desktop[0-9]+");
    return std::regex_replace(text, caption, "name-desktop");
}

std::string braced(const std::string& word) { return "{" + word + "}"; }

// The model the session opens at start.
const char* const small_model = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001,node00002,node00003,node00004,node00005,node00006,node00007]).

properties([]).

node(node00001,variable,[],[name=a],[centre=[100,100]]).
node(node00002,function,[],[spec='1',value=1],[]).
node(node00003,variable,[],[name=b],[centre=[200,100]]).
node(node00004,function,[],[spec=a,value=a],[]).
node(node00005,variable,[],[name=c],[centre=[300,100]]).
node(node00006,function,[],[spec='2',value=2],[]).
node(node00007,submodel,[node00008,node00009],[name=s],[bounding_box=[100,200,200,300],internal_extent=[0,0,300,300]]).
node(node00008,variable,[],[name=d],[centre=[50,50]]).
node(node00009,function,[],[spec='3',value=3],[]).

arc(arc00001,node00002,node00001,influence,[attached=[]],[]).
arc(arc00002,node00004,node00003,influence,[attached=[]],[]).
arc(arc00003,node00001,node00004,influence,[attached=[]],[]).
arc(arc00004,node00006,node00005,influence,[attached=[]],[]).
arc(arc00005,node00009,node00008,influence,[attached=[]],[]).
)";

// A session as the engine keeps it in process, with a front end that
// answers every command as a plain front end does.
class Session {
public:
    explicit Session(const fs::path& folder) : folder_(folder) {
        for (const char* f : {"temp", "prefs", "install"}) fs::create_directories(folder_ / f);
    }
    // Starts afresh, opening `start` (a model file or a log).
    bool start(const fs::path& start) {
        empty_tree(Term::atom("dummy"));
        clear_database();
        drain_log();
        kill_windows();
        start_ = start;
        fe.forget();
        if (!kickoff(Term::atom("engine 1.0"))) {
            for (const std::string& a : fe.answers()) ADD_FAILURE() << a;
            return false;
        }
        const Term w = Term::var(), m = Term::var();
        if (!find_current(w) || !shows_model(w, m)) return false;
        window = w.deref();
        model = m.deref();
        return true;
    }
    // Runs a goal as the front end sends it; its answer line.
    std::string run(const std::string& goal) { return run(goal, [] { return 0; }); }
    // The same, with `watching` (a memory watch) alive for the goal alone.
    template <class Watch>
    std::string run(const std::string& goal, Watch watching) {
        fe.forget();
        const std::string text = goal + ".";
        {
            [[maybe_unused]] const auto watch = watching();
            do_cmd(text);
        }
        return fe.answers().empty() ? "" : fe.answers().back();
    }
    std::string window_word() const { return "'" + window.as_atom().text() + "'"; }

    // What the front end answers, beyond a plain front end.
    fs::path chosen;               // the file the file chooser answers
    std::string save_question = "abandon";
    std::string dialog_reply;      // the submodel dialog's values
    std::vector<std::string> told;  // the keys of the questions asked
    AnsweringFrontEnd fe{[this](const std::string& c, int answered) { return answer(c, answered); }};
    Term window, model;

private:
    std::string answer(const std::string& command, int answered) {
        const std::vector<std::string> w = tcl_words(command);
        const std::string& name = w.empty() ? command : w[0];
        const auto result = [](const std::string& text) { return "result:" + text; };
        if (name == "ControlDraw")
            return result("6.5 " + braced((folder_ / "temp").string()) + " " + braced((folder_ / "prefs").string()) +
                          " " + braced(start_.string()) + " {}");
        if (command == "set ::VORELA_PATH") return result((folder_ / "install").string());
        if (name == "MakeDesktopNode") return answered == 0 ? "call:tk_make_desktop_node(0)" : result(from_engine_);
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
        if (name == "MainWindowDraw" && w.size() > 2) return result(w[2]);
        if (name == "CanvasDefBG") return result("#e0e0e0");
        if (name == "GetSystemName" && w.size() > 1) return result("\"" + w[1] + "\".");
        if (name == "CanvasSavesSelected") return result("0");
        if (name == "ChooseFile") return result(chosen.string());
        if (name == "Disaggregate") return result(dialog_reply);
        if (name == "Query" && w.size() > 1) {
            const std::string key = tcl_words(w[1]).empty() ? w[1] : tcl_words(w[1])[0];
            told.push_back(key);
            const std::vector<std::string> buttons = tcl_words(w.back());
            for (const std::string& b : buttons)
                if (b == save_question) return result(b);
            return result(buttons.empty() ? "ok" : buttons[0]);
        }
        if (name == "LoadFile" && w.size() == 4) {
            if (fs::path(w[3]).extension() == ".ssn") return result("none");
            fs::create_directories(w[2]);
            fs::copy_file(w[3], fs::path(w[2]) / "model.pl", fs::copy_options::overwrite_existing);
            return result("yes");
        }
        if (name == "SaveFile" && w.size() == 5) {
            fs::copy_file(fs::path(w[2]) / "model.pl", w[3], fs::copy_options::overwrite_existing);
            return result("");
        }
        if (std::getenv("SHOW_COMMANDS")) std::fprintf(stderr, "  %s\n", command.c_str());
        return result("");
    }

    fs::path folder_;
    fs::path start_;
    std::string from_engine_;
    std::map<std::string, std::string> variables_;
};

// A command as the table gives it: what readies the session for it, and
// the goal the front end sends.
struct Command {
    const char* name;
    void (*ready)(Session&, const fs::path& folder);
    std::string (*goal)(const Session&);
    int undo_way;  // how the ring moves when the command stands: 1, or -1 for Undo
};

std::string menu(const Session& s, const char* menu, const char* item) {
    return std::string("tk_menu(") + s.window_word() + ", " + menu + ", " + item + ")";
}

void select_all(Session& s, const fs::path&) { s.run(menu(s, "edit", "selall")); }
void nothing(Session&, const fs::path&) {}
void choose_other(Session& s, const fs::path& folder) { s.chosen = folder / "other.ryn"; }
void copy_all(Session& s, const fs::path& f) {
    select_all(s, f);
    s.run(menu(s, "edit", "copy"));
}
void moved(Session& s, const fs::path& f) {
    select_all(s, f);
    s.run(menu(s, "edit", "delete"));
}
void undone(Session& s, const fs::path& f) {
    moved(s, f);
    s.run("tk_undo(0, [" + s.window_word() + "])");
}
void submodel_chosen(Session& s, const fs::path&) {
    s.run("tk_do_colours(node00007, seln)");
    // The dialog accepted with a comment added.
    s.dialog_reply = "white none none generated none 0.5 {} Default {} {} Default 0 0 none none {} {a comment}";
}
void session_exported(Session& s, const fs::path& f) {
    moved(s, f);
    s.chosen = f / "moves.ssn";
    s.run(menu(s, "file", "export_session"));
    s.start(f / "small.ryn");
    s.chosen = f / "moves.ssn";
}

const Command commands[] = {
    {"Edit > cut", select_all, [](const Session& s) { return menu(s, "edit", "cut"); }, 1},
    {"Edit > delete", select_all, [](const Session& s) { return menu(s, "edit", "delete"); }, 1},
    {"Edit > paste", copy_all, [](const Session& s) { return menu(s, "edit", "paste"); }, 1},
    {"Model > Insert", choose_other, [](const Session& s) { return menu(s, "model", "insert"); }, 1},
    {"File > new", nothing, [](const Session& s) { return menu(s, "file", "new"); }, 1},
    {"File > open", choose_other, [](const Session& s) { return menu(s, "file", "open"); }, 1},
    {"File > run_session", session_exported, [](const Session& s) { return menu(s, "file", "run_session"); }, 1},
    {"the submodel dialog", submodel_chosen, [](const Session& s) { return menu(s, "edit", "properties"); }, 1},
    {"Undo", moved, [](const Session& s) { return "tk_undo(0, [" + s.window_word() + "])"; }, -1},
    {"Redo", undone, [](const Session& s) { return "tk_redo(0, [" + s.window_word() + "])"; }, 1},
};

// What the checks read of a session.
struct State {
    bool writable;
    std::string text;  // the model text, when writable
    int current;
    std::string pending;
    std::string log;
};

void PrintTo(const Command& c, std::ostream* out) { *out << c.name; }

// One test for each command, so that a command that ends the program
// hides no other.
class CommandsShortOfMemory : public ::testing::TestWithParam<Command> {
public:
    void SetUp() override {
        std::ofstream(model_file, std::ios::binary) << small_model;
        std::ofstream(folder / "other.ryn", std::ios::binary) << small_model;
    }
    void TearDown() override {
        empty_tree(Term::atom("dummy"));
        kill_windows();
    }

    // The model text of the session's model, as File > save writes it.
    std::optional<std::string> model_text(const Session& s) {
        const fs::path file = folder / "text.pl";
        fs::remove(file);
        if (!ryn_save(Term::atom_from_internal(engine_path(file)), s.model, Term::atom("d"), Term::atom("no"),
                      Term::atom("yes")))
            return std::nullopt;
        return without_desktop_caption(file_text(file));
    }
    std::optional<fs::path> log_file(const Session& s) {
        std::optional<fs::path> found;
        const Term log = Term::var();
        autosave_file_is(s.model, log, [&] {
            std::ostringstream unreadable;
            found = fs::path(all_ttfn_to_utf8(log.deref().as_atom().text(), unreadable).bytes);
            return true;
        });
        return found;
    }
    State state(const Session& s) {
        const std::optional<std::string> text = model_text(s);
        const std::optional<RingMarkers> ring = ring_markers(s.model);
        const std::optional<fs::path> log = log_file(s);
        return {bool(text), text.value_or(""), ring ? ring->current : -1,
                show(Term::list(pending_entries(s.model.as_atom()))), log ? file_text(*log) : ""};
    }
    // The model a fresh session restores from the log of `s`.
    std::optional<std::string> restored(Session& s) {
        const std::optional<fs::path> log = log_file(s);
        if (!log) return std::nullopt;
        const fs::path copy = folder / "restored.vrx";
        fs::copy_file(*log, copy, fs::copy_options::overwrite_existing);
        Session fresh(folder.path());
        if (!fresh.start(copy)) return std::nullopt;
        return model_text(fresh);
    }

    const ScratchFolder folder{"commands-short-of-memory"};
    const fs::path model_file = folder / "small.ryn";
};

TEST_P(CommandsShortOfMemory, StandsOrIsTakenBackWholeWhereverMemoryFails) {
    {
        const Command& c = GetParam();
        // The allocations the command makes with room.
        int made = 0;
        {
            Session s(folder.path());
            ASSERT_TRUE(s.start(model_file)) << c.name;
            c.ready(s, folder.path());
            const std::string goal = c.goal(s);
            s.run(goal, [&made] {
                struct Counted {
                    explicit Counted(int& m) : made(m) {}
                    ~Counted() { made = watch.asked(); }
                    int& made;
                    MemoryWatch watch{MemoryWatch::count};
                };
                return std::make_unique<Counted>(made);
            });
        }
        // Every allocation of a short command; past some sixty a stride
        // that still falls in each phase of the command (a load, a
        // deletion, the move end, the record: each makes far more
        // allocations than the stride), so that the suite stays quick.
        const int stride = std::max(1, made / 60);
        std::fprintf(stderr, "%s: %d allocations, stride %d\n", c.name, made, stride);
        for (int n = 1; n <= made + stride; n += stride) {
            SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n));
            Session s(folder.path());
            ASSERT_TRUE(s.start(model_file));
            c.ready(s, folder.path());
            const std::string goal = c.goal(s);
            const State before = state(s);
            const std::size_t told_before = s.told.size();
            const std::string answer = s.run(goal, [n] { return std::make_unique<MemoryWatch>(MemoryWatch::Nth{n}); });
            // File > new, open and run_session may give the window another model.
            const Term w = s.window, m = Term::var();
            if (shows_model(w, m)) s.model = m.deref();
            const State after = state(s);
            bool no_autosave = false;
            for (std::size_t i = told_before; i < s.told.size(); ++i) no_autosave |= s.told[i] == "no_autosave";
            EXPECT_TRUE(after.writable) << "the model text cannot be written; " << answer;
            if (no_autosave) continue;
            if (after.current == before.current + c.undo_way) {
                EXPECT_EQ(after.pending, "[]") << "stood with changes pending; " << answer;
                EXPECT_GT(after.log.size(), before.log.size()) << "stood unrecorded; " << answer;
            } else {
                EXPECT_EQ(after.current, before.current) << "the ring moved more than one step; " << answer;
                EXPECT_EQ(after.text, before.text) << "not taken back whole; " << answer;
                EXPECT_EQ(after.pending, before.pending) << "pending changed; " << answer;
                EXPECT_EQ(after.log, before.log) << "the log changed; " << answer;
            }
            if (after.writable) {
                EXPECT_EQ(restored(s).value_or("(no restore)"), after.text) << "the restore differs; " << answer;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachCommand, CommandsShortOfMemory, ::testing::ValuesIn(commands),
                         [](const ::testing::TestParamInfo<Command>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace eng::testing
