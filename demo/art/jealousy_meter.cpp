// The jealousy meter: a gauge of nine steps from calm (blue, left) to jealous (red, right).
// "TOREN_00" shows the needle upright at the middle step; the level pictures show it at their
// step with the steps between the middle and it lit. The engine alternates the two, so the
// needle seems to quiver between the middle and the level.
#include <algorithm>
#include <cmath>
#include <string>

#include "demo/art/ornaments.h"
#include "demo/art/pictures.h"
#include "demo/art/sky.h"

namespace vrd::demo_art {
namespace {

constexpr float kPi = 3.14159265f;
constexpr Vec2 kPivot{400, 420};
constexpr float kOuter = 250;
constexpr float kInner = 160;
constexpr int kSteps = 9;
constexpr int kMiddle = 5;

// Angle of the middle of step s (1-9), from the left (pi) over the top to the right (2 pi).
float StepAngle(float s) {
  return kPi + kPi * (s - 0.5f) / kSteps;
}

Color StepColour(int step) {
  const float t = static_cast<float>(step - 1) / (kSteps - 1);
  return t < 0.5f ? Mix(Rgb(0x5A8AE8), Rgb(0xF0E0F0), t * 2)
                  : Mix(Rgb(0xF0E0F0), Rgb(0xE83A5A), t * 2 - 1);
}

Mask Heart(Vec2 centre, float size) {
  std::vector<Vec2> outline;
  for (int i = 0; i < 48; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 48;
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    outline.push_back({centre.x + x * size / 16, centre.y - y * size / 16});
  }
  return PolygonMask(outline);
}

Mask Sector(float from, float to, float inner, float outer) {
  std::vector<Vec2> outline = ArcPoints(kPivot, {outer, outer}, from, to, 12);
  const std::vector<Vec2> back = ArcPoints(kPivot, {inner, inner}, to, from, 12);
  outline.insert(outline.end(), back.begin(), back.end());
  return PolygonMask(outline);
}

Canvas PaintMeter(int level) {
  Canvas canvas(800, 600);
  PaintSkyGradient(canvas, {{0.0f, Rgb(0x2A0E3A)}, {0.6f, Rgb(0x5A1A4A)}, {1.0f, Rgb(0x8A2A4A)}},
                   0.12f, 7500);
  // Hearts drifting in the background.
  for (int i = 0; i < 26; ++i) {
    const Vec2 at{40.0f + static_cast<float>((i * 173) % 740),
                  30.0f + static_cast<float>((i * 97) % 540)};
    canvas.Fill(Heart(at, 8.0f + static_cast<float>(i % 4) * 5).Blurred(1), Rgb(0xFF8AB0),
                0.12f + 0.04f * static_cast<float>(i % 3));
  }
  DrawCentredLabel(canvas, "JEALOUSY METER", 400, 40, 28, Rgb(0xFFE0EC));
  DrawPanel(canvas, 110, 120, 690, 520, 0.7f);
  const int low = std::min(level, kMiddle);
  const int high = std::max(level, kMiddle);
  for (int step = 1; step <= kSteps; ++step) {
    const float gap = 0.012f;
    const float from = kPi + kPi * static_cast<float>(step - 1) / kSteps + gap;
    const float to = kPi + kPi * static_cast<float>(step) / kSteps - gap;
    const Mask sector = Sector(from, to, kInner, kOuter);
    const bool lit = step >= low && step <= high;
    canvas.Fill(sector, lit ? StepColour(step) : Scaled(StepColour(step), 0.35f));
    if (lit) canvas.Fill(sector.Blurred(6), StepColour(step), 0.4f);
  }
  DrawCentredLabel(canvas, "CALM", 175, 440, 16, Rgb(0xB8D0FF));
  DrawCentredLabel(canvas, "JEALOUS", 625, 440, 16, Rgb(0xFFB0C0));
  // The needle and the heart on its pivot.
  const float angle = StepAngle(static_cast<float>(level));
  const Vec2 tip{kPivot.x + (kOuter - 6) * std::cos(angle),
                 kPivot.y + (kOuter - 6) * std::sin(angle)};
  const Mask needle = StrokeMask({kPivot, tip}, 12, 3);
  canvas.Fill(needle.Shifted(3, 4).Blurred(3), Rgb(0x100410), 0.6f);
  canvas.Fill(needle, Rgb(0xFFF6E8));
  canvas.Fill(Heart(kPivot, 34).Blurred(6), Rgb(0xFF6A90), 0.5f);
  canvas.Fill(Heart(kPivot, 30), Rgb(0xE83A5A));
  canvas.Fill(EllipseMask({kPivot.x - 9, kPivot.y - 10}, {6, 4}, -0.5f), Rgb(0xFFD0DC), 0.8f);
  DrawCentredLabel(canvas, "LEVEL " + std::to_string(level), 400, 480, 16, Rgb(0xFFE0EC));
  return canvas;
}

}  // namespace

Canvas PaintJealousyMeter(int level) {
  return PaintMeter(std::clamp(level, 1, kSteps));
}

}  // namespace vrd::demo_art
