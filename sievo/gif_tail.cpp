#include <memory>

#include "gif_lzw.h"
#include "scaled_bytes.h"
#include "walk.h"

namespace sievo {

Tcl_Obj* extract_gif_tail(const Descriptor& descriptor, double lower, double upper) {
  const int32_t base_code = descriptor.base_code();
  // The coder's string table is too big for a comfortable stack frame.
  auto coder = std::make_unique<LzwCoder>();
  call_for_each_val(descriptor, [&](const unsigned char* at) {
    coder->growLZW(convert_to_byte(read_number(base_code, at), lower, upper));
  });
  const std::vector<unsigned char> sub_blocks = coder->finish();
  return Tcl_NewByteArrayObj(sub_blocks.data(), static_cast<int>(sub_blocks.size()));
}

}  // namespace sievo
