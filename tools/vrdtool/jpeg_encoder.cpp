/*
 * Compresses rows of pixels into a JPEG held in memory. EncodeJpeg hands the rows of a picture to
 * EncodeJpegRows, which drives libjpeg through a Compressor that owns the library state and the
 * output buffer.
 */
#include "tools/vrdtool/jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace vrd::tool {
namespace {

// libjpeg keeps pointers to errors, buffer and size, so the object must stay where it was built;
// that is why copying is deleted.
struct Compressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;  // NOLINT(google-runtime-int): libjpeg's type
  Compressor() {
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
  }
  ~Compressor() {
    jpeg_destroy_compress(&info);
    std::free(buffer);  // NOLINT(cppcoreguidelines-no-malloc): libjpeg allocated it
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

}  // namespace

std::vector<std::uint8_t> EncodeJpegRows(int width, int height, bool grey, int quality,
                                         const std::function<const std::uint8_t*(int)>& row) {
  if (width <= 0 || height <= 0) return {};
  Compressor jpeg;
  jpeg.info.image_width = static_cast<JDIMENSION>(width);
  jpeg.info.image_height = static_cast<JDIMENSION>(height);
  jpeg.info.input_components = grey ? 1 : 3;
  jpeg.info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  // Chooses its defaults from in_color_space, so the colour space must be set first and the
  // quality afterwards.
  jpeg_set_defaults(&jpeg.info);
  jpeg_set_quality(&jpeg.info, quality, TRUE);
  jpeg_start_compress(&jpeg.info, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW pointer = const_cast<std::uint8_t*>(row(y));
    jpeg_write_scanlines(&jpeg.info, &pointer, 1);
  }
  // Flushes the last bytes and sets buffer and size; before this call they do not describe the
  // finished image.
  jpeg_finish_compress(&jpeg.info);
  return {jpeg.buffer, jpeg.buffer + jpeg.size};
}

std::vector<std::uint8_t> EncodeJpeg(const render::Picture& picture, int quality) {
  return EncodeJpegRows(picture.width, picture.height, false, quality,
                        [&picture](int y) { return picture.Row(y); });
}

}  // namespace vrd::tool
