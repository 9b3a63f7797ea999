// The package entry point. Loading creates only `loadcommands`; the front
// end calls it to create the result commands.
#include <tcl.h>

#include <cstdint>

#include "commands.h"

namespace sievo {
namespace {

// Loading the library runs Sievo_Init, which registers one command; calling that command walks the
// table below and registers the rest. Several names share a handler, and the variant number,
// passed along as client data, lets that handler tell which name it serves.
struct CommandEntry {
  const char* name;
  Tcl_ObjCmdProc* handler;
  intptr_t variant;
};

constexpr CommandEntry kCommands[] = {
    {"get_vorela_verson", GetVersionCmd, 0},
    {"extract_list", extractListCmd, 0},
    {"extract_json", extractListCmd, 1},
    {"distinct_values", extractBinCmd, 0},
    {"extract_binary", extractBinCmd, 1},
    {"extract_gif_tail", extractBinCmd, 2},
    {"count_values", getValueCountCmd, 0},
    {"c_killmodel", killmodelCmd, 0},
};

}  // namespace

int loadcmdsCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 1) {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  for (const CommandEntry& command : kCommands) {
    // The client data is the number itself, not an address, so there is nothing to free and no
    // delete procedure. Running the command again simply replaces the commands of these names.
    Tcl_CreateObjCommand(interp, command.name, command.handler,
                         reinterpret_cast<ClientData>(command.variant), nullptr);
  }
  return TCL_OK;
}

int GetVersionCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 1) {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(kVersion, -1));
  return TCL_OK;
}

}  // namespace sievo

extern "C" DLLEXPORT int Sievo_Init(Tcl_Interp* interp) {
  // This fills the table through which stub builds reach Tcl, so it must come before every other
  // Tcl call.
  if (Tcl_InitStubs(interp, "8.5", 0) == nullptr) return TCL_ERROR;
  Tcl_CreateObjCommand(interp, "loadcommands", sievo::loadcmdsCmd, nullptr, nullptr);
  return Tcl_PkgProvideEx(interp, "Sievo", sievo::kVersion, nullptr);
}
