#include "frontend/protocol.h"

#include <cstdlib>
#include <new>
#include <sstream>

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

// The named variables of each goal being run, innermost last.
std::vector<std::vector<VariableName>> goal_variables;

constexpr std::string_view escaped_line_feed = "\\u000a";

void write_line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), output);
    std::fputc('\n', output);
    std::fflush(output);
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
    for (;;) {
        const int c = getc_unlocked(input);
        if (c == '\n') return line;
        if (c == EOF) {
            // The front end has gone (or its pipe cannot be read any more):
            // a last line without its line feed still counts.
            if (line.empty()) return std::nullopt;
            return line;
        }
        line.push_back(static_cast<char>(c));
    }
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

std::optional<std::string> wait_for_tcl(int mode) {
    for (;;) {
        const std::optional<std::string> raw = read_codes();
        if (!raw) {
            end_of_input();
            wind_up();
        }
        const std::optional<std::string> converted = all_utf8_to_ttfn(*raw);
        if (!converted) continue;  // not UTF-8: dropped without notice
        std::string_view line = *converted;
        if (take_prefix(line, "call:")) {
            std::string goal_text(line);
            goal_text += '.';
            do_cmd(goal_text);
        } else if (take_prefix(line, "result:")) {
            return convert_crs_backwards(line);
        } else if (take_prefix(line, "slipup:")) {
            raise_exception(Term::compound("slipup", {name_to_term(line)}));
        } else if (take_prefix(line, "error:")) {
            if (mode == 1) raise_exception(name_to_term(line));
            return std::nullopt;
        }
    }
}

std::optional<std::string> any_tcl_eval(const Term& command, int mode) {
    const std::string text = convert_crs_forwards(decode_command(command));
    std::ostringstream report;
    const Utf8Text utf8 = all_ttfn_to_utf8(text, report);
    if (!utf8.complete()) {
        const std::string diagnostic = report.str();
        std::fwrite(diagnostic.data(), 1, diagnostic.size(), output);
        std::fflush(output);
        throw_instantiation_error();
    }
    std::string line = "send_tcl_cmd ";
    line += utf8.bytes;
    write_line(line);
    return wait_for_tcl(mode);
}

Hook<void()> goal_succeeded("goal_succeeded", [] {});

namespace {

void answer_goal(std::string_view goal_text, bool from_front_end) {
    std::string answer;
    const TrailMark mark = trail().mark();
    const std::size_t depth = goal_variables.size();
    try {
        ReadTerm goal = sys_read_from_chars(goal_text);
        goal_variables.push_back(std::move(goal.variables));
        const bool succeeded = call_goal(goal.term);
        if (succeeded && from_front_end) goal_succeeded();
        answer = succeeded ? "exit" : "fail";
    } catch (const EngineError& e) {
        answer = answer_for(e.term(), goal_text);
    } catch (const std::bad_alloc&) {
        answer = answer_for(Term::compound("resource_error", {Term::atom("memory")}), goal_text);
    } catch (const std::exception& e) {
        answer = answer_for(Term::compound("system_error", {Term::atom(e.what())}), goal_text);
    }
    goal_variables.resize(depth);
    trail().undo_to(mark);
    write_line(answer);
}

}  // namespace

void do_cmd(std::string_view goal_text) { answer_goal(goal_text, true); }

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
            write_line("Unhandled exception while idle: " + plain_text(e.term()));
            if (!e.term().is_compound(Atom("slipup"), 1)) return;
        }
    }
}

void wind_up() {
    std::fflush(output);
    std::_Exit(0);
}

const std::vector<VariableName>& current_goal_variables() {
    static const std::vector<VariableName> none;
    return goal_variables.empty() ? none : goal_variables.back();
}

}  // namespace eng
