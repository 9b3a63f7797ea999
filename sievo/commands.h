// The Tcl commands of the library. Each command's variant (which of the
// commands sharing a handler it is) comes as its client data.
#pragma once

#include <tcl.h>

#include <cstdint>

namespace sievo {

inline constexpr char kVersion[] = "6.8";

inline int variant_of(ClientData client_data) {
  return static_cast<int>(reinterpret_cast<intptr_t>(client_data));
}

int loadcmdsCmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
int GetVersionCmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
// extract_list (variant 0) and extract_json (variant 1).
int extractListCmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
// distinct_values (variant 0), extract_binary (1) and extract_gif_tail (2).
int extractBinCmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
int getValueCountCmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);
int killmodelCmd(ClientData, Tcl_Interp*, int objc, Tcl_Obj* const objv[]);

}  // namespace sievo
