// The pictures of the stargazing scene: the shooting star as animation frames, the tall
// night sky the camera pans across, and the small star sprite that drifts over the hill.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "demo/art/pictures.h"
#include "demo/art/png_file.h"
#include "demo/art/sky.h"

namespace vrd::demo_art {
namespace {

constexpr int kFrameWidth = 400;  // shown doubled by the quick animation form
constexpr int kFrameHeight = 300;
constexpr int kFrames = 36;
constexpr int kFramesPerGroup = 6;  // a key frame, four partial frames, a sync frame
constexpr int kPartWidth = 96;
constexpr int kPartHeight = 72;

Canvas SmallSky() {
  Canvas canvas(kFrameWidth, kFrameHeight);
  PaintSkyGradient(canvas, {{0.0f, Rgb(0x040822)}, {0.7f, Rgb(0x141A52)}, {1.0f, Rgb(0x2C2A66)}},
                   0.1f, 5001);
  StarField stars;
  stars.count = 260;
  stars.lowest_y = 320;
  stars.seed = 5002;
  PaintStars(canvas, stars);
  return canvas;
}

// Where the head of the star is in frame k: from the upper right to the lower left.
Vec2 HeadAt(int k) {
  const float t = static_cast<float>(k) / (kFrames - 1);
  return {360.0f - 300.0f * t, 30.0f + 200.0f * t};
}

// The sky with the star's trail up to frame k.
Canvas SkyAtFrame(const Canvas& sky, int k) {
  Canvas frame = sky;
  const Vec2 head = HeadAt(k);
  const Vec2 tail = HeadAt(std::max(0, k - 8)) + Vec2{30, -20};
  PaintMeteor(frame, head, tail, 2.5f, 1.0f);
  return frame;
}

int Clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

std::string WriteMeteorAnimation(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return folder.string() + ": " + error.message();
  const Canvas sky = SmallSky();
  std::string description = "# The shooting star over the hill, 30 frames a second.\n";
  description += "period 33\nsound sound.wav\n";
  for (int k = 0; k < kFrames; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%02d.png", k);
    const int place = k % kFramesPerGroup;
    if (place == kFramesPerGroup - 1) {
      description += "sync\n";
      continue;
    }
    const Canvas frame = SkyAtFrame(sky, k);
    if (place == 0) {
      if (auto message = WritePng(folder / name, frame, PngChannels::kRgb); !message.empty()) {
        return message;
      }
      description += std::string("key ") + name + "\n";
      continue;
    }
    // Only the part of the sky around the head changes.
    const Vec2 head = HeadAt(k);
    const int x = Clamp(static_cast<int>(head.x) - kPartWidth / 2, 0, kFrameWidth - kPartWidth);
    const int y = Clamp(static_cast<int>(head.y) - kPartHeight / 2, 0, kFrameHeight - kPartHeight);
    Canvas part(kPartWidth, kPartHeight);
    part.DrawOver(frame, -x, -y);
    if (auto message = WritePng(folder / name, part, PngChannels::kRgb); !message.empty()) {
      return message;
    }
    description +=
        "part " + std::string(name) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  std::ofstream out(folder / "anim.txt", std::ios::trunc);
  out << description;
  return out ? std::string() : folder.string() + ": cannot write anim.txt";
}

Canvas PaintTallSky() {
  Canvas canvas(800, 1200);
  PaintSkyGradient(
      canvas,
      {{0.0f, Rgb(0x02041A)}, {0.45f, Rgb(0x0C1244)}, {0.8f, Rgb(0x2A2A68)}, {1.0f, Rgb(0x6A4A7A)}},
      0.1f, 5101);
  PaintMilkyWay(canvas, {120, 1150}, {700, 0}, 110, 0.4f, 5102);
  StarField stars;
  stars.count = 1500;
  stars.lowest_y = 1180;
  stars.band_share = 0.4f;
  stars.band_from = {120, 1150};
  stars.band_to = {700, 0};
  stars.seed = 5103;
  PaintStars(canvas, stars);
  // The hill's dark edge at the bottom, where the pan ends.
  canvas.Fill(EllipseMask({400, 1330}, {720, 230}), Rgb(0x080A14));
  return canvas;
}

Canvas PaintStarSprite() {
  constexpr int kSide = 48;
  Canvas sprite(kSide, 2 * kSide);
  // The image half: a small glowing star on black.
  sprite.PaintEverywhere([](float, float) { return Rgb(0x000000); });
  const Vec2 centre{kSide / 2.0f, kSide / 2.0f};
  sprite.AddGlow(centre, 9.0f, Rgb(0xFFF2B0), 1.0f);
  sprite.AddGlow(centre, 3.0f, Rgb(0xFFFFFF), 1.0f);
  // The mask half below it: the same glow in grey, opaque at the centre.
  const Vec2 mask_centre{centre.x, centre.y + kSide};
  sprite.AddGlow(mask_centre, 11.0f, Rgb(0xFFFFFF), 1.0f);
  return sprite;
}

}  // namespace vrd::demo_art
