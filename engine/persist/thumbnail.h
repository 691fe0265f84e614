// The 160 x 120 picture a saved game carries of its screen.
#pragma once

#include <cstdint>
#include <span>

#include "engine/render/picture.h"

namespace vrd::persist {

// Each thumbnail pixel is the mean of the block of the picture it covers
// (5 x 5 of an 800 x 600 picture); rows top first, blue-green-red, no
// padding. A picture smaller than the thumbnail leaves it black.
void ShrinkToThumbnail(const render::Picture& picture, std::span<std::uint8_t> thumbnail);

// A thumbnail's bytes as a picture to show.
render::Picture ThumbnailPicture(std::span<const std::uint8_t> thumbnail);

}  // namespace vrd::persist
