// c_killmodel: ends a model process by its identifier.
#include <signal.h>
#include <sys/types.h>

#include "commands.h"

namespace sievo {
namespace {

// Ends the process with SIGTERM; 1 when the signal was delivered, else 0.
// Identifiers of 0 and below name process groups or every process to
// kill(), never a single model, so they are refused.
int end_process(int pid) {
  if (pid <= 0) return 0;
  return kill(static_cast<pid_t>(pid), SIGTERM) == 0 ? 1 : 0;
}

}  // namespace

int killmodelCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "pid");
    return TCL_ERROR;
  }
  int pid;
  if (Tcl_GetIntFromObj(interp, objv[1], &pid) != TCL_OK) return TCL_ERROR;
  Tcl_SetObjResult(interp, Tcl_NewIntObj(end_process(pid)));
  return TCL_OK;
}

}  // namespace sievo
