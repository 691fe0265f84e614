// Shapes and parts that the system pictures and the extra modes' screens share: capsules,
// stars and glints, rounded panels with a gold rim, labelled buttons in their three looks,
// the starry backdrop of the mode screens, and thumbnails of the game's pictures.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "demo/art/canvas.h"

namespace vrd::demo_art {

// A horizontal capsule: a band with round ends.
Mask Capsule(float x0, float x1, float centre_y, float height);
inline Mask Ring(const Mask& outer, const Mask& inner) {
  return Subtract(outer, inner);
}
// The ten corners of a five-pointed star, turned by `turn` radians.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, float turn);
// A four-pointed glint.
Mask Sparkle(Vec2 centre, float size);
Mask RoundedRectMask(float x0, float y0, float x1, float y1, float radius);

// The palette of the mode screens: night blue with gold, as the choice buttons.
inline constexpr std::uint32_t kPanelTop = 0x2A3570;
inline constexpr std::uint32_t kPanelBottom = 0x11163A;
inline constexpr std::uint32_t kGold = 0xD8B45A;
inline constexpr std::uint32_t kPaleGold = 0xFFE9A8;
inline constexpr std::uint32_t kInk = 0xEEF3FF;
inline constexpr std::uint32_t kDarkInk = 0x3A2408;

// The night sky the mode screens are laid over, 800 x 600, opaque; each seed another sky.
Canvas PaintModeBackdrop(std::uint32_t seed);

// A translucent rounded panel with a thin gold rim.
void DrawPanel(Canvas& canvas, float x0, float y0, float x1, float y1, float opacity = 0.82f);

// Latin lettering (see stroke_font.h) centred on (centre_x, top + height / 2), with a shadow.
void DrawCentredLabel(Canvas& canvas, std::string_view text, float centre_x, float top,
                      float height, Color colour);

// A button filling the rectangle: night blue when normal, gold when lit, and pressed in
// (darker gold, its label moved down a pixel) when pressed.
enum class ButtonLook { kNormal, kLit, kPressed };
void DrawButton(Canvas& canvas, float x0, float y0, float x1, float y1, std::string_view label,
                ButtonLook look);

// `picture` scaled down to `width` x `height` by averaging (whole factors).
Canvas Downscaled(const Canvas& picture, int width, int height);

}  // namespace vrd::demo_art
