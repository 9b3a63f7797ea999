// count_values, and the distinct numbers for distinct_values.
#include "value_counts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "commands.h"
#include "data_handle.h"
#include "refusal.h"
#include "walk.h"

namespace sievo {

Tcl_Obj* distinct_values(const Descriptor& descriptor) {
  const int32_t base_code = descriptor.base_code();
  std::vector<double> numbers;
  call_for_each_val(descriptor, [&](const unsigned char* at) {
    numbers.push_back(read_number(base_code, at));
  });
  const int64_t count = static_cast<int64_t>(numbers.size());

  // No NaN compares equal to anything, so NaN values are kept apart and
  // listed once, the first one met standing for them all.
  const auto first_nan = std::stable_partition(numbers.begin(), numbers.end(),
                                               [](double v) { return !std::isnan(v); });
  const bool has_nan = first_nan != numbers.end();
  if (has_nan) numbers.erase(first_nan + 1, numbers.end());
  const auto numbers_end = has_nan ? numbers.end() - 1 : numbers.end();
  // Stable, so that of -0.0 and 0.0 the one met first stays.
  std::stable_sort(numbers.begin(), numbers_end);
  numbers.erase(std::unique(numbers.begin(), numbers_end), numbers_end);

  if (numbers.size() >= INT_MAX / sizeof(Tcl_Obj*)) {
    throw Refusal("too many distinct values for one Tcl list");
  }
  Tcl_Obj* result = Tcl_NewListObj(0, nullptr);
  Tcl_ListObjAppendElement(nullptr, result, Tcl_NewWideIntObj(count));
  for (double number : numbers) {
    Tcl_ListObjAppendElement(nullptr, result, Tcl_NewDoubleObj(number));
  }
  return result;
}

int getValueCountCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "data_handle");
    return TCL_ERROR;
  }
  return run_guarded(interp, [&] {
    const Descriptor descriptor = read_descriptor(read_data_handle(objv[1]));
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj(count_base_values(descriptor)));
    return TCL_OK;
  });
}

}  // namespace sievo
