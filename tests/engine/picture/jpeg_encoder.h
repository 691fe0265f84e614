// JPEG fixtures for tests, benchmarks and fuzz seeds, made with vrdtool's encoder.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/vrdtool/jpeg_encoder.h"

namespace vrd::testing {

// A JPEG of a solid grey or colour.
inline std::vector<std::uint8_t> SolidJpeg(int width, int height, bool grey, std::uint8_t level) {
  const std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * (grey ? 1 : 3), level);
  return tool::EncodeJpegRows(width, height, grey, 100, [&row](int) { return row.data(); });
}

}  // namespace vrd::testing
