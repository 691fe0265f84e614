// Masks of slot pictures: a slot picture "B..." is drawn under the mask
// "M..." (same name, first letter M), an ordinary 24-bit picture of the same
// size whose every byte is the opacity of the matching colour byte: 0 lets the
// background show, 255 shows the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/picture.h"

namespace vrd::tool {

// "M" + the rest of the name for names starting with B or b; nullopt otherwise.
std::optional<std::string> MaskNameFor(std::string_view picture_name);

// A grey picture: each pixel's alpha in all three bytes.
render::Picture MaskFromAlpha(int width, int height, std::span<const std::uint8_t> alpha);

bool IsOpaque(std::span<const std::uint8_t> alpha);

// Blackens the colour of every pixel whose alpha is 0.
void ClearTransparentColour(render::Picture& colour, std::span<const std::uint8_t> alpha);

}  // namespace vrd::tool
