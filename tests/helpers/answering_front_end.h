// An in-process front end that answers each command the engine sends as
// it comes, from what the command says: for commands whose number and
// order a test cannot script ahead (a command's redraw, the dialogs of a
// load).  The answer function sees the command text and how many lines it
// has answered to it already, and gives the next whole line: "result:x",
// "error:boom" or "slipup:s" settle the command; "call:Goal" has the
// engine run a goal while the command waits, as a front end does that
// calls back (the command's next line is asked for once the goal is
// answered).  It works outside any allocation watch: what the front end
// asks for is not the engine's.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/protocol.h"
#include "helpers/memory_watch_state.h"

namespace eng::testing {

class AnsweringFrontEnd {
public:
    using Answer = std::function<std::string(const std::string& command, int answered)>;

    explicit AnsweringFrontEnd(Answer answer) : answer_(std::move(answer)) {
        in_ = fopencookie(this, "r", {read_reply, nullptr, nullptr, nullptr});
        out_ = fopencookie(this, "w", {nullptr, take_written, nullptr, nullptr});
        set_protocol_streams(in_, out_);
    }
    ~AnsweringFrontEnd() {
        set_protocol_streams(stdin, stdout);
        std::fclose(in_);
        std::fclose(out_);
    }
    AnsweringFrontEnd(const AnsweringFrontEnd&) = delete;
    AnsweringFrontEnd& operator=(const AnsweringFrontEnd&) = delete;

    // The command texts sent so far, and the other lines (the answers to
    // goals), in order.
    const std::vector<std::string>& commands() const { return commands_; }
    const std::vector<std::string>& answers() const { return answers_; }
    // For each command sent, the allocations the watch had been asked for
    // when the engine wrote it.
    const std::vector<int>& asked_when_sent() const { return asked_when_sent_; }
    // Has `seen` told of each command as the engine sends it, outside the
    // watch, before it is answered.
    void on_command(std::function<void(const std::string&)> seen) { seen_ = std::move(seen); }
    void forget() {
        commands_.clear();
        asked_when_sent_.clear();
        answers_.clear();
    }

private:
    static ssize_t take_written(void* cookie, const char* bytes, size_t size) {
        const OutsideMemoryWatch outside;
        auto& fe = *static_cast<AnsweringFrontEnd*>(cookie);
        fe.line_.append(bytes, size);
        for (std::size_t end; (end = fe.line_.find('\n')) != std::string::npos; fe.line_.erase(0, end + 1)) {
            const std::string line = fe.line_.substr(0, end);
            static const std::string prefix = "send_tcl_cmd ";
            if (line.rfind(prefix, 0) != 0) {
                if (!line.empty()) fe.answers_.push_back(line);
                continue;
            }
            fe.commands_.push_back(line.substr(prefix.size()));
            fe.asked_when_sent_.push_back(memory_watch_state.asked);
            fe.waiting_.push_back({fe.commands_.back(), 0});
            if (fe.seen_) fe.seen_(fe.commands_.back());
        }
        return static_cast<ssize_t>(size);
    }
    static ssize_t read_reply(void* cookie, char* buffer, size_t size) {
        const OutsideMemoryWatch outside;
        auto& fe = *static_cast<AnsweringFrontEnd*>(cookie);
        if (fe.replies_.empty() && !fe.waiting_.empty()) {
            Waiting& w = fe.waiting_.back();
            const std::string line = fe.answer_(w.command, w.answered++);
            if (line.rfind("call:", 0) != 0) fe.waiting_.pop_back();
            fe.replies_ = line + "\n";
        }
        const std::size_t n = std::min(size, fe.replies_.size());
        std::memcpy(buffer, fe.replies_.data(), n);
        fe.replies_.erase(0, n);
        return static_cast<ssize_t>(n);  // 0: nothing asked, the end of input
    }

    struct Waiting {
        std::string command;
        int answered;
    };

    Answer answer_;
    std::function<void(const std::string&)> seen_;
    std::vector<Waiting> waiting_;  // the commands not yet settled, innermost last
    std::string line_;     // written, not yet a whole line
    std::string replies_;  // replies not yet read
    std::vector<std::string> commands_, answers_;
    std::vector<int> asked_when_sent_;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

}  // namespace eng::testing
