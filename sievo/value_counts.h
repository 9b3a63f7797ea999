// How many base values a descriptor holds, and which distinct numbers.
#pragma once

#include <tcl.h>

#include "descriptor.h"

namespace sievo {

// A list: the number of base values, then each distinct number once,
// ascending, with a NaN (if any) once at the end.
Tcl_Obj* distinct_values(const Descriptor& descriptor);

}  // namespace sievo
