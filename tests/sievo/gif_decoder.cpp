/*
 * Builds a complete one-image GIF in memory around the given sub-blocks and lets giflib decode it.
 * The library pulls the file through read_bytes, which keeps its position in a Reader on the
 * caller's stack, so file and Reader must outlive the open handle. Data that giflib rejects, or
 * that gives other than one image, yields nullopt.
 */
#include "gif_decoder.h"

#include <gif_lib.h>

#include <cstring>

namespace sievo_test {
namespace {

// GIF stores 16-bit numbers low byte first: 1000 is 0x03E8 and goes out as E8 03. The value must
// lie in 0 to 65535.
void put16(std::vector<unsigned char>& file, int value) {
  file.push_back(static_cast<unsigned char>(value & 0xff));
  file.push_back(static_cast<unsigned char>(value >> 8));
}

std::vector<unsigned char> gif_file(const std::vector<unsigned char>& sub_blocks, int width, int height) {
  std::vector<unsigned char> file = {'G', 'I', 'F', '8', '9', 'a'};
  put16(file, width);
  put16(file, height);
  file.insert(file.end(), {0xF7, 0, 0});  // global colour table of 256 entries
  for (int colour = 0; colour < 256; ++colour) file.insert(file.end(), 3, static_cast<unsigned char>(colour));
  file.push_back(0x2C);  // image descriptor
  put16(file, 0);
  put16(file, 0);
  put16(file, width);
  put16(file, height);
  file.push_back(0);
  file.push_back(8);  // LZW minimum code size
  file.insert(file.end(), sub_blocks.begin(), sub_blocks.end());
  file.push_back(0);     // block terminator
  file.push_back(0x3B);  // trailer
  return file;
}

struct Reader {
  const std::vector<unsigned char>* file;
  std::size_t position;
};

int read_bytes(GifFileType* gif, GifByteType* into, int wanted) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t left = reader->file->size() - reader->position;
  // Near the end fewer bytes are left than wanted; the short count returned tells giflib so.
  const std::size_t count = std::min(left, static_cast<std::size_t>(wanted));
  std::memcpy(into, reader->file->data() + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

}  // namespace

std::optional<std::vector<unsigned char>> decode_gif_image(const std::vector<unsigned char>& sub_blocks,
                                                           int width, int height) {
  const std::vector<unsigned char> file = gif_file(sub_blocks, width, height);
  Reader reader{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read_bytes, &error);
  if (gif == nullptr) return std::nullopt;
  std::optional<std::vector<unsigned char>> pixels;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    // The raster belongs to gif and is freed by DGifCloseFile, so the pixels are copied first.
    const GifByteType* raster = gif->SavedImages[0].RasterBits;
    pixels.emplace(raster, raster + static_cast<std::size_t>(width) * height);
  }
  DGifCloseFile(gif, &error);
  return pixels;
}

}  // namespace sievo_test
