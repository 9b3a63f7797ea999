// A data handle is a Tcl byte array whose first 8 bytes hold the address
// of a value descriptor in this process.
#pragma once

#include <tcl.h>

namespace sievo {

// The descriptor address; a handle too short to hold one, or holding a
// null address, is refused.
const unsigned char* read_data_handle(Tcl_Obj* handle);

}  // namespace sievo
