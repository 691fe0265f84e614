// Encodes test and benchmark pictures as JPEG with libjpeg.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace vrd::testing {

// Rows 0..height-1 of `components` bytes a pixel in `space`, from `row(y)`.
template <typename RowOf>
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                     int quality, RowOf row) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW pointer = const_cast<JSAMPLE*>(row(y));
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// A JPEG of a solid grey or colour.
inline std::vector<std::uint8_t> SolidJpeg(int width, int height, bool grey, std::uint8_t level) {
  const int components = grey ? 1 : 3;
  const std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components, level);
  return EncodeJpeg(width, height, components, grey ? JCS_GRAYSCALE : JCS_RGB, 100,
                    [&row](int) { return row.data(); });
}

}  // namespace vrd::testing
