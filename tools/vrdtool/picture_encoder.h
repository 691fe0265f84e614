// Compresses 24-bit pictures into the engine's picture format (the inverse of
// engine/picture/picture_decoder.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/picture.h"

namespace vrd::tool {

// Encodes with exactly the stages `flags` names (0x40 run-length, 0x80
// differences). nullopt: a width or height beyond 16 bits, or more pixels than
// the engine decodes.
std::optional<std::vector<std::uint8_t>> EncodePictureWithStages(const render::Picture& picture,
                                                                 std::uint8_t flags);

// Tries all four combinations of the optional stages and keeps the smallest.
std::optional<std::vector<std::uint8_t>> EncodePicture(const render::Picture& picture);

}  // namespace vrd::tool
