// The recollection screen "ss_kaiso" and its lit twin "ss_kaiso2": six chapter tabs, the list
// of scenes, the record-slot panel with its ten slot buttons, and the seven buttons. The engine
// draws the scene titles and playlists itself and copies the lit look of a tab, button or slot
// rectangle by rectangle from the twin, so both are painted from one layout.
#include <string>

#include "demo/art/ornaments.h"
#include "demo/art/pictures.h"
#include "demo/art/stroke_font.h"

namespace vrd::demo_art {
namespace {

struct Box {
  float x, y, w, h;
};

// Tab hit areas: x from left to right - 1, y 33 to 125.
constexpr float kTabLeft[] = {62, 126, 184, 254, 318, 382};
constexpr float kTabRight[] = {120, 182, 254, 310, 374, 438};
constexpr const char* kTabLabels[] = {"I", "II", "III", "IV", "V", "VI"};

struct Button {
  Box box;
  const char* label;
};
constexpr Button kButtons[] = {
    {{626, 0, 172, 34}, "BACK"},  {{707, 531, 80, 69}, "PLAY"}, {{550, 531, 80, 69}, "CLEAR"},
    {{628, 531, 64, 69}, "DEL"},  {{240, 504, 120, 55}, "ADD"}, {{107, 504, 120, 55}, "VIEW"},
    {{473, 531, 80, 69}, "NAME"},
};

void DrawTab(Canvas& canvas, int tab, bool lit) {
  const float x0 = kTabLeft[tab] + 2;
  const float x1 = kTabRight[tab] - 1;
  const Mask card = RoundedRectMask(x0, 34, x1, 124, 10);
  if (lit) {
    canvas.Fill(card.Blurred(4), Rgb(0xFFD98A), 0.45f);
    canvas.FillShaded(
        card, [](float, float y) { return Mix(Rgb(0xFFE7A0), Rgb(0xD89A34), (y - 34) / 90); });
  } else {
    canvas.FillShaded(
        card, [](float, float y) { return Mix(Rgb(0x33407A), Rgb(0x141A3C), (y - 34) / 90); },
        0.9f);
  }
  canvas.Fill(Ring(card, RoundedRectMask(x0 + 2, 36, x1 - 2, 122, 8)),
              lit ? Rgb(0xFFF6D8) : Rgb(kGold), 0.9f);
  const float centre = (x0 + x1) / 2;
  canvas.Fill(PolygonMask(StarPoints({centre, 62}, 13, 5.5f, 0)),
              lit ? Rgb(0xFFFFFF) : Rgb(kPaleGold), lit ? 1.0f : 0.8f);
  DrawCentredLabel(canvas, kTabLabels[tab], centre, 90, 16, lit ? Rgb(kDarkInk) : Rgb(kInk));
}

void DrawSlotButton(Canvas& canvas, int slot, bool lit) {
  const float x = 470.0f + static_cast<float>(slot % 5) * 66;
  const float y = 467.0f + static_cast<float>(slot / 5) * 32;
  DrawButton(canvas, x + 2, y + 2, x + 64, y + 30, std::to_string(slot + 1),
             lit ? ButtonLook::kLit : ButtonLook::kNormal);
}

Canvas PaintRecollection(bool lit) {
  Canvas canvas = PaintModeBackdrop(7100);
  // The heading above the tabs and the book the scenes are listed in.
  DrawCentredLabel(canvas, "RECOLLECTION", 250, 10, 14, Rgb(kPaleGold));
  for (int tab = 0; tab < 6; ++tab) DrawTab(canvas, tab, lit);
  DrawPanel(canvas, 14, 128, 486, 502);
  for (const float x : {172.0f, 322.0f}) {
    canvas.Fill(StrokeMask({{x, 140}, {x, 494}}, 1, 1), Rgb(0x8FA6E0), 0.25f);
  }
  for (float y = 152; y < 500; y += 12) {
    canvas.Fill(StrokeMask({{24, y}, {476, y}}, 0.6f, 0.6f), Rgb(0x8FA6E0), 0.08f);
  }
  // The record-slot panel: the slot's name on top, two columns of fifteen places.
  DrawPanel(canvas, 476, 41, 789, 455);
  canvas.Fill(RoundedRectMask(486, 43, 780, 62, 5), Rgb(0x070A20), 0.6f);
  for (int i = 0; i < 30; ++i) {
    const float x = 480.0f + static_cast<float>(i / 15) * 160;
    const float y = 68.0f + static_cast<float>(i % 15) * 26;
    canvas.Fill(RoundedRectMask(x + 16, y - 2, x + 150, y + 20, 4), Rgb(0x070A20), 0.35f);
    const std::string number = std::to_string(i + 1);
    canvas.Fill(LatinTextMask(number, x, y + 5, 7, 1.1f, 1.5f), Rgb(kGold), 0.9f);
  }
  for (int slot = 0; slot < 10; ++slot) DrawSlotButton(canvas, slot, lit);
  for (const Button& button : kButtons) {
    const Box& b = button.box;
    DrawButton(canvas, b.x + 3, b.y + 3, b.x + b.w - 3, b.y + b.h - 3, button.label,
               lit ? ButtonLook::kLit : ButtonLook::kNormal);
  }
  // A star in the corner the buttons leave free.
  canvas.Fill(CircleMask({54, 540}, 18).Blurred(6), Rgb(0xFFD98A), 0.3f);
  canvas.Fill(PolygonMask(StarPoints({54, 540}, 20, 8, 0.2f)), Rgb(kPaleGold), 0.9f);
  return canvas;
}

}  // namespace

Canvas PaintRecollectionScreen() {
  return PaintRecollection(false);
}

Canvas PaintRecollectionScreenLit() {
  return PaintRecollection(true);
}

}  // namespace vrd::demo_art
