// An editing session as the engine keeps it in process, started afresh in
// a folder of its own, with a front end that answers every command as a
// plain front end does: it gives the engine its folders and the file named
// at start, keeps the variables the engine sets to have its lists taken
// apart, opens the windows it is asked to and closes them (having the
// engine let a window's model go first, where it is told the window is to
// die), and answers each question with the button the person prefers or
// its first.  What a test's front end answers beyond that (a file chooser,
// a dialog, the preferences) a session of the test's own answers in
// answer_more.  Goals run as the front end sends them, each with a memory
// watch of the test's alive for the goal alone (counting, refusing).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/protocol.h"
#include "helpers/allocation_watch.h"
#include "helpers/answering_front_end.h"
#include "helpers/window_drawings.h"
#include "interaction/gesture_changes.h"
#include "diagram/completeness.h"
#include "diagram/highlights.h"
#include "diagram/window_drawing.h"
#include "model/database.h"
#include "model/model_test_support.h"
#include "session/autosave_logs.h"
#include "session/session_start.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "text/internal_encoding.h"

namespace eng::testing {

// The words of a Tcl command as a front end reads them: braced words
// whole, quoted words without their quotes.
inline std::vector<std::string> tcl_words(const std::string& command) {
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

// The model's autosave log, as a path of the system, when it has one.
inline std::optional<std::filesystem::path> autosave_log_of(const Term& model) {
    std::optional<std::filesystem::path> found;
    const Term log = Term::var();
    autosave_file_is(model, log, [&] {
        std::ostringstream unreadable;
        found = std::filesystem::path(all_ttfn_to_utf8(log.deref().as_atom().text(), unreadable).bytes);
        return true;
    });
    return found;
}

// A watch that counts, and leaves in `made` how many allocations were
// asked for while it lived.
struct CountedWatch {
    explicit CountedWatch(int& m) : made(m) {}
    ~CountedWatch() { made = watch.asked(); }
    int& made;
    MemoryWatch watch{MemoryWatch::count};
};

// Watches for InProcessSession::run: one that counts the goal's
// allocations into `made`, one that refuses its n-th alone (none when n is
// 0).  Each is made before it begins to watch, so that its own memory is
// not counted.
inline auto counting(int& made) {
    return [&made] { return std::make_unique<CountedWatch>(made); };
}
inline auto refusing(int n) {
    return [n] { return n > 0 ? std::make_unique<MemoryWatch>(MemoryWatch::Nth{n}) : nullptr; };
}
// One that refuses every allocation from its first-th to its last-th.
inline auto refusing_between(int first, int last) {
    return [first, last] { return std::make_unique<MemoryWatch>(MemoryWatch::Between{first, last}); };
}
// One that refuses its n1-th and its n2-th alone.
inline auto refusing_both(int n1, int n2) {
    return [n1, n2] { return std::make_unique<MemoryWatch>(MemoryWatch::Pair{n1, n2}); };
}

class InProcessSession {
public:
    explicit InProcessSession(const std::filesystem::path& folder) : folder_(folder) {
        for (const char* f : {"temp", "prefs", "install"}) std::filesystem::create_directories(folder_ / f);
        fe.on_command([this](const std::string& c) { following_->observe(c); });
    }
    virtual ~InProcessSession() {
        empty_tree(Term::atom("dummy"));
        kill_windows();
    }
    InProcessSession(const InProcessSession&) = delete;
    InProcessSession& operator=(const InProcessSession&) = delete;

    // Starts afresh, opening `start` (a model file or a log), or nothing.
    bool start(const std::filesystem::path& start = {}) {
        // A press an earlier session of the process left without its
        // release (a row readied up to a release to come) is that
        // session's: its journal would take in this one's changes.
        if (gesture_open()) GestureRelease(std::nullopt).keep();
        // So are the drag's moving set and quick-drag mark, which would
        // move that session's elements at this one's motions.
        for (const auto& [name, arity] : {std::pair{"currently_moving_set", 1u}, {"ghostly_move", 2u}})
            facts().clear(Atom(name), arity);
        empty_tree(Term::atom("dummy"));
        clear_database();
        drain_log();
        kill_windows();
        start_ = start;
        fe.forget();
        drawings.forget();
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
    // Runs a goal as the front end sends it, `watching` (a memory watch)
    // alive for the goal alone; its answer line.
    template <class Watch>
    std::string run(const std::string& goal, Watch watching) {
        fe.forget();
        calls = 0;
        const std::string text = goal + ".";
        {
            [[maybe_unused]] const auto watch = watching();
            do_cmd(text);
        }
        return fe.answers().empty() ? "" : fe.answers().back();
    }
    std::string run(const std::string& goal) {
        return run(goal, [] { return 0; });
    }

    // What a redraw of `window` whole, made with room, draws: the oracle of
    // what the window should show.  What the session's front end follows
    // is left as it was; the engine's own state is that of a redraw.
    WindowDrawings redrawn(const Term& window) {
        WindowDrawings fresh;
        const std::string name = window.deref().as_atom().text();
        fresh.open(name, drawings.scale(name));
        following_ = &fresh;
        redraw_window(window);
        following_ = &drawings;
        return fresh;
    }
    // How each window the front end shows differs from its redraw whole,
    // one line a difference; empty when every window draws its model.
    std::vector<std::string> undrawn() {
        std::vector<std::string> lines;
        for (const std::string& name : drawings.windows()) {
            const Term w = Term::atom(name.c_str()), m = Term::var();
            if (!shows_model(w, m)) continue;
            for (const std::string& l : drawings.differences(name, redrawn(w))) lines.push_back(l);
        }
        return lines;
    }

    // Each element a window the front end shows draws whose items carry
    // other colour keys than its flash colour (get_flash/2, taken without
    // storing a completeness mark), one line each; empty when what every
    // window shows selected, lit or incomplete is what the engine holds.
    std::vector<std::string> miscoloured() const {
        std::vector<std::string> lines;
        const CompletenessUnmarked unmarked;
        for (const std::string& name : drawings.windows()) {
            if (!shows_model(Term::atom(name.c_str()), Term::var())) continue;
            for (const auto& [e, keys] : drawings.keys(name)) {
                if (e.rfind("node", 0) != 0 && e.rfind("arc", 0) != 0) continue;
                const Term flash = Term::var();
                if (!get_flash(Term::atom(e.c_str()), flash)) continue;
                const std::string want = flash.deref().as_atom().text();
                if (keys == std::set<std::string>{want}) continue;
                std::string shown;
                for (const std::string& k : keys) shown += (shown.empty() ? "" : " and ") + k;
                lines.push_back(name + " shows " + e + " as " + shown + ", get_flash/2 gives " + want);
            }
        }
        return lines;
    }

    // A window (or any atom) as a goal names it.
    static std::string word(const Term& atom) { return "'" + atom.deref().as_atom().text() + "'"; }
    std::string window_word() const { return word(window); }
    std::filesystem::path prefs_folder() const { return folder_ / "prefs"; }

    std::set<std::string> opened, closed;  // windows the front end opened and closed
    std::vector<std::string> told;         // the keys of the questions asked
    std::set<std::string> pressed_buttons;  // a question's buttons the person prefers to its first
    int calls = 0;                          // goals the front end sent back during the last goal
    AnsweringFrontEnd fe{[this](const std::string& c, int answered) {
        std::string line = answer(c, answered);
        if (line.rfind("call:", 0) == 0) ++calls;
        return line;
    }};
    Term window, model;
    WindowDrawings drawings;  // what each window shows, followed from the commands sent

protected:
    static std::string result(const std::string& text) { return "result:" + text; }
    // The front end's packing of model files, for a test's answer_more:
    // LoadFile unpacks a model file into the model folder (a session file,
    // which the engine reads itself, or a file not there, answers none),
    // SaveFile packs the folder's model text into the file.
    static std::optional<std::string> packed_model_files(const std::string& name, const std::vector<std::string>& w) {
        namespace fs = std::filesystem;
        if (name == "LoadFile" && w.size() == 4) {
            if (fs::path(w[3]).extension() == ".ssn" || !fs::is_regular_file(w[3])) return result("none");
            fs::create_directories(w[2]);
            fs::copy_file(w[3], fs::path(w[2]) / "model.pl", fs::copy_options::overwrite_existing);
            return result("yes");
        }
        if (name == "SaveFile" && w.size() == 5) {
            fs::copy_file(fs::path(w[2]) / "model.pl", w[3], fs::copy_options::overwrite_existing);
            return result("");
        }
        return std::nullopt;
    }
    // The answer of a test's front end to a command beyond a plain front
    // end's, given the command's name and words and how many lines it has
    // answered to it; none where the plain answer stands.
    virtual std::optional<std::string> answer_more(const std::string& /*name*/,
                                                   const std::vector<std::string>& /*words*/, int /*answered*/) {
        return std::nullopt;
    }

private:
    std::string answer(const std::string& command, int answered) {
        const std::vector<std::string> w = tcl_words(command);
        const std::string& name = w.empty() ? command : w[0];
        if (std::optional<std::string> more = answer_more(name, w, answered)) return *more;
        const auto braced = [](const std::filesystem::path& p) { return "{" + p.string() + "}"; };
        if (name == "ControlDraw")
            return result("6.5 " + braced(folder_ / "temp") + " " + braced(prefs_folder()) + " " + braced(start_) +
                          " {}");
        if (command == "set ::VORELA_PATH") return result((folder_ / "install").string());
        if (name == "MakeDesktopNode") return answered == 0 ? "call:tk_make_desktop_node(0)" : result(from_engine_);
        // A top-level window to die: the engine lets its model go, then
        // the front end closes it.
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
        if (name == "CanvasSavesSelected") return result("0");
        if (name == "file" && w.size() == 3 && w[1] == "exists")
            return result(std::filesystem::exists(w[2]) ? "1" : "0");
        if (name == "Query" && w.size() > 1) {
            told.push_back(tcl_words(w[1]).empty() ? w[1] : tcl_words(w[1])[0]);
            const std::vector<std::string> buttons = tcl_words(w.back());
            for (const std::string& b : buttons)
                if (pressed_buttons.contains(b)) return result(b);
            return result(buttons.empty() ? "ok" : buttons[0]);
        }
        return result("");
    }

    WindowDrawings* following_ = &drawings;
    std::filesystem::path folder_, start_;
    std::string from_engine_;
    std::map<std::string, std::string> variables_;
};

}  // namespace eng::testing
