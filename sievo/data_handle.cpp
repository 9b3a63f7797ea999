/*
 * Copies a raw address out of a Tcl byte array and reports a short or null one by throwing
 * Refusal.
 */
#include "data_handle.h"

#include <cstring>
#include <string>

#include "refusal.h"

namespace sievo {

const unsigned char* read_data_handle(Tcl_Obj* handle) {
  int length = 0;
  const unsigned char* bytes = Tcl_GetByteArrayFromObj(handle, &length);
  if (length < 8) {
    throw Refusal("data handle holds " + std::to_string(length) +
                  " bytes, an address needs 8");
  }
  const unsigned char* address;
  // Copied bytewise, since the array's storage need not be aligned for a pointer.
  std::memcpy(&address, bytes, sizeof address);
  if (address == nullptr) throw Refusal("data handle holds a null address");
  return address;
}

}  // namespace sievo
