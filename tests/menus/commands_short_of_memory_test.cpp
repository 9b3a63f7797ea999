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
// pending, the ring and the log as before), or, for a command that owns
// no changes, they wait for the next move end (the ring and the log as
// before), or the person was told no_autosave.  The marks the drawing
// derives are left out of what is compared.  That the log then gives back
// the model shown after a kill is read in engines of their own
// (tests/menus/frontend/deletions_short_of_memory_frontend_test.cpp and
// tests/session/frontend/insertions_short_of_memory_frontend_test.cpp).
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
#include "model/node_vocabulary.h"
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
        if (name == "file" && w.size() == 3 && w[1] == "exists") return result(fs::exists(w[2]) ? "1" : "0");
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
        return result("");
    }

    fs::path folder_;
    fs::path start_;
    std::string from_engine_;
    std::map<std::string, std::string> variables_;
};

// The model text of the session's model, as File > save writes it, by
// way of `file`.
std::optional<std::string> written_model_text(const Session& s, const fs::path& file) {
    fs::remove(file);
    if (!ryn_save(Term::atom_from_internal(engine_path(file)), s.model, Term::atom("d"), Term::atom("no"),
                  Term::atom("yes")))
        return std::nullopt;
    return without_desktop_caption(file_text(file));
}

// A command as the table gives it: what readies the session for it, and
// the goal the front end sends.
struct Command {
    const char* name;
    void (*ready)(Session&, const fs::path& folder);
    std::string (*goal)(const Session&);
    int undo_way;  // how the ring moves when the command stands: 1, -1 for Undo, 0 for a load's fresh ring
    // Whether a command that does not stand may leave its changes pending
    // for the next move end, as a command that owns no changes does (File
    // > new's emptying, a load, a dialog's commit), rather than take them
    // back.
    bool may_leave_pending;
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
    {"Edit > cut", select_all, [](const Session& s) { return menu(s, "edit", "cut"); }, 1, false},
    {"Edit > delete", select_all, [](const Session& s) { return menu(s, "edit", "delete"); }, 1, false},
    {"Edit > paste", copy_all, [](const Session& s) { return menu(s, "edit", "paste"); }, 1, false},
    {"Model > Insert", choose_other, [](const Session& s) { return menu(s, "model", "insert"); }, 1, false},
    {"File > new", nothing, [](const Session& s) { return menu(s, "file", "new"); }, 1, true},
    {"File > open", choose_other, [](const Session& s) { return menu(s, "file", "open"); }, 0, true},
    {"File > run_session", session_exported, [](const Session& s) { return menu(s, "file", "run_session"); }, 1,
     true},
    {"the submodel dialog", submodel_chosen, [](const Session& s) { return menu(s, "edit", "properties"); }, 1,
     true},
    {"Undo", moved, [](const Session& s) { return "tk_undo(0, [" + s.window_word() + "])"; }, -1, false},
    {"Redo", undone, [](const Session& s) { return "tk_redo(0, [" + s.window_word() + "])"; }, 1, false},
};

// A watch that counts, and leaves in `made` how many allocations were
// asked for while it lived.
struct Counted {
    explicit Counted(int& m) : made(m) {}
    ~Counted() { made = watch.asked(); }
    int& made;
    MemoryWatch watch{MemoryWatch::count};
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

    std::optional<std::string> model_text(const Session& s) { return written_model_text(s, folder / "text.pl"); }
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
        return {bool(text), without_derived_marks(text.value_or("")), ring ? ring->current : -1,
                show(Term::list(pending_to_record(s.model))), log ? file_text(*log) : ""};
    }
    // The marks the drawing derives (completeness, the caption offset a
    // first drawing stores) wait for the next move that records something,
    // and an abandoned move withdraws them: they are no part of what the
    // checks compare.
    static std::string without_derived_marks(const std::string& text) {
        static const std::regex mark("complete=(true|false)|caption_offset=\\[0,0\\]");
        std::string t = std::regex_replace(text, mark, "");
        for (const auto& [gap, closed] : {std::pair{",,", ","}, {"[,", "["}, {",]", "]"}})
            for (std::size_t at; (at = t.find(gap)) != std::string::npos;) t.replace(at, 2, closed);
        return t;
    }
    static std::vector<Term> pending_to_record(const Term& model) {
        std::vector<Term> out;
        for (const Term& entry : pending_entries(model.as_atom())) {
            const Term& e = entry.deref();
            if (!is_derived_mark(e.is_compound(Atom("add"), 1), e.arg(0))) out.push_back(entry);
        }
        return out;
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
            s.run(goal, [&made] { return std::make_unique<Counted>(made); });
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
            // A load stands with a fresh ring and a log of the file loaded.
            const bool stood = c.undo_way == 0 ? after.log != before.log
                                               : after.current == before.current + c.undo_way;
            if (stood) {
                EXPECT_EQ(after.pending, "[]") << "stood with changes pending; " << answer;
                EXPECT_NE(after.log, before.log) << "stood unrecorded; " << answer;
            } else {
                EXPECT_EQ(after.current, before.current) << "the ring moved more than one step; " << answer;
                EXPECT_EQ(after.log, before.log) << "the log changed; " << answer;
                if (!c.may_leave_pending) {
                    EXPECT_EQ(after.text, before.text) << "not taken back whole; " << answer;
                    EXPECT_EQ(after.pending, before.pending) << "pending changed; " << answer;
                }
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

// A command that writes model text, as the save table gives it: what
// readies the session, the goal, and the file it writes, which holds
// other bytes before the command.
struct Save {
    const char* name;
    void (*ready)(Session&, const fs::path& folder);
    std::string (*goal)(const Session&);
    fs::path (*target)(const fs::path& folder);
    bool cuts;  // deletes what it wrote
};

fs::path model_file_of(const fs::path& folder) { return folder / "small.ryn"; }
fs::path other_file(const fs::path& folder) { return folder / "other.ryn"; }
fs::path clipboard(const fs::path& folder) { return folder / "prefs" / "clipboard.pl"; }

void choose_other_selected(Session& s, const fs::path& f) {
    choose_other(s, f);
    select_all(s, f);
}

const Save saves[] = {
    {"File > save over the model's file", nothing, [](const Session& s) { return menu(s, "file", "save"); },
     model_file_of, false},
    {"File > save_as over another file", choose_other, [](const Session& s) { return menu(s, "file", "save_as"); },
     other_file, false},
    {"File > save_seln_as", choose_other_selected,
     [](const Session& s) { return menu(s, "file", "save_seln_as"); }, other_file, false},
    {"File > export_prolog", choose_other,
     [](const Session& s) { return menu(s, "file", "export_prolog"); }, other_file, false},
    {"Edit > copy", select_all, [](const Session& s) { return menu(s, "edit", "copy"); }, clipboard, false},
    {"Edit > cut", select_all, [](const Session& s) { return menu(s, "edit", "cut"); }, clipboard, true},
};

void PrintTo(const Save& c, std::ostream* out) { *out << c.name; }

// The whole writes left unfinished anywhere below `folder`.
std::vector<std::string> temporaries_below(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") && name.ends_with(".tmp")) found.push_back(entry.path().string());
    }
    return found;
}

bool was_told(const Session& s, std::size_t since, const std::string& key) {
    for (std::size_t i = since; i < s.told.size(); ++i)
        if (s.told[i] == key) return true;
    return false;
}

// Whether the one allocation refused, the n-th, fell inside the writing of
// the model text: after its first progress key was sent, before its last.
bool refused_while_writing(const Session& s, int n) {
    int from = -1, to = -1;  // -1: not sent
    for (std::size_t i = 0; i < s.fe.commands().size(); ++i) {
        const std::vector<std::string> w = tcl_words(s.fe.commands()[i]);
        if (w.size() < 2 || w[0] != "FillProgressBox") continue;
        if (w[1] == "writing_root") from = s.fe.asked_when_sent()[i], to = -1;
        if (w[1] == "writing_arc") to = s.fe.asked_when_sent()[i];
    }
    return from >= 0 && from < n && (to < 0 || to >= n);
}

class SavesThatFail : public ::testing::TestWithParam<Save> {
public:
    void TearDown() override {
        empty_tree(Term::atom("dummy"));
        kill_windows();
    }
    // A session readied for the command, the files it may write holding
    // bytes of their own.
    bool ready(Session& s) {
        std::ofstream(model_file_of(folder.path()), std::ios::binary) << small_model;
        std::ofstream(other_file(folder.path()), std::ios::binary) << small_model << "% other bytes\n";
        std::ofstream(clipboard(folder.path()), std::ios::binary) << "clipboard bytes of an earlier copy.\n";
        if (!s.start(model_file_of(folder.path()))) return false;
        GetParam().ready(s, folder.path());
        return true;
    }
    std::optional<std::string> model_text(const Session& s) { return written_model_text(s, folder / "text.pl"); }

    const ScratchFolder folder{"saves-that-fail"};
};

// Memory failing at each allocation of the command in turn, every one
// inside the writing of the model text among them: the file the command
// writes holds its old bytes or the whole new text, never a part, and no
// temporary file is left; a command that leaves the file as it was and
// answers as done has told the person (the writing that runs out of
// memory tells bad_access); the model is as it was (a cut stands whole,
// or deletes nothing).
TEST_P(SavesThatFail, WriteWholeOrToldAndFileAsItWasWhereverMemoryFails) {
    const Save& c = GetParam();
    const fs::path target = c.target(folder.path());
    // With room: the allocations made, where the writing of the model text
    // begins and ends among them, and what the file then holds.
    int made = 0, writing_from = 0, writing_to = 0;
    std::string written;
    {
        Session s(folder.path());
        ASSERT_TRUE(ready(s));
        s.run(c.goal(s), [&made] { return std::make_unique<Counted>(made); });
        for (std::size_t i = 0; i < s.fe.commands().size(); ++i) {
            const std::vector<std::string> w = tcl_words(s.fe.commands()[i]);
            if (w.size() < 2 || w[0] != "FillProgressBox") continue;
            if (w[1] == "writing_root") writing_from = s.fe.asked_when_sent()[i] + 1;
            if (w[1] == "writing_arc") writing_to = s.fe.asked_when_sent()[i];
        }
        written = without_desktop_caption(file_text(target));
    }
    ASSERT_LT(writing_from, writing_to) << "the model text was not written with room";
    ASSERT_NE(written.find("roots("), std::string::npos) << written;
    const int stride = std::max(1, made / 150);
    int stopped_writing = 0;  // attempts whose refusal stopped the writing
    std::fprintf(stderr, "%s: %d allocations, the writing %d to %d, stride %d\n", c.name, made, writing_from,
                 writing_to, stride);
    const auto attempt = [&](int n) {
        SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(n));
        Session s(folder.path());
        ASSERT_TRUE(ready(s));
        const std::string old_bytes = file_text(target);
        const std::optional<std::string> text_before = model_text(s);
        const std::optional<RingMarkers> ring_before = ring_markers(s.model);
        const std::size_t told_before = s.told.size();
        const std::string answer =
            s.run(c.goal(s), [n] { return std::make_unique<MemoryWatch>(MemoryWatch::Nth{n}); });
        const std::string now = without_desktop_caption(file_text(target));
        const bool told = was_told(s, told_before, "bad_access") || was_told(s, told_before, "no_autosave");
        EXPECT_TRUE(now == old_bytes || now == written) << "the file holds a part of the text; " << answer;
        EXPECT_EQ(temporaries_below(folder.path()), std::vector<std::string>{}) << answer;
        if (now == old_bytes && answer == "exit") {
            EXPECT_TRUE(told) << "failed, answered as done, nobody told";
        }
        // A refusal that the writing copes with (a sort that does without
        // its buffer) leaves it whole; one that stops it is told.
        if (refused_while_writing(s, n) && now == old_bytes) {
            ++stopped_writing;
            EXPECT_TRUE(was_told(s, told_before, "bad_access")) << "the writing ran out, nobody told; " << answer;
        }
        // The model as it was, but where a cut has written its copy and
        // goes on to delete (the deletion short of memory is the table's
        // above).
        if (c.cuts && now != old_bytes) return;
        const std::optional<std::string> text_after = model_text(s);
        EXPECT_TRUE(text_after) << "the model text cannot be written; " << answer;
        if (!was_told(s, told_before, "no_autosave")) {
            EXPECT_EQ(text_after, text_before) << "the model changed; " << answer;
        }
        const std::optional<RingMarkers> ring_after = ring_markers(s.model);
        ASSERT_TRUE(ring_before && ring_after);
        EXPECT_EQ(ring_after->current, ring_before->current) << "a step was made; " << answer;
    };
    for (int n = 1; n <= made + stride; n += stride) attempt(n);
    // Every allocation of the writing itself (each session numbers its
    // window anew, so the writing begins a few allocations later or
    // earlier in each: each attempt finds out where its own refusal fell).
    for (int n = writing_from; n <= writing_to; ++n)
        if ((n - 1) % stride != 0) attempt(n);
    EXPECT_GT(stopped_writing, (writing_to - writing_from) / 2);
}

INSTANTIATE_TEST_SUITE_P(EachSave, SavesThatFail, ::testing::ValuesIn(saves),
                         [](const ::testing::TestParamInfo<Save>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A model that model text cannot say: a function node without its class,
// as a deletion short of memory once left one.  File > save_as over a file
// and Edit > cut tell the person, write nothing over the file and leave
// no temporary; the cut deletes nothing.
TEST(SaveOfAModelWithoutAClass, IsToldAndWritesNothingOverTheFile) {
    const ScratchFolder folder{"unwritable-model"};
    std::ofstream(model_file_of(folder.path()), std::ios::binary) << small_model;
    for (const bool cutting : {false, true}) {
        SCOPED_TRACE(cutting ? "Edit > cut" : "File > save_as");
        Session s(folder.path());
        std::ofstream(other_file(folder.path()), std::ios::binary) << "other bytes\n";
        std::ofstream(clipboard(folder.path()), std::ios::binary) << "clipboard bytes\n";
        ASSERT_TRUE(s.start(model_file_of(folder.path())));
        ASSERT_TRUE(my_retract(Term::compound("node_class", {Term::atom("node00004"), Term::var()})));
        s.chosen = other_file(folder.path());
        if (cutting) select_all(s, folder.path());
        const std::optional<RingMarkers> ring_before = ring_markers(s.model);
        const std::size_t told_before = s.told.size();
        const std::string answer = s.run(cutting ? menu(s, "edit", "cut") : menu(s, "file", "save_as"));
        EXPECT_EQ(answer, "exit");
        EXPECT_TRUE(was_told(s, told_before, "bad_access"));
        EXPECT_EQ(file_text(other_file(folder.path())), "other bytes\n");
        EXPECT_EQ(file_text(clipboard(folder.path())), "clipboard bytes\n");
        EXPECT_EQ(temporaries_below(folder.path()), std::vector<std::string>{});
        // Nothing deleted: every other node keeps its class, and no step was made.
        for (const char* node : {"node00001", "node00002", "node00003", "node00007", "node00008"})
            EXPECT_TRUE(has_class(Term::atom(node), Term::var())) << node;
        const std::optional<RingMarkers> ring_after = ring_markers(s.model);
        ASSERT_TRUE(ring_before && ring_after);
        EXPECT_EQ(ring_after->current, ring_before->current);
        empty_tree(Term::atom("dummy"));
        kill_windows();
    }
}

}  // namespace
}  // namespace eng::testing
