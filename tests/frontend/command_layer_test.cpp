// The front-end command layer end to end: questions, messages, list
// replies, wrappers, and free text that must arrive as exactly one word.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Tcl code put ahead of each script. fe::call returns only the outcome, so probe_bindings keeps
// the variables the engine passes it in fe::bindings, where a script can print them. sent picks
// commands out of the transcript by glob pattern, in the order they were sent.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    fe::start $ENGINE
    proc sent {pattern} { return [lsearch -all -inline $fe::transcript "> send_tcl_cmd $pattern"] }
)TCL";

TEST(Query, SendsKeyIconParentButtonsAndGivesTheButton) {
    const auto run = run_front_end(prelude + R"TCL(
        proc Query {message icon parent extra buttons} { return ok }
        puts [fe::call {query(cannot_trace, warning, top, [ok], A)}]
        puts $fe::bindings
        puts [fe::call {query(cannot_trace, warning, top, [ok], apply)}]
        puts [fe::call {query(clash('a b', '', [x], f(y, 2.5), 'l\nf'), error, top, [abandon, cancel, save], A)}]
        proc Query {message icon parent extra buttons} { return 42 }
        puts [fe::call {query(k, info, top, [], A)}]
        puts $fe::bindings
        puts [join [sent Query*] \n]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "A ok\n"
              "fail\n"
              "exit\n"
              "exit\n"
              "A 42\n"
              "> send_tcl_cmd Query {cannot_trace} warning top {} {ok}\n"
              "> send_tcl_cmd Query {cannot_trace} warning top {} {ok}\n"
              "> send_tcl_cmd Query {clash a\\ b {} \\[x\\] f(y,\\ 2.5) l\\nf} error top {} {abandon cancel save}\n"
              "> send_tcl_cmd Query {k} info top {} {}\n");
}

// Elements come back as lists of character codes: {a b} is one element, 97, 32, 98, and the two
// blanks between c and d separate only once. An empty text gives an empty list, not a failure.
TEST(ChopList, TheFrontEndSplitsTheList) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {chop_list('{a b} c  d', E)}]
        puts $fe::bindings
        puts [fe::call {chop_list('', E)}]
        puts $fe::bindings
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "E {[[97,32,98],[99],[100]]}\n"
              "exit\n"
              "E {[]}\n");
}

// nested_done is set before the inner call, because that call uses lindex too and would otherwise
// nest without end. The inner bindings are saved in ::inner since the outer call overwrites
// fe::bindings when it finishes. The outer count of 2 and its elements a and b must survive the
// four elements read in between.
TEST(ChopList, NestedChopListLeavesTheOuterResultIntact) {
    const auto run = run_front_end(prelude + R"TCL(
        # While the outer call waits for its first element, the front end
        # runs a goal that chops another list.
        rename lindex tcl_lindex
        set nested_done 0
        proc lindex {list index} {
            if {!$::nested_done} {
                set ::nested_done 1
                fe::call {chop_list('x y z w', Inner)}
                set ::inner $fe::bindings
            }
            return [tcl_lindex $list $index]
        }
        puts [fe::call {chop_list('a b', Outer)}]
        puts $fe::bindings
        puts $::inner
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "Outer {[[97],[98]]}\n"
              "Inner {[[120],[121],[122],[119]]}\n");
}

// A count that is no number makes the goal fail and not raise. The replacement is deleted before
// the original gets its name back, because Tcl refuses to rename onto an existing command.
TEST(ChopList, CountThatIsNotANumberFails) {
    const auto run = run_front_end(prelude + R"TCL(
        rename llength tcl_llength
        proc llength {list} { return many }
        puts [fe::call {chop_list('a b', E)}]
        rename llength {}
        rename tcl_llength llength
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output, "fail\n");
}

// The list argument [b, c] becomes the single word {b c}, which fills one %s. With notalist the
// template is still fetched, so ExpandMessage shows twice, but the goal fails before a second
// format is sent.
TEST(ExpandMessage, FetchesThenFormats) {
    const auto run = run_front_end(prelude + R"TCL(
        set fe::transcript {}
        proc ExpandMessage {key} { return "%s and %s" }
        puts [fe::call {expand_message(k, [a, [b, c]], R)}]
        puts $fe::bindings
        puts [fe::call {expand_message(k, notalist, R)}]
        puts [join [concat [sent ExpandMessage*] [sent format*]] \n]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "R {'a and b c'}\n"
              "fail\n"
              "> send_tcl_cmd ExpandMessage k\n"
              "> send_tcl_cmd ExpandMessage k\n"
              "> send_tcl_cmd format %s\\ and\\ %s a {b c}\n");
}

// The string map only quotes each text as an atom for the goal; the engine must then quote it
// again for Tcl. Badly quoted, an unbalanced brace would change the number of words, and [exec rm
// x] or $x would be evaluated. So both the count of 4 and the value of the first word are
// compared.
TEST(FreeText, HostileTextsArriveAsExactlyOneWordWithTheirValue) {
    // Each text is handed to the file chooser as its default name; the
    // front end sees how many words arrived and their value.
    const auto run = run_front_end(prelude + R"TCL(
        proc ChooseFile {args} {
            set ::arrived [list [llength $args] [lindex $args 0]]
            return ""
        }
        set texts [list "\}" "\{" "\\" {[exec rm x]} {$x} "a\nb" "a \{ b" "\} \{" "ok" "" "\\\}"]
        set good 0
        foreach text $texts {
            set quoted [string map {\\ \\\\ ' \\' \n \\n} $text]
            set answer [fe::call "get_file_name('$quoted', 'Title', 0, node00001, P)"]
            if {$answer eq "exit" && $::arrived eq [list 4 $text]} {
                incr good
            } else {
                puts "wrong for <$text>: $answer $::arrived"
            }
        }
        puts "$good of [llength $texts] arrived intact"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output, "11 of 11 arrived intact\n");
}

// The bindings are cleared before each call, so the blank after fail shows that nothing was bound.
// Building the procedure body with list keeps a reply of several words as one returned value.
TEST(Wrappers, MakeDesktopNeedsExactlyTwoElements) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach reply {{node00001 .w1} {node00001 .w1 extra} {node00001}} {
            proc MakeDesktopNode {} [list return $reply]
            set fe::bindings {}
            puts "[fe::call {tk_make_desktop(M, W)}] $fe::bindings"
        }
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit M node00001 W '.w1'\n"
              "fail \n"
              "fail \n");
}

// The transcript is emptied first to leave out the start-up traffic. sqb sends its text in square
// brackets, so the front end itself runs GetGhostCursor. tk_callback resets fromProlog to empty
// before tk_append_callback adds to it, and br makes [a, b] a single element. The commands print
// grouped by pattern, not in the order they were sent.
TEST(Wrappers, PreferencesCursorAndCallbacks) {
    const auto run = run_front_end(prelude + R"TCL(
        set fe::transcript {}
        proc PrefValue {name key} { return [dict get {gridH 10 quickDrag true roleRouting {}} $key] }
        proc UpdateCursors {cursor} { return "" }
        proc GetGhostCursor {} { return ghost }
        foreach key {gridH quickDrag roleRouting} {
            fe::call "tk_get_pref($key, V)"
            puts $fe::bindings
        }
        fe::call {tk_cursor_is(sqb('GetGhostCursor'))}
        fe::call {tk_callback('{}')}
        fe::call {tk_append_callback(br([a, b]))}
        puts "fromProlog: $::fromProlog"
        puts [join [concat [sent PrefValue*] [sent AttackGlobalVariable\ w*] [sent UpdateCursors*] [sent AttackGlobalVariable\ f*] [sent lappend*]] \n]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "V 10\n"
              "V true\n"
              "V ''\n"
              "fromProlog: {a b}\n"
              "> send_tcl_cmd PrefValue custom(gridH) gridH\n"
              "> send_tcl_cmd PrefValue custom(quickDrag) quickDrag\n"
              "> send_tcl_cmd PrefValue custom(roleRouting) roleRouting\n"
              "> send_tcl_cmd AttackGlobalVariable window_info (defCurs) [GetGhostCursor]\n"
              "> send_tcl_cmd UpdateCursors [GetGhostCursor]\n"
              "> send_tcl_cmd AttackGlobalVariable fromProlog {} {}\n"
              "> send_tcl_cmd lappend ::fromProlog {a b}\n");
}

}  // namespace
}  // namespace eng::testing
