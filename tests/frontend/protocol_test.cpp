// The line protocol and start-up, end to end through the test front end.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// In the transcript, lines marked > come from the engine and lines marked < from the front end.
// The line that sets ::VORELA_PATH clears the handshake flag before the flag is tested, so that
// line is already printed in its short form of three words. The braced spellings of the two
// folders stand first in the map because string map tries its keys in order: a path the engine
// sent in braces then becomes plain TMP, not {TMP}.
TEST(StartUp, ReadyLinesHandshakeThenTheFirstModelAndWindow) {
    // The handshake in full; after it, the head of each command and goal
    // that crosses the pipe, up to the idle loop's first answer.  The
    // engine is given the temporary and preferences folders the front end
    // made for this run (it reads the preferences folder: a folder of a
    // fixed name would give it whatever another run left there), written
    // TMP and PREFS so that the transcript is the same on every run.
    const auto run = run_front_end(R"(
        fe::start $ENGINE
        fe::finish
        set handshake 1
        set names [list "{$fe::tmpdir}" TMP "{$fe::prefsdir}" PREFS $fe::tmpdir TMP $fe::prefsdir PREFS]
        foreach line $fe::transcript {
            if {[string match "> send_tcl_cmd set ::VORELA_PATH" $line]} { set handshake 0 }
            if {$handshake} {
                puts [string map $names $line]
            } elseif {[string match "> send_tcl_cmd *" $line] || [string match "< call:*" $line] || $line eq "> exit"} {
                puts [join [lrange [split $line] 0 2]]
            }
        }
    )");
    EXPECT_EQ(run.status, 0);
    // The engine asks for the length of the reply, then fetches elements 0 to 4 one at a time; the
    // two empty ones come back as a bare result: line. Later results are filtered out, but goals
    // are kept. The first exit answers tk_make_desktop_node(0), which the front end sends while
    // MakeDesktopNode is pending, and the last one is the idle loop's. The comparison is exact, so
    // a start-up command added, dropped or moved has to be changed here too.
    EXPECT_EQ(run.output,
              "> \n"
              "> ready\n"
              "> send_tcl_cmd ControlDraw {engine 1.0}\n"
              "< result:6.8 TMP PREFS {} {}\n"
              "> send_tcl_cmd AttackGlobalVariable choppingForProlog {} {6.8 TMP PREFS {} {}}\n"
              "< result:6.8 TMP PREFS {} {}\n"
              "> send_tcl_cmd llength $::choppingForProlog\n"
              "< result:5\n"
              "> send_tcl_cmd lindex $::choppingForProlog 0\n"
              "< result:6.8\n"
              "> send_tcl_cmd lindex $::choppingForProlog 1\n"
              "< result:TMP\n"
              "> send_tcl_cmd lindex $::choppingForProlog 2\n"
              "< result:PREFS\n"
              "> send_tcl_cmd lindex $::choppingForProlog 3\n"
              "< result:\n"
              "> send_tcl_cmd lindex $::choppingForProlog 4\n"
              "< result:\n"
              "> send_tcl_cmd set\n"
              "> send_tcl_cmd glob\n"
              "> send_tcl_cmd AttackGlobalVariable\n"
              "> send_tcl_cmd llength\n"
              "> send_tcl_cmd glob\n"
              "> send_tcl_cmd AttackGlobalVariable\n"
              "> send_tcl_cmd llength\n"
              "> send_tcl_cmd AttackGlobalVariable\n"
              "> send_tcl_cmd AttackGlobalVariable\n"
              "> send_tcl_cmd UpdateCursors\n"
              "> send_tcl_cmd MakeDesktopNode\n"
              "< call:tk_make_desktop_node(0)\n"
              "> send_tcl_cmd ExpandMessage\n"
              "> send_tcl_cmd format\n"
              "> send_tcl_cmd CanvasDefBG\n"
              "> send_tcl_cmd ExpandMessage\n"
              "> send_tcl_cmd ExpandMessage\n"
              "> send_tcl_cmd MainWindowDraw\n"
              "> send_tcl_cmd ClearWindow\n"
              "> send_tcl_cmd update\n"
              "> send_tcl_cmd update\n"
              "> send_tcl_cmd GetSystemName\n"
              "> send_tcl_cmd AttackGlobalVariable\n"
              "> exit\n"
              "> send_tcl_cmd AttackGlobalVariable\n"
              "> send_tcl_cmd llength\n"
              "> send_tcl_cmd lindex\n"
              "> send_tcl_cmd lindex\n"
              "> send_tcl_cmd FixSize\n"
              "> exit\n");
}

// A reply of other than five elements: the engine ends before it sends
// any other command, so that nothing of the reply is used.
TEST(StartUp, HandshakeReplyOfFourOrSixElementsEndsTheEngineSilently) {
    // Building the body with list keeps the reply one word, blanks and empty elements included.
    // The transcript is emptied for each reply so that the second round shows nothing of the
    // first. A command outside the handshake would print an extra line, and the expected text has
    // none, so its absence is what is checked.
    const auto run = run_front_end(R"(
        foreach reply {{6.8 /tmp/a /tmp/b {}} {6.8 /tmp/a /tmp/b {} {} extra}} {
            proc ControlDraw {id} [list return $reply]
            set fe::transcript {}
            puts "-- [llength $reply] elements"
            puts "first answer: <[fe::start $ENGINE]>"
            puts "status: [fe::reap]"
            foreach line $fe::transcript {
                if {[string match "> send_tcl_cmd *" $line] &&
                    ![regexp {^> send_tcl_cmd (ControlDraw|AttackGlobalVariable choppingForProlog|llength|lindex) } $line]} {
                    puts "after the handshake: $line"
                }
            }
            puts "last: [lindex $fe::transcript end]"
        }
    )");
    // The last transcript line shows how far the engine read: the fourth element of the short
    // reply is empty, and the sixth of the long one is extra. The engine thus fetches every
    // element before it ends, still with status 0.
    EXPECT_EQ(run.output,
              "-- 4 elements\n"
              "first answer: <>\n"
              "status: 0\n"
              "last: < result:\n"
              "-- 6 elements\n"
              "first answer: <>\n"
              "status: 0\n"
              "last: < result:extra\n");
}

TEST(StartUp, HandshakeErrorIsShownAsStartFailThenTheEngineEnds) {
    // The range from 3 skips the empty line, ready and the ControlDraw command, so the printed
    // part begins with the error reply.
    const auto run = run_front_end(R"(
        fe::stub ControlDraw -error boom
        set first [fe::start $ENGINE]
        puts "first answer: <$first>"
        puts "status: [fe::reap]"
        puts [join [lrange $fe::transcript 3 end] \n]
        puts "calls: $fe::calls"
    )");
    // The text boom returns as the second element of {start_fail boom}. The ok ending the Query
    // entry in calls is its last argument, written {ok} on the wire, and not the reply.
    EXPECT_EQ(run.output,
              "first answer: <>\n"
              "status: 0\n"
              "< error:boom\n"
              "> send_tcl_cmd Query {start_fail boom} error top {} {ok}\n"
              "< result:ok\n"
              "calls: {ControlDraw {engine 1.0}} {Query {start_fail boom} error top {} ok}\n");
}

TEST(Goals, AnswerLines) {
    // All five goals go to the same engine, so each answer after the first error also shows that
    // the errors before it did not end the session.
    const auto run = run_front_end(R"(
        fe::start $ENGINE
        foreach goal {true nosuch(1) {} foo. {f(X, Y)}} {
            puts "$goal => [fe::call $goal]"
        }
        fe::finish
    )");
    // The echo adds a period to the goal as it was sent, so the empty goal ends in a lone period
    // and foo. in two. Positions count from 1: in foo. the error is at character 4, the period
    // itself.
    EXPECT_EQ(run.output,
              "true => exit\n"
              "nosuch(1) => {error(existence_error(procedure,nosuch/1),nosuch/1)} calling nosuch(1).\n"
              " => {error(syntax_error(user:1 (char:1) unexpected end of clause),position(1,1))} calling .\n"
              "foo. => {error(syntax_error(user:1 (char:4) operator expected),position(1,4))} calling foo..\n"
              // Answer lines are internal text: the echoed X is its escape XNW.
              "f(X, Y) => {error(existence_error(procedure,f/2),f/2)} calling f(XNW, Y).\n");
}

TEST(Goals, LinesWithoutAProtocolPrefixAreIgnored) {
    // fe::call gives back the next answer line. Had one of the lines before it been answered, that
    // answer would be printed here in place of the one for nosuch.
    const auto run = run_front_end(R"(
        fe::start $ENGINE
        fe::send "CALL:x"
        fe::send " call:true"
        fe::send "hello"
        fe::send_bytes [binary format c* {99 97 108 108 58 195 65}]
        puts [fe::call nosuch]
        fe::finish
    )");
    EXPECT_EQ(run.output, "{error(existence_error(procedure,nosuch/0),nosuch/0)} calling nosuch.\n");
}

TEST(Idle, SlipupWritesADiagnosticAndTheEngineGoesOn) {
    // After result: the script only reaps the engine, as the tests do where the engine ends by
    // itself; the goal true before it shows that the slipup alone left the engine running. The
    // angle brackets would make an empty answer visible.
    const auto run = run_front_end(R"(
        fe::start $ENGINE
        fe::send "slipup:x"
        puts "<[fe::serve]>"
        puts [fe::call true]
        fe::send "result:"
        puts "status: [fe::reap]"
    )");
    EXPECT_EQ(run.output,
              "<Unhandled exception while idle: slipup(x)>\n"
              "exit\n"
              "status: 0\n");
}

TEST(Idle, ErrorWritesADiagnosticAndEndsTheEngine) {
    const auto run = run_front_end(R"(
        fe::start $ENGINE
        fe::send "error:bad window"
        puts "<[fe::serve]>"
        puts "status: [fe::reap]"
    )");
    // The text of an error is shown bare, blank included, whereas a slipup keeps its wrapper, as
    // in slipup(x).
    EXPECT_EQ(run.output,
              "<Unhandled exception while idle: bad window>\n"
              "status: 0\n");
}

TEST(Idle, EndOfInputEndsTheEngineWithStatusZero) {
    // No goal is sent: the status printed is what fe::finish returns once the start is over.
    const auto run = run_front_end("fe::start $ENGINE\nputs \"status: [fe::finish]\"\n");
    EXPECT_EQ(run.output, "status: 0\n");
}

}  // namespace
}  // namespace eng::testing
