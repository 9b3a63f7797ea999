// Runs a test script under the test front end (frontend.tcl) against the
// engine or the probe, and gives back the transcript it printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::testing {

struct FrontEndRun {
    int status = -1;     // tclsh's exit status
    std::string output;  // what the script printed (its transcript)
};

// `text` as one Tcl word, every character that Tcl reads specially escaped
// by a backslash: a path put into a script stays one word, blanks and all.
std::string tcl_word(std::string_view text);

// `script` is Tcl evaluated by the test front end after it has defined the
// fe:: procedures; ENGINE names the program to drive (the engine, or the
// probe when `probe` is true).
FrontEndRun run_front_end(const std::string& script, bool probe = false);

// The probe runs `fixture`, then shows each goal's answer with its bindings
// and the commands it sent (fe::show), and finishes; the front end must end
// with status 0.  Its output is returned.
std::string run_shown_goals(const std::string& fixture, const std::vector<std::string>& goals);

// Whether the visual front end can run here: xvfb-run and wish are both
// installed (the install script installs them).
bool visual_front_end_available();

// Runs `script` under the visual front end (frontend.tcl's visual mode: the
// drawing commands on real Tk canvases) in wish, on a display of its own
// that xvfb-run starts; ENGINE as for run_front_end.  As there, TMPDIR is a
// scratch folder of the run, removed when the run ends: a script makes its
// files below it.  The script finds in ::pictures a folder of the run for
// the pictures it leaves for people to look at ("" when `pictures` is
// empty); once the run is over they go to build/test-pictures/<pictures>,
// in place of those of an earlier run.  A test's outcome never depends on
// them: a script that checks its pictures reads them in its own folder.
FrontEndRun run_visual_front_end(const std::string& script, bool probe = true, const std::string& pictures = {});

// Runs the console front end (what `make run` starts) on a file of goals.
FrontEndRun run_console(const std::string& goals);

}  // namespace eng::testing
