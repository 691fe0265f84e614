// The title screen, the end card and the town map with its places marked: each is one of the
// game's scenes with lettering or outlines painted over it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/art/pictures.h"
#include "demo/art/stroke_font.h"

namespace vrd::demo_art {
namespace {

constexpr float kWidth = 800;
constexpr float kHeight = 600;

// Lettering with a soft shadow below it and a warm glow around it.
void Letter(Canvas& canvas, const Mask& letters, Color colour, Color glow, float glow_strength) {
  canvas.Fill(letters.Shifted(3, 4).Blurred(3), Rgb(0x05070F), 0.75f);
  canvas.Fill(letters.Blurred(7), glow, glow_strength);
  canvas.Fill(letters, colour);
}

Mask CentredLatin(std::string_view text, float y, float height, float weight, float spacing) {
  const float width = LatinTextWidth(text, height, spacing);
  return LatinTextMask(text, (kWidth - width) / 2, y, height, weight, spacing);
}

// Dashes along the outline of a rectangle, 10 pixels on and 6 off.
Mask DashedOutline(float x0, float y0, float x1, float y1) {
  const std::vector<Vec2> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  constexpr float kDash = 10;
  constexpr float kGap = 6;
  Mask dashes;
  float carried = 0;  // how far into the current dash-and-gap period a side starts
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const Vec2 a = corners[i];
    const Vec2 b = corners[i + 1];
    const float length = Length(b - a);
    for (float at = -carried; at < length; at += kDash + kGap) {
      const float from = std::max(at, 0.0f);
      const float to = std::min(at + kDash, length);
      if (to <= from) continue;
      const Mask dash =
          StrokeMask({Lerp(a, b, from / length), Lerp(a, b, to / length)}, 2.2f, 2.2f);
      dashes = dashes.empty() ? dash : Unite(dashes, dash);
    }
    carried = std::fmod(carried + length, kDash + kGap);
  }
  return dashes;
}

}  // namespace

Canvas PaintTitleScreen() {
  Canvas title = PaintHillNight();
  // 星見の丘 across the sky, a little apart, with the English name below.
  // The logo stays above the title's choices, which start at y 127.
  constexpr float kCharacter = 78;
  constexpr float kGapBetween = 10;
  const float left = (kWidth - (4 * kCharacter + 3 * kGapBetween)) / 2;
  Mask logo;
  for (int i = 0; i < 4; ++i) {
    const Mask character =
        TitleCharacterMask(i, left + i * (kCharacter + kGapBetween), 8, kCharacter, 8.0f);
    logo = logo.empty() ? character : Unite(logo, character);
  }
  Letter(title, logo, Rgb(0xFFF6E2), Rgb(0xFFD98A), 0.45f);
  Letter(title, CentredLatin("STARGAZING HILL", 96, 12, 1.6f, 7), Rgb(0xD6E4FF), Rgb(0x9FB4E8),
         0.35f);
  // A shooting star crossing above the logo.
  title.Fill(StrokeMask({{600, 70}, {740, 44}}, 0.5f, 3.0f).Blurred(1), Rgb(0xFFF1C0), 0.85f);
  title.AddGlow({740, 44}, 7, Rgb(0xFFF6D8), 0.8f);
  return title;
}

Canvas PaintEndCard() {
  Canvas card = PaintSkyMeteor();
  card.Fill(RectMask(0, 0, kWidth, kHeight), Rgb(0x060814), 0.45f);
  Letter(card, CentredLatin("FIN", 170, 96, 8, 22), Rgb(0xFFF6E2), Rgb(0xFFD98A), 0.5f);
  Letter(card, CentredLatin("THANK YOU FOR PLAYING", 320, 18, 2.0f, 6), Rgb(0xE4ECFF),
         Rgb(0x9FB4E8), 0.3f);
  Letter(card, CentredLatin("STARGAZING HILL", 360, 11, 1.4f, 6), Rgb(0xAFC0E8), Rgb(0x6F84C0),
         0.2f);
  return card;
}

Canvas PaintCreditsCard() {
  // The hill by night, dimmed, with a pane in the middle for the credit lines.
  Canvas card = PaintHillNight();
  card.Fill(RectMask(0, 0, kWidth, kHeight), Rgb(0x060814), 0.35f);
  const Mask pane = RectMask(150, 150, 650, 470).Blurred(24);
  card.Fill(pane, Rgb(0x05071A), 0.55f);
  Letter(card, CentredLatin("STARGAZING HILL", 60, 20, 2.2f, 8), Rgb(0xFFF6E2), Rgb(0xFFD98A),
         0.4f);
  return card;
}

Canvas PaintTownMap() {
  Canvas town = PaintTownNight();
  // The three places of the map script, outlined so that they can be found at a glance.
  const struct {
    float x0, y0, x1, y1;
  } places[] = {{40, 300, 260, 520}, {300, 280, 520, 520}, {560, 260, 780, 520}};
  for (const auto& place : places) {
    const Mask outline = DashedOutline(place.x0, place.y0, place.x1, place.y1);
    town.Fill(outline.Blurred(3), Rgb(0xFFC857), 0.55f);
    town.Fill(outline, Rgb(0xFFF3C4), 0.95f);
    const float centre = (place.x0 + place.x1) / 2;
    const Mask pin = PolygonMask({{centre, place.y0 - 14},
                                  {centre + 8, place.y0 - 4},
                                  {centre, place.y0 + 6},
                                  {centre - 8, place.y0 - 4}});
    town.Fill(pin.Blurred(3), Rgb(0xFFC857), 0.6f);
    town.Fill(pin, Rgb(0xFFE9A8));
  }
  return town;
}

}  // namespace vrd::demo_art
