/*
 * Computes single frames and shapes for the transitions and leaves timing and display to the
 * caller. The wipe, dither and mosaic functions write to a separate output picture, while the
 * morph changes the old frame itself and so builds on its previous result. Sizes are cut to the
 * smallest picture involved, and the star and wedge points are returned unclipped.
 */
#include "engine/render/transition_frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"

namespace vrd::render {
namespace {

constexpr double kRadiansPerDegree = 0.0174532925;
constexpr int kMorphBandRows = 128;
constexpr int kMorphStep = 16;

}  // namespace

// The line is built on the first call and shared afterwards. Its first 32 pixels stay at the zero
// they were initialised with; level 255 lands on pixel 287, the last one.
const std::array<std::uint8_t, 3 * kRampPixels>& RampLine() {
  static const auto ramp = [] {
    std::array<std::uint8_t, 3 * kRampPixels> line{};
    for (int level = 0; level < 256; ++level) {
      const std::size_t at = 3 * static_cast<std::size_t>(32 + level);
      line[at] = line[at + 1] = line[at + 2] = static_cast<std::uint8_t>(level);
    }
    return line;
  }();
  return ramp;
}

void GradientWipeFrame(const Picture& previous, const Picture& display, int front, Picture& work) {
  const std::uint8_t* ramp = RampLine().data();
  const int width = std::min({previous.width, display.width, work.width});
  const int rows = std::min({previous.height, display.height, work.height});
  int column = front;
  int groups = 0;
  if (front < 0) {
    // The ramp enters from the left: only its part from pixel -front is on screen.
    ramp += 3 * -front;
    column = 0;
    // MaskedBlend is given its length in groups of 8 bytes, and the whole ramp is 864 / 8 = 108
    // groups. At front -280 only 8 ramp pixels are left: (-840 + 864) / 8 = 3 groups.
    groups = (3 * front + 3 * kRampPixels) / 8;
  } else if (front <= width - kRampPixels) {
    groups = 3 * kRampPixels / 8;
  } else {
    // Near the right edge the ramp is cut to the columns left: on a width of 800, front 600 gives
    // 3 * 200 / 8 = 75 groups.
    groups = 3 * (width - front) / 8;
  }
  if (groups <= 0 || column >= width) return;
  const std::size_t offset = 3 * static_cast<std::size_t>(column);
  for (int y = 0; y < rows; ++y) {
    MaskedBlend(display.Row(y) + offset, previous.Row(y) + offset, groups, ramp,
                work.Row(y) + offset);
  }
}

void MorphBandFrame(Picture& previous, const Picture& display, int band_top) {
  const int first = std::max(band_top, 0);
  const int last = std::min({band_top + kMorphBandRows, previous.height, display.height});
  const std::size_t bytes = std::min(previous.stride(), display.stride());
  for (int y = first; y < last; ++y) {
    std::uint8_t* old_row = previous.Row(y);
    const std::uint8_t* new_row = display.Row(y);
    for (std::size_t i = 0; i < bytes; ++i) {
      // Toward the target by at most 16, never past it.
      const int old_byte = old_row[i];
      // For an old byte of 100 the limits are 84 and 116: a target of 200 gives 116, one of 110 is
      // reached exactly, and one of 50 gives 84.
      const int lower = std::max(old_byte - kMorphStep, 0);
      const int upper = std::min(old_byte + kMorphStep, 255);
      old_row[i] = static_cast<std::uint8_t>(std::min(std::max<int>(lower, new_row[i]), upper));
    }
  }
}

// `steps` must be above zero. Step 0 yields `lo` and step = steps yields `hi`; in between, lo 100
// and hi 200 at step 1 of 4 give (300 + 200) / 4 = 125.
void BuildDitherTable(int step, int steps, std::vector<std::uint8_t>& table) {
  table.resize(256 * 256);
  for (int hi = 0; hi < 256; ++hi) {
    std::uint8_t* entries = table.data() + hi * 256;
    for (int lo = 0; lo < 256; ++lo) {
      entries[lo] = static_cast<std::uint8_t>((lo * (steps - step) + hi * step) / steps);
    }
  }
}

void DitherPass(const Picture& previous, const Picture& display,
                const std::vector<std::uint8_t>& table, int pass, Picture& work) {
  const int width = std::min({previous.width, display.width, work.width});
  const int rows = std::min({previous.height, display.height, work.height});
  // Passes 0 and 2 take the even rows, 1 and 3 the odd ones, and this start column separates the
  // two of each pair. The four passes together therefore write every pixel of a 2 x 2 cell exactly
  // once.
  const int first_pixel = (pass == 0 || pass == 3) ? 0 : 1;
  for (int y = pass & 1; y < rows; y += 2) {
    const std::uint8_t* old_row = previous.Row(y);
    const std::uint8_t* new_row = display.Row(y);
    std::uint8_t* out = work.Row(y);
    for (int x = first_pixel; x < width; x += 2) {
      const int at = 3 * x;
      for (int byte = at; byte < at + 3; ++byte)
        out[byte] = table[new_row[byte] * 256 + old_row[byte]];
    }
  }
}

void MosaicFrame(const Picture& picture, int block_size, Picture& out) {
  const int width = std::min(picture.width, out.width);
  const int rows = std::min(picture.height, out.height);
  // A block size of zero would keep the loops below from advancing.
  if (block_size < 1) return;
  for (int block_y = 0; block_y < rows; block_y += block_size) {
    const std::uint8_t* source = picture.Row(block_y);
    std::uint8_t* first_row = out.Row(block_y);
    for (int block_x = 0; block_x < width; block_x += block_size) {
      const std::uint8_t* colour = source + 3 * block_x;
      const int end = std::min(block_x + block_size, width);
      for (int x = block_x; x < end; ++x) std::memcpy(first_row + 3 * x, colour, 3);
    }
    const int block_end = std::min(block_y + block_size, rows);
    // The remaining rows of a block are copies of its finished first row. With blocks of 16 on 600
    // rows the last block starts at 592 and has 8 rows.
    for (int y = block_y + 1; y < block_end; ++y) {
      std::memcpy(out.Row(y), first_row, 3 * static_cast<std::size_t>(width));
    }
  }
}

std::array<Point, 10> StarVertices(double angle_degrees, double outer_radius, double inner_radius) {
  std::array<Point, 10> vertices;
  for (int j = 0; j < 10; ++j) {
    // Vertices lie 36 degrees apart, even ones on the outer radius and odd ones on the inner.
    // Angle 0 points left from the centre and 90 points down.
    const double angle = (36.0 * j + angle_degrees) * kRadiansPerDegree;
    const double radius = j % 2 == 0 ? outer_radius : inner_radius;
    vertices[j] = {static_cast<int>(kScreenCentreX - radius * std::cos(angle)),
                   static_cast<int>(kScreenCentreY + radius * std::sin(angle))};
  }
  return vertices;
}

// The screen's corners are 500 pixels from its centre, so a radius of 600 puts the point off the
// screen at any angle. Even the straight line between two points 60 degrees apart stays about 519
// pixels away.
Point WedgePoint(double degrees) {
  constexpr double kReach = 600.0;
  const double angle = degrees * kRadiansPerDegree;
  return {static_cast<int>(kScreenCentreX - kReach * std::cos(angle)),
          static_cast<int>(kScreenCentreY + kReach * std::sin(angle))};
}

}  // namespace vrd::render
