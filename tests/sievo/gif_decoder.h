// Decodes GIF image data sub-blocks with a standard GIF decoder, after
// wrapping them into a GIF file the way the front end does.
#pragma once

#include <optional>
#include <vector>

namespace sievo_test {

// The pixel bytes of a width x height image whose LZW sub-blocks (minimum
// code size 8) are `sub_blocks`; nothing when the decoder rejects them.
std::optional<std::vector<unsigned char>> decode_gif_image(const std::vector<unsigned char>& sub_blocks,
                                                           int width, int height);

}  // namespace sievo_test
