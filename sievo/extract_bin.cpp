// distinct_values, extract_binary and extract_gif_tail: the numeric
// commands that share one handler.
#include "commands.h"
#include "data_handle.h"
#include "descriptor.h"
#include "refusal.h"
#include "scaled_bytes.h"
#include "value_counts.h"

namespace sievo {
namespace {

enum Variant { kDistinctValues = 0, kExtractBinary = 1, kExtractGifTail = 2 };

}  // namespace

// The variant fixes the argument count, which is checked before objv is indexed. The rest runs
// inside run_guarded because the handle and descriptor readers throw Refusal.
int extractBinCmd(ClientData client_data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  const int variant = variant_of(client_data);
  if (variant == kDistinctValues && objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "data_handle");
    return TCL_ERROR;
  }
  if (variant != kDistinctValues && objc != 4) {
    Tcl_WrongNumArgs(interp, 1, objv, "data_handle lower_limit upper_limit");
    return TCL_ERROR;
  }
  return run_guarded(interp, [&] {
    const unsigned char* address = read_data_handle(objv[1]);
    // distinct_values takes no limits, so for it these stay 0 and are not passed on.
    double lower = 0.0;
    double upper = 0.0;
    if (variant != kDistinctValues) {
      // Both limits are parsed before the descriptor is read; on failure Tcl has already left its
      // message in interp, so returning TCL_ERROR is enough.
      if (Tcl_GetDoubleFromObj(interp, objv[2], &lower) != TCL_OK) return TCL_ERROR;
      if (Tcl_GetDoubleFromObj(interp, objv[3], &upper) != TCL_OK) return TCL_ERROR;
    }
    const Descriptor descriptor = read_descriptor(address);
    Tcl_Obj* result = variant == kDistinctValues ? distinct_values(descriptor)
                      : variant == kExtractBinary ? extract_binary(descriptor, lower, upper)
                                                  : extract_gif_tail(descriptor, lower, upper);
    // Reached only with a finished result, since a Refusal leaves the lambda earlier.
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
  });
}

}  // namespace sievo
