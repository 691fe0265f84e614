// The installer's two pictures, drawn by code so the program carries its own
// artwork: dusk over the hills at the start of a copy, morning at its end.
#pragma once

#include <cstdint>
#include <vector>

namespace vrd::installer {

inline constexpr int kArtworkWidth = 512;
inline constexpr int kArtworkHeight = 240;

enum class Artwork { First, Second };  // "BMP1", "BMP2"

// 24-bit RGB rows from the top, kArtworkWidth × kArtworkHeight.
std::vector<std::uint8_t> DrawArtwork(Artwork which);

}  // namespace vrd::installer
