// Commands the engine sends and waits for, driven through the probe.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Records probe_bindings and answers it; the script reads fe::bindings.
const std::string bindings_recorder = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
)TCL";

TEST(PendingCommand, LineFeedGoesOutEscapedAndNestedGoalIsAnsweredFirst) {
    const auto run = run_front_end(bindings_recorder + R"TCL(
        fe::start $ENGINE
        proc PutText {window text} {
            puts "PutText got [string length $text] characters: [string map {\n <LF>} $text]"
            puts "nested: [fe::call true]"
            return ok
        }
        puts "answer: [fe::call {any_tcl_eval(['PutText', w, 'a\nb'], 1, R)}]"
        puts "bindings: $fe::bindings"
        puts [lsearch -inline $fe::transcript {> send_tcl_cmd PutText*}]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "PutText got 3 characters: a<LF>b\n"
              "nested: exit\n"
              "answer: exit\n"
              "bindings: R {[111,107]}\n"
              "> send_tcl_cmd PutText w a\\u000ab\n");
}

TEST(PendingCommand, TextBeyondPlainAsciiCrossesBothWaysUnchanged) {
    // An X (the internal encoding's escape), a letter outside ASCII and a
    // line feed, out in a command and back in its result, then out again.
    const auto run = run_front_end(bindings_recorder + R"TCL(
        fe::start $ENGINE
        proc Echo {text} {
            puts "Echo got: [string map {\n <LF>} $text]"
            return "$text \u00fc"
        }
        proc Show {text} {
            puts "Show got: [string map {\n <LF>} $text]"
            return ""
        }
        puts [fe::call "any_tcl_eval(\['Echo', 'aX\u00e9\\nb'\], 1, R), any_tcl_eval(\['Show', dq(chars(R))\], 1, _)"]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "Echo got: aX\u00e9<LF>b\n"
              "Show got: aX\u00e9<LF>b \u00fc\n"
              "exit\n");
}

TEST(PendingCommand, ReplyLinesSettleTheWait) {
    // Each case: the line the front end answers the pending command with,
    // and the answer line (with the probe's bindings) it leads to.
    const auto run = run_front_end(bindings_recorder + R"TCL(
        fe::start $ENGINE
        foreach reply {error:7 error: slipup:gone slipup:007 slipup: {result:x\\u000a} {result:a\u000Ab} result:} {
            set fe::bindings {}
            fe::send "call:any_tcl_eval(cmd, 1, R)"
            fe::serve_one_command_with $reply
            puts "$reply => [fe::serve] $fe::bindings"
        }
        set fe::bindings {}
        fe::send "call:any_tcl_eval(cmd, 0, R)"
        fe::serve_one_command_with error:anything
        puts "mode 0 error: => [fe::serve] $fe::bindings"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "error:7 => {7} calling any_tcl_eval(cmd, 1, R). \n"
              "error: => {} calling any_tcl_eval(cmd, 1, R). \n"
              "slipup:gone => slipup gone \n"
              "slipup:007 => slipup 7 \n"
              "slipup: => slipup  \n"
              "result:x\\\\u000a => exit R {[120,92,10]}\n"
              "result:a\\u000Ab => exit R {[97,92,117,48,48,48,65,98]}\n"
              "result: => exit R {[]}\n"
              "mode 0 error: => exit R -1\n");
}

TEST(PendingCommand, ProtocolLinesOtherThanRepliesAreIgnoredWhilePending) {
    const auto run = run_front_end(bindings_recorder + R"TCL(
        fe::start $ENGINE
        fe::send "call:any_tcl_eval(cmd, 1, R)"
        fe::serve_one_command_with ""
        puts "[fe::serve] $fe::bindings"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output, "exit R {[111,107]}\n");
}

}  // namespace
}  // namespace eng::testing
