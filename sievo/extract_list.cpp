// extract_list and extract_json: the values behind a data handle as one
// Tcl list or as JSON text, up to a value limit from the front or back.
#include "commands.h"
#include "data_handle.h"
#include "descriptor.h"
#include "json_form.h"
#include "list_form.h"
#include "refusal.h"
#include "value_converter.h"

namespace sievo {
namespace {

template <class Form>
Tcl_Obj* convert(Tcl_Interp* interp, const Descriptor& descriptor, int32_t limit) {
  Form form(interp);
  ValueConverter<Form>(form, limit).convert_to_tcl(descriptor.top(), descriptor.data);
  return form.take_result();
}

}  // namespace

int extractListCmd(ClientData client_data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "data_handle value_count");
    return TCL_ERROR;
  }
  return run_guarded(interp, [&] {
    const unsigned char* address = read_data_handle(objv[1]);
    int limit;
    if (Tcl_GetIntFromObj(interp, objv[2], &limit) != TCL_OK) return TCL_ERROR;
    const Descriptor descriptor = read_descriptor(address);
    const bool json = variant_of(client_data) == 1;
    Tcl_SetObjResult(interp, json ? convert<JsonForm>(interp, descriptor, limit)
                                  : convert<ListForm>(interp, descriptor, limit));
    return TCL_OK;
  });
}

}  // namespace sievo
