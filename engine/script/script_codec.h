// Stored scripts hold every byte negated: the stored byte s stands for the text
// byte (256 - s) mod 256, so NUL line ends stay NUL.
#pragma once

#include <cstdint>
#include <span>

namespace vrd::script {

inline void NegateBytes(std::span<std::uint8_t> bytes) {
  for (auto& b : bytes) b = static_cast<std::uint8_t>(0u - b);
}

}  // namespace vrd::script
