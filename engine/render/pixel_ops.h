// The per-pixel blends every part of the engine draws with, on 24-bit rows
// (blue, green, red bytes treated alike) in groups of 8 bytes: a full 800-pixel
// row is 300 groups.
//
// Their arithmetic is part of the look of the game: blends divide by 256 and
// truncate, so a fully opaque masked pixel comes out one level below its
// source and a fade reaches its ends only at the weights 0 and 256.
//
// Callers guarantee the preconditions below; the operations check nothing
// beyond the clipping and fitting rules of the placements, never allocate, and
// within those rules never touch a byte outside the rows or pictures given.
#pragma once

#include <cstdint>

#include "engine/render/picture.h"

namespace vrd::render {

// ---- Rows. Each reads and writes exactly 8 * group_count bytes of every row it
// is given (a count of 0 or below touches nothing). The output row may be the
// very same row as an input; no other overlap is allowed.

// out = min(255, floor(dst * (255 - m) / 256) + floor(src * m / 256)) per byte,
// m = the mask byte: mask 0 keeps (almost) dst, 255 takes (almost) src.
void MaskedBlend(const std::uint8_t* dst, const std::uint8_t* src, int group_count,
                 const std::uint8_t* mask, std::uint8_t* out);

// The weight w (0..256) of the row cross-fades, shared by them: the last
// caller to set it wins, so callers set it right before use.
void SetCrossFadeWeight(int weight);
int CrossFadeWeight();

// out = floor((b * w + a * (256 - w)) / 256) per byte with the shared weight:
// the second row gets the weight, w = 0 gives a, w = 256 gives b.
void CrossFadeRow(const std::uint8_t* a, const std::uint8_t* b, int group_count, std::uint8_t* out);
// The same after setting the shared weight to `weight`.
void CrossFadeRow(const std::uint8_t* a, const std::uint8_t* b, int group_count, int weight,
                  std::uint8_t* out);

// ---- Pictures. All pictures of one call have the same width and height
// (the screen's 800 x 600 where the engine calls them); only the bytes all of
// them hold are touched otherwise.

inline constexpr int kFadeTileWidth = 80;
inline constexpr int kFadeTileHeight = 60;

// For the 80 x 60 block with its top-left pixel at (x, y), which lies wholly
// inside the pictures: work = floor((previous * w + display * (256 - w)) / 256).
// Sets the shared cross-fade weight to `weight`.
void TileCrossFade(const Picture& previous, const Picture& display, int x, int y, int weight,
                   Picture& work);

// out = floor((a * w + b * (256 - w)) / 256) per byte: here the FIRST picture
// gets the weight. Showing the result is the caller's business. Leaves the
// shared row weight alone.
void CrossFade(const Picture& a, const Picture& b, int weight, Picture& out);

// out = (in * w) >> 8 per byte, w in 0..256 (256 leaves the picture as it is,
// 128 halves it). `out` may be `in`.
void ScaleBrightness(const Picture& in, Picture& out, int weight);

// sum = min(255, sum + step) per byte: one growth step of a transition mask.
void AddSaturate(Picture& sum, const Picture& step);

// work = MaskedBlend(dst = previous, src = display, mask) over the whole
// picture: the old screen gives way to the new where the mask is bright.
void MaskCrossFade(const Picture& previous, const Picture& display, const Picture& mask,
                   Picture& work);

// ---- Placing a masked picture onto `dest` (distinct from the picture and its
// mask) with its top-left pixel at (x, y). The argument orders are the ones the
// engine has always used: mind that y comes before x in MaskedBlitAt.

// Clipped at every edge of `dest`. In each visible row the whole runs of 8
// pixels are blended with MaskedBlend; the last (visible width mod 8) pixels
// with the row-tail rule out = min(255, max(0, d - m) + s), which takes the
// source as already multiplied by its mask. `mask` must be at least as large as
// `picture` (its pixel (i, j) belongs to the picture's pixel (i, j)); a smaller
// one draws nothing.
void MaskedBlitAt(Picture& dest, const Picture& picture, int y, int x, const Picture& mask);

// `sprite` holds the image in its left half and the mask in its right half,
// each floor(width / 2) pixels wide. A sprite that does not fit inside `dest`
// (or lies left of or above it) is refused: nothing is drawn and the result is
// false. Each row blends floor(3 * half width / 8) groups with MaskedBlend;
// the bytes of a row beyond the last whole group are not drawn.
bool SpriteSideBySide(Picture& dest, int x, const Picture& sprite, int y);

// As SpriteSideBySide with the image in the top half and the mask in the
// bottom half (each floor(height / 2) rows), floor(3 * width / 8) groups a row.
bool SpriteStacked(Picture& dest, int x, const Picture& sprite, int y);

}  // namespace vrd::render
