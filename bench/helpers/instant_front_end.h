// A scripted front end for benchmarks: the engine's protocol streams are
// redirected to it, and every command line the engine writes is answered
// on the engine's next read, by its command word: no reuse, the freshness
// status 0, a compile answer of 5, a native name that is the path itself,
// lists split as the front end splits plain words, folders made and files
// looked for for real, and every other command (glob, clock, file delete)
// answered empty.
// The progress keys of the last build are kept with the time each was sent.
// A benchmark may answer commands of its own first (`answer`).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "equations/macro_table.h"
#include "frontend/protocol.h"
#include "startup.h"
#include "terms/fact_store.h"
#include "text/code_lists.h"
#include "text/operators.h"

namespace eng {

// The engine as it starts, without its session: the initial state, the
// built-in macros, the goals and hooks, and the front end's version that the
// session start would record.
inline void start_engine_for_bench() {
    set_up_initial_state();
    reset_macros();
    register_engine_goals();
    facts().retractall(Term::compound("version_is", {Term::var()}));
    facts().assertz(Term::compound("version_is", {code_list("6.8")}));
}

class InstantFrontEnd {
public:
    InstantFrontEnd() {
        in_ = fopencookie(this, "r", {&InstantFrontEnd::read, nullptr, nullptr, nullptr});
        out_ = fopencookie(this, "w", {nullptr, &InstantFrontEnd::write, nullptr, nullptr});
        std::setvbuf(out_, nullptr, _IOLBF, 4096);
        set_protocol_streams(in_, out_);
    }
    ~InstantFrontEnd() {
        set_protocol_streams(stdin, stdout);
        std::fclose(in_);
        std::fclose(out_);
    }

    // The progress keys of the last build, with the time each was sent.
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> keys;

    // The benchmark's own answer to a command, tried before any other;
    // none lets the usual answer stand.
    std::function<std::optional<std::string>(const std::string& command)> answer;

private:
    static ssize_t write(void* self, const char* bytes, size_t n) {
        auto* fe = static_cast<InstantFrontEnd*>(self);
        fe->line_.append(bytes, n);
        for (std::size_t end; (end = fe->line_.find('\n')) != std::string::npos;) {
            fe->take(fe->line_.substr(0, end));
            fe->line_.erase(0, end + 1);
        }
        return static_cast<ssize_t>(n);
    }
    static ssize_t read(void* self, char* bytes, size_t n) {
        auto* fe = static_cast<InstantFrontEnd*>(self);
        const std::size_t k = std::min(n, fe->pending_.size());
        fe->pending_.copy(bytes, k);
        fe->pending_.erase(0, k);
        return static_cast<ssize_t>(k);
    }
    void take(const std::string& line) {
        const std::string prefix = "send_tcl_cmd ";
        if (line.rfind(prefix, 0) != 0) return;
        const std::string command = line.substr(prefix.size());
        const std::string word = command.substr(0, command.find(' '));
        std::string reply;
        if (const std::optional<std::string> own = answer ? answer(command) : std::nullopt) {
            reply = *own;
        } else if (word == "FillProgressBox") {
            const std::size_t from = word.size() + 1;
            keys.emplace_back(command.substr(from, command.find(' ', from) - from), std::chrono::steady_clock::now());
        } else if (word == "CheckFnsFresh" || word == "ReuseShareLib" || word == "ReuseSourceCode") {
            reply = "0";
        } else if (word == "AttackGlobalVariable") {
            chopped_ = words_of(command.substr(command.rfind(" {") + 1));
        } else if (word == "llength") {
            reply = std::to_string(chopped_.size());
        } else if (word == "lindex") {
            const std::size_t k = std::stoul(command.substr(command.rfind(' ') + 1));
            if (k < chopped_.size()) reply = chopped_[k];
        } else if (word == "compile_c") {
            reply = "5";
        } else if (word == "GetSystemName") {
            reply = "\"" + unbraced(command.substr(word.size() + 1)) + "\".";
        } else if (command.rfind("file exists ", 0) == 0) {
            reply = std::filesystem::exists(unbraced(command.substr(12))) ? "1" : "0";
        } else if (command.rfind("file mkdir ", 0) == 0) {
            std::filesystem::create_directories(unbraced(command.substr(11)));
        }
        pending_ += "result:" + reply + "\n";
    }

    static std::string unbraced(const std::string& word) {
        return word.size() >= 2 && word.front() == '{' && word.back() == '}' ? word.substr(1, word.size() - 2) : word;
    }

    // The words of a braced list of plain words.
    static std::vector<std::string> words_of(const std::string& word) {
        const std::string list = unbraced(word);
        std::vector<std::string> words;
        std::size_t at = 0;
        while ((at = list.find_first_not_of(' ', at)) != std::string::npos) {
            const std::size_t end = list.find(' ', at);
            words.push_back(list.substr(at, end - at));
            at = end;
        }
        return words;
    }

    std::vector<std::string> chopped_;  // the list a chop_list is splitting
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::string line_;
    std::string pending_;
};

}  // namespace eng
