// How a build error met while a component's equation compiles reaches the
// user: the build is marked failed, the error is shown for the component
// and its container, and the build ends.
#pragma once

#include "terms/term.h"

namespace eng {

// report/2 (Comp, Error): retracts error_free(build), asks the front end
// the warning conversion_failure(CompCaption, ContainerCaption, Error)
// (parent execution, buttons ok and show_full); for show_full (any answer
// other than ok) shows the error with every parameter reference written as
// its storage name as a message of its own (icon info, button ok).  Then
// raises aborted; it never returns.
[[noreturn]] void report(const Term& comp, const Term& error);

}  // namespace eng
