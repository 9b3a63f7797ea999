// The equation reader end to end: the probe under the test front end, which
// answers EatNumber for every number and fills message texts with Tcl's
// format as the graphical front end does.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Each message's text shows its key and its arguments between bars.
// Bindings are shown with every variable written as _.  legible TEXT gives
// the pre-pass's output (comments off) as text.
const std::string prelude = R"TCL(
    set ::quiet 0
    proc probe_bindings {args} {
        set ::bound $args
        regsub -all {_[0-9]+} $args _ shown
        if {!$::quiet} { puts "bindings: $shown" }
        return ""
    }
    proc ExpandMessage {key} {
        if {$key eq "prolog_bug"} { return "$key|%s" }
        return "$key|%s|%s|%s"
    }
    fe::start $ENGINE
    proc sent {pattern} {
        return [join [lsearch -all -inline $fe::transcript "> send_tcl_cmd $pattern"] \n]
    }
    proc legible {text} {
        set ::quiet 1
        fe::call "make_legible_for_prolog(\"$text\", L, false)"
        set ::quiet 0
        set codes [split [string trim [dict get $::bound L] {[]}] ,]
        return [join [lmap c $codes {format %c $c}] ""]
    }
)TCL";

FrontEndRun run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true); }

TEST(EquationReaderFrontEnd, EachNumberIsNormalisedByOneEatNumberExchange) {
    const auto r = run(R"TCL(
        puts [fe::call {get_term("Rate*exp(-k*time) + 2.50", T, E)}]
        puts [sent EatNumber*]
        puts [fe::call {get_term(".5e1 - 007", T, E)}]
        puts [fe::call {get_term("x2", T, E)}]
        puts [fe::call {get_term("x = 3, x ^ 2 ^ 3", T, E)}]
        puts [sent EatNumber*]
    )TCL");
    EXPECT_EQ(r.output,
              "bindings: T {'Rate'*exp(-k*time)+ 2.5} E {[]}\n"
              "exit\n"
              "> send_tcl_cmd EatNumber {2.50}\n"
              "bindings: T { 5.0-7} E {[]}\n"
              "exit\n"
              "bindings: T x2 E {[]}\n"
              "exit\n"
              "bindings: T x=3,x^2^3 E {[]}\n"
              "exit\n"
              "> send_tcl_cmd EatNumber {2.50}\n"
              "> send_tcl_cmd EatNumber {.5e1}\n"
              "> send_tcl_cmd EatNumber {007}\n"
              "> send_tcl_cmd EatNumber {3,}\n"
              "> send_tcl_cmd EatNumber {2}\n"
              "> send_tcl_cmd EatNumber {3}\n");
}

TEST(EquationReaderFrontEnd, EmptyTextSendsNothingAndLayoutReadsAsEndOfFile) {
    const auto r = run(R"TCL(
        set before [llength [split [sent *] \n]]
        puts [fe::call {get_term("", T, E)}]
        puts [fe::call {get_term("   ", T, E)}]
        puts [expr {[llength [split [sent *] \n]] - $before}]
    )TCL");
    EXPECT_EQ(r.output,
              "bindings: T '' E {[]}\n"
              "exit\n"
              "bindings: T end_of_file E {[]}\n"
              "exit\n"
              "2\n")
        << "the two probe_bindings commands only";
}

// The sample runs to the first blank, brace, backslash, line end, or full
// stop before layout; operators and names after the number belong to it.
TEST(EquationReaderFrontEnd, NumbersMeetTheTextAroundThemAsTheRulesSay) {
    const auto r = run(R"TCL(
        foreach text {a*(2+b) {3.5 kg} 7.\tx a<-1 x*-2.0 f(1,.25) 2x x2 1e3} {
            puts "$text => [legible $text]"
        }
        puts [sent EatNumber*]
    )TCL");
    EXPECT_NE(r.output.find("a*(2+b) => 'a'*(2+'b')\n"
                            "3.5 kg => 3.5 'kg'\n"
                            "7.\tx => 7.\t'x'\n"
                            "a<-1 => 'a'< -1\n"
                            "x*-2.0 => 'x'* -2.0\n"
                            "f(1,.25) => 'f'(1,0.25)\n"
                            "2x => 2'x'\n"
                            "x2 => 'x2'\n"
                            "1e3 => 1000.0\n"
                            "> send_tcl_cmd EatNumber {2+b)}\n"
                            "> send_tcl_cmd EatNumber {3.5}\n"
                            "> send_tcl_cmd EatNumber {7}\n"
                            "> send_tcl_cmd EatNumber {1}\n"
                            "> send_tcl_cmd EatNumber {2.0}\n"
                            "> send_tcl_cmd EatNumber {1,.25)}\n"
                            "> send_tcl_cmd EatNumber {.25)}\n"
                            "> send_tcl_cmd EatNumber {2x}\n"
                            "> send_tcl_cmd EatNumber {1e3}\n"),
              std::string::npos)
        << r.output;
}

// A read error shows the reader's description and the legible text cut at
// the error point; Term is the raw text.
TEST(EquationReaderFrontEnd, ReadErrorBecomesTheMisparseMessage) {
    const auto r = run(R"TCL(
        puts [fe::call {get_term("a b", T, E)}]
        puts [fe::call {get_term("a +", T, E)}]
        puts [fe::call {get_term(") a", T, E)}]
        puts [fe::call {get_term("2x", T, E)}]
        puts [fe::call {get_term("a b", T, [])}]
    )TCL");
    EXPECT_EQ(r.output,
              "bindings: T {'a b'} E {'prolog_misparse|operator expected|''a'' |''b'''}\n"
              "exit\n"
              "bindings: T {'a +'} E {'prolog_misparse|unexpected end of file|''a'' +|'}\n"
              "exit\n"
              "bindings: T {') a'} E {'prolog_misparse|unexpected \")\"||) ''a'''}\n"
              "exit\n"
              "bindings: T '2x' E {'prolog_misparse|operator expected|2|''x'''}\n"
              "exit\n"
              "fail\n");
}

// Before and After each hold at most 255 characters: 255 stay whole, 256
// become "..." and the last 252 (After: the first 252 and "...").
TEST(EquationReaderFrontEnd, LongBeforeAndAfterAreCutTo255Characters) {
    const auto r = run(R"TCL(
        proc last_format_words {} {
            set command [string range [lindex [split [sent format*] \n] end] 15 end]
            return [lrange $command 3 4]
        }
        # a name's legible text is the name in quotes: two more characters
        set ::quiet 1
        foreach {n text} {252 "NAME b" 253 "NAME b" 251 ") NAME" 252 ") NAME"} {
            fe::call "get_term(\"[string map [list NAME [string repeat a $n]] $text]\", _, _)"
            lassign [last_format_words] before after
            puts "$n: [string length $before] [string range $before 0 4] [string length $after] [string range $after end-4 end]"
        }
        # a cut never splits a character that the engine holds as several
        # codes: 85 of these take 255 codes inside the engine
        fe::call "get_term(\"[string repeat \u00d7 85] b\", _, _)"
        lassign [last_format_words] before after
        puts "[string length $before] [string range $before 0 4] [string range $before end-2 end]"
    )TCL");
    EXPECT_EQ(r.output,
              "252: 255 'aaaa 3 'b'\n"
              "253: 255 ...aa 3 'b'\n"
              "251: 0  255 aaaa'\n"
              "252: 0  255 aa...\n"
              "88 ...\u00d7\u00d7 \u00d7' \n");
}

// The front end counts characters; a character the engine holds as an
// escape of several codes is taken whole.
TEST(EquationReaderFrontEnd, EatNumberCountIsInCharacters) {
    const auto r = run(R"TCL(
        proc EatNumber {sample} { return "7 [string length $sample]" }
        puts [legible "2\u00d7 + 1"]
        puts [sent EatNumber*]
    )TCL");
    EXPECT_EQ(r.output,
              "7 + 7\n"
              "> send_tcl_cmd EatNumber {2\u00d7}\n"
              "> send_tcl_cmd EatNumber {1}\n");
}

TEST(EquationReaderFrontEnd, MessagesWithoutTheTextAndOtherErrors) {
    const auto r = run(R"TCL(
        puts [fe::call {make_nice_error_message(error(syntax_error('equation:7 (char:9) bad'), x), M)}]
        puts [fe::call {make_nice_error_message("ab\ncd\nef", error(syntax_error('C:/models/a/model.pl:3 (char:2) odd'), _), M)}]
        puts [fe::call {make_nice_error_message("ab", error(syntax_error('no position here'), _), M)}]
        puts [fe::call {make_nice_error_message("ab", error(type_error(integer, x), y), M)}]
        puts [fe::call {make_nice_error_message("ab", error(syntax_error('equation:2 (char:1) d'), _), M)}]
        puts [fe::call {line_starts_at(3, "ab\ncd\nef", N)}]
    )TCL");
    EXPECT_EQ(r.output,
              "bindings: M 'prolog_misparse|bad|Unknown|Unknown'\n"
              "exit\n"
              "bindings: M {'prolog_misparse|odd|ab\\ncd\\ne|f'}\n"
              "exit\n"
              "bindings: M {'prolog_bug|error(syntax_error(no position here),_)'}\n"
              "exit\n"
              "bindings: M 'prolog_bug|error(type_error(integer,x),y)'\n"
              "exit\n"
              "fail\n"
              "bindings: N 6\n"
              "exit\n");
}

TEST(EquationReaderFrontEnd, OperatorTableAndBuiltInMacrosThroughTheProbe) {
    const auto r = run(R"TCL(
        puts [fe::call {findall(R-P, operator(==, R, P), L)}]
        puts [fe::call {findall(C, macro_expansion(C, _), L)}]
        puts [legible "if c then a"]
    )TCL");
    EXPECT_NE(r.output.find("L {[boolean-[any,any],boolean-[int,int],boolean-[boolean,boolean],"
                            "boolean-[a(_"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("boolean-[real,real]]}\nexit\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("L {['Built-in','Built-in']}\nexit\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("'if' 'c' 'then' 'a'\n"), std::string::npos) << r.output;
}

// Replies no sound front end gives: a count of 0 or beyond the sample
// fails the number step, so the digit is copied and the scan goes on; a
// count that is no integer, or an error reply, raises out of get_term and
// the engine answers the next goal.
TEST(EquationReaderFrontEnd, BadEatNumberRepliesNeitherLoopNorSwallowText) {
    const auto r = run(R"TCL(
        proc EatNumber {sample} { return "5 0" }
        puts [fe::call {get_term("5", T, E)}]
        proc EatNumber {sample} { return "99 3" }
        puts [fe::call {get_term("5 + x", T, E)}]
        proc EatNumber {sample} { return "5" }
        puts [fe::call {get_term("5", T, E)}]
        proc EatNumber {sample} { return "5 one" }
        puts [regsub -all {_[0-9]+} [fe::call {get_term("5", T, E)}] _]
        proc EatNumber {sample} { return -code error "no number here" }
        puts [fe::call {get_term("5", T, E)}]
        puts [fe::call {line_starts_at(1, "", N)}]
    )TCL");
    EXPECT_EQ(r.output,
              "bindings: T 5 E {[]}\n"
              "exit\n"
              "bindings: T 5+x E {[]}\n"
              "exit\n"
              "bindings: T 5 E {[]}\n"
              "exit\n"
              "{error(type_error(integer,one),_)} calling get_term(\"5\", T, E).\n"
              "{no number here} calling get_term(\"5\", T, E).\n"
              "bindings: N 0\n"
              "exit\n");
}

// The test front end's EatNumber, as a front end answers it.
TEST(EquationReaderFrontEnd, EatNumberRepliesNormalFormAndCount) {
    const auto r = run_front_end(R"TCL(
        foreach sample {2.50 7 007 .5) 1e3 1.5e-3x 2+b) 12.x 1.0e20 3e 08 0} {
            puts "$sample: [EatNumber $sample]"
        }
        puts [catch {EatNumber x1}]
    )TCL");
    EXPECT_EQ(r.output,
              "2.50: 2.5 4\n"
              "7: 7 1\n"
              "007: 7 3\n"
              ".5): 0.5 2\n"
              "1e3: 1000.0 3\n"
              "1.5e-3x: 0.0015 6\n"
              "2+b): 2 1\n"
              "12.x: 12 2\n"
              "1.0e20: 1.0e+20 6\n"
              "3e: 3 1\n"
              "08: 8 2\n"
              "0: 0 1\n"
              "1\n");
}

}  // namespace
}  // namespace eng::testing
