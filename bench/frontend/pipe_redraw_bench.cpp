// The redraw of a window over the real pipes.  build/bin/engine runs as a
// child on two pipes, with a small responder here in its front end's
// place: it performs the start-up handshake (the first model and window
// made by calling back tk_make_desktop_node(0)), names the model text of a
// diagram of 1,001 components (diagram_bench_model.h) as the file to open
// at start, and answers every command at once, as the test front end's
// plain answer does.  The timed goal is the one a front end sends to redraw
// a window, a display depth set again with the redraw asked for
// (tk_menu(W, window, 'detail(compartment,32,1)')), from the call line
// written to the exit line read.
//
// Beside it, the floor: a bare loop, a second child that writes the very
// command lines the engine wrote during a redraw, one at a time, each
// waiting for its result.  Both children are started once and kept
// running, as a front end keeps its engine; one round of each runs untimed
// first, then the rounds alternate, the engine's and the bare loop's, both
// answered by the same responder.  The bare loop is what the round trips
// cost with nothing done between them; the engine's share is the rest.
// Each figure is the median of the timed rounds, with the processor time
// each child and the responder spent; the aim is a ratio to the bare loop
// of at most 1.3.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram_bench_model.h"
#include "helpers/instant_front_end.h"
#include "model/database.h"
#include "modelfiles/model_text_writer.h"
#include "helpers/engine_path.h"

namespace {

namespace fs = std::filesystem;

constexpr int runs = 9;
constexpr double aim = 1.3;

// One end of a pipe pair read a line at a time, through a buffer of its
// own: one read call brings in whatever has arrived.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line without its line feed; false at the end of input.
    bool next(std::string& line) {
        line.clear();
        for (;;) {
            if (at_ == size_) {
                const ssize_t n = read(fd_, buffer_, sizeof buffer_);
                if (n <= 0) return false;
                at_ = 0;
                size_ = static_cast<std::size_t>(n);
            }
            const void* end = std::memchr(buffer_ + at_, '\n', size_ - at_);
            if (end) {
                const std::size_t stop = static_cast<const char*>(end) - buffer_;
                line.append(buffer_ + at_, stop - at_);
                at_ = stop + 1;
                return true;
            }
            line.append(buffer_ + at_, size_ - at_);
            at_ = size_;
        }
    }

private:
    int fd_;
    char buffer_[1 << 16];
    std::size_t at_ = 0, size_ = 0;
};

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0) {
            std::perror("write");
            std::exit(1);
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A child's end of the pipes as the responder sees them: the lines it
// writes, and where the answers go.
struct Channel {
    LineReader in;
    int out;
};

// The front end's side: answers every command at once, the few the session
// start needs with what the test front end gives, the rest empty.  One
// responder serves both children, so that the bare loop's commands are
// answered by the very code that answers the engine's.  Every command line
// is kept, in order, in `commands`.
class Responder {
public:
    std::string handshake;  // the five elements ControlDraw answers
    std::vector<std::string> commands;

    // Sends a goal over the channel and answers commands until its answer
    // line, returned (empty at the end of input).
    std::string call(Channel& c, std::string_view goal) {
        std::string line = "call:";
        line += goal;
        line += '\n';
        write_all(c.out, line);
        return serve(c);
    }

    // Reads up to the line "ready" that a process sends when it has set
    // itself up; false at the end of input.
    static bool ready(Channel& c) {
        std::string line;
        while (c.in.next(line))
            if (line == "ready") return true;
        return false;
    }

    // Answers commands until a line that is not one.
    std::string serve(Channel& c) {
        std::string line;
        while (c.in.next(line)) {
            if (!starts(line, "send_tcl_cmd ")) {
                if (line.empty() || line == "ready") continue;
                return line;
            }
            commands.push_back(line);
            write_all(c.out, answer(c, std::string_view(line).substr(13)));
        }
        return std::string();
    }

private:
    std::string answer(Channel& c, std::string_view command) {
        if (starts(command, "ControlDraw ")) return "result:" + handshake + "\n";
        if (starts(command, "MakeDesktopNode")) {
            // The front end has the engine make the first model's window
            // while the command waits.
            call(c, "tk_make_desktop_node(0)");
            return "result:" + from_prolog_ + "\n";
        }
        if (starts(command, "AttackGlobalVariable ")) {
            // A global of the front end: the list being split for the
            // engine, or an answer handed back in fromProlog.
            const std::size_t name_end = command.find(' ', 21);
            const std::string_view name = command.substr(21, name_end - 21);
            const std::string value = unbraced(command.substr(command.find(' ', name_end + 1) + 1));
            if (name == "fromProlog") from_prolog_ = value;
            if (name == "choppingForProlog") chopped_ = list_elements(value);
            return "result:\n";
        }
        if (starts(command, "llength ")) return "result:" + std::to_string(chopped_.size()) + "\n";
        if (starts(command, "lindex ")) {
            const std::size_t k = std::stoul(std::string(command.substr(command.rfind(' ') + 1)));
            return "result:" + (k < chopped_.size() ? chopped_[k] : std::string()) + "\n";
        }
        if (starts(command, "MainWindowDraw ")) {
            // The window's name, the command's second word.
            const std::size_t from = command.find(' ', 15) + 1;
            return "result:" + std::string(command.substr(from, command.find(' ', from) - from)) + "\n";
        }
        if (starts(command, "CanvasDefBG")) return "result:#e0e0e0\n";
        // A file's name on this system: the path itself, as the text the
        // engine reads back.
        if (starts(command, "GetSystemName ")) return "result:\"" + unbraced(command.substr(14)) + "\".\n";
        return "result:\n";
    }

    static std::string unbraced(std::string_view word) {
        if (word.size() >= 2 && word.front() == '{' && word.back() == '}') word = word.substr(1, word.size() - 2);
        return std::string(word);
    }

    // The elements of a Tcl list of plain and braced words.
    static std::vector<std::string> list_elements(std::string_view list) {
        std::vector<std::string> elements;
        std::size_t at = 0;
        while ((at = list.find_first_not_of(' ', at)) != std::string_view::npos) {
            std::size_t end = at;
            if (list[at] == '{') {
                for (int depth = 0; end < list.size(); ++end) {
                    if (list[end] == '{') ++depth;
                    if (list[end] == '}' && --depth == 0) break;
                }
                elements.push_back(std::string(list.substr(at + 1, end - at - 1)));
                at = end + 1;
            } else {
                end = std::min(list.find(' ', at), list.size());
                elements.push_back(std::string(list.substr(at, end - at)));
                at = end;
            }
        }
        return elements;
    }

    std::string from_prolog_;
    std::vector<std::string> chopped_;  // the list a chop_list is splitting
};

// A program run as a child on two fresh pipes: its standard input and
// output are the parent's ends `to` and `from`.
struct Child {
    pid_t pid = -1;
    int to = -1, from = -1;

    static Child run(std::vector<const char*> argv) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        Child c;
        c.pid = fork();
        if (c.pid == 0) {
            dup2(down[0], 0);
            dup2(up[1], 1);
            for (const int fd : {down[0], down[1], up[0], up[1]}) close(fd);
            argv.push_back(nullptr);
            execv(argv[0], const_cast<char* const*>(argv.data()));
            std::perror(argv[0]);
            _exit(1);
        }
        close(down[0]);
        close(up[1]);
        c.to = down[1];
        c.from = up[0];
        return c;
    }

    // The time the child's threads have spent on a processor so far.
    double cpu_seconds() const {
        unsigned long long ns = 0;
        std::error_code error;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
            std::FILE* file = std::fopen((task.path() / "schedstat").c_str(), "r");
            if (!file) continue;
            unsigned long long thread_ns = 0;
            if (std::fscanf(file, "%llu", &thread_ns) == 1) ns += thread_ns;
            std::fclose(file);
        }
        return static_cast<double>(ns) * 1e-9;
    }

    void finish() {
        close(to);
        close(from);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

// The model text of the diagram, written where `file` says.
int save_diagram(const fs::path& file) {
    using namespace eng;
    start_engine_for_bench();
    InstantFrontEnd fe;
    empty_tree(Term::atom("library"));
    clear_database();
    const DiagramBenchModel model = DiagramBenchBuilder().build(1000);
    if (!ryn_save(Term::atom_from_internal(engine_path(file.string())), model.top, Term::atom("d"), Term::atom("no"),
                  Term::atom("yes")))
        return -1;
    return model.components;
}

// The bare loop, on standard input and output, kept running: it says
// "ready", then answers goals until its input ends.  The goal
// "lines(File)" reads the command lines of File; the goal "go" writes each
// of them whole with its line feed and waits for the line that answers it.
// Each goal ends with the line "exit".
int bare_loop() {
    std::vector<std::string> lines;
    write_all(1, "ready\n");
    LineReader reader(0);
    std::string goal, answer;
    while (reader.next(goal)) {
        if (starts(goal, "call:lines(")) {
            const std::string path = goal.substr(11, goal.size() - 12);
            std::FILE* file = std::fopen(path.c_str(), "r");
            if (!file) return 1;
            lines.clear();
            LineReader lines_in(fileno(file));
            for (std::string line; lines_in.next(line);) lines.push_back(line + '\n');
            std::fclose(file);
        } else if (goal == "call:go") {
            for (const std::string& line : lines) {
                write_all(1, line);
                if (!reader.next(answer)) return 1;
            }
        } else {
            return 1;
        }
        write_all(1, "exit\n");
    }
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds_since(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The time this process, the responder, has spent on a processor so far.
double own_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The times of one side's rounds: elapsed, the child's processor time and
// the responder's.
struct Rounds {
    std::vector<double> elapsed, child_cpu, responder_cpu;
};

// One round: the goal sent to the child and served to its end, timed.
std::string timed_round(Responder& fe, Channel& channel, const Child& child, std::string_view goal,
                        Rounds* rounds) {
    fe.commands.clear();
    const double child_from = child.cpu_seconds(), own_from = own_cpu_seconds();
    const auto from = std::chrono::steady_clock::now();
    std::string answer = fe.call(channel, goal);
    const double elapsed = seconds_since(from);
    const double own = own_cpu_seconds() - own_from, child_cpu = child.cpu_seconds() - child_from;
    if (rounds) {
        rounds->elapsed.push_back(elapsed);
        rounds->child_cpu.push_back(child_cpu);
        rounds->responder_cpu.push_back(own);
    }
    return answer;
}

int run() {
    std::string pattern = (fs::temp_directory_path() / "pipe-redraw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path scratch = pattern;
    for (const char* folder : {"tmp", "prefs", "install/Functions"}) fs::create_directories(scratch / folder);
    const fs::path model_file = scratch / "diagram.pl";
    const std::string lines_file = (scratch / "lines.txt").string();
    const int components = save_diagram(model_file);
    if (components < 0) {
        std::printf("the diagram could not be saved\n");
        return 1;
    }

    Responder fe;
    Child engine = Child::run({ENGINE_PATH});
    Channel to_engine{LineReader(engine.from), engine.to};
    fe.handshake = "6.8 {" + (scratch / "tmp").string() + "} {" + (scratch / "prefs").string() + "} {" +
                   model_file.string() + "} {}";
    if (fe.serve(to_engine) != "exit") {
        std::printf("the engine did not start (%s)\n", fe.commands.empty() ? "" : fe.commands.back().c_str());
        return 1;
    }
    // The window the start made, named by MainWindowDraw.
    std::string window;
    for (const std::string& c : fe.commands)
        if (starts(c, "send_tcl_cmd MainWindowDraw ")) {
            const std::size_t from = c.find(' ', 28) + 1;
            window = c.substr(from, c.find(' ', from) - from);
        }
    const std::string goal = "tk_menu('" + window + "', window, 'detail(compartment,32,1)')";

    Child bare = Child::run({"/proc/self/exe", "--bare"});
    Channel to_bare{LineReader(bare.from), bare.to};
    if (!Responder::ready(to_bare)) {
        std::printf("the bare loop did not start\n");
        return 1;
    }

    // The round untimed on each side: the lines the engine sends, handed to
    // the bare loop, which sends them once.
    if (const std::string answer = timed_round(fe, to_engine, engine, goal, nullptr); answer != "exit") {
        std::printf("the redraw answered %s\n", answer.c_str());
        return 1;
    }
    const std::vector<std::string> lines = fe.commands;
    std::FILE* file = std::fopen(lines_file.c_str(), "w");
    for (const std::string& command : lines) std::fprintf(file, "%s\n", command.c_str());
    std::fclose(file);
    if (fe.call(to_bare, "lines(" + lines_file + ")") != "exit" ||
        timed_round(fe, to_bare, bare, "go", nullptr) != "exit" || fe.commands != lines) {
        std::printf("the bare loop did not send the engine's lines\n");
        return 1;
    }

    Rounds engine_rounds, bare_rounds;
    std::vector<double> ratios;
    for (int r = 0; r < runs; ++r) {
        const std::string answer = timed_round(fe, to_engine, engine, goal, &engine_rounds);
        if (answer != "exit") {
            std::printf("the redraw answered %s\n", answer.c_str());
            return 1;
        }
        if (fe.commands != lines) std::printf("  (round %d of the engine sent other lines than the first)\n", r + 1);
        if (timed_round(fe, to_bare, bare, "go", &bare_rounds) != "exit" || fe.commands.size() != lines.size()) {
            std::printf("the bare loop did not finish\n");
            return 1;
        }
        ratios.push_back(engine_rounds.elapsed.back() / bare_rounds.elapsed.back());
    }
    bare.finish();
    engine.finish();
    fs::remove_all(scratch);

    const double engine_s = median(engine_rounds.elapsed), bare_s = median(bare_rounds.elapsed);
    std::printf("redraw of %d components over the pipes: %zu round trips, %d rounds a side after one untimed\n",
                components, lines.size(), runs);
    std::printf("processor time: engine %.2f ms, bare loop %.2f ms; the responder %.2f ms beside the engine, "
                "%.2f ms beside the bare loop\n",
                median(engine_rounds.child_cpu) * 1e3, median(bare_rounds.child_cpu) * 1e3,
                median(engine_rounds.responder_cpu) * 1e3, median(bare_rounds.responder_cpu) * 1e3);
    std::printf("ratio round by round: %.3f to %.3f\n", *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("engine %8.2f ms   bare loop %8.2f ms   ratio %.3f   aim %.1f (%.2f of the aim)\n", engine_s * 1e3,
                bare_s * 1e3, engine_s / bare_s, aim, engine_s / bare_s / aim);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    if (argc == 2 && std::string_view(argv[1]) == "--bare") return bare_loop();
    return run();
}
