// Map mode's pictures: the town drawn as a chart ("amapa" by night, "amapb" at dusk) with its
// thirteen places, and the six characters' icons "mapchar". The places sit where the data
// script "mapctrl" puts the icons (their top-left corners); each is marked by a round pad the
// 80 x 80 icon covers, with its name below.
#include <array>
#include <cmath>

#include "demo/art/noise.h"
#include "demo/art/ornaments.h"
#include "demo/art/pictures.h"
#include "demo/art/sprite_layout.h"

namespace vrd::demo_art {
namespace {

struct Place {
  float x, y;  // the icon's top-left corner
  const char* name;
};
constexpr std::array<Place, 13> kPlaces = {{
    {100, 50, "HILL"},
    {270, 40, "SHRINE"},
    {440, 60, "SCHOOL"},
    {610, 40, "TOWER"},
    {120, 200, "PARK"},
    {300, 190, "LIBRARY"},
    {460, 210, "CAFE"},
    {620, 200, "SHOPS"},
    {100, 350, "RIVER"},
    {280, 360, "BRIDGE"},
    {450, 350, "HOME"},
    {620, 360, "STATION"},
    {360, 490, "HARBOR"},
}};

struct ChartLook {
  std::vector<GradientStop> ground;
  Color road;
  Color water;
  Color pad;
  Color ink;
  std::uint32_t seed;
};

Vec2 Centre(const Place& place) {
  return {place.x + 40, place.y + 40};
}

Canvas PaintChart(const ChartLook& look) {
  Canvas chart(800, 600);
  const SmoothField grain(
      800, 600, 8, [&](float x, float y) { return FractalNoise(x / 90, y / 90, 3, look.seed); });
  chart.PaintEverywhere([&](float x, float y) {
    const Color base = SampleGradient(look.ground, y / 600);
    return Scaled(base, 0.9f + 0.2f * grain.At(x, y));
  });
  // The river winds down the left and out along the bottom to the harbour.
  std::vector<Vec2> river;
  for (float y = -10; y <= 610; y += 10) {
    river.push_back({40 + 30 * std::sin(y / 70), y});
  }
  chart.Fill(StrokeMask(river, 34, 46), look.water, 0.9f);
  chart.Fill(StrokeMask({{20, 560}, {200, 545}, {400, 590}, {820, 580}}, 30, 50), look.water, 0.9f);
  // Roads between neighbouring places, then the grid of the streets.
  const auto road = [&](int a, int b) {
    chart.Fill(StrokeMask({Centre(kPlaces[a]), Centre(kPlaces[b])}, 7, 7), look.road, 0.55f);
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int at = row * 4 + column;
      if (column < 3) road(at, at + 1);
      if (row < 2) road(at, at + 4);
    }
  }
  road(9, 12);
  road(10, 12);
  for (float x = 170; x < 800; x += 90) {
    chart.Fill(StrokeMask({{x, 20}, {x + 20, 580}}, 1, 1), look.road, 0.12f);
  }
  for (float y = 120; y < 600; y += 90) {
    chart.Fill(StrokeMask({{110, y}, {790, y - 15}}, 1, 1), look.road, 0.12f);
  }
  // The hill's contour lines around the first place.
  for (int ring = 1; ring <= 4; ++ring) {
    const float r = 40.0f + 18.0f * static_cast<float>(ring);
    chart.Fill(Ring(EllipseMask(Centre(kPlaces[0]), {r * 1.3f, r}),
                    EllipseMask(Centre(kPlaces[0]), {r * 1.3f - 1.5f, r - 1.5f})),
               look.ink, 0.18f);
  }
  for (const Place& place : kPlaces) {
    const Vec2 c = Centre(place);
    chart.Fill(CircleMask(c, 44).Blurred(6), look.pad, 0.35f);
    chart.Fill(CircleMask(c, 40), look.pad, 0.8f);
    chart.Fill(Ring(CircleMask(c, 42), CircleMask(c, 40)), Rgb(kGold), 0.9f);
    DrawCentredLabel(chart, place.name, c.x, place.y + 86, 9, look.ink);
  }
  // A compass rose in the corner.
  chart.Fill(PolygonMask(StarPoints({752, 540}, 30, 8, 0)), Rgb(kGold), 0.8f);
  DrawCentredLabel(chart, "N", 752, 494, 12, look.ink);
  return chart;
}

struct Character {
  Color hair;
  Color clothes;
  bool cat;
};
constexpr std::array<Character, 6> kCharacters = {{
    {Rgb(0x3A2A4A), Rgb(0xE07A9A), false},  // Mina
    {Rgb(0x2A2018), Rgb(0x4A6AB0), false},  // Sorato
    {Rgb(0xE8C060), Rgb(0x5AA070), false},
    {Rgb(0xB04030), Rgb(0xE8E0D0), false},
    {Rgb(0xB8B8C0), Rgb(0x6A5040), false},
    {Rgb(0x181820), Rgb(0x181820), true},  // the cat that sleeps by the harbour
}};

Canvas IconLook(const Character& who, bool lit) {
  Canvas icon(80, 80);
  const Vec2 c{40, 40};
  const Mask medal = CircleMask(c, 36);
  icon.FillShaded(medal, [lit](float, float y) {
    return lit ? Mix(Rgb(0xFFF1C0), Rgb(0xF0B850), y / 80)
               : Mix(Rgb(0x9FB4E8), Rgb(0x3A4A8A), y / 80);
  });
  const Color skin = Rgb(0xF6D8C0);
  Canvas figure(80, 80);
  if (who.cat) {
    figure.Fill(EllipseMask({40, 70}, {24, 18}), who.hair);
    figure.Fill(CircleMask({40, 44}, 17), who.hair);
    figure.Fill(PolygonMask({{25, 40}, {28, 20}, {38, 32}}), who.hair);
    figure.Fill(PolygonMask({{55, 40}, {52, 20}, {42, 32}}), who.hair);
    figure.Fill(EllipseMask({33, 44}, {3, 4}), Rgb(0xF0E060));
    figure.Fill(EllipseMask({47, 44}, {3, 4}), Rgb(0xF0E060));
  } else {
    figure.Fill(EllipseMask({40, 78}, {27, 18}), who.clothes);
    figure.Fill(EllipseMask({40, 38}, {19, 18}), who.hair);
    figure.Fill(EllipseMask({40, 45}, {14, 15}), skin);
    figure.Fill(EllipseMask({40, 33}, {17, 9}), who.hair);
    figure.Fill(EllipseMask({35, 46}, {1.8f, 2.4f}), Rgb(0x2A2030));
    figure.Fill(EllipseMask({45, 46}, {1.8f, 2.4f}), Rgb(0x2A2030));
    figure.Fill(StrokeMask({{37, 53}, {40, 54.5f}, {43, 53}}, 1.2f, 1.2f), Rgb(0xB05050));
  }
  figure.KeepOnly(medal);
  icon.DrawOver(figure, 0, 0);
  const Mask rim = Ring(CircleMask(c, 38), CircleMask(c, 35));
  if (lit) {
    icon.Fill(Ring(CircleMask(c, 40), CircleMask(c, 35)).Blurred(2), Rgb(0xFFF6D8));
  }
  icon.Fill(rim, lit ? Rgb(0xFFFFFF) : Rgb(kGold));
  return icon;
}

}  // namespace

Canvas PaintTownChart(bool dusk) {
  if (dusk) {
    return PaintChart({{{0.0f, Rgb(0x5A3A6A)}, {0.6f, Rgb(0x8A5A6A)}, {1.0f, Rgb(0xB07A5A)}},
                       Rgb(0xFFE0B0),
                       Rgb(0x3A4A8A),
                       Rgb(0x4A2A4A),
                       Rgb(0xFFF1D8),
                       7401});
  }
  return PaintChart({{{0.0f, Rgb(0x0C1238)}, {0.6f, Rgb(0x18205A)}, {1.0f, Rgb(0x232A6A)}},
                     Rgb(0xC8D6FF),
                     Rgb(0x081030),
                     Rgb(0x0A0E2A),
                     Rgb(0xE4ECFF),
                     7400});
}

Canvas PaintMapIcons() {
  // Character c (1-6) in column (c - 1) % 3 and row group (c - 1) / 3; each cell is 160 x 160:
  // the icon beside its opacity, the normal look above the lit one.
  Canvas sheet(480, 320);
  std::array<Canvas, 12> looks = {IconLook(kCharacters[0], false), IconLook(kCharacters[0], true),
                                  IconLook(kCharacters[1], false), IconLook(kCharacters[1], true),
                                  IconLook(kCharacters[2], false), IconLook(kCharacters[2], true),
                                  IconLook(kCharacters[3], false), IconLook(kCharacters[3], true),
                                  IconLook(kCharacters[4], false), IconLook(kCharacters[4], true),
                                  IconLook(kCharacters[5], false), IconLook(kCharacters[5], true)};
  sheet.PaintEverywhere([&](float fx, float fy) {
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const int character = (y / 160) * 3 + x / 160;
    const bool lit = y % 160 >= 80;
    const Canvas& look = looks[static_cast<std::size_t>(character * 2 + (lit ? 1 : 0))];
    const int ix = x % 160;
    const int iy = y % 80;
    return ix < 80 ? ColourAt(look, ix, iy) : Grey(AlphaAt(look, ix - 80, iy));
  });
  return sheet;
}

}  // namespace vrd::demo_art
