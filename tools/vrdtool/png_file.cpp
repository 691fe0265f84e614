/*
 * Converts between PNG bytes in memory and the tool's blue-green-red pictures. Reading parses the
 * header first, so an unsupported depth or an oversized picture is refused before the pixel buffer
 * is allocated; it then decodes and, where there is transparency, splits the pixels into colour
 * and alpha. Failures come back as messages that start with the caller's label.
 */
#include "tools/vrdtool/png_file.h"

#include <algorithm>
#include <string>

#include "engine/picture/picture_decoder.h"
#include "platform/png_file.h"
#include "platform/png_image_state.h"

namespace vrd::tool {
namespace {

std::string Failure(std::string_view label, const png_image& image) {
  return std::string(label) + ": not a usable PNG: " + image.message;
}

}  // namespace

Result<PngImage> ReadPng(std::span<const std::uint8_t> contents, std::string_view label) {
  platform::PngImageState state;
  png_image& image = state.image;
  if (!png_image_begin_read_from_memory(&image, contents.data(), contents.size())) {
    return Error{Failure(label, image)};
  }
  // After the header is read, libpng sets this flag for files with 16 bits per channel.
  if ((image.format & PNG_FORMAT_FLAG_LINEAR) != 0) {
    return Error{std::string(label) +
                 ": 16-bit PNGs are not supported; save it with 8 bits per channel"};
  }
  const std::size_t pixel_count = static_cast<std::size_t>(image.width) * image.height;
  if (image.width > 0xFFFF || image.height > 0xFFFF || pixel_count > archive::kMaxPicturePixels) {
    return Error{std::string(label) + ": the picture is too large (" + std::to_string(image.width) +
                 "x" + std::to_string(image.height) + ")"};
  }
  const bool has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it, and before the
  // final read, which converts palette and grey pixels to this layout.
  image.format = has_alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which the loop below relies on.
  if (!png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) {
    return Error{Failure(label, image)};
  }
  PngImage result;
  result.colour.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!has_alpha) {
    result.colour.pixels = std::move(decoded);
    return result;
  }
  result.alpha.resize(pixel_count);
  // Pixel 2, for example, has its colour in decoded bytes 8 to 10, copied to 6 to 8, and its alpha
  // in byte 11.
  for (std::size_t i = 0; i < pixel_count; ++i) {
    std::copy_n(&decoded[i * 4], 3, &result.colour.pixels[i * 3]);
    result.alpha[i] = decoded[i * 4 + 3];
  }
  return result;
}

Result<std::vector<std::uint8_t>> WritePng(const render::Picture& picture, std::string_view label) {
  platform::EncodedPng png =
      platform::EncodePng({picture.pixels.data(), picture.width, picture.height, picture.stride(),
                           platform::PngLayout::Bgr});
  if (!png.ok()) return Error{std::string(label) + ": cannot write a PNG: " + png.error};
  return std::move(png.bytes);
}

}  // namespace vrd::tool
