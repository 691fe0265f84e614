// Feeds arbitrary bytes to the compressed picture decoder and to the JPEG
// decoder. A decoded picture must have exactly width x height x 3 bytes; the
// sanitizers catch any access outside the buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/picture/jpeg_decoder.h"
#include "engine/picture/picture_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckShape(const vrd::render::Picture& picture) {
  Check(picture.pixels.size() ==
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
}

// Small enough that one input never costs more than a few megabytes.
constexpr std::size_t kFuzzMaxPixels = std::size_t{1} << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto decoded = vrd::archive::DecodePicture(bytes, {.max_pixels = kFuzzMaxPixels})) {
    CheckShape(decoded->picture);
  }
  if (const auto jpeg = vrd::archive::DecodeJpeg(bytes, kFuzzMaxPixels)) CheckShape(*jpeg);
  return 0;
}
