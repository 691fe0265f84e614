// A picture full of smooth byte ramps that differ with the seed: input that no
// blend can shortcut, the same in every run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/picture.h"

namespace vrd::bench {

inline render::Picture Filled(int width, int height, std::uint8_t seed) {
  render::Picture picture;
  picture.Resize(width, height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = static_cast<std::uint8_t>(i * seed >> 7);
  }
  return picture;
}

}  // namespace vrd::bench
