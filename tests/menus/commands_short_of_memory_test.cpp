// Every command and gesture that changes a model, its windows, its ring or
// its log, driven in process through the goals the front end sends, with
// memory failing at the goal's first allocation, then at its second, and
// so on until the goal runs through (helpers/memory_watch.h refuses the
// one allocation named, through operator new or the C library's malloc,
// calloc and realloc); where a clean-up of the command draws, also with
// two refused.  Each row readies a session once, on a model holding every
// kind of element; each attempt then runs in a process of its own forked
// from it, so that an attempt that ends the program is seen as such and
// hides no other, and the session's folder is put back as it was after
// each.  After every attempt: each goal has its answer line, and has
// closed by then every pairing it opened with the front end (a progress
// box, a group of drawing commands, the equation dialog); an error
// answer left the top-level models, the windows, the model, its ring and
// its log as they were (or the person was told no_autosave); every window
// draws the model it shows (helpers/window_drawings.h), each element in
// its flash colour, after the command and after the next move; each top-level model can be written and has
// its ring and its log; a model opened from a file is the file's; when the
// row's command did not stand, taking back what is pending gives the model
// the last move end left (no change without its entry); when it stood,
// the log holds one record more and Undo then Redo give the model before
// and after it.  Last, the store is held against the logs as a kill meets
// them: no fact about an element outside every model, and each top-level
// model, what is pending taken back, holds fact for fact what a fresh
// engine restores from a copy of its log.  The marks the drawing derives
// are left out of what is compared.
//
// By default each row refuses its first allocations one by one and then
// strides over the rest; MEMORY_TABLE_EVERY=1 refuses every allocation of
// every row, MEMORY_TABLE_AT=N the N-th alone (0: none, the rows with room
// alone); MEMORY_TABLE_C_LIBRARY=0 refuses through operator new alone.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helpers/case_names.h"
#include "helpers/engine_paths.h"
#include "helpers/folder_contents.h"
#include "helpers/front_end_pairings.h"
#include "helpers/in_process_session.h"
#include "helpers/memory_watch.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/identifiers.h"
#include "model/struct_db.h"
#include "model/database.h"
#include "model/model_test_support.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_writer.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/log_holds.h"
#include "session/session_state.h"
#include "session/session_start.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/goals.h"
#include "terms/order.h"
#include "text/writer.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// The model text without the caption each session's first model is given
// (desktop1, desktop2, ...), which a fresh session numbers anew.
std::string without_desktop_caption(const std::string& text) {
    static const std::regex caption("name-desktop[0-9]+");
    return std::regex_replace(text, caption, "name-desktop");
}

// The model the save table opens at start.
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

// The model the command table opens at start: two stocks joined by a flow
// with its valve, three variables each fed by its function node, var1
// feeding var2 and var2 the valve, a text box, and two submodels joined
// by a relation, sub1 holding a variable.
const char* const whole_model = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001,node00002,node00003,node00004,node00006,node00007,node00008,node00009,node00010,node00011,node00012,node00013,node00016]).

properties([]).

node(node00001,compartment,[],[name=stock1],[centre=[150,250]]).
node(node00002,function,[],[spec='100',value=100],[]).
node(node00003,compartment,[],[name=stock2],[centre=[450,250]]).
node(node00004,function,[],[spec='0',value=0],[]).
node(node00005,function,[],[spec=var2,value=var2],[along=500]).
node(node00006,variable,[],[name=var1],[centre=[300,100]]).
node(node00007,function,[],[spec='1',value=1],[]).
node(node00008,variable,[],[name=var2],[centre=[600,100]]).
node(node00009,function,[],[spec=var1,value=var1],[]).
node(node00010,variable,[],[name=var3],[centre=[703,247]]).
node(node00011,function,[],[spec='2',value=2],[]).
node(node00012,text,[],[name=note],[centre=[700,400]]).
node(node00013,submodel,[node00014,node00015],[name=sub1],[bounding_box=[100,340,220,440],internal_extent=[0,0,300,300]]).
node(node00014,variable,[],[name=var4],[centre=[50,50]]).
node(node00015,function,[],[spec='3',value=3],[]).
node(node00016,submodel,[],[name=sub2],[bounding_box=[400,340,520,440],internal_extent=[0,0,300,300]]).

arc(arc00001,node00001,node00003,flow,[attached=[node00005],name=flow1],[curve=[500,1000]]).
arc(arc00002,node00002,node00001,influence,[attached=[]],[]).
arc(arc00003,node00004,node00003,influence,[attached=[]],[]).
arc(arc00004,node00007,node00006,influence,[attached=[]],[]).
arc(arc00005,node00009,node00008,influence,[attached=[]],[]).
arc(arc00006,node00006,node00009,influence,[attached=[]],[]).
arc(arc00007,node00008,node00005,influence,[attached=[]],[curve=[500,0]]).
arc(arc00008,node00011,node00010,influence,[attached=[]],[]).
arc(arc00009,node00015,node00014,influence,[attached=[]],[]).
arc(arc00010,node00013,node00016,relation,[attached=[]],[]).
)";

// The pipe of the attempt this process runs, where it was forked for one.
int attempt_channel = -1;

// Gives the forking process a line at once, before the attempt ends.
void send_now(const std::string& line) {
    const std::string out = line + '\0';
    for (std::size_t at = 0; attempt_channel >= 0 && at < out.size();) {
        const ssize_t n = ::write(attempt_channel, out.data() + at, out.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
}

// The line an engine told to end gives as it goes, whereupon the process
// ends: how many allocations the command had made.
const std::string told_to_end = "the engine was told to end after ";

// A session whose front end answers every command as a plain front end
// does, abandons where a question offers it, and fills in the dialogs, the
// caption being edited and the preferences as the row asks.
class Session : public InProcessSession {
public:
    explicit Session(const fs::path& folder) : InProcessSession(folder) { pressed_buttons = {"abandon"}; }

    // What the front end answers, beyond a plain front end.
    fs::path chosen;               // the file the file chooser answers
    std::string dialog_reply;      // the submodel dialog's values
    std::string caption;           // the text typed into the caption being edited; none when empty
    std::vector<std::string> equation_replies;  // the equation dialog's, in turn
    std::map<std::string, std::string> prefs{{"gridH", "10"}, {"gridV", "10"}};  // preferences other than 0
    std::map<std::string, std::string> drawn_at;  // the element the canvas finds at a point "X Y"

private:
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int answered) override {
        if (name == "PrefValue" && w.size() > 2) return result(prefs.count(w[2]) ? prefs[w[2]] : "0");
        if (name == "GetText") return result(caption.empty() ? "/no_caption/" : caption);
        // The equation dialog: the user's replies come while its last
        // command waits; an empty one ends the exchange.
        if (name == "fill_table" && w.size() > 1) holder_ = w[1];
        if (name == "destroy_equation" && answered == 0 && !holder_.empty() && !equation_replies.empty())
            return "call:tk_interactively_parse(" + std::exchange(holder_, "") + ")";
        if (name == "interact_equation") {
            if (equation_replies.empty()) return result("");
            const std::string reply = equation_replies.front();
            equation_replies.erase(equation_replies.begin());
            return result(reply);
        }
        if (name == "FindObj" && w.size() == 4) return result(drawn_at.count(w[2] + " " + w[3]) ? drawn_at[w[2] + " " + w[3]] : "");
        if (name == "RelationCheck") return result("1 seen");
        if (name == "TextCheckAndSet") return result("1 20 -10");
        if (name == "ChooseFile") return result(chosen.string());
        if (name == "Disaggregate") return result(dialog_reply);
        if (name == "exit_vorela") send_now(told_to_end + std::to_string(memory_watch_state.asked) + " allocations");
        return packed_model_files(name, w);
    }

    std::string holder_;  // the equation dialog's holder, while it is open
};

// The model text of a model, as File > save writes it, by way of `file`.
std::optional<std::string> written_model_text(const Term& model, const fs::path& file) {
    fs::remove(file);
    if (!ryn_save(Term::atom_from_internal(engine_path(file)), model, Term::atom("d"), Term::atom("no"),
                  Term::atom("yes")))
        return std::nullopt;
    return without_desktop_caption(file_contents(file));
}
std::optional<std::string> written_model_text(const Session& s, const fs::path& file) {
    return written_model_text(s.model, file);
}

std::string menu(const Session& s, const char* menu, const char* item) {
    return std::string("tk_menu(") + s.window_word() + ", " + menu + ", " + item + ")";
}

void nothing(Session&, const fs::path&) {}
void select_all(Session& s, const fs::path&) { s.run(menu(s, "edit", "selall")); }
void choose_other(Session& s, const fs::path& folder) { s.chosen = folder / "other.ryn"; }

// The files and folders below a folder, as they were when taken, put back
// after each attempt.  Each file is kept by a second name of its own, so
// that a file an engine holds open (its autosave log) comes back as the
// same file, still held, whatever an attempt did at its name; each lock of
// the session's own on a file below the folder is then taken again, since
// an attempt that lets go of one lets go of it for the session too.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const fs::path& folder) : folder_(folder) {
        int i = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_directory()) {
                folders_.insert(entry.path());
            } else if (entry.is_regular_file()) {
                const fs::path kept = keep_.path() / std::to_string(i++);
                fs::create_hard_link(entry.path(), kept);
                files_.push_back({entry.path(), kept, file_contents(entry.path())});
            }
        }
    }
    void put_back() const {
        std::vector<fs::path> extra;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            const bool known = entry.is_directory() ? folders_.count(entry.path()) > 0
                                                    : std::any_of(files_.begin(), files_.end(), [&](const File& f) {
                                                          return f.path == entry.path();
                                                      });
            if (!known) extra.push_back(entry.path());
        }
        for (const fs::path& p : extra) fs::remove_all(p);
        for (const fs::path& f : folders_) fs::create_directories(f);
        for (const File& f : files_) {
            if (!fs::exists(fs::symlink_status(f.path)) || !fs::equivalent(f.path, f.kept)) {
                fs::remove(f.path);
                fs::create_hard_link(f.kept, f.path);
            }
            if (file_contents(f.path) == f.bytes) continue;
            const int fd = ::open(f.path.c_str(), O_WRONLY);
            if (fd < 0) continue;
            [[maybe_unused]] const int cut = ::ftruncate(fd, 0);
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, f.bytes.data(), f.bytes.size(), 0);
            ::close(fd);
        }
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const fs::path target = fs::read_symlink(entry.path(), error);
            if (error || target.string().rfind(folder_.string(), 0) != 0) continue;
            ::flock(std::stoi(entry.path().filename().string()), LOCK_EX | LOCK_NB);
        }
    }

private:
    struct File {
        fs::path path, kept;
        std::string bytes;
    };
    fs::path folder_;
    const ScratchFolder keep_{"memory-table-kept", ScratchFolder::plain};
    std::set<fs::path> folders_;
    std::vector<File> files_;
};

// Runs `attempt` in a process of its own, forked from this one; the
// lines it gives, or, when the process ends otherwise, how it ended.
std::vector<std::string> forked(const std::function<std::vector<std::string>()>& attempt) {
    int channel[2];
    if (::pipe(channel) != 0) return {"no pipe"};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return {"no fork"};
    if (child == 0) {
        ::close(channel[0]);
        attempt_channel = channel[1];
        ::alarm(120);
        std::string out;
        try {
            for (const std::string& line : attempt()) out += line + '\0';
        } catch (const std::exception& e) {
            out += std::string("the attempt raised ") + e.what() + '\0';
        } catch (...) {
            out += std::string("the attempt raised an error of the engine") + '\0';
        }
        for (std::size_t at = 0; at < out.size();) {
            const ssize_t n = ::write(channel[1], out.data() + at, out.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) in.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = in.find('\0', from)) != std::string::npos; from = end + 1)
        lines.push_back(in.substr(from, end - from));
    if (WIFSIGNALED(status))
        lines.push_back("the program ended: signal " + std::to_string(WTERMSIG(status)) + " (" +
                        strsignal(WTERMSIG(status)) + ")");
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        lines.push_back("the program ended: status " + std::to_string(WEXITSTATUS(status)));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The elements of the whole model, and where they are drawn.
struct Place {
    const char* element;
    int x, y;
};
constexpr Place stock1{"node00001", 150, 250}, stock2{"node00003", 450, 250}, var1{"node00006", 300, 100},
    var2{"node00008", 600, 100}, var3{"node00010", 700, 250}, note{"node00012", 700, 400},
    sub1{"node00013", 160, 390}, sub2{"node00016", 460, 390}, sub1_corner{"node00013", 215, 435},
    influence{"arc00007", 450, 175}, relation{"arc00010", 310, 390};
// Empty canvas.
constexpr int empty_x = 750, empty_y = 150;

// How a row's command stands: as one step of the model's ring (or, where
// the goal may find nothing to record, as one step or none), as an Undo
// or a Redo, never as a step (what it changes waits for the next move
// end), or by giving the window another model, or a model of its own to a
// new window, or by closing a second window; or the quit, which ends the
// engine or leaves everything whole.
enum class Way { step, step_or_none, undo, redo, no_step, opens, closes, quits };

// A goal the front end sends, given the session.
using Goal = std::function<std::string(const Session&)>;

// A row of the table: what readies the session, the goal the front end
// sends, the goals the person goes on with before the checks (the release
// after a press, the move after a save), whether a clean-up of the
// command draws, so that the row is also run with two allocations refused
// and with memory gone for good, and whether the Undo and the Redo of its
// step are rows of their own (not for a press or a motion, whose step is
// its release's).
struct Row {
    std::string name;
    std::function<void(Session&, const fs::path& folder)> ready;
    Goal goal;
    Way way;
    std::vector<Goal> then = {};
    bool pairs = false;
    bool stepped_again = true;
};

void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

// A goal with room, as readying sends it: it is answered exit.
void go(Session& s, const std::string& goal) {
    const std::string answer = s.run(goal);
    EXPECT_EQ(answer, "exit") << goal;
}
std::string in(const Term& window, const std::string& goal, const std::string& rest) {
    return goal + "(" + Session::word(window) + ", " + rest + ")";
}
std::string press_on(const Term& window, const Place& p, const char* kind = "click") {
    return in(window, "tk_click_obj", std::string(kind) + ", " + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                          ", " + p.element + ", 0");
}
std::string press_at(const Term& window, int x, int y) {
    return in(window, "tk_click", std::to_string(x) + ", " + std::to_string(y) + ", 0");
}
std::string drag(int x, int y) { return "tk_drag(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
const std::string release = "tk_unclick(0, 0)";
const Goal released = [](const Session&) { return release; };
std::string undo(const Term& window) { return "tk_undo(0, [" + Session::word(window) + "])"; }
std::string redo(const Term& window) { return "tk_redo(0, [" + Session::word(window) + "])"; }
std::string scroll_of(const Session& s) { return in(s.window, "tk_visible", "0, 0, 1200, 900"); }

// The window other than the session's first that shows a model, the
// latest made; the first when there is none.
Term other_window(const Session& s) {
    Term found = s.window;
    const Term w = Term::var(), m = Term::var();
    shows_model(w, m, [&] {
        if (!identical(w, s.window)) found = w.deref();
        return false;
    });
    return found;
}

void selected(Session& s, const Place& p) {
    go(s, "tk_mode_select(select)");
    go(s, press_on(s.window, p));
    go(s, release);
}
// A link begun by its tool at `from` (a place, or empty canvas).
void link_begun(Session& s, const char* cls, const std::optional<Place>& from) {
    go(s, std::string("tk_menu_select(") + cls + ", from_box)");
    go(s, from ? press_on(s.window, *from) : press_at(s.window, empty_x, empty_y));
    go(s, release);
}
// Moves of their own, each one step: everything flipped left to right.
void flips(Session& s, int moves) {
    go(s, menu(s, "edit", "selall"));
    for (int i = 0; i < moves; ++i) go(s, menu(s, "edit", "flip_h"));
}
void undos(Session& s, int n) {
    for (int i = 0; i < n; ++i) go(s, undo(s.window));
}
// A window of the submodel's own, opened by a double click on it; it
// becomes the session's goal window.
void opened(Session& s, const Place& submodel) {
    go(s, "tk_mode_select(select)");
    go(s, press_on(s.window, submodel, "doubleclick"));
    s.run(release);  // the press opened a window: no gesture is left to end
}

// The Edit menu opened, as the person does before choosing from it.
void edit_menu_opened(Session& s, const fs::path&) { go(s, "tk_bar_edit_menu(" + s.window_word() + ")"); }
// The menu's point: a press of the menu's button on empty canvas, which
// records the point for the Edit menu (a plain press records none).
void point_chosen(Session& s, const fs::path& f) {
    go(s, in(s.window, "tk_click", std::to_string(empty_x) + ", " + std::to_string(empty_y) + ", 2"));
    edit_menu_opened(s, f);
}

std::string goal_in_other(const Session& s, const char* m, const char* item) {
    return std::string("tk_menu(") + Session::word(other_window(s)) + ", " + m + ", " + item + ")";
}

std::vector<Row> base_rows() {
    const auto edit = [](const char* item) { return [item](const Session& s) { return menu(s, "edit", item); }; };
    const auto file = [](const char* item) { return [item](const Session& s) { return menu(s, "file", item); }; };
    const auto all = [](Session& s, const fs::path& f) { select_all(s, f); };
    const auto with_room = [](std::string goal) { return [goal](const Session&) { return goal; }; };
    const auto pressed = [](Place p, const char* kind = "click") {
        return [p, kind](const Session& s) { return press_on(s.window, p, kind); };
    };
    const auto empty_press = [](const Session& s) { return press_at(s.window, empty_x, empty_y); };
    const auto moved = [](int x, int y) { return [x, y](const Session&) { return drag(x, y); }; };
    // The flow's tool, the canvas finding the stock a flow is drawn to.
    const auto flow_tool = [](Session& s, const fs::path&) {
        s.drawn_at[std::to_string(stock2.x) + " " + std::to_string(stock2.y)] = stock2.element;
        go(s, "tk_menu_select(flow, from_box)");
    };
    const auto equation = [](std::string reply) {
        return [reply](Session& s, const fs::path&) {
            selected(s, var2);
            s.equation_replies = {reply + " {} 0 {} {} {} {}"};
        };
    };
    const auto two_clicks = [](const char* cls, Place from) {
        return [cls, from](Session& s, const fs::path&) { link_begun(s, cls, from); };
    };
    const auto after_flips = [](int moves, int back, int forward) {
        return [moves, back, forward](Session& s, const fs::path&) {
            flips(s, moves);
            undos(s, back);
            for (int i = 0; i < forward; ++i) go(s, redo(s.window));
        };
    };
    const auto oldest = [](Session& s, const fs::path&) {
        flips(s, 40);
        for (int i = 0; i < 40 && ring_markers(s.model)->current != ring_markers(s.model)->first; ++i)
            go(s, undo(s.window));
    };
    const auto waiting_flow = [](Session& s, const fs::path&) { link_begun(s, "flow", std::nullopt); };
    const auto undo_goal = [](const Session& s) { return undo(s.window); };
    const auto redo_goal = [](const Session& s) { return redo(s.window); };
    return {
        {"Edit > cut", all, edit("cut"), Way::step},
        {"Edit > delete", all, edit("delete"), Way::step},
        {"Edit > paste", [](Session& s, const fs::path& f) {
             select_all(s, f);
             go(s, menu(s, "edit", "copy"));
             go(s, menu(s, "edit", "delete"));
         },
         edit("paste"), Way::step},
        {"Model > Insert", choose_other, [](const Session& s) { return menu(s, "model", "insert"); }, Way::step},
        {"File > new", nothing, file("new"), Way::step, {}, true},
        {"File > open", choose_other, file("open"), Way::opens, {}, true},
        {"File > run_session",
         [](Session& s, const fs::path& f) {
             select_all(s, f);
             go(s, menu(s, "edit", "delete"));
             s.chosen = f / "moves.ssn";
             go(s, menu(s, "file", "export_session"));
             ASSERT_TRUE(s.start(f / "whole.ryn"));
             s.chosen = f / "moves.ssn";
         },
         file("run_session"), Way::opens},
        {"File > import", choose_other, file("import"), Way::opens, {}, true},
        {"Edit > wrap",
         [](Session& s, const fs::path&) {
             go(s, "tk_menu_select(submodel, from_box)");
             go(s, press_at(s.window, 250, 60));
             go(s, drag(650, 140));
         },
         with_room(release), Way::step, {}, true},
        {"Edit > delete of a submodel", [](Session& s, const fs::path&) { selected(s, sub1); }, edit("delete"),
         Way::step},
        {"the variable dialog", equation("5"), pressed(var2, "doubleclick"), Way::step, {released}},
        {"the stock dialog", [](Session& s, const fs::path&) {
             selected(s, stock1);
             s.equation_replies = {"50 {} 0 {} {} {} {}"};
         }, pressed(stock1, "doubleclick"), Way::step, {released}},
        {"the text dialog", [](Session& s, const fs::path&) { go(s, "tk_mode_select(select)"); },
         pressed(note, "doubleclick"), Way::step, {released}},
        {"the submodel dialog",
         [](Session& s, const fs::path&) {
             selected(s, sub1);
             s.dialog_reply =
                 "white none none generated none 0.5 {} Default {} {} Default 0 0 none none {} {a comment}";
         },
         edit("properties"), Way::step},
        {"a caption committed",
         [](Session& s, const fs::path&) {
             go(s, "tk_menu_select(variable, from_box)");
             go(s, press_at(s.window, empty_x, empty_y));
             go(s, release);
             s.caption = "named";
         },
         with_room("tk_mode_select(select)"), Way::step},
        {"a tool chosen after a caption committed",
         [](Session& s, const fs::path&) {
             go(s, "tk_menu_select(variable, from_box)");
             go(s, press_at(s.window, empty_x, empty_y));
             go(s, release);
             s.caption = "named";
         },
         with_room("tk_menu_select(squirt, from_box)"), Way::step},
        {"a selection dragged",
         [](Session& s, const fs::path&) {
             go(s, "tk_mode_select(select)");
             go(s, press_on(s.window, var1));
             go(s, drag(320, 120));
             go(s, drag(340, 130));
         },
         with_room(release), Way::step, {}, true},
        {"a selection dragged quickly",
         [](Session& s, const fs::path& f) {
             s.prefs["quickDrag"] = "1";
             select_all(s, f);
             go(s, "tk_mode_select(select)");
             go(s, press_on(s.window, var1));
             go(s, drag(320, 120));
             go(s, drag(340, 130));
         },
         with_room(release), Way::step, {}, true},
        {"a submodel's outline resized",
         [](Session& s, const fs::path&) {
             go(s, "tk_mode_select(select)");
             go(s, press_on(s.window, sub1_corner));
             go(s, drag(245, 455));
         },
         with_room(release), Way::step, {}, true},
        {"an influence dragged",
         [](Session& s, const fs::path&) {
             go(s, "tk_mode_select(select)");
             go(s, press_on(s.window, influence));
             go(s, drag(460, 200));
         },
         with_room(release), Way::step, {}, true},
        // The press and the motions of a drag, with the rest of the
        // gesture after them with room: a goal that raises leaves the
        // model, the gesture and what the windows draw as the goal before
        // left them.
        {"a selection dragged: the press", nothing, pressed(var1), Way::step,
         {moved(320, 120), moved(340, 130), released}, true, false},
        {"a selection dragged: a motion",
         [](Session& s, const fs::path&) {
             go(s, press_on(s.window, var1));
             go(s, drag(320, 120));
         },
         with_room(drag(340, 130)), Way::step, {released}, true, false},
        {"everything selected dragged: the press", all, pressed(var1), Way::step,
         {moved(290, 90), moved(280, 80), released}, true, false},
        {"everything selected dragged: a motion",
         [](Session& s, const fs::path& f) {
             select_all(s, f);
             go(s, press_on(s.window, var1));
             go(s, drag(290, 90));
         },
         with_room(drag(280, 80)), Way::step, {released}, true, false},
        {"a selection dragged quickly: a motion",
         [](Session& s, const fs::path& f) {
             s.prefs["quickDrag"] = "1";
             select_all(s, f);
             go(s, press_on(s.window, var1));
             go(s, drag(320, 120));
         },
         with_room(drag(340, 130)), Way::step, {released}, true, false},
        {"a flow drawn by a drag: the press", flow_tool, pressed(stock1), Way::step,
         {moved(300, 250), moved(stock2.x, stock2.y), released}, true, false},
        {"a flow drawn by a drag: a motion",
         [flow_tool](Session& s, const fs::path& f) {
             flow_tool(s, f);
             go(s, press_on(s.window, stock1));
             go(s, drag(300, 250));
         },
         with_room(drag(stock2.x, stock2.y)), Way::step, {released}, true, false},
        {"a flow drawn by a drag: the release",
         [flow_tool](Session& s, const fs::path& f) {
             flow_tool(s, f);
             go(s, press_on(s.window, stock1));
             go(s, drag(300, 250));
             go(s, drag(stock2.x, stock2.y));
         },
         with_room(release), Way::step, {}, true},
        {"a submodel's box dragged out: the press",
         [](Session& s, const fs::path&) { go(s, "tk_menu_select(submodel, from_box)"); },
         [](const Session& s) { return press_at(s.window, 250, 60); }, Way::step,
         {moved(450, 100), moved(650, 140), released}, true, false},
        {"a submodel's box dragged out: a motion",
         [](Session& s, const fs::path&) {
             go(s, "tk_menu_select(submodel, from_box)");
             go(s, press_at(s.window, 250, 60));
             go(s, drag(450, 100));
         },
         with_room(drag(650, 140)), Way::step, {released}, true, false},
        {"a submodel's outline resized: a motion",
         [](Session& s, const fs::path&) {
             go(s, press_on(s.window, sub1_corner));
             go(s, drag(235, 445));
         },
         with_room(drag(245, 455)), Way::step, {released}, true, false},
        {"an influence dragged: a motion",
         [](Session& s, const fs::path&) {
             go(s, press_on(s.window, influence));
             go(s, drag(455, 190));
         },
         with_room(drag(460, 200)), Way::step, {released}, true, false},
        {"a scroll", nothing, scroll_of, Way::no_step},
        {"a window resize", nothing, [](const Session& s) { return in(s.window, "tk_resize_top_win", "1000, 700"); },
         Way::no_step},
        // The front end tells of a resize by the window's new size and the
        // area it now shows: the press ends the move they left waiting.
        {"the press after a window resize",
         [](Session& s, const fs::path&) {
             go(s, "tk_mode_select(select)");
             go(s, in(s.window, "tk_resize_top_win", "1000, 700"));
             go(s, in(s.window, "tk_visible", "0, 0, 1400, 1000"));
         },
         empty_press, Way::step, {released}},
        {"the press that ends a scroll's move",
         [](Session& s, const fs::path&) {
             go(s, "tk_mode_select(select)");
             go(s, scroll_of(s));
         },
         empty_press, Way::step, {released}},
        {"a flow made by two clicks", two_clicks("flow", stock2), pressed(stock1), Way::step, {released}},
        {"a squirt made by two clicks", two_clicks("squirt", stock1), pressed(stock2), Way::step, {released}},
        {"an influence made by two clicks", two_clicks("influence", var3), pressed(stock2), Way::step, {released}},
        {"a relation made by two clicks",
         [](Session& s, const fs::path&) {
             selected(s, relation);
             go(s, menu(s, "edit", "delete"));
             link_begun(s, "relation", sub2);
         },
         pressed(sub1), Way::step, {released}},
        {"a flow ended at a new cloud", two_clicks("flow", stock2), empty_press, Way::step, {released}},
        {"a variable placed by its tool: the press",
         [](Session& s, const fs::path&) { go(s, "tk_menu_select(variable, from_box)"); }, empty_press, Way::step,
         {released}},
        {"a variable placed by its tool: the release",
         [](Session& s, const fs::path&) {
             go(s, "tk_menu_select(variable, from_box)");
             go(s, press_at(s.window, empty_x, empty_y));
         },
         with_room(release), Way::step},
        {"Edit > variable", point_chosen, edit("variable"), Way::step},
        {"Edit > flip_h", all, edit("flip_h"), Way::step},
        {"Edit > flip_v", all, edit("flip_v"), Way::step},
        {"Edit > snap",
         [](Session& s, const fs::path& f) {
             select_all(s, f);
             edit_menu_opened(s, f);
         },
         edit("snap"), Way::step_or_none},
        {"Edit > paste in a submodel's window",
         [](Session& s, const fs::path&) {
             selected(s, var3);
             go(s, menu(s, "edit", "copy"));
             opened(s, sub2);
         },
         [](const Session& s) { return goal_in_other(s, "edit", "paste"); }, Way::step},
        {"Edit > set_interface",
         [](Session& s, const fs::path& f) {
             opened(s, sub1);
             go(s, "tk_do_colours(node00014, seln)");
             s.chosen = f / "sub1.isf";
             go(s, goal_in_other(s, "file", "save_interface"));
             ASSERT_TRUE(fs::exists(s.chosen));
             opened(s, sub2);
             s.pressed_buttons.insert("rename");
         },
         [](const Session& s) { return goal_in_other(s, "edit", "set_interface"); }, Way::step},
        {"File > save with a scroll pending", [](Session& s, const fs::path&) { go(s, scroll_of(s)); }, file("save"),
         Way::step},
        {"File > save_as with a scroll pending",
         [](Session& s, const fs::path& f) {
             go(s, scroll_of(s));
             choose_other(s, f);
         },
         file("save_as"), Way::step},
        {"File > export_session", [](Session& s, const fs::path& f) { s.chosen = f / "moves.ssn"; },
         file("export_session"), Way::no_step},
        {"File > new_toplevel", nothing, file("new_toplevel"), Way::opens},
        {"File > close of a second window",
         [](Session& s, const fs::path&) {
             go(s, menu(s, "file", "new_toplevel"));
             const Term w2 = other_window(s);
             go(s, "tk_menu_select(variable, from_box)");
             go(s, press_at(w2, 200, 200));
             go(s, release);
         },
         [](const Session& s) { return in(other_window(s), "tk_off_window", "0"); }, Way::closes},
        {"the quit",
         [](Session& s, const fs::path&) {
             flips(s, 1);
         },
         [](const Session& s) { return in(s.window, "tk_off_window", "0"); }, Way::quits},
        {"File > save followed by a move", [](Session& s, const fs::path&) { flips(s, 1); }, file("save"),
         Way::step_or_none, {[](const Session& s) { return menu(s, "edit", "flip_v"); }}},
        {"a tool chosen while a flow waits at its new cloud", waiting_flow,
         with_room("tk_menu_select(variable, from_box)"), Way::no_step},
        {"Undo while a flow waits at its new cloud", waiting_flow, undo_goal, Way::undo, {}, true},
        {"Undo, the third in a row", after_flips(3, 2, 0), undo_goal, Way::undo, {}, true},
        {"Redo, the third in a row", after_flips(3, 3, 2), redo_goal, Way::redo, {}, true},
        {"Undo across the ring's end", after_flips(32, 0, 0), undo_goal, Way::undo, {}, true},
        {"Redo across the ring's end", after_flips(32, 1, 0), redo_goal, Way::redo, {}, true},
        {"Undo at the oldest state of a full ring", oldest, undo_goal, Way::undo, {}, true},
        {"Redo at the oldest state of a full ring", oldest, redo_goal, Way::redo, {}, true},
    };
}

// The table: each row, then the Undo of each row that makes a step, and
// the Redo of that Undo.
std::vector<Row> table() {
    std::vector<Row> rows = base_rows();
    const std::size_t base = rows.size();
    for (std::size_t i = 0; i < base; ++i) {
        if (rows[i].way != Way::step || !rows[i].stepped_again) continue;
        const Row r = rows[i];
        const auto done = [r](Session& s, const fs::path& f) {
            r.ready(s, f);
            go(s, r.goal(s));
            for (const Goal& g : r.then) s.run(g(s));
        };
        rows.push_back({"Undo of " + r.name, done, [](const Session& s) { return undo(s.window); }, Way::undo, {},
                        r.pairs});
        rows.push_back({"Redo of " + r.name,
                        [done](Session& s, const fs::path& f) {
                            done(s, f);
                            go(s, undo(s.window));
                        },
                        [](const Session& s) { return redo(s.window); }, Way::redo, {}, r.pairs});
    }
    return rows;
}

// What the checks read of a top-level model.
struct State {
    std::optional<std::string> text;  // none when it cannot be written
    std::optional<RingMarkers> ring;
    std::optional<fs::path> log;
    std::string log_text;
    std::string pending;  // the entries left for a move end to record
};

// The marks the drawing derives (completeness, the caption offset a first
// drawing stores) wait for the next move that records something, and an
// abandoned move withdraws them: they are no part of what the checks
// compare.
std::string without_derived_marks(const std::string& text) {
    static const std::regex mark("complete=(true|false)|caption_offset=\\[0,0\\]");
    std::string t = std::regex_replace(text, mark, "");
    for (const auto& [gap, closed] : {std::pair{",,", ","}, {"[,", "["}, {",]", "]"}})
        for (std::size_t at; (at = t.find(gap)) != std::string::npos;) t.replace(at, 2, closed);
    return t;
}

State state_of(const Term& model, const fs::path& folder) {
    State s;
    if (const std::optional<std::string> text = written_model_text(model, folder / "text.pl"))
        s.text = without_derived_marks(*text);
    s.ring = ring_markers(model);
    s.log = autosave_log_of(model);
    if (s.log) s.log_text = file_contents(*s.log);
    std::vector<Term> pending;
    for (const Term& entry : pending_entries(model.as_atom())) {
        const Term& e = entry.deref();
        if (!is_derived_mark(e.is_compound(Atom("add"), 1), e.arg(0))) pending.push_back(entry);
    }
    s.pending = show(Term::list(pending));
    return s;
}

// The caption each session's first model is given (desktop1, desktop2,
// ...), which a fresh session numbers anew.
bool is_session_caption(const Term& fact) {
    const Term& f = fact.deref();
    return f.is_compound(Atom("node_refinement"), 3) && f.arg(1).deref().is_atom(Atom("name")) &&
           f.arg(2).deref().is_atom() && f.arg(2).deref().as_atom().text().starts_with("desktop");
}

// The stretch of a top-level model its windows scroll over, which follows
// the windows rather than the model.
bool is_view_of(Atom top, const Term& fact) {
    const Term& f = fact.deref();
    return f.is_compound(Atom("graphical_info"), 3) && f.arg(0).deref().is_atom(top) &&
           f.arg(1).deref().is_atom(Atom("internal_extent"));
}

// The facts the store holds about a model, each written out: its nodes
// (class, container, refinements, attributes, graphical keys) and the arcs
// leaving them (ends, type, facts, graphical keys, the arcs continuing
// them); the marks the drawing derives and the session's caption are left
// out, as in the model text compared.  The model is written MODEL, and
// every node and arc by its place in the walk of the model (N1, N2, ...
// and A1, A2, ...), since an engine takes a load's identifiers afresh
// wherever an earlier one may still bring an element back under them: so
// the facts of a model and of its restore in a fresh engine, or of the
// file it opened, compare.
std::set<std::string> model_facts(const Term& model) {
    const Atom top = model.deref().as_atom();
    std::vector<Atom> nodes, arcs;
    {
        const Term n = Term::var();
        descendent(model, n, [&] {
            nodes.push_back(n.deref().as_atom());
            return false;
        });
    }
    for (const Atom node : nodes)
        for (const Atom arc : structure::arcs_from(node)) arcs.push_back(arc);
    std::map<uint32_t, std::string> names{{top.index(), "MODEL"}};
    for (std::size_t i = 1; i < nodes.size(); ++i) names.emplace(nodes[i].index(), "N" + std::to_string(i));
    for (std::size_t i = 0; i < arcs.size(); ++i) names.emplace(arcs[i].index(), "A" + std::to_string(i + 1));
    const AtomText atom_text = [&](Atom a) {
        const auto named = names.find(a.index());
        return named != names.end() ? named->second : a.text();
    };
    std::set<std::string> facts;
    const auto add_all = [&](const Term& pattern) {
        query_model(pattern, [&] {
            if (is_derived_mark(true, pattern) || is_session_caption(pattern) || is_view_of(top, pattern)) return false;
            std::string text;
            show_into(pattern, text, atom_text);
            facts.insert(text);
            return false;
        });
    };
    const auto facts_of = [&](Atom element, std::initializer_list<const char*> relations) {
        const Term e(element);
        for (const char* relation : relations) add_all(Term::compound(relation, {e, Term::var(), Term::var()}));
        add_all(Term::compound("graphical_info", {e, Term::var(), Term::var()}));
        for (const char* legacy : {"bowtie", "course"})
            add_all(Term::compound("graphical_info", {e, Term::atom(legacy), Term::var()}));
    };
    for (const Atom node : nodes) {
        add_all(Term::compound("node_class", {Term(node), Term::var()}));
        if (node != top) add_all(Term::compound("subsystem", {Term::var(), Term(node)}));
        facts_of(node, {"node_refinement", "node_attribute"});
    }
    for (const Atom arc : arcs) {
        add_all(Term::compound("connection", {Term::var(), Term::var(), Term(arc)}));
        add_all(Term::compound("arc_type", {Term(arc), Term::var()}));
        add_all(Term::compound("continues", {Term(arc), Term::var()}));
        facts_of(arc, {"arc_info"});
    }
    return facts;
}

// The facts the store holds about elements that lie in no model: records
// of the node and arc store in use outside the tree below the root, and
// facts of the fact store about elements not there.
std::vector<std::string> leftover_facts() {
    std::set<uint32_t> placed;  // by atom index
    int highest = 0;
    {
        const Term n = Term::var();
        descendent(Term(struct_db().root()), n, [&] {
            const Atom node = n.deref().as_atom();
            placed.insert(node.index());
            for (const Atom arc : structure::arcs_from(node)) placed.insert(arc.index());
            for (const Atom arc : structure::arcs_into(node)) placed.insert(arc.index());
            return false;
        });
    }
    for (const uint32_t i : placed) {
        const Atom a = Atom::from_index(i);
        highest = std::max<int>(highest, node_number(a).value_or(arc_number(a).value_or(0)));
    }
    std::vector<std::string> found;
    char name[16];
    for (int i = 1; i <= std::min<int>(highest + 256, slot_count - 1); ++i) {
        for (const char* prefix : {"node", "arc"}) {
            std::snprintf(name, sizeof name, "%s%05d", prefix, i);
            const Atom a(name);
            const bool used = prefix[0] == 'n' ? struct_db().node_exists(a) : struct_db().arc_exists(a);
            if (used && !placed.contains(a.index())) found.push_back(std::string("a record of ") + name);
        }
    }
    for (const char* relation : {"node_refinement", "node_attribute", "arc_info"}) {
        const Term fact = Term::compound(relation, {Term::var(), Term::var(), Term::var()});
        query_model(fact, [&] {
            const Term& e = fact.arg(0).deref();
            if (e.is_atom() && !placed.contains(e.as_atom().index()) && (node_number(e.as_atom()) || arc_number(e.as_atom())))
                found.push_back(show(fact));
            return false;
        });
    }
    return found;
}

// The facts with every node and arc written _, as a multiset: the walk
// names the elements of two models alike only where it meets them in the
// same order, which a taking back may change (a part put back in its
// place among its parent's parts) while the model is the same.
std::multiset<std::string> unnamed(const std::set<std::string>& facts) {
    static const std::regex element("\\b[NA][0-9]+\\b");
    std::multiset<std::string> out;
    for (const std::string& f : facts) out.insert(std::regex_replace(f, element, "_"));
    return out;
}

// The differences between two sets of facts, a line each (at most 20);
// none where they differ only in the names the walk gives the elements.
std::string facts_apart(const std::set<std::string>& held, const std::set<std::string>& given) {
    const std::multiset<std::string> a = unnamed(held), b = unnamed(given);
    if (a == b) return "";
    std::vector<std::string> lines;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lines));
    for (std::string& l : lines) l = "  only in the store: " + l;
    const std::size_t only_held = lines.size();
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(lines));
    for (std::size_t i = only_held; i < lines.size(); ++i) lines[i] = "  only in the restore: " + lines[i];
    std::string out = "  (" + std::to_string(held.size()) + " facts in the store, " + std::to_string(given.size()) +
                      " in the restore)\n";
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i) out += lines[i] + "\n";
    if (lines.size() > 20) out += "  ... " + std::to_string(lines.size() - 20) + " more\n";
    return out;
}

std::vector<Term> top_level_models() {
    std::vector<Term> tops;
    const Term t = Term::var();
    is_toplevel(t, [&] {
        tops.push_back(t.deref());
        return false;
    });
    return tops;
}

bool was_told(const Session& s, std::size_t since, const std::string& key) {
    for (std::size_t i = since; i < s.told.size(); ++i)
        if (s.told[i] == key) return true;
    return false;
}

// Whether the log `after` is `before` and one record more, or a log begun
// afresh (File > new, a save: its first line, what it continues from, is
// another).
bool one_record_more(const std::string& before, const std::string& after) {
    if (before.substr(0, before.find('\n')) != after.substr(0, after.find('\n'))) return true;
    if (after.size() <= before.size() || after.compare(0, before.size(), before) != 0) return false;
    const std::string added = after.substr(before.size());
    const std::size_t end = added.find(".\n");
    return end != std::string::npos && end + 2 == added.size();
}

// The session readied for a row, and what the checks compare with: the
// row's model as readied, and as the last move end left it; the top-level
// models and which window shows which model; for a row that opens a model
// file, the facts of the file's model as a fresh engine opens it.
struct Readied {
    State before;
    std::string base;  // the model text with what is pending taken back
    std::set<std::string> tops;
    std::set<std::pair<std::string, std::string>> windows;
    std::optional<std::set<std::string>> file_facts;
    // What a fresh engine restores from the readied model's log, which
    // most attempts leave as it was: the log, what the restore told, the
    // facts it gives.
    std::string log_text, restore_told;
    std::set<std::string> restored;
    std::string after;  // the model text once the goal, and the row's goals after it, ran with room
};

std::set<std::string> top_names() {
    std::set<std::string> names;
    for (const Term& t : top_level_models()) names.insert(t.as_atom().text());
    return names;
}
std::set<std::pair<std::string, std::string>> windows_and_models() {
    std::set<std::pair<std::string, std::string>> pairs;
    const Term w = Term::var(), m = Term::var();
    shows_model(w, m, [&] {
        pairs.emplace(w.deref().as_atom().text(), m.deref().as_atom().text());
        return false;
    });
    return pairs;
}

// The allocations an attempt refuses, each alone: the n-th (none when 0)
// and, where `second` is not 0, that one too; or, for good, the n-th and
// every one after it to the goal's end, the room kept aside included.
struct Refused {
    int n = 0, second = 0;
    bool for_good = false;
};
std::string said_of(const Refused& at) {
    if (at.for_good) return std::to_string(at.n) + " onwards";
    return at.second ? std::to_string(at.n) + " and " + std::to_string(at.second) : std::to_string(at.n);
}
std::unique_ptr<MemoryWatch> watch_of(const Refused& at) {
    if (at.for_good) return std::make_unique<MemoryWatch>(MemoryWatch::Onwards{at.n});
    return at.second ? refusing_both(at.n, at.second)() : refusing(at.n)();
}

// An answer that is an error: neither done nor failed.
bool is_error_answer(const std::string& answer) { return !answer.empty() && answer != "exit" && answer != "fail"; }

// An error answer means nothing stood: the top-level models, the windows
// and what they show, and the row's model, its ring and its log as they
// were; the model may have lost what was pending, as a gesture taken back
// leaves it.
void nothing_stood(const Readied& r, const Session& s, const fs::path& folder,
                   const std::function<void(const std::string&)>& fault) {
    const auto listed = [](const auto& items) {
        std::string out;
        for (const auto& item : items) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::string>) out += " " + item;
            else out += " " + item.first + ":" + item.second;
        }
        return out;
    };
    if (top_names() != r.tops) fault("the top-level models changed from" + listed(r.tops) + " to" + listed(top_names()));
    if (windows_and_models() != r.windows)
        fault("the windows and the models they show changed from" + listed(r.windows) + " to" + listed(windows_and_models()));
    if (!is_toplevel(s.model)) return;
    const State now = state_of(s.model, folder);
    if (now.ring && r.before.ring && now.ring->current != r.before.ring->current)
        fault("the ring moved from slot " + std::to_string(r.before.ring->current) + " to " +
              std::to_string(now.ring->current));
    if (now.log_text != r.before.log_text) fault("the log changed:\n" + r.before.log_text + "--- but ---\n" + now.log_text);
    if (now.text != r.before.text && now.text != r.base)
        fault("the model changed:\n" + r.base + "--- but ---\n" + now.text.value_or("(none)"));
}

// The facts of the model that a fresh engine gives, as after a kill, when
// it is started on a copy of `log` and restores it; written as model_facts
// does.  Empties this engine's session: the last check of an attempt.
std::set<std::string> restored_facts(const fs::path& log, std::string& trouble) {
    const ScratchFolder folder{"memory-table-restore"};
    const fs::path copy = folder / "left.vrx";
    fs::copy_file(log, copy);
    let_go_of_every_log();
    Session again(folder.path());
    again.pressed_buttons = {"apply"};
    if (!again.start(copy)) {
        trouble = "a fresh engine does not start on the log";
        return {};
    }
    for (const std::string& key : again.told)
        if (key != "offer_restore") trouble += " the restore told " + key + ";";
    return model_facts(again.model);
}

// The facts of a model file's model, as a fresh engine opens it.
std::set<std::string> file_facts(const fs::path& file) {
    const ScratchFolder folder{"memory-table-file"};
    let_go_of_every_log();
    Session fresh(folder.path());
    if (!fresh.start(file)) return {};
    return model_facts(fresh.model);
}

// What an attempt found, and how the session stands after it.
struct Outcome {
    std::vector<std::string> faults;
    bool ended = false;        // the engine was told to end
    bool no_autosave = false;  // the person was told a log stopped
};

// What a goal may leave standing: the top-level models and what each
// holds (its text, ring, log and pending changes), the windows and what
// they show, the windows the front end opened and closed, the editing mode
// and the class a press adds, and the files below the session's folder
// but for its scratch (the temporary folder, the model text the checks
// write).
struct Footprint {
    std::map<std::string, std::string> models;
    std::set<std::pair<std::string, std::string>> windows;
    std::set<std::string> opened, closed;
    std::string mode, adding;
    // What a press shows and begins: the elements lit and the gesture's phase.
    std::set<std::string> lit;
    std::string phase;
    std::map<std::string, std::string> files;
    bool operator==(const Footprint&) const = default;
};

std::string stored_text(bool (*get)(const Term&)) {
    const Term t = Term::var();
    return get(t) ? show(t.deref()) : "";
}

Footprint footprint_of(const Session& s, const fs::path& folder) {
    Footprint f;
    for (const Term& top : top_level_models()) {
        const State t = state_of(top, folder);
        f.models[top.as_atom().text()] = t.text.value_or("(none)") + "|" +
                                         (t.ring ? std::to_string(t.ring->current) : "-") + "|" + t.log_text + "|" +
                                         t.pending;
    }
    f.windows = windows_and_models();
    f.opened = s.opened;
    f.closed = s.closed;
    f.mode = stored_text([](const Term& t) { return get_mode(t); });
    f.adding = stored_text([](const Term& t) { return get_adding_object(t); });
    f.phase = stored_text([](const Term& t) { return get_phase(t); });
    const Term kind = Term::var(), object = Term::var();
    get_highlit_obj(kind, object, [&] {
        f.lit.insert(show(object.deref()) + " " + show(kind.deref()));
        return false;
    });
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), folder);
        if (!entry.is_regular_file() || *relative.begin() == "temp" || relative == "text.pl") continue;
        f.files[relative.string()] = file_contents(entry.path());
    }
    return f;
}

// An exit tells the front end the goal was done: one whose command ran
// short (its refused allocation was asked for), left nothing standing and
// told nothing hides the want of memory.  The person is told by a
// question, or by the error a goal the front end sent meanwhile (a
// dialog's reply) was answered.
void exit_held_to_what_stood(const Footprint& before, const Session& s, const fs::path& folder, const Refused& at,
                             std::size_t told_before, const std::string& answer,
                             const std::function<void(const std::string&)>& fault) {
    if (answer != "exit" || at.n == 0 || memory_watch_state.asked < at.n || s.told.size() != told_before) return;
    const std::vector<std::string>& answers = s.fe.answers();
    if (std::any_of(answers.begin(), answers.end() - 1, is_error_answer)) return;
    if (footprint_of(s, folder) == before) fault("the command ran short and answered exit, yet nothing stood and nobody was told");
}

// The command checks of one attempt, in the process of its own: the goal
// with the allocations refused, then the checks.
Outcome command_checks(Session& s, const Row& row, const Readied& r, const Refused& at, const fs::path& folder) {
    Outcome out;
    std::vector<std::string>& faults = out.faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what); };
    const std::size_t told_before = s.told.size();
    const std::string goal = row.goal(s);
    const Footprint footprint = footprint_of(s, folder);
    const std::string answer = s.run(goal, [&] { return watch_of(at); });
    const std::string said = " (" + goal + " answered " + answer + ")";
    // Every pairing the goal opened with the front end is closed by the
    // time it answers, however it ended.
    const auto pairings_closed = [&](const std::string& which) {
        for (const std::string& open : pairings_left_open(s.fe.commands())) fault(which + " left " + open + said);
    };
    pairings_closed("the goal");
    exit_held_to_what_stood(footprint, s, folder, at, told_before, answer, [&](const std::string& what) { fault(what + said); });
    // Memory gone for good: what its clean-ups owe is finished before the
    // next goal from the front end acts, and drawn as it ends.
    if (at.for_good) {
        s.run("true");
        pairings_closed("the goal with room after it");
    }
    const int n = at.n;
    if (answer.empty()) fault("the goal had no answer line" + said);
    if (n == 0 && answer != "exit" && row.way != Way::undo && row.way != Way::redo) fault("with room, the goal was not answered exit" + said);
    if (static_cast<int>(s.fe.answers().size()) != 1 + s.calls)
        fault(std::to_string(s.calls) + " goals sent back, " + std::to_string(s.fe.answers().size()) +
              " answer lines" + said);
    out.ended = std::any_of(s.fe.commands().begin(), s.fe.commands().end(),
                            [](const std::string& c) { return c.rfind("exit_vorela", 0) == 0; });
    if (row.way == Way::quits) {
        if (out.ended) return out;
        if (answer == "exit") fault("the quit answered exit, yet the engine goes on" + said);
    } else if (out.ended) {
        fault("the engine was told to end" + said);
        return out;
    }
    out.no_autosave = was_told(s, told_before, "no_autosave");
    if (is_error_answer(answer) && !out.no_autosave)
        nothing_stood(r, s, folder, [&](const std::string& what) { fault("an error answered, yet " + what + said); });
    for (const auto& g : row.then) {
        const std::string then_goal = g(s);
        s.run(then_goal);
        pairings_closed(then_goal);
    }
    for (const std::string& line : s.miscoloured()) fault("after the command, " + line + said);
    for (const std::string& line : s.undrawn()) fault("after the command, " + line + said);
    std::set<std::string> counted;
    for (const auto& [window, model] : windows_and_models()) counted.insert(window);
    if (counted != s.drawings.windows())
        fault("the engine counts " + std::to_string(counted.size()) + " windows, the front end keeps " +
              std::to_string(s.drawings.windows().size()) + " open" + said);
    const bool no_autosave = out.no_autosave = was_told(s, told_before, "no_autosave");
    for (const Term& top : top_level_models()) {
        const std::string name = top.as_atom().text();
        const State t = state_of(top, folder);
        if (!t.text) fault("the text of " + name + " cannot be written" + said);
        if (!t.ring) fault(name + " has no undo ring" + said);
        if (!no_autosave && (!t.log || !fs::exists(*t.log))) fault(name + " has no autosave log" + said);
    }
    // A file opened: each model new to the session is the file's model.
    if (r.file_facts) {
        for (const Term& top : top_level_models()) {
            if (r.tops.contains(top.as_atom().text())) continue;
            const std::string apart = facts_apart(model_facts(top), *r.file_facts);
            if (!apart.empty()) fault("the model opened is not the file's" + said + ":\n" + apart);
        }
    }
    if (!is_toplevel(s.model)) {
        if (row.way != Way::closes && row.way != Way::opens) fault("the model is gone" + said);
        return out;
    }
    const State now = state_of(s.model, folder);
    // Told its log stopped, the model shown is still one of its ring's.
    if (no_autosave) {
        if (now.text != r.before.text && now.text != r.base && now.text != r.after)
            fault("no_autosave told, and the model is neither before the command nor after it" + said + ":\n" +
                  r.base + "--- but ---\n" + now.text.value_or("(none)"));
        return out;
    }
    if (!now.ring || !r.before.ring || !now.text) return out;
    const int from = r.before.ring->current, to = now.ring->current;
    const int way = row.way == Way::undo                                                       ? -1
                    : row.way == Way::step || row.way == Way::step_or_none || row.way == Way::redo ? 1
                                                                                                   : 0;
    if (to == from) {
        if (n == 0 && (row.way == Way::step || row.way == Way::redo))
            fault("with room, the command made no step" + said);
        if (row.way == Way::opens && now.log_text != r.before.log_text) return out;  // a fresh log
        if (now.log_text != r.before.log_text) fault("the log changed with no step made" + said);
        // Taken back in a process of its own: the next move meets what
        // the command left, as the person does.
        const std::vector<std::string> taken_back = forked([&] {
            restart_move(s.model);
            return std::vector<std::string>{state_of(s.model, folder).text.value_or("(none)")};
        });
        if (taken_back.size() != 1 || taken_back[0] != r.base)
            fault("what is pending taken back does not give the model of the last move end" + said + ":\n" +
                  r.base + "--- but ---\n" + joined(taken_back));
        return out;
    }
    if (way == 0 || to != (way > 0 ? next_slot(from) : previous_slot(from))) {
        fault("the ring moved from slot " + std::to_string(from) + " to " + std::to_string(to) + said);
        return out;
    }
    if (now.pending != "[]") fault("stood with changes pending: " + now.pending + said);
    if (!one_record_more(r.before.log_text, now.log_text))
        fault("stood, but the log does not hold one record more" + said + ":\n" + r.before.log_text +
              "--- but ---\n" + now.log_text);
    // Back and forth again: the model before the command and after it.
    const std::string back = way > 0 ? undo(s.window) : redo(s.window), forth = way > 0 ? redo(s.window) : undo(s.window);
    const std::string back_answer = s.run(back);
    if (state_of(s.model, folder).text != r.base)
        fault(back + " (" + back_answer + ") does not give the model before the command" + said);
    const std::string forth_answer = s.run(forth);
    if (state_of(s.model, folder).text != now.text)
        fault(forth + " (" + forth_answer + ") does not give the model after the command" + said);
    return out;
}

// The store held against the logs, as a kill and a restore meet them: no
// fact about an element that lies in no model, and each top-level model,
// what is pending taken back, holds fact for fact what a fresh engine
// restores from its log.
void log_checks(const Readied& r, std::vector<std::string>& faults) {
    for (const std::string& leftover : leftover_facts()) faults.push_back("a leftover in the store: " + leftover);
    struct Held {
        std::string name;
        fs::path log;
        std::set<std::string> facts;
    };
    std::vector<Held> held;
    const ScratchFolder logs{"memory-table-logs"};
    for (const Term& top : top_level_models()) {
        restart_move(top);
        const std::optional<fs::path> log = autosave_log_of(top);
        if (!log || !fs::exists(*log)) continue;
        const fs::path kept = logs / std::to_string(held.size());
        fs::copy_file(*log, kept);
        held.push_back({top.as_atom().text(), kept, model_facts(top)});
    }
    for (const Held& h : held) {
        const bool known = file_contents(h.log) == r.log_text;
        std::string trouble = known ? r.restore_told : "";
        const std::set<std::string> restored = known ? r.restored : restored_facts(h.log, trouble);
        if (!trouble.empty()) faults.push_back("the restore of the log of " + h.name + ":" + trouble);
        const std::string apart = facts_apart(h.facts, restored);
        if (!apart.empty()) faults.push_back("the log of " + h.name + " restored does not give its model:\n" + apart);
    }
}

// The next move, with room: a press and release on empty canvas in the
// first window, the select tool chosen; every window then draws its model.
void next_move_checks(Session& s, std::vector<std::string>& faults) {
    const Term w = Term::var();
    if (!shows_model(s.window, w)) return;
    s.run("tk_mode_select(select)");
    s.run(press_at(s.window, empty_x, empty_y));
    s.run(release);
    for (const std::string& line : s.miscoloured()) faults.push_back("after the next move, " + line);
    for (const std::string& line : s.undrawn()) faults.push_back("after the next move, " + line);
}

std::vector<std::string> attempt(Session& s, const Row& row, const Readied& r, const Refused& at,
                                 const fs::path& folder) {
    Outcome out = command_checks(s, row, r, at, folder);
    if (out.ended) return out.faults;
    next_move_checks(s, out.faults);
    if (!out.no_autosave) log_checks(r, out.faults);
    return out.faults;
}

// An environment variable's number; 0 when it is not set.
int setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

// The allocations to refuse of a command that makes `made`: each of the
// first ones, where a command sets up what it takes back, then a stride
// that still falls in each phase of a command (a load, a deletion, the
// move end, the record: each makes far more allocations than the stride),
// and one past the last, where the command runs through.
std::vector<int> refusals(int made) {
    if (std::getenv("MEMORY_TABLE_AT")) return setting("MEMORY_TABLE_AT") > 0 ? std::vector{setting("MEMORY_TABLE_AT")} : std::vector<int>{};
    const bool every = setting("MEMORY_TABLE_EVERY") != 0;
    const int first = every ? made : std::min(made, 12);
    const int stride = every ? 1 : std::max(1, (made - first) / 24);
    std::vector<int> ns;
    for (int n = 1; n <= first; ++n) ns.push_back(n);
    for (int n = first + 1; n <= made; n += stride) ns.push_back(n);
    ns.push_back(made + 1);
    return ns;
}

// For a row where a clean-up draws, the pairs of allocations to refuse:
// one in the command, then one 1, 4, 16, 64 or 256 later, in what takes
// the command back or draws it again.  The first of each pair strides
// over the command, more finely at every allocation.
std::vector<Refused> refused_pairs(int made) {
    if (std::getenv("MEMORY_TABLE_AT")) return {};
    const bool every = setting("MEMORY_TABLE_EVERY") != 0;
    const int stride = std::max(1, made / (every ? 64 : 8));
    std::vector<Refused> pairs;
    for (int n = 1; n <= made; n += stride)
        for (int after = 1; after < 1024 && n + after <= made + 8; after *= 4) pairs.push_back({n, n + after});
    return pairs;
}

// For a row where a clean-up draws, where memory goes for good: a stride
// over the command, finer under MEMORY_TABLE_EVERY=1 (every allocation).
std::vector<int> refused_for_good(int made) {
    if (std::getenv("MEMORY_TABLE_AT")) return {};
    const int stride = setting("MEMORY_TABLE_EVERY") != 0 ? 1 : std::max(1, made / 8);
    std::vector<int> ns;
    for (int n = 1; n <= made; n += stride) ns.push_back(n);
    return ns;
}

class CommandsShortOfMemory : public ::testing::TestWithParam<Row> {
public:
    void SetUp() override {
        std::ofstream(model_file, std::ios::binary) << whole_model;
        std::ofstream(folder / "other.ryn", std::ios::binary) << small_model;
        memory_watch_c_library = !std::getenv("MEMORY_TABLE_C_LIBRARY") || setting("MEMORY_TABLE_C_LIBRARY") != 0;
    }
    void TearDown() override {
        memory_watch_c_library = false;
        let_go_of_every_log();
    }
    const ScratchFolder folder{"commands-short-of-memory"};
    const fs::path model_file = folder / "whole.ryn";
};

TEST_P(CommandsShortOfMemory, StandsOrIsTakenBackWholeWhereverMemoryFails) {
    const Row& row = GetParam();
    Session s(folder.path());
    ASSERT_TRUE(s.start(model_file)) << row.name;
    // The person begins with the select tool, whatever an earlier test of
    // this process left chosen.
    go(s, "tk_mode_select(select)");
    row.ready(s, folder.path());
    ASSERT_FALSE(HasFailure()) << "the row could not be readied";
    Readied r{state_of(s.model, folder.path()), "", top_names(), windows_and_models(), std::nullopt, {}, {}, {}, {}};
    ASSERT_TRUE(r.before.text && r.before.ring && r.before.log) << "the readied model is not whole";
    const FolderSnapshot snapshot(folder.path());
    // The model as the last move end left it, the allocations the goal
    // makes with room, and the facts of the model file it opens.
    const std::vector<std::string> base = forked([&] {
        restart_move(s.model);
        return std::vector<std::string>{state_of(s.model, folder.path()).text.value_or("")};
    });
    snapshot.put_back();
    ASSERT_EQ(base.size(), 1u) << joined(base);
    r.base = base[0];
    const std::vector<std::string> counted = forked([&] {
        int made = 0;
        s.run(row.goal(s), counting(made));
        return std::vector<std::string>{std::to_string(made)};
    });
    snapshot.put_back();
    ASSERT_EQ(counted.size(), 1u) << joined(counted);
    const std::vector<std::string> after = forked([&] {
        s.run(row.goal(s));
        for (const auto& g : row.then) s.run(g(s));
        return std::vector<std::string>{state_of(s.model, folder.path()).text.value_or("")};
    });
    snapshot.put_back();
    if (after.size() == 1) r.after = after[0];
    const int made = std::stoi(counted[0].starts_with(told_to_end) ? counted[0].substr(told_to_end.size()) : counted[0]);
    if (row.way == Way::opens && s.chosen.extension() == ".ryn") {
        const std::vector<std::string> facts = forked([&] {
            const std::set<std::string> f = file_facts(s.chosen);
            return std::vector<std::string>(f.begin(), f.end());
        });
        snapshot.put_back();
        ASSERT_FALSE(facts.empty());
        r.file_facts = std::set<std::string>(facts.begin(), facts.end());
    }
    const std::vector<std::string> restored = forked([&] {
        restart_move(s.model);
        std::vector<std::string> lines{file_contents(r.before.log.value()), ""};
        const std::set<std::string> facts = restored_facts(r.before.log.value(), lines[1]);
        lines.insert(lines.end(), facts.begin(), facts.end());
        return lines;
    });
    snapshot.put_back();
    ASSERT_GE(restored.size(), 2u) << joined(restored);
    r.log_text = restored[0];
    r.restore_told = restored[1];
    r.restored = std::set<std::string>(restored.begin() + 2, restored.end());
    // With room the command runs through and passes every check.
    // The quit may end the engine, and the process with it.
    const auto ended_as_asked = [&](std::vector<std::string> lines) {
        if (row.way == Way::quits)
            std::erase_if(lines, [](const std::string& line) { return line.starts_with(told_to_end); });
        return lines;
    };
    const std::vector<std::string> with_room = ended_as_asked(forked([&] { return attempt(s, row, r, {}, folder.path()); }));
    snapshot.put_back();
    EXPECT_EQ(joined(with_room), "") << row.name << ", with room";
    std::vector<Refused> attempts;
    for (const int n : refusals(made)) attempts.push_back({n, 0});
    if (row.pairs) {
        for (const Refused& pair : refused_pairs(made)) attempts.push_back(pair);
        for (const int n : refused_for_good(made)) attempts.push_back({n, 0, true});
    }
    std::fprintf(stderr, "%s: %d allocations, %zu attempts\n", row.name.c_str(), made, attempts.size());
    for (const Refused& at : attempts) {
        const std::vector<std::string> faults =
            ended_as_asked(forked([&] { return attempt(s, row, r, at, folder.path()); }));
        snapshot.put_back();
        EXPECT_EQ(joined(faults), "") << row.name << ", allocation " << said_of(at);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCommand, CommandsShortOfMemory, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char c : info.param.name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                                 upper = false;
                             }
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
        s.run(c.goal(s), counting(made));
        for (std::size_t i = 0; i < s.fe.commands().size(); ++i) {
            const std::vector<std::string> w = tcl_words(s.fe.commands()[i]);
            if (w.size() < 2 || w[0] != "FillProgressBox") continue;
            if (w[1] == "writing_root") writing_from = s.fe.asked_when_sent()[i] + 1;
            if (w[1] == "writing_arc") writing_to = s.fe.asked_when_sent()[i];
        }
        written = without_desktop_caption(file_contents(target));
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
        const std::string old_bytes = file_contents(target);
        const std::optional<std::string> text_before = model_text(s);
        const std::optional<RingMarkers> ring_before = ring_markers(s.model);
        const std::size_t told_before = s.told.size();
        const std::string answer = s.run(c.goal(s), refusing(n));
        const std::string now = without_desktop_caption(file_contents(target));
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
                             return letters_and_digits(info.param.name);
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
        EXPECT_EQ(file_contents(other_file(folder.path())), "other bytes\n");
        EXPECT_EQ(file_contents(clipboard(folder.path())), "clipboard bytes\n");
        EXPECT_EQ(temporaries_below(folder.path()), std::vector<std::string>{});
        // Nothing deleted: every other node keeps its class, and no step was made.
        for (const char* node : {"node00001", "node00002", "node00003", "node00007", "node00008"})
            EXPECT_TRUE(has_class(Term::atom(node), Term::var())) << node;
        const std::optional<RingMarkers> ring_after = ring_markers(s.model);
        ASSERT_TRUE(ring_before && ring_after);
        EXPECT_EQ(ring_after->current, ring_before->current);
    }
}

}  // namespace
}  // namespace eng::testing
