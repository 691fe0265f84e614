// The pixel work of one frame of the blending transitions, apart from their
// loops, so the loops and the benchmarks share it. Every picture here is a
// screen picture (800 x 600) unless said otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/picture.h"
#include "engine/render/shape_fill.h"

namespace vrd::render {

// The gradient wipe's ramp: 32 pixels of grey 0, then 256 pixels of grey
// 0, 1, ..., 255; 864 bytes.
inline constexpr int kRampPixels = 288;
const std::array<std::uint8_t, 3 * kRampPixels>& RampLine();

// One frame of the gradient wipe with its front at column `front` (-280..799):
// on every row, work = MaskedBlend(dst = display, src = previous, ramp) over
// the part of the ramp that lies on the screen. Columns the ramp does not
// cover keep what work held.
void GradientWipeFrame(const Picture& previous, const Picture& display, int front, Picture& work);

// One frame of the colour morph: every byte of rows [band_top, band_top + 128)
// of `previous` moves 16 levels toward the same byte of `display`, never past it.
void MorphBandFrame(Picture& previous, const Picture& display, int band_top);

// The dithered fade's table for step `step` of `steps`:
// table[hi * 256 + lo] = floor((lo * (steps - step) + hi * step) / steps).
void BuildDitherTable(int step, int steps, std::vector<std::uint8_t>& table);
// One pass (0..3) of a dithered step: the pixels of the pass's quarter
// (rows of parity pass & 1; pixels from 0 for passes 0 and 3, from 1 for 1 and
// 2; every second one) get work = table[display * 256 + previous] per byte.
void DitherPass(const Picture& previous, const Picture& display,
                const std::vector<std::uint8_t>& table, int pass, Picture& work);

// `out` = `picture` in blocks of block_size x block_size pixels, each block
// (clipped to the picture) filled with the colour of its top-left pixel.
void MosaicFrame(const Picture& picture, int block_size, Picture& out);

// The soft masks' shapes, their vertices truncated toward zero.
// A 10-pointed star turned by `angle_degrees`, points at `outer_radius`, inner
// corners at `inner_radius`, centred on the screen.
std::array<Point, 10> StarVertices(double angle_degrees, double outer_radius, double inner_radius);
// A point on the circle of radius 600 about the screen's centre at `degrees`.
Point WedgePoint(double degrees);

}  // namespace vrd::render
