// The line protocol with the front end.  The engine sends one command at a
// time as a "send_tcl_cmd" line and waits for its result; while it waits,
// the front end may send goals ("call:" lines), which run at once, nested
// in the wait, and are answered before the wait goes on.  The idle loop is
// the same wait with no command pending.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terms/hooks.h"
#include "text/reader.h"
#include "terms/term.h"

namespace eng {

// The streams the protocol reads and writes: standard input and output,
// unless a test hands others.
void set_protocol_streams(std::FILE* in, std::FILE* out);

// any_tcl_eval/3: sends the command term as one command line and waits for
// its result: the reply text (internal encoding, line feeds restored), or
// nothing (the result -1) for an "error:" line in a mode other than 1.  In
// mode 1 an "error:" line raises its value; a "slipup:" line raises
// slipup(Value) in every mode.  A command text that has no UTF-8 form
// raises an instantiation error before anything is sent.
std::optional<std::string> any_tcl_eval(const Term& command, int mode);

// The line a command term goes out as, made ahead (it raises as
// any_tcl_eval does before anything is sent), and a line so made sent as
// safe_tcl_eval sends a command: sending it asks for no memory beyond what
// reading the reply takes.
std::string command_line_of(const Term& command);
std::string send_command_line(const std::string& line);

// How many command lines have gone out so far: whether a command reached
// the front end, for a caller that meets an error around it.
std::uint64_t commands_sent();

// How many goals have been answered with resource_error(memory) so far:
// whether a goal the front end ran while a command waited ran out of
// memory, for a command that waits for what that goal makes.
std::uint64_t goals_short_of_memory();

// wait_for_tcl/2: reads lines until one settles the wait (see any_tcl_eval).
// A goal line that memory keeps from being read, converted or made the
// goal's text is answered with the memory error, the rest of the line
// skipped to its end, and the wait goes on; a reply or an error that
// memory keeps from being taken in raises std::bad_alloc in the goal that
// waits for it.
std::optional<std::string> wait_for_tcl(int mode);

// read_codes/1: one line of standard input without its line feed; empty at
// the end of input (a read that can never succeed again).  A line too long
// for the memory left is skipped to its end, and std::bad_alloc raised.
std::optional<std::string> read_codes();

// convert_crs/2, both ways: every line feed as the six characters \u000a,
// and back (scanning from the left).
std::string convert_crs_forwards(std::string_view plain);
std::string convert_crs_backwards(std::string_view escaped);

// do_cmd/1: reads the goal text (with its full stop) as a term, runs it,
// and writes its answer line: exit, fail, "slipup S", or "{E} calling Goal".
void do_cmd(std::string_view goal_text);

// tk_main_loop/0: answers "true.", then serves goals until a "result:" line
// ends the idle wait.  Memory running short while idle is written as a
// diagnostic, and the loop goes on.
void tk_main_loop();

// Called when the front end's channel ends (end of input or a read error);
// by default the engine winds up.  In-process tests fill it with a loud
// failure: there, nothing may wait on a front end that is not there.
extern Hook<void()> end_of_input;

// Called as the engine winds up, however it ends: what the engine holds
// that it would leave behind for nothing goes (the session fills it).
extern Hook<void()> at_wind_up;

// wind_up/0: ends the process at once with status 0, after at_wind_up.
[[noreturn]] void wind_up();

// Called after a goal from the front end succeeds, before its exit line is
// written, with the goal's variables still bound (see
// current_goal_variables); the probe fills it.
extern Hook<void()> goal_succeeded;

// Called after each goal, however it ended, before its answer line is
// written: what a goal left to be done once its own memory is given back
// (a log record that could not be written in it) is done there (the
// session fills it).  Never raises.
extern Hook<void()> goal_ended;

// How many goals are being answered now, each nested one inside the goal
// that waited for the front end: 1 in the goal_ended of a goal the front
// end sent while the engine was idle.
int goals_under_way();

// Called when a goal from the front end is answered with the memory
// error, however far it came (not taken in whole, not read, or raised as
// it ran), with its text as it came, before its answer line is written: a
// goal that ends what an earlier one began (a release after its press)
// leaves nothing half done for want of it.  Never raises.
extern Hook<void(std::string_view)> goal_refused;

// The named variables of the goal that is running now (innermost), as the
// reader gave them; the probe reports their bindings.
const std::vector<VariableName>& current_goal_variables();

}  // namespace eng
