// Errors that end a command with a Tcl error instead of a crash or an
// overflow: a handle from outside, a descriptor beyond what the library
// can address, a result beyond what a Tcl value can hold.
#pragma once

#include <tcl.h>

#include <new>
#include <stdexcept>

namespace sievo {

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs one command body; a refusal, an exhausted heap or any other C++
// exception becomes the command's Tcl error, so none unwinds through Tcl.
template <class Body>
int run_guarded(Tcl_Interp* interp, Body&& body) {
  try {
    return body();
  } catch (const Refusal& refusal) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(refusal.what(), -1));
  } catch (const std::bad_alloc&) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("not enough memory for the result", -1));
  } catch (const std::exception& fault) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(fault.what(), -1));
  }
  return TCL_ERROR;
}

}  // namespace sievo
