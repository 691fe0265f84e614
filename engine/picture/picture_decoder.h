// The engine's compressed picture format: a 16-byte header, then a dictionary
// stage, an optional run-length stage and an optional difference stage that
// together give W x H pixels of blue, green, red.
//
// Header (little-endian): 2 bytes unused, flags (0x40 run-length stage, 0x80
// difference stage), bytes per pixel (3), compressed length C, intermediate
// length M, width, height (16-bit each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/picture.h"

namespace vrd::archive {

inline constexpr std::size_t kPictureHeaderSize = 16;
inline constexpr std::uint8_t kRunLengthFlag = 0x40;
inline constexpr std::uint8_t kDifferenceFlag = 0x80;

// Larger pictures are refused rather than allocated (an 800x600 screen is 0.5 M).
inline constexpr std::size_t kMaxPicturePixels = std::size_t{64} << 20;

struct PictureDecodeLimits {
  std::size_t max_pixels = kMaxPicturePixels;
};

struct DecodedPicture {
  render::Picture picture;
  // False when damaged data stopped decoding before every byte was produced:
  // the input ended early or a match reached before the start of the output.
  // Everything decoded up to there is kept; the rest is zero before the
  // difference stage (which still runs over the whole picture). Runs and
  // matches that pass the end are cut there and do not count as damage.
  bool complete = true;
};

// nullopt (refused): an entry shorter than the header, bytes per pixel other
// than 3, a picture larger than `limits.max_pixels`, one larger than its
// stages could make of the entry's bytes (beyond a few KB) or one that cannot
// be allocated. A pure function of its input.
std::optional<DecodedPicture> DecodePicture(std::span<const std::uint8_t> entry,
                                            const PictureDecodeLimits& limits = {});

}  // namespace vrd::archive
