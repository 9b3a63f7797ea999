#include "frontend/protocol.h"

#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>

#include "support/owed_work.h"
#include "text/command_words.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "text/internal_encoding.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"
#include "terms/trail.h"
#include "text/writer.h"

namespace eng {
namespace {

std::FILE* input = stdin;
std::FILE* output = stdout;

const Atom resource_error_name("resource_error");

// The named variables of each goal being run, innermost last.
std::vector<std::vector<VariableName>> goal_variables;

constexpr std::string_view escaped_line_feed = "\\u000a";
constexpr std::string_view command_prefix = "send_tcl_cmd ";

// A redraw sends thousands of commands and reads as many results, so
// each line is built or read in a buffer kept from one line to the next.
// Nothing in them is used once the line is written or taken apart: the
// goals that run while the engine waits for a result may use them in turn.
std::string command_line;  // the line written, UTF-8
std::string command_text;  // the command's words, when they need converting
std::string escaped_text;  // the same with its line feeds escaped
std::string input_line;    // the line read, UTF-8

void write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), output);
    std::fputc('\n', output);
    std::fflush(output);
}

// Most texts are ASCII that stands for itself both in the internal
// encoding and in UTF-8 and holds no line feed: such a text is its own
// command line text, and its own reply.
bool goes_out_as_is(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 128 || c == 'X' || c == '\n') return false;
    return true;
}
bool comes_in_as_is(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 128 || c == 'X' || (u < 32 && (u < 7 || u > 13))) return false;
    }
    return true;
}

// The command line for the words in command_line after its prefix,
// converted: line feeds escaped, then the text as UTF-8.  False, with the
// conversion's diagnostic written, when a rest of the text has no UTF-8
// form.
bool convert_command_words() {
    command_text.assign(command_line, command_prefix.size());
    std::string_view text = command_text;
    if (text.find('\n') != std::string_view::npos) {
        escaped_text = convert_crs_forwards(text);
        text = escaped_text;
    }
    // The diagnostic goes out only when it is needed: the stream is set
    // up once.
    static std::ostringstream report;
    const Utf8Text utf8 = all_ttfn_to_utf8(text, report);
    if (!utf8.complete()) {
        const std::string diagnostic = report.str();
        report.str(std::string());
        std::fwrite(diagnostic.data(), 1, diagnostic.size(), output);
        std::fflush(output);
        return false;
    }
    command_line.resize(command_prefix.size());
    command_line += utf8.bytes;
    return true;
}

enum class LineRead { whole, cut_short, end };

// One line of input without its line feed into `line`; `end` at the end of
// input (a last line without its line feed still counts).  A line that
// finds no memory to grow in is `cut_short`: `line` holds what came in,
// and the rest is skipped up to the line's end, so that the next line is
// read from its start.
LineRead read_line(std::string& line) {
    line.clear();
    for (;;) {
        const int c = getc_unlocked(input);
        if (c == '\n') return LineRead::whole;
        // The front end has gone (or its pipe cannot be read any more).
        if (c == EOF) return line.empty() ? LineRead::end : LineRead::whole;
        try {
            line.push_back(static_cast<char>(c));
        } catch (const std::bad_alloc&) {
            for (int rest = c; rest != '\n' && rest != EOF;) rest = getc_unlocked(input);
            return LineRead::cut_short;
        }
    }
}

bool take_prefix(std::string_view& line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) != prefix) return false;
    line.remove_prefix(prefix.size());
    return true;
}

// An exception's text as the answer line and the idle diagnostic show it:
// written plainly, operators applied, floats in the writer's own form.
std::string plain_text(const Term& t) { return term_text(t, WriteOptions{false, true, nullptr}); }

std::string answer_for(const Term& ball, std::string_view goal_text) {
    if (ball.is_compound(Atom("slipup"), 1)) return "slipup " + plain_text(ball.arg(0));
    return "{" + plain_text(ball) + "} calling " + std::string(goal_text);
}

}  // namespace

void set_protocol_streams(std::FILE* in, std::FILE* out) {
    input = in;
    output = out;
}

std::optional<std::string> read_codes() {
    std::string line;
    switch (read_line(line)) {
        case LineRead::end: return std::nullopt;
        case LineRead::cut_short: throw std::bad_alloc();
        case LineRead::whole: break;
    }
    return line;
}

std::string convert_crs_forwards(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (c == '\n')
            out += escaped_line_feed;
        else
            out += c;
    }
    return out;
}

std::string convert_crs_backwards(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size();) {
        if (escaped.substr(i, escaped_line_feed.size()) == escaped_line_feed) {
            out += '\n';
            i += escaped_line_feed.size();
        } else {
            out += escaped[i++];
        }
    }
    return out;
}

Hook<void()> end_of_input("end_of_input", [] { wind_up(); });

namespace {

std::uint64_t sent_lines = 0;
std::uint64_t short_goals = 0;

void tell_goal_refused(std::string_view goal_text) noexcept {
    try {
        goal_refused(goal_text);
    } catch (...) {
    }
}

// The answer to a goal that could not be taken in for want of memory,
// written as it stands from the line as it came (as far as it came, when
// it was cut short), whole characters only: it asks for no memory.
void answer_untaken_goal(std::string_view goal_text) {
    ++short_goals;
    tell_goal_refused(goal_text);
    std::size_t end = goal_text.size();
    if (end > 0 && static_cast<unsigned char>(goal_text[end - 1]) >= 0x80) {
        // A character cut off at its end goes.
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(goal_text[start]) & 0xC0) == 0x80) --start;
        const auto lead = static_cast<unsigned char>(goal_text[start]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (end - start < length) end = start;
    }
    std::fputs("{resource_error(memory)} calling ", output);
    std::fwrite(goal_text.data(), 1, end, output);
    write_line(".");
}

// A line that memory kept from being taken in whole, or from being
// converted: a goal is answered with the memory error and the wait goes
// on; a reply or an error the wait cannot hand on raises the memory error
// in the goal that waits for it (false for an error that is to settle the
// wait as an empty reply); any other line is dropped, as it would have
// been.  The room the line took is let go of.
bool line_not_taken_in(int mode) {
    std::string line;
    line.swap(input_line);
    std::string_view text = line;
    if (take_prefix(text, "call:")) {
        answer_untaken_goal(text);
        return true;
    }
    if (text.starts_with("error:") && mode != 1) return false;
    if (text.starts_with("result:") || text.starts_with("error:") || text.starts_with("slipup:"))
        throw std::bad_alloc();
    return true;
}

}  // namespace

std::optional<std::string> wait_for_tcl(int mode) {
    for (;;) {
        const LineRead got = read_line(input_line);
        if (got == LineRead::end) {
            end_of_input();
            wind_up();
        }
        if (got == LineRead::cut_short) {
            if (!line_not_taken_in(mode)) return std::nullopt;
            continue;
        }
        std::optional<std::string> converted;
        if (!comes_in_as_is(input_line)) {
            try {
                converted = all_utf8_to_ttfn(input_line);
            } catch (const std::bad_alloc&) {
                if (!line_not_taken_in(mode)) return std::nullopt;
                continue;
            }
            if (!converted) continue;  // not UTF-8: dropped without notice
        }
        std::string_view line = converted ? std::string_view(*converted) : std::string_view(input_line);
        if (take_prefix(line, "call:")) {
            // The goal's text is its own: the goal may read lines too.
            std::string goal_text;
            try {
                goal_text.reserve(line.size() + 1);
            } catch (const std::bad_alloc&) {
                converted.reset();
                if (!line_not_taken_in(mode)) return std::nullopt;
                continue;
            }
            goal_text += line;
            goal_text += '.';
            converted.reset();
            do_cmd(goal_text);
        } else if (take_prefix(line, "result:")) {
            if (line.find('\\') == std::string_view::npos) return std::string(line);
            return convert_crs_backwards(line);
        } else if (take_prefix(line, "slipup:")) {
            raise_exception(Term::compound("slipup", {name_to_term(line)}));
        } else if (take_prefix(line, "error:")) {
            if (mode == 1) raise_exception(name_to_term(line));
            return std::nullopt;
        }
    }
}

std::uint64_t commands_sent() { return sent_lines; }

std::uint64_t goals_short_of_memory() { return short_goals; }

namespace {

// The line the command goes out as, made in command_line.
void make_command_line(const Term& command) {
    command_line.assign(command_prefix);
    decode_command(command_line, command);
    if (!goes_out_as_is(std::string_view(command_line).substr(command_prefix.size())) && !convert_command_words())
        throw_instantiation_error();
    command_line.push_back('\n');
}

std::optional<std::string> send_line(std::string_view line, int mode) {
    std::fwrite(line.data(), 1, line.size(), output);
    std::fflush(output);
    ++sent_lines;
    return wait_for_tcl(mode);
}

}  // namespace

std::optional<std::string> any_tcl_eval(const Term& command, int mode) {
    make_command_line(command);
    return send_line(command_line, mode);
}

std::string command_line_of(const Term& command) {
    make_command_line(command);
    return command_line;
}

std::string send_command_line(const std::string& line) { return send_line(line, 1).value_or(std::string()); }

Hook<void()> goal_succeeded("goal_succeeded", [] {});
Hook<void()> goal_ended("goal_ended", [] {});
Hook<void(std::string_view)> goal_refused("goal_refused", [](std::string_view) {});

namespace {

// The answer to a goal that raised, as the front end reads it; when even
// that finds no memory, the memory error's answer, written piece by piece
// (every goal gets its one answer line, and the engine stays up).
void answer_raised(const std::function<Term()>& error, std::string_view goal_text, std::string& answer,
                   bool& short_of_memory) {
    try {
        answer = answer_for(error(), goal_text);
    } catch (const std::bad_alloc&) {
        short_of_memory = true;
    }
}

int under_way = 0;

struct GoalUnderWay {
    GoalUnderWay() { ++under_way; }
    ~GoalUnderWay() { --under_way; }
    GoalUnderWay(const GoalUnderWay&) = delete;
    GoalUnderWay& operator=(const GoalUnderWay&) = delete;
};

void answer_goal(std::string_view goal_text, bool from_front_end) {
    const GoalUnderWay under_way_now;
    std::string answer;
    bool short_of_memory = false, refused = false;
    const TrailMark mark = trail().mark();
    const std::size_t depth = goal_variables.size();
    try {
        // Work a clean-up owes the models is done before any goal from the
        // front end acts on them; while it cannot be, the goal is refused.
        if (from_front_end && under_way == 1 && !models_settled()) throw std::bad_alloc();
        ReadTerm goal = sys_read_from_chars(goal_text);
        goal_variables.push_back(std::move(goal.variables));
        const bool succeeded = call_goal(goal.term);
        if (succeeded && from_front_end) goal_succeeded();
        answer = succeeded ? "exit" : "fail";
    } catch (const EngineError& e) {
        if (e.term().is_compound(resource_error_name, 1)) {
            ++short_goals;
            refused = true;
        }
        answer_raised([&] { return e.term(); }, goal_text, answer, short_of_memory);
    } catch (const std::bad_alloc&) {
        short_of_memory = true;
    } catch (const std::exception& e) {
        answer_raised([&] { return Term::compound("system_error", {Term::atom(e.what())}); }, goal_text, answer,
                      short_of_memory);
    }
    if (short_of_memory) {
        ++short_goals;
        refused = true;
        answer_raised([] { return memory_error(); }, goal_text, answer, short_of_memory);
    }
    goal_variables.resize(depth);
    trail().undo_to(mark);
    if (refused && from_front_end) tell_goal_refused(goal_text);
    try {
        goal_ended();
    } catch (...) {
    }
    if (!answer.empty()) {
        write_line(answer);
        return;
    }
    // No memory even for the answer's text: written as it stands.
    std::fputs("{resource_error(memory)} calling ", output);
    write_line(goal_text);
}

}  // namespace

void do_cmd(std::string_view goal_text) { answer_goal(goal_text, true); }

int goals_under_way() { return under_way; }

void tk_main_loop() {
    // The first answer only tells the front end that start-up is over.
    answer_goal("true.", false);
    for (;;) {
        try {
            wait_for_tcl(1);
            return;  // a result line while idle ends the engine
        } catch (const EngineError& e) {
            // Nothing handles an exception raised while idle: say so.
            std::fputc('\n', output);
            bool slipup = true;
            try {
                slipup = e.term().is_compound(Atom("slipup"), 1);
                write_line("Unhandled exception while idle: " + plain_text(e.term()));
            } catch (const std::bad_alloc&) {
                write_line("Unhandled exception while idle: resource_error(memory)");
            }
            if (!slipup) return;
        } catch (const std::bad_alloc&) {
            // A line that came while idle and could not be taken in for
            // want of memory: the engine goes on.
            std::fputc('\n', output);
            write_line("Unhandled exception while idle: resource_error(memory)");
        }
    }
}

Hook<void()> at_wind_up("at_wind_up", [] {});

void wind_up() {
    at_wind_up();
    std::fflush(output);
    std::_Exit(0);
}

const std::vector<VariableName>& current_goal_variables() {
    static const std::vector<VariableName> none;
    return goal_variables.empty() ? none : goal_variables.back();
}

}  // namespace eng
