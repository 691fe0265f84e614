#include "tools/vrdtool/jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace vrd::tool {
namespace {

struct Compressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;  // NOLINT(google-runtime-int): libjpeg's type
  Compressor() {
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

std::vector<std::uint8_t> EncodeJpeg(const render::Picture& picture, int quality) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  Compressor jpeg;
  jpeg.info.image_width = static_cast<JDIMENSION>(picture.width);
  jpeg.info.image_height = static_cast<JDIMENSION>(picture.height);
  jpeg.info.input_components = 3;
  jpeg.info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&jpeg.info);
  jpeg_set_quality(&jpeg.info, quality, TRUE);
  jpeg_start_compress(&jpeg.info, TRUE);
  for (int y = 0; y < picture.height; ++y) {
    JSAMPROW row = const_cast<std::uint8_t*>(picture.Row(y));
    jpeg_write_scanlines(&jpeg.info, &row, 1);
  }
  jpeg_finish_compress(&jpeg.info);
  return {jpeg.buffer, jpeg.buffer + jpeg.size};
}

}  // namespace vrd::tool
