/*
 * Draws characters as masks: a table gives a character's strokes as points in grid units, and
 * GlyphMask scales them to pixels, strokes them and unites the parts. Latin text and title
 * characters share that last step and differ in their grid divisor and in whether strokes taper.
 * The Latin measuring and drawing functions use the same advance and spacing, so a caller can
 * measure a string first and then place it, for instance to centre it. The tables are constant, so
 * one call never affects the next.
 */
#include "demo/art/stroke_font.h"

#include <array>
#include <vector>

namespace vrd::demo_art {
namespace {

using Stroke = std::vector<Vec2>;
using Glyph = std::vector<Stroke>;

// The first point is repeated at the end to close the loop. O, Q and 0 share this stroke, so a
// change here alters all three.
const Stroke kOval = {{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}};
// Starts at the foot of the stem, goes up and round the bowl, and ends back on the stem at (0, 3).
// It is the whole of P; R adds a leg.
const Stroke kBowl = {{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}};

// Each inner list is one stroke whose points are joined in order; a new list lifts the pen. y
// grows downwards, so 0 is the top of a capital and 6 its foot.
Glyph LatinGlyph(char c) {
  switch (c) {
    case 'A':
      return {{{0, 6}, {2, 0}, {4, 6}}, {{0.7f, 4}, {3.3f, 4}}};
    case 'B':
      // The stem and lower bowl are one stroke. The upper bowl is a second, reaching only 3.7
      // across, so that the letter is wider at the bottom.
      return {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}},
              {{0, 0}, {2.8f, 0}, {3.7f, 0.8f}, {3.7f, 2.2f}, {2.8f, 3}}};
    case 'C':
      return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}};
    case 'D':
      return {{{0, 0}, {0, 6}, {2.5f, 6}, {4, 4.5f}, {4, 1.5f}, {2.5f, 0}, {0, 0}}};
    case 'E':
      return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
    case 'F':
      return {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}};
    case 'G':
      return {{{4, 1},
               {3, 0},
               {1, 0},
               {0, 1},
               {0, 5},
               {1, 6},
               {3, 6},
               {4, 5},
               {4, 3.2f},
               {2.2f, 3.2f}}};
    case 'H':
      return {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}};
    case 'I':
      return {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}};
    case 'J':
      return {{{4, 0}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'K':
      return {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.8f}}, {{1.4f, 2.7f}, {4, 6}}};
    case 'L':
      return {{{0, 0}, {0, 6}, {4, 6}}};
    case 'M':
      return {{{0, 6}, {0, 0}, {2, 3.5f}, {4, 0}, {4, 6}}};
    case 'N':
      return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
    case 'O':
      return {kOval};
    case 'P':
      return {kBowl};
    case 'Q':
      // The tail ends at (4.2, 6.2), slightly outside the 4 x 6 cell, so ink can pass the measured
      // width and height.
      return {kOval, {{2.5f, 4.5f}, {4.2f, 6.2f}}};
    case 'R':
      return {kBowl, {{2, 3}, {4, 6}}};
    case 'S':
      return {{{4, 0.8f},
               {3, 0},
               {1, 0},
               {0, 1},
               {0, 2},
               {1, 3},
               {3, 3},
               {4, 4},
               {4, 5},
               {3, 6},
               {1, 6},
               {0, 5.2f}}};
    case 'T':
      return {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}};
    case 'U':
      return {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}};
    case 'V':
      return {{{0, 0}, {2, 6}, {4, 0}}};
    case 'W':
      return {{{0, 0}, {1, 6}, {2, 2.5f}, {3, 6}, {4, 0}}};
    case 'X':
      return {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}};
    case 'Y':
      return {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}};
    case 'Z':
      return {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}};
    case '.':
      // The stroke is only 0.1 units long, so the dot's visible size comes almost wholly from the
      // stroke weight.
      return {{{2, 5.7f}, {2, 5.8f}}};
    case '-':
      return {{{0.5f, 3}, {3.5f, 3}}};
    case '0':
      // The slash is what tells zero from the letter O.
      return {kOval, {{3.6f, 0.8f}, {0.4f, 5.2f}}};
    case '1':
      return {{{0.8f, 1.2f}, {2.2f, 0}, {2.2f, 6}}, {{0.8f, 6}, {3.6f, 6}}};
    case '2':
      return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.2f}, {0, 6}, {4, 6}}};
    case '3':
      return {{{0, 0.8f}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1.5f, 3}},
              {{3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5.2f}}};
    case '4':
      return {{{3, 6}, {3, 0}, {0, 4.2f}, {4, 4.2f}}};
    case '5':
      return {
          {{4, 0}, {0.4f, 0}, {0, 2.8f}, {3, 2.6f}, {4, 3.6f}, {4, 5}, {3, 6}, {1, 6}, {0, 5.2f}}};
    case '6':
      return {{{3.6f, 0.4f},
               {2, 0},
               {0.6f, 1},
               {0, 3},
               {0, 5},
               {1, 6},
               {3, 6},
               {4, 5},
               {4, 4},
               {3, 3},
               {1, 3},
               {0, 4}}};
    case '7':
      return {{{0, 0}, {4, 0}, {1.6f, 6}}};
    case '8':
      // One stroke crosses the middle twice: round the upper loop, back through (1, 3), then round
      // the lower loop to (3, 3).
      return {{{1, 3},
               {0, 2},
               {0, 1},
               {1, 0},
               {3, 0},
               {4, 1},
               {4, 2},
               {3, 3},
               {1, 3},
               {0, 4},
               {0, 5},
               {1, 6},
               {3, 6},
               {4, 5},
               {4, 4},
               {3, 3}}};
    case '9':
      return {{{4, 2},
               {3, 3},
               {1, 3},
               {0, 2},
               {0, 1},
               {1, 0},
               {3, 0},
               {4, 1},
               {4, 3},
               {3.4f, 5},
               {2, 6},
               {0.4f, 5.6f}}};
    case '%':
      return {{{4, 0}, {0, 6}}, {{0.9f, 0.3f}, {0.9f, 1.5f}}, {{3.1f, 4.5f}, {3.1f, 5.7f}}};
    case '/':
      return {{{3.6f, 0}, {0.4f, 6}}};
    default:
      // Blanks, lower-case letters and other characters without a case get no strokes;
      // LatinTextMask draws nothing for them but still moves on.
      return {};
  }
}

// How wide a character is on the 4-unit grid (the dot and blanks are narrower).
float LatinAdvanceUnits(char c) {
  // Characters without a glyph, other than the blank, also take 4 units. At height 12 a unit is 2
  // pixels, so a letter takes 8 and a blank 5 before spacing.
  return c == '.' ? 2.5f : c == ' ' ? 2.5f : 4.0f;
}

// The order of the entries is the index that TitleCharacterMask takes.
const std::array<Glyph, 4>& TitleGlyphs() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid.
  static const std::array<Glyph, 4> glyphs = {{
      // 星: 日 over 生
      {{{2.5f, 0.5f}, {2.5f, 4.0f}},
       {{2.5f, 0.5f}, {7.5f, 0.5f}, {7.5f, 4.0f}},
       {{2.5f, 2.25f}, {7.5f, 2.25f}},
       {{2.5f, 4.0f}, {7.5f, 4.0f}},
       {{3.4f, 4.6f}, {1.8f, 6.9f}},
       {{2.6f, 6.0f}, {8.2f, 6.0f}},
       {{5.0f, 4.6f}, {5.0f, 9.3f}},
       {{3.0f, 7.7f}, {7.4f, 7.7f}},
       {{0.8f, 9.3f}, {9.2f, 9.3f}}},
      // 見: 目 over the two legs
      {{{3.0f, 0.5f}, {3.0f, 6.4f}},
       {{3.0f, 0.5f}, {7.0f, 0.5f}, {7.0f, 6.4f}},
       {{3.0f, 2.5f}, {7.0f, 2.5f}},
       {{3.0f, 4.5f}, {7.0f, 4.5f}},
       {{3.0f, 6.4f}, {7.0f, 6.4f}},
       {{4.3f, 6.6f}, {4.0f, 8.0f}, {2.9f, 9.0f}, {1.2f, 9.6f}},
       {{5.8f, 6.6f}, {5.8f, 8.9f}, {6.4f, 9.4f}, {8.8f, 9.4f}, {9.0f, 8.3f}}},
      // の: one sweeping stroke
      {{{5.2f, 2.4f},
        {5.0f, 4.6f},
        {4.4f, 6.8f},
        {3.4f, 8.4f},
        {2.2f, 8.8f},
        {1.3f, 7.6f},
        {1.3f, 5.6f},
        {2.3f, 3.6f},
        {4.2f, 2.4f},
        {6.4f, 2.2f},
        {8.2f, 3.3f},
        {8.9f, 5.3f},
        {8.4f, 7.4f},
        {6.8f, 8.7f},
        {5.2f, 9.3f}}},
      // 丘
      {{{7.6f, 0.7f}, {5.4f, 1.4f}, {3.1f, 1.9f}},
       {{3.1f, 1.9f}, {3.1f, 6.4f}},
       {{3.1f, 4.1f}, {8.6f, 4.1f}},
       {{6.1f, 4.1f}, {6.1f, 9.2f}},
       {{0.8f, 9.2f}, {9.2f, 9.2f}}},
  }};
  return glyphs;
}

// (x, y) is where the grid's origin lands and `scale` is pixels per grid unit. The weights are in
// pixels already and aren't scaled. Each stroke is masked separately, so a taper starts afresh
// with each one.
Mask GlyphMask(const Glyph& glyph, float x, float y, float scale, float start_weight,
               float end_weight) {
  Mask result;
  for (const Stroke& stroke : glyph) {
    std::vector<Vec2> points;
    points.reserve(stroke.size());
    for (const Vec2& p : stroke) points.push_back({x + p.x * scale, y + p.y * scale});
    const Mask part = StrokeMask(points, start_weight, end_weight);
    result = result.empty() ? part : Unite(result, part);
  }
  return result;
}

}  // namespace

float LatinTextWidth(std::string_view text, float height, float spacing) {
  const float unit = height / 6.0f;
  float width = 0;
  for (char c : text) width += LatinAdvanceUnits(c) * unit + spacing;
  // The loop adds spacing after every character, so the last one is taken off; empty text would
  // otherwise give a negative width. "FIN" at height 96 and spacing 22 has a unit of 16: 3 x (64 +
  // 22) - 22 = 236.
  return text.empty() ? 0 : width - spacing;
}

Mask LatinTextMask(std::string_view text, float x, float y, float height, float weight,
                   float spacing) {
  const float unit = height / 6.0f;
  Mask result;
  for (char c : text) {
    const Glyph glyph = LatinGlyph(c);
    if (!glyph.empty()) {
      const Mask letter = GlyphMask(glyph, x, y, unit, weight, weight);
      result = result.empty() ? letter : Unite(result, letter);
    }
    // Stands outside the test above so that blanks move the pen too. It must match the step in
    // LatinTextWidth, or centred text would drift.
    x += LatinAdvanceUnits(c) * unit + spacing;
  }
  return result;
}

Mask TitleCharacterMask(int index, float x, float y, float size, float weight) {
  const auto& glyphs = TitleGlyphs();
  // An index outside the table gives an empty mask. The negative test has to come before the cast
  // to an unsigned type below.
  if (index < 0 || index >= static_cast<int>(glyphs.size())) return {};
  // A size of 78 makes a grid unit 7.8 pixels, and a weight of 8 narrows to about 5.3 by the end
  // of each stroke.
  return GlyphMask(glyphs[static_cast<std::size_t>(index)], x, y, size / 10.0f, weight,
                   weight * 2.0f / 3.0f);
}

}  // namespace vrd::demo_art
