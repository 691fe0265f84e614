#include "platform/png_file.h"

#include "platform/file_io.h"
#include "platform/png_image_state.h"

namespace vrd::platform {
namespace {

png_uint_32 FormatOf(PngLayout layout) {
  switch (layout) {
    case PngLayout::Bgr:
      return PNG_FORMAT_BGR;
    case PngLayout::Rgb:
      return PNG_FORMAT_RGB;
    case PngLayout::Rgba:
      return PNG_FORMAT_RGBA;
  }
  return PNG_FORMAT_BGR;
}

// libpng's simplified reader keeps its state in the png_image; png_image_free
// releases it whatever happened (it does nothing on a finished or failed image).
class PngReadState {
 public:
  PngReadState() { image.version = PNG_IMAGE_VERSION; }
  ~PngReadState() { png_image_free(&image); }
  PngReadState(const PngReadState&) = delete;
  PngReadState& operator=(const PngReadState&) = delete;

  png_image image{};
};

}  // namespace

EncodedPng EncodePng(const PngPixels& picture, PngCompression compression) {
  EncodedPng result;
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
    result.error = "no picture to write";
    return result;
  }
  PngImageState state;
  png_image& image = state.image;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = FormatOf(picture.layout);
  if (compression == PngCompression::Fast) image.flags = PNG_IMAGE_FLAG_FAST;
  // libpng counts the stride in components, not bytes; every layout here has
  // one byte per component.
  const auto stride = static_cast<png_int_32>(picture.stride);
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, /*convert_to_8_bit=*/0, picture.pixels, stride,
                                       /*colormap=*/nullptr)) {
    result.error = image.message;
    return result;
  }
  result.bytes.resize(size);
  if (!png_image_write_to_memory(&image, result.bytes.data(), &size, /*convert_to_8_bit=*/0,
                                 picture.pixels, stride, /*colormap=*/nullptr)) {
    result.bytes.clear();
    result.error = image.message;
    return result;
  }
  result.bytes.resize(size);
  return result;
}

bool WritePng(const std::filesystem::path& path, const FrameView& frame) {
  const EncodedPng png =
      EncodePng({frame.pixels, frame.width, frame.height, frame.stride, PngLayout::Bgr});
  return png.ok() && WriteWholeFile(path, png.bytes).ok();
}

std::optional<PngPicture> ReadPng(const std::filesystem::path& path) {
  PngReadState state;
  png_image& image = state.image;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Linear (16-bit) samples would be rounded and alpha composed onto a
  // background; neither gives back the pixels that were written.
  if ((image.format & (PNG_FORMAT_FLAG_LINEAR | PNG_FORMAT_FLAG_ALPHA)) != 0) return std::nullopt;
  image.format = PNG_FORMAT_BGR;
  PngPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace vrd::platform
