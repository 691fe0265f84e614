// A quiet street of the town below the hill, late in the evening: rows of houses with lit
// windows, a street lamp, overhead wires and a crescent moon.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/art/noise.h"
#include "demo/art/pictures.h"
#include "demo/art/sky.h"

namespace vrd::demo_art {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr float kStreetTop = 528;  // where the houses' garden walls meet the road

const Color kWindowTop = Rgb(0xFFE2A0);
const Color kWindowBottom = Rgb(0xFFA552);

// The skyline behind the street: rooftops of the next blocks, hazy and dark, with a few
// small lit windows.
void PaintFarRooftops(Canvas& canvas, Random& random) {
  const Color roof = Rgb(0x1C2150);
  float x = -10;
  while (x < kWidth + 10) {
    const float width = random.Range(38, 85);
    const float top = random.Range(330, 385);
    std::vector<Vec2> outline;
    const int kind = static_cast<int>(random.Next() % 3);
    if (kind == 0) {  // gable roof
      outline = {
          {x, top + 18}, {x + width / 2, top}, {x + width, top + 18}, {x + width, 560}, {x, 560}};
    } else if (kind == 1) {  // flat roof with a water tank
      outline = {{x, top}, {x + width, top}, {x + width, 560}, {x, 560}};
      canvas.Fill(RectMask(x + width * 0.6f, top - 12, x + width * 0.85f, top), roof);
    } else {  // one-sided slope
      outline = {{x, top}, {x + width, top + 14}, {x + width, 560}, {x, 560}};
    }
    canvas.Fill(PolygonMask(outline), roof);
    for (float wy = top + 26; wy < 500; wy += 16) {
      for (float wx = x + 6; wx < x + width - 8; wx += 12) {
        if (random.Unit() < 0.12f) {
          canvas.Fill(RectMask(wx, wy, wx + 5, wy + 6), Mix(kWindowTop, kWindowBottom, 0.5f), 0.8f);
          canvas.AddGlow({wx + 2.5f, wy + 3}, 6, kWindowBottom, 0.06f);
        }
      }
    }
    x += width + random.Range(-4, 6);
  }
}

struct House {
  float left;
  float right;
  float wall_top;
  float roof_peak;
  Color wall;
};

void PaintWindow(Canvas& canvas, float x0, float y0, float x1, float y1, bool lit, bool curtain) {
  const Color frame = Rgb(0x0E1126);
  canvas.Fill(RectMask(x0 - 3, y0 - 3, x1 + 3, y1 + 3), frame);
  if (lit) {
    canvas.FillShaded(RectMask(x0, y0, x1, y1), [&](float, float y) {
      return Mix(kWindowTop, kWindowBottom, (y - y0) / (y1 - y0));
    });
    if (curtain) {
      // A half-drawn curtain: the light shows through it, dimmer and redder.
      canvas.Fill(RectMask(x0, y0, x0 + (x1 - x0) * 0.45f, y1), Rgb(0xC76A4A), 0.6f);
    }
    canvas.AddGlow({(x0 + x1) / 2, (y0 + y1) / 2}, (x1 - x0) * 0.9f, kWindowBottom, 0.12f);
  } else {
    canvas.FillShaded(RectMask(x0, y0, x1, y1), [&](float, float y) {
      // Dark glass with the sky faintly reflected in its upper part.
      return Mix(Rgb(0x2C3566), Rgb(0x141830), (y - y0) / (y1 - y0));
    });
  }
  // Window bars.
  canvas.Fill(RectMask((x0 + x1) / 2 - 1.5f, y0, (x0 + x1) / 2 + 1.5f, y1), frame);
  canvas.Fill(RectMask(x0, (y0 + y1) / 2 - 1.2f, x1, (y0 + y1) / 2 + 1.2f), frame, 0.8f);
}

void PaintHouses(Canvas& canvas, Random& random) {
  const House houses[] = {
      {-30, 215, 352, 292, Rgb(0x2A2D52)},
      {232, 455, 372, 318, Rgb(0x30305A)},
      {470, 640, 340, 286, Rgb(0x272B4E)},
      {655, 830, 362, 300, Rgb(0x2D2F56)},
  };
  const Color roof = Rgb(0x121632);
  const Color roof_edge = Rgb(0x4A5690);
  for (const House& house : houses) {
    const float middle = (house.left + house.right) / 2;
    // Wall, darker towards the ground where the garden wall's shadow falls.
    canvas.FillShaded(RectMask(house.left, house.wall_top, house.right, kStreetTop),
                      [&](float, float y) {
                        const float t = (y - house.wall_top) / (kStreetTop - house.wall_top);
                        return Mix(house.wall, Scaled(house.wall, 0.55f), t);
                      });
    // Windows in one or two rows.
    const int columns = std::max(1, static_cast<int>((house.right - house.left) / 80));
    const float cell = (house.right - house.left) / columns;
    for (int c = 0; c < columns; ++c) {
      const float x0 = house.left + cell * c + cell * 0.25f;
      const float x1 = x0 + std::min(cell * 0.5f, 52.0f);
      const bool lit = random.Unit() < 0.7f;
      PaintWindow(canvas, x0, house.wall_top + 30, x1, house.wall_top + 78, lit,
                  lit && random.Unit() < 0.4f);
    }
    // Gable roof with deep eaves; moonlight catches its upper edge.
    const std::vector<Vec2> roof_outline = {{house.left - 16, house.wall_top + 6},
                                            {middle, house.roof_peak},
                                            {house.right + 16, house.wall_top + 6},
                                            {house.right + 16, house.wall_top + 14},
                                            {house.left - 16, house.wall_top + 14}};
    const Mask roof_mask = PolygonMask(roof_outline);
    canvas.FillShaded(roof_mask, [&](float x, float y) {
      // Roof tiles: faint horizontal courses.
      const float courses = 0.85f + 0.15f * std::sin(y * 1.3f + std::abs(x - middle) * 0.55f);
      return Scaled(roof, courses);
    });
    canvas.Fill(Subtract(roof_mask, roof_mask.Shifted(0, 2)), roof_edge, 0.8f);
    // Shadow of the eaves on the wall.
    canvas.Fill(
        RectMask(house.left, house.wall_top + 14, house.right, house.wall_top + 24).Blurred(3),
        Rgb(0x0A0C1C), 0.5f);
  }
}

// Block walls in front of the houses, the road, and the lamp's pool of light on both.
void PaintStreet(Canvas& canvas) {
  const Mask wall = RectMask(-5, 488, kWidth + 5, kStreetTop);
  canvas.FillShaded(wall, [](float x, float y) {
    // Concrete blocks: a grid of slightly darker joints.
    const bool joint = std::fmod(y - 488, 13.0f) < 1.3f ||
                       std::fmod(x + (static_cast<int>((y - 488) / 13) % 2) * 17, 34.0f) < 1.3f;
    const float grain = 0.9f + 0.2f * TiledGrain(static_cast<int>(x), static_cast<int>(y));
    return Scaled(joint ? Rgb(0x22253E) : Rgb(0x3A3D5C), grain);
  });
  canvas.Fill(RectMask(-5, 484, kWidth + 5, 490), Rgb(0x4A4E70));
  canvas.FillShaded(RectMask(-5, kStreetTop, kWidth + 5, kHeight + 5), [](float x, float y) {
    const float grain =
        0.92f + 0.16f * TiledGrain(static_cast<int>(x) + 13, static_cast<int>(y) + 7);
    const float distance = (y - kStreetTop) / (kHeight - kStreetTop);
    return Scaled(Mix(Rgb(0x202238), Rgb(0x15162A), distance), grain);
  });
  // The white line at the road's edge.
  canvas.Fill(RectMask(-5, 548, kWidth + 5, 552), Rgb(0x9A9CB8), 0.7f);
}

void PaintStreetLamp(Canvas& canvas, Vec2 foot) {
  const Color pole = Rgb(0x0C0F20);
  const Vec2 top{foot.x, foot.y - 300};
  const Vec2 lamp{foot.x - 46, top.y + 10};
  canvas.Fill(StrokeMask({foot, top}, 9, 6), pole);
  canvas.Fill(StrokeMask({top, {top.x - 10, top.y - 8}, {lamp.x + 8, lamp.y - 8}, lamp}, 5, 4),
              pole);
  canvas.Fill(EllipseMask(lamp + Vec2{0, 3}, {14, 5}), pole);
  canvas.Fill(EllipseMask(lamp + Vec2{0, 8}, {9, 3}), Rgb(0xFFF6E0));
  canvas.AddGlow(lamp + Vec2{0, 8}, 28, Rgb(0xFFF0D0), 0.55f);
  canvas.AddGlow(lamp + Vec2{0, 8}, 90, Rgb(0xFFD9A0), 0.2f);
  // The pool of light on the road and the wall below the lamp.
  canvas.AddLight(EllipseMask({lamp.x, 565}, {150, 28}).Blurred(12), Rgb(0xFFD9A0), 0.3f);
  canvas.AddLight(EllipseMask({lamp.x, 505}, {95, 40}).Blurred(14), Rgb(0xFFD9A0), 0.18f);
}

// A utility pole and the sagging wires strung from it.
void PaintWires(Canvas& canvas) {
  const Color dark = Rgb(0x090B18);
  canvas.Fill(StrokeMask({{96, 600}, {104, 150}}, 13, 9), dark);
  canvas.Fill(RectMask(70, 176, 140, 182), dark);
  canvas.Fill(RectMask(80, 205, 130, 210), dark);
  struct Wire {
    Vec2 from;
    Vec2 to;
    float sag;
  };
  const Wire wires[] = {{{72, 178}, {820, 214}, 34},
                        {{138, 179}, {820, 236}, 30},
                        {{82, 207}, {820, 262}, 26},
                        {{-20, 160}, {72, 178}, 4},
                        {{-20, 195}, {82, 207}, 4}};
  for (const Wire& wire : wires) {
    std::vector<Vec2> points;
    for (int i = 0; i <= 40; ++i) {
      const float t = i / 40.0f;
      Vec2 p = Lerp(wire.from, wire.to, t);
      p.y += wire.sag * 4 * t * (1 - t);  // a parabola is close enough to the catenary
      points.push_back(p);
    }
    canvas.Fill(StrokeMask(points, 1.6f, 1.6f), dark, 0.9f);
  }
}

}  // namespace

Canvas PaintTownNight() {
  Canvas canvas(kWidth, kHeight);
  PaintSkyGradient(canvas,
                   {{0.0f, Rgb(0x070B24)},
                    {0.4f, Rgb(0x141B4E)},
                    {0.62f, Rgb(0x2D2F6C)},
                    {0.75f, Rgb(0x4F3F78)}},
                   0.08f, 3003);
  StarField stars;
  stars.count = 160;
  stars.lowest_y = 340;
  stars.brightness = 0.8f;
  stars.horizon_fade = 120;
  stars.seed = 3004;
  PaintStars(canvas, stars);
  // A crescent moon: a disc with a slightly offset disc taken out of it.
  const Vec2 moon{640, 96};
  canvas.AddGlow(moon, 70, Rgb(0x9FB0FF), 0.18f);
  const Mask crescent = Subtract(CircleMask(moon, 30), CircleMask(moon + Vec2{-13, -9}, 27));
  canvas.Fill(crescent, Rgb(0xFFF4D2));
  canvas.AddGlow(moon + Vec2{12, 8}, 26, Rgb(0xFFF0C0), 0.25f);

  Random random(3005);
  PaintFarRooftops(canvas, random);
  PaintWires(canvas);
  PaintHouses(canvas, random);
  PaintStreet(canvas);
  PaintStreetLamp(canvas, {520, 560});
  return canvas;
}

}  // namespace vrd::demo_art
