// Bad input from the front end never kills the engine.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Each line is followed by a goal marker(k) that names no relation, so its error echoes "calling
// marker(k)." and closes the count. Answers read before that echo belong to the line under test,
// and the highest count is kept in worst. Without the marker, a line that gets no answer would
// leave the test waiting.
TEST(Robustness, RandomLinesGetAtMostOneAnswerEachAndTheEngineStaysUp) {
    // The fixed seed repeats the same sequence of lines, so a failure can be run again. Byte 10
    // becomes a blank because a line feed would split one test line into two. The remainder of k
    // by 8 picks the kind of line, 1250 of each. Random bytes that happen to begin with result:,
    // error: or slipup: are skipped, since the idle engine acts on those instead of ignoring them,
    // and an error: line ends it. The raw string needs its TCL delimiter because the script itself
    // contains a parenthesis followed by a quote.
    const auto run = run_front_end(R"TCL(
        expr {srand(20261214)}
        proc random_bytes {n} {
            set codes {}
            for {set i 0} {$i < $n} {incr i} {
                set c [expr {int(rand() * 256)}]
                if {$c == 10} { set c 32 }
                lappend codes $c
            }
            return [binary format c* $codes]
        }
        proc random_line {k} {
            set pieces {f( ) [ ] ' \" , . | a X - 0.5e 1 {:- } ( { } \\ 0' é ∑ {} from to is_connector}
            switch [expr {$k % 8}] {
                0 { return [random_bytes [expr {int(rand() * 200)}]] }
                1 { return "call:[random_bytes [expr {int(rand() * 100)}]]" }
                2 {
                    set s "call:"
                    for {set i [expr {int(rand() * 30)}]} {$i > 0} {incr i -1} {
                        append s [lindex $pieces [expr {int(rand() * [llength $pieces])}]]
                    }
                    return [encoding convertto utf-8 $s]
                }
                3 { return "call:no_such_relation_$k\(x, \[1,2|T\], 'q)" }
                4 { return "call:'unbalanced quote $k" }
                5 { return "call:\"string $k" }
                6 { return "call:[string repeat a 1000](1)" }
                7 { return "nonsense $k" }
            }
        }
        fe::start $ENGINE
        set worst 0
        set lines 10000
        for {set k 0} {$k < $lines} {incr k} {
            set line [random_line $k]
            if {[regexp {^(result|error|slipup):} $line]} continue
            fe::send_bytes $line
            fe::send "call:marker($k)"
            set answers 0
            while {1} {
                set answer [fe::serve]
                if {[string match "*calling marker($k)." $answer]} break
                incr answers
            }
            if {$answers > $worst} { set worst $answers }
        }
        # Huge lines: a megabyte of text, and a megabyte of nesting.
        foreach huge [list "call:[string repeat x 1000000]" "call:[string repeat f( 500000]" \
                           "call:[string repeat {[} 500000]" "call:'[string repeat {\\} 1000000]"] {
            fe::send_bytes $huge
            fe::send "call:marker(huge)"
            set answers 0
            while {![string match "*calling marker(huge)." [fe::serve]]} { incr answers }
            if {$answers > $worst} { set worst $answers }
        }
        puts "most answers to one line: $worst"
        puts "after: [fe::call true]"
        puts "status: [fe::finish]"
    )TCL");
    // A highest count of 1 also shows that some lines were answered; 0 would mean that the goals
    // never reached the engine's reader.
    EXPECT_EQ(run.output,
              "most answers to one line: 1\n"
              "after: exit\n"
              "status: 0\n");
}

}  // namespace
}  // namespace eng::testing
