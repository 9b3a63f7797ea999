// The idle loop where memory runs out as a goal line is taken in: read,
// converted from UTF-8, made the goal's text.  Whatever runs short, the
// front end gets an answer line for that goal (the memory error, in the
// engine's answer form) and the engine goes on to read the next goal from
// its start.  In process, the loop reads from a front end that hands over
// one line at a time and starts the allocation watch (helpers/
// memory_watch.h) as it hands over the goal line, refusing the first
// allocation after the previous answer, then the second, and so on, or
// holding the loop to a budget of bytes; end to end, a limit is set on the
// running engine's address space.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/protocol.h"
#include "frontend_fixture.h"
#include "helpers/memory_watch.h"

namespace eng::testing {
namespace {

// What the watch does while the loop takes in and runs the goal line
// under test: count the allocations, refuse the n-th, or hold the loop to
// a budget of bytes.
struct Refusal {
    enum Kind { count, nth, budget } kind;
    long long value = 0;
};

// The idle loop, run in process on `lines` (the goal line under test
// first, then a plain goal, then the result line that ends the loop); the
// watch starts as the loop asks for the first line and stops as it asks
// for the next.  Gives the answer lines the loop wrote.
class LoopRun {
public:
    LoopRun(std::vector<std::string> lines, Refusal refusal) : lines_(std::move(lines)), refusal_(refusal) {
        for (std::string& line : lines_) line += '\n';
        in_ = fopencookie(this, "r", {read_line, nullptr, nullptr, nullptr});
        out_ = open_memstream(&written_, &size_);
    }
    ~LoopRun() {
        std::fclose(in_);
        std::fclose(out_);
        std::free(written_);
    }
    LoopRun(const LoopRun&) = delete;
    LoopRun& operator=(const LoopRun&) = delete;

    std::vector<std::string> answers() {
        set_protocol_streams(in_, out_);
        tk_main_loop();
        memory_watch_state.on = false;
        set_protocol_streams(stdin, stdout);
        std::fflush(out_);
        std::vector<std::string> out;
        std::string line;
        for (std::size_t i = 0; i < size_; ++i) {
            if (written_[i] != '\n') {
                line += written_[i];
            } else if (!line.empty()) {
                out.push_back(line);
                line.clear();
            }
        }
        return out;
    }

private:
    // No more than one line a call, so that the loop asks for a line only
    // once it has answered the one before.  Asks for no memory.
    static ssize_t read_line(void* cookie, char* buffer, size_t size) {
        auto& run = *static_cast<LoopRun*>(cookie);
        if (run.at_ > 0) memory_watch_state.on = false;
        if (run.at_ == run.lines_.size()) return 0;
        const std::string& line = run.lines_[run.at_];
        const std::size_t n = std::min(size, line.size() - run.taken_);
        std::memcpy(buffer, line.data() + run.taken_, n);
        run.taken_ += n;
        if (run.taken_ == line.size()) {
            ++run.at_;
            run.taken_ = 0;
        }
        if (!run.armed_) {
            run.armed_ = true;
            const Refusal& r = run.refusal_;
            memory_watch_state = {true, false, 0, r.kind == Refusal::budget, r.value, 0,
                                  r.kind == Refusal::nth ? static_cast<int>(r.value) : 0};
        }
        return static_cast<ssize_t>(n);
    }

    std::vector<std::string> lines_;
    Refusal refusal_;
    std::size_t at_ = 0, taken_ = 0;
    bool armed_ = false;
    FILE* in_;
    FILE* out_;
    char* written_ = nullptr;
    size_t size_ = 0;
};

std::vector<std::string> answers_to(const std::string& goal_line, Refusal refusal) {
    LoopRun run({goal_line, "call:true", "result:done"}, refusal);
    return run.answers();
}

bool memory_error_for(const std::string& answer, const std::string& goal_start) {
    return answer.starts_with("{resource_error(memory)} calling " + goal_start);
}

// A plain goal, one whose text must be converted (an é), and one that
// raises: the first answer is the loop's own.
TEST(GoalLinesShortOfMemory, EachAllocationRefusedGetsTheGoalAnAnswerAndTheNextGoalIsRead) {
    for (const std::string goal : {"true", "(true, true)", "nosuch('\u00e9t\u00e9', [1, 2, 3])"}) {
        SCOPED_TRACE(goal);
        const std::vector<std::string> roomy = answers_to("call:" + goal, Refusal{Refusal::count});
        const int made = memory_watch_state.asked;
        ASSERT_EQ(roomy.size(), 3u);
        // The goal's text asks for memory, at the least.
        ASSERT_GE(made, 1);
        std::fprintf(stderr, "%s: %d allocations\n", goal.c_str(), made);
        for (int n = 1; n <= made + 1; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            const std::vector<std::string> answers = answers_to("call:" + goal, Refusal{Refusal::nth, n});
            ASSERT_EQ(answers.size(), 3u) << "a goal without its answer, or an answer too many";
            EXPECT_EQ(answers[0], "exit");
            if (answers[1] != roomy[1]) {
                EXPECT_TRUE(memory_error_for(answers[1], goal.substr(0, 6))) << answers[1];
            }
            if (n == 1) {
                EXPECT_NE(answers[1], roomy[1]) << "the goal ran without the memory its text takes";
            }
            EXPECT_EQ(answers[2], "exit") << "the next goal";
        }
    }
}

// A goal line far longer than the memory left: what could not be taken in
// is skipped up to the line's end, and the next line is read from its
// start.  With more room the line comes in whole and runs short later, or
// the goal runs.
TEST(GoalLinesShortOfMemory, AnOverLongLineIsAnsweredAndSkippedToItsEnd) {
    const std::string goal = "atom_length('" + std::string(80'000, 'a') + "', N)";
    for (const long long budget : {16LL << 10, 100LL << 10, 200LL << 10, 400LL << 10}) {
        SCOPED_TRACE(std::to_string(budget) + " bytes");
        const std::vector<std::string> answers = answers_to("call:" + goal, Refusal{Refusal::budget, budget});
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(answers[0], "exit");
        const bool short_of_memory = memory_error_for(answers[1], "atom_length('aaaa");
        EXPECT_TRUE(short_of_memory || answers[1].starts_with("{error(existence_error(procedure,atom_length/2)"))
            << answers[1].substr(0, 120);
        if (budget == 16LL << 10) {
            EXPECT_TRUE(short_of_memory) << answers[1].substr(0, 120);
        }
        EXPECT_EQ(answers[2], "exit") << "the next goal";
    }
}

// End to end (the probe, which stores facts as it is told): the engine's
// address space limited to what it takes now
// plus 64 kB, and its heap filled with facts until a goal runs short (a
// fact of a million characters, then of 100,000, then of 10,000); then a
// goal of 80,000 characters, then a short goal; then, the limit lifted,
// the long goal again.
TEST(GoalLinesShortOfMemory, AnEngineWithItsHeapFullAnswersAnOverLongGoalAndGoesOn) {
    const auto run = run_front_end(R"TCL(
        fe::stub probe_bindings ""
        fe::start $ENGINE
        set p [pid $fe::chan]
        set taken [lindex [exec grep VmSize /proc/$p/status] 1]
        exec prlimit --pid $p --as=[expr {($taken + 64) * 1024}]:
        set n 0
        proc fill {size} {
            for {set i 0} {$i < 2000} {incr i} {
                set answer [fe::call "assertz(filler('[incr ::n]-[string repeat a $size]'))"]
                if {$answer ne "exit"} { return [string range $answer 0 23] }
            }
            return "never short"
        }
        foreach size {1000000 100000 10000} { puts "fill $size: [fill $size]" }
        set goal "tk_context_find(w, '[string repeat a 80000]', name)"
        puts "long: [string range [fe::call $goal] 0 48]"
        puts "short: [fe::call true]"
        exec prlimit --pid $p --as=unlimited:
        set answer [fe::call $goal]
        puts "room: [expr {[string match {*resource_error(memory)*} $answer] ? "short" : "answered"}]"
        puts "status: [fe::finish]"
    )TCL", true);
    EXPECT_EQ(run.output,
              "fill 1000000: {resource_error(memory)}\n"
              "fill 100000: {resource_error(memory)}\n"
              "fill 10000: {resource_error(memory)}\n"
              "long: {resource_error(memory)} calling tk_context_find(\n"
              "short: exit\n"
              "room: answered\n"
              "status: 0\n");
}

}  // namespace
}  // namespace eng::testing
