// What the program-text end-to-end tests have the test front end do with
// the probe's bindings: each on a line of its own as "Name = Value"
// (unbound variables as _), except the names given as quiet; `text_of`
// gives the text of a code list bound to a variable, `error_of` the error
// a goal raised.
#pragma once

#include <string>

namespace eng::testing {

inline std::string bindings_by_line(const std::string& quiet) {
    return "    set ::quiet {" + quiet + "}\n" + R"TCL(
    proc probe_bindings {args} {
        array set ::bound $args
        foreach {name value} $args {
            if {$name ni $::quiet} { puts "$name = [unnamed $value]" }
        }
        return ""
    }
    proc unnamed {text} { regsub -all {(^|[^\w])_\d+} $text {\1_} }
    proc error_of {answer} { unnamed [lindex $answer 0] }
    proc text_of {variable} { join [lmap c [split [string trim $::bound($variable) {[]}] ,] { format %c $c }] "" }
)TCL";
}

}  // namespace eng::testing
