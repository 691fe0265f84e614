#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vrd::platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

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

bool WritePng(const std::filesystem::path& path, const FrameView& frame) {
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created
  // between here and the end of the writes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* source = frame.pixels + frame.stride * static_cast<std::size_t>(y);
    for (int x = 0; x < frame.width; ++x) {
      row[x * 3] = source[x * 3 + 2];
      row[x * 3 + 1] = source[x * 3 + 1];
      row[x * 3 + 2] = source[x * 3];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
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
