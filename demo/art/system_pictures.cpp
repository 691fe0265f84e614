// The engine's system pictures for the demo: the quick-button sheet, the auto-speed bar and
// its marker, the click-wait marker and the two choice buttons. Each is painted with alpha
// first and then laid out the way the engine reads it: a colour part beside (or above) an
// opacity part given as grey.
#include <algorithm>
#include <cmath>
#include <string>

#include "demo/art/ornaments.h"
#include "demo/art/pictures.h"
#include "demo/art/sprite_layout.h"
#include "demo/art/stroke_font.h"

namespace vrd::demo_art {
namespace {

constexpr float kPi = 3.14159265f;

// ---- Quick buttons: 48 x 18 each, a translucent capsule with its label.

constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 18;

Canvas PaintQuickButton(std::string_view label, bool lit) {
  Canvas button(kButtonWidth, kButtonHeight);
  const Mask outer = Capsule(1.5f, kButtonWidth - 1.5f, kButtonHeight / 2.0f, 15.5f);
  const Mask inner = Capsule(3.0f, kButtonWidth - 3.0f, kButtonHeight / 2.0f, 12.5f);
  if (lit) {
    button.FillShaded(
        outer,
        [](float, float y) {
          return Mix(Rgb(0xFFE7A0), Rgb(0xE0A83A), std::clamp((y - 2) / 14, 0.0f, 1.0f));
        },
        0.95f);
    button.Fill(Ring(outer, inner), Rgb(0xFFF6D8), 0.95f);
  } else {
    button.FillShaded(
        outer,
        [](float, float y) {
          return Mix(Rgb(0x2E3A6E), Rgb(0x141A36), std::clamp((y - 2) / 14, 0.0f, 1.0f));
        },
        0.78f);
    button.Fill(Ring(outer, inner), Rgb(0x8FA6E0), 0.85f);
  }
  constexpr float kLetterHeight = 7;
  constexpr float kSpacing = 1.2f;
  const float width = LatinTextWidth(label, kLetterHeight, kSpacing);
  button.Fill(
      LatinTextMask(label, (kButtonWidth - width) / 2, 5.5f, kLetterHeight, 1.25f, kSpacing),
      lit ? Rgb(0x3A2408) : Rgb(0xEEF3FF));
  return button;
}

// ---- The auto-speed bar (48 x 125) and its marker (26 x 9).

constexpr int kBarWidth = 48;
constexpr int kBarHeight = 125;

Canvas PaintBarLook() {
  Canvas bar(kBarWidth, kBarHeight);
  bar.FillShaded(
      RectMask(1, 1, kBarWidth - 1, 99).Blurred(1),
      [](float, float y) { return Mix(Rgb(0x26305E), Rgb(0x10152E), y / 100); }, 0.8f);
  bar.Fill(StrokeMask({{16, 4}, {16, 92}}, 2, 2), Rgb(0x9FB4E8), 0.9f);
  for (int speed = 1; speed <= 10; ++speed) {
    const float y = 9.0f * speed - 2.5f;
    bar.Fill(StrokeMask({{11, y}, {21, y}}, 1.2f, 1.2f), Rgb(0xC8D6FF), 0.8f);
  }
  // Fast at the top, slow at the bottom, and the word down the right-hand side.
  bar.Fill(PolygonMask({{32, 15}, {37, 7}, {42, 15}}), Rgb(0xFFE7A0));
  bar.Fill(PolygonMask({{32, 84}, {37, 92}, {42, 84}}), Rgb(0x8FA6E0));
  const std::string word = "AUTO";
  for (std::size_t i = 0; i < word.size(); ++i) {
    bar.Fill(
        LatinTextMask(std::string_view(word).substr(i, 1), 34.5f, 26.0f + 13.0f * i, 8, 1.4f, 0),
        Rgb(0xEEF3FF));
  }
  return bar;
}

Canvas PaintBarMarker() {
  Canvas marker(26, 9);
  marker.FillShaded(Capsule(0.5f, 25.5f, 4.5f, 8),
                    [](float, float y) { return Mix(Rgb(0xFFF1C0), Rgb(0xE5A93C), y / 9); });
  marker.Fill(Capsule(5, 21, 3, 1.5f), Rgb(0xFFFFFF), 0.7f);
  return marker;
}

// ---- The click-wait marker: 16 frames of a twinkling, slowly turning star.

Canvas PaintClickFrame(int frame) {
  Canvas star(24, 24);
  const float phase = 2 * kPi * frame / 16;
  const float pulse = 0.5f + 0.5f * std::sin(phase);
  star.Fill(CircleMask({12, 12}, 9).Blurred(2), Rgb(0xFFD86B), 0.25f + 0.3f * pulse);
  const float outer = 8.0f + 1.5f * pulse;
  star.Fill(PolygonMask(StarPoints({12, 12}, outer, outer * 0.45f, phase / 5)), Rgb(0xFFE08A));
  star.Fill(CircleMask({12, 12}, 1.6f + pulse), Rgb(0xFFFFFF), 0.9f);
  return star;
}

// ---- Choice buttons: a night-blue band with a gold rim and a glint at each end.

Canvas PaintChoiceLook(int width) {
  Canvas button(width, 40);
  const Mask outer = Capsule(2, width - 2.0f, 20, 34);
  const Mask inner = Capsule(4, width - 4.0f, 20, 30);
  button.FillShaded(
      outer,
      [](float, float y) {
        return Mix(Rgb(0x33407A), Rgb(0x151A3A), std::clamp((y - 3) / 34, 0.0f, 1.0f));
      },
      0.84f);
  button.Fill(StrokeMask({{26, 9}, {width - 26.0f, 9}}, 1, 1), Rgb(0xB8C8FF), 0.35f);
  button.Fill(Ring(outer, inner), Rgb(0xD8B45A), 0.9f);
  button.Fill(Sparkle({20, 20}, 6), Rgb(0xFFE9A8));
  button.Fill(Sparkle({width - 20.0f, 20}, 6), Rgb(0xFFE9A8));
  return button;
}

}  // namespace

Canvas PaintQuickButtonSheet() {
  // Columns of 48 pixels: backlog, auto, skip, quick save, quick load. Rows 0-17 are the
  // opacity, 18-35 the normal look, 36-53 the highlighted look; the rest stays black.
  const char* const labels[] = {"LOG", "AUTO", "SKIP", "Q.SAVE", "Q.LOAD"};
  std::vector<Canvas> normal;
  std::vector<Canvas> lit;
  for (const char* label : labels) {
    normal.push_back(PaintQuickButton(label, false));
    lit.push_back(PaintQuickButton(label, true));
  }
  Canvas sheet(5 * kButtonWidth, 125);
  sheet.PaintEverywhere([&](float fx, float fy) {
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const auto column = static_cast<std::size_t>(x / kButtonWidth);
    const int bx = x % kButtonWidth;
    if (y < kButtonHeight) return Grey(AlphaAt(normal[column], bx, y));
    if (y < 2 * kButtonHeight) return ColourAt(normal[column], bx, y - kButtonHeight);
    if (y < 3 * kButtonHeight) return ColourAt(lit[column], bx, y - 2 * kButtonHeight);
    return Color{0, 0, 0};
  });
  return sheet;
}

Canvas PaintAutoBar() {
  return SideBySide(PaintBarLook());
}

Canvas PaintAutoMarker() {
  return SideBySide(PaintBarMarker());
}

Canvas PaintClickMarker() {
  // 16 frames of 24 x 24 side by side, their opacity in the 24 rows below.
  std::vector<Canvas> frames;
  for (int i = 0; i < 16; ++i) frames.push_back(PaintClickFrame(i));
  Canvas strip(16 * 24, 48);
  strip.PaintEverywhere([&](float fx, float fy) {
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const Canvas& frame = frames[static_cast<std::size_t>(x / 24)];
    return y < 24 ? ColourAt(frame, x % 24, y) : Grey(AlphaAt(frame, x % 24, y - 24));
  });
  return strip;
}

Canvas PaintChoiceButton() {
  return SideBySide(PaintChoiceLook(400));
}

Canvas PaintLongChoiceButton() {
  return SideBySide(PaintChoiceLook(560));
}

}  // namespace vrd::demo_art
