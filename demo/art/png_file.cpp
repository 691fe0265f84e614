#include "demo/art/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace vrd::demo_art {
namespace {

// Owns a png_image: libpng keeps internal state in it that must be released on every path.
class PngImage {
 public:
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  png_image* get() { return &image_; }

 private:
  png_image image_;
};

}  // namespace

std::string WritePng(const std::filesystem::path& path, const Canvas& canvas,
                     PngChannels channels) {
  const bool with_alpha = channels == PngChannels::kRgba;
  const std::vector<std::uint8_t> bytes = with_alpha ? canvas.ToRgba8() : canvas.ToRgb8();
  PngImage image;
  image.get()->width = static_cast<png_uint_32>(canvas.width());
  image.get()->height = static_cast<png_uint_32>(canvas.height());
  image.get()->format = with_alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Fast compression: the build runs the generator every time the art changes, and these
  // files only feed the archive packer.
  image.get()->flags = PNG_IMAGE_FLAG_FAST;
  const int row_stride = canvas.width() * (with_alpha ? 4 : 3);
  if (!png_image_write_to_file(image.get(), path.string().c_str(), /*convert_to_8bit=*/0,
                               bytes.data(), row_stride, /*colormap=*/nullptr)) {
    return path.string() + ": " + image.get()->message;
  }
  return {};
}

}  // namespace vrd::demo_art
