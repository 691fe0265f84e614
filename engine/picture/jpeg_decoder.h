// Baseline JPEG pictures (the JPEG picture archive and animation frames) into
// 24-bit pictures, through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/picture/picture_decoder.h"
#include "engine/render/picture.h"

namespace vrd::archive {

// nullopt when libjpeg rejects the data, the colour space is neither YCbCr,
// RGB nor grey, or the picture is larger than `max_pixels`: a corrupt JPEG
// never ends the program. Grey JPEGs become grey BGR. Damage that libjpeg only
// warns about (a truncated scan) keeps what it decoded, like the compressed
// format does.
std::optional<render::Picture> DecodeJpeg(std::span<const std::uint8_t> data,
                                          std::size_t max_pixels = kMaxPicturePixels);

}  // namespace vrd::archive
