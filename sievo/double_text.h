// Tcl's own text of a double, so that list and JSON results show every
// double exactly as Tcl would (and follow tcl_precision).
#pragma once

#include <tcl.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace sievo {

// Room for the longest text, with the quotes around NaN and infinities.
inline constexpr std::size_t kDoubleTextSpace = TCL_DOUBLE_SPACE + 2;

// Writes the text of `value` at `out` and returns its length. NaN and the
// infinities are no numbers to a JSON reader, so they come in quotes.
inline std::size_t write_double_text(Tcl_Interp* interp, double value, char* out) {
  if (std::isfinite(value)) {
    Tcl_PrintDouble(interp, value, out);
    return std::strlen(out);
  }
  out[0] = '"';
  Tcl_PrintDouble(interp, value, out + 1);
  const std::size_t length = std::strlen(out);
  out[length] = '"';
  return length + 1;
}

}  // namespace sievo
