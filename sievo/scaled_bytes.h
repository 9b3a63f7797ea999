// Values scaled between two limits into one byte each, for pictures of
// results: 1 below the lower limit, 255 at or above the upper one, 1 to
// 255 in between, and 0 for a value that has no place (NaN).
#pragma once

#include <tcl.h>

#include <cmath>

#include "descriptor.h"

namespace sievo {

inline unsigned char convert_to_byte(double value, double lower, double upper) {
  if (lower > value) return 1;
  if (value >= upper) return 255;
  const double scaled = 255.0 * (value - lower) / (upper - lower) + 1.0;
  if (std::isnan(scaled)) return 0;
  // Rounding can bring a value just below the upper limit to 256.
  return scaled >= 255.0 ? 255 : static_cast<unsigned char>(scaled);
}

// One byte per value; or, when the limits are equal, every value as an
// 8-byte little-endian double.
Tcl_Obj* extract_binary(const Descriptor& descriptor, double lower, double upper);

// The same bytes (1 or 255 alone when the limits are equal) as the data
// sub-blocks of a GIF image.
Tcl_Obj* extract_gif_tail(const Descriptor& descriptor, double lower, double upper);

}  // namespace sievo
