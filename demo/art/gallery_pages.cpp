// The picture gallery and the music room: each page as three pictures (the page, its lit look
// and its look with the pictures in place), the plate over a picture not yet seen, and the
// digits of the completion percentage. The layout is the one the data script "view" gives.
#include <array>
#include <string>
#include <vector>

#include "demo/art/ornaments.h"
#include "demo/art/pictures.h"
#include "demo/art/sprite_layout.h"
#include "demo/art/stroke_font.h"

namespace vrd::demo_art {
namespace {

constexpr int kThumbWidth = 200;
constexpr int kThumbHeight = 150;
// Entry corners 1-6 of every gallery page, as in "view".
constexpr std::array<std::array<float, 2>, 6> kEntries = {
    {{45, 90}, {300, 90}, {555, 90}, {45, 300}, {300, 300}, {555, 300}}};
struct Rect {
  float x1, y1, x2, y2;
};
constexpr Rect kNext{690, 532, 790, 592};
constexpr Rect kPrev{580, 532, 680, 592};
constexpr Rect kExit{690, 8, 790, 58};

enum class PageLook { kPage, kLit, kOpen };

ButtonLook ButtonLookOf(PageLook look) {
  return look == PageLook::kPage  ? ButtonLook::kNormal
         : look == PageLook::kLit ? ButtonLook::kLit
                                  : ButtonLook::kPressed;
}

void DrawButtonIn(Canvas& canvas, const Rect& r, std::string_view label, PageLook look) {
  DrawButton(canvas, r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2, label, ButtonLookOf(look));
}

// The gallery pages' pictures, painted once.
const std::vector<Canvas>& Thumbnails() {
  static const std::vector<Canvas> thumbnails = [] {
    std::vector<Canvas> all;
    for (Canvas (*paint)() : {PaintHillDusk, PaintHillNight, PaintTownNight, PaintSkyMeteor,
                              PaintTownMap, PaintTitleScreen, PaintEndCard}) {
      all.push_back(Downscaled(paint(), kThumbWidth, kThumbHeight));
    }
    return all;
  }();
  return thumbnails;
}

// Which thumbnail each entry of page 1 and 2 shows.
const std::vector<std::vector<int>> kPageEntries = {{0, 1, 2, 3, 4, 5}, {6}};

Canvas PaintGalleryPage(int page, PageLook look) {
  Canvas canvas = PaintModeBackdrop(7200);
  DrawCentredLabel(canvas, "GALLERY", 150, 24, 22, Rgb(kPaleGold));
  const std::vector<int>& entries = kPageEntries[static_cast<std::size_t>(page)];
  for (std::size_t n = 0; n < kEntries.size(); ++n) {
    const float x = kEntries[n][0];
    const float y = kEntries[n][1];
    DrawPanel(canvas, x - 8, y - 8, x + kThumbWidth + 8, y + kThumbHeight + 8, 0.9f);
    canvas.Fill(RectMask(x, y, x + kThumbWidth, y + kThumbHeight), Rgb(0x070A1E));
    if (n >= entries.size() || look == PageLook::kPage) continue;
    canvas.DrawOver(Thumbnails()[static_cast<std::size_t>(entries[n])], static_cast<int>(x),
                    static_cast<int>(y));
    if (look == PageLook::kLit) {
      const Mask frame = RectMask(x, y, x + kThumbWidth, y + kThumbHeight);
      canvas.AddLight(frame, Rgb(0x4A3A20), 0.5f);
      canvas.Fill(Ring(frame, RectMask(x + 3, y + 3, x + kThumbWidth - 3, y + kThumbHeight - 3)),
                  Rgb(0xFFE7A0));
    }
  }
  // The completion percentage: the engine puts its digits at (192, 535), three places.
  DrawPanel(canvas, 12, 524, 452, 596, 0.85f);
  DrawCentredLabel(canvas, "SEEN", 100, 552, 16, Rgb(kInk));
  canvas.Fill(LatinTextMask("%", 396, 546, 36, 4, 0), Rgb(kPaleGold));
  DrawCentredLabel(canvas, "PAGE " + std::to_string(page + 1) + "/2", 516, 556, 12, Rgb(0xAFC0E8));
  DrawButtonIn(canvas, kNext, "NEXT", look);
  DrawButtonIn(canvas, kPrev, "PREV", look);
  DrawButtonIn(canvas, kExit, "EXIT", look);
  return canvas;
}

// The music room: the track list in the middle, play and stop below it.
constexpr Rect kTrack{280, 200, 520, 260};
constexpr Rect kPlay{250, 470, 390, 530};
constexpr Rect kStop{410, 470, 550, 530};

Canvas PaintMusicPage(PageLook look) {
  Canvas canvas = PaintModeBackdrop(7300);
  DrawCentredLabel(canvas, "MUSIC ROOM", 400, 90, 24, Rgb(kPaleGold));
  DrawPanel(canvas, 230, 170, 570, 450);
  DrawButton(canvas, kTrack.x1 + 2, kTrack.y1 + 2, kTrack.x2 - 2, kTrack.y2 - 2, "1 NIGHT THEME",
             look == PageLook::kLit ? ButtonLook::kLit : ButtonLook::kNormal);
  for (float y = 290; y < 440; y += 40) {
    canvas.Fill(StrokeMask({{290, y}, {510, y}}, 1, 1), Rgb(0x8FA6E0), 0.2f);
  }
  // Play (a triangle) and stop (a square) drawn beside their words.
  DrawButtonIn(canvas, kPlay, "PLAY", look);
  DrawButtonIn(canvas, kStop, "STOP", look);
  DrawButtonIn(canvas, kExit, "EXIT", look);
  return canvas;
}

Canvas PaintPlateLook() {
  Canvas plate(kThumbWidth, kThumbHeight);
  const Mask card = RoundedRectMask(0, 0, kThumbWidth, kThumbHeight, 10);
  plate.FillShaded(
      card, [](float, float y) { return Mix(Rgb(0x2A3570), Rgb(0x0C1030), y / kThumbHeight); });
  plate.Fill(Ring(card, RoundedRectMask(3, 3, kThumbWidth - 3, kThumbHeight - 3, 8)), Rgb(kGold));
  const Vec2 centre{kThumbWidth / 2.0f, 62};
  plate.Fill(CircleMask(centre, 26).Blurred(8), Rgb(0x8FA6E0), 0.35f);
  plate.Fill(PolygonMask(StarPoints(centre, 26, 11, 0)), Rgb(0x5A6AA8));
  plate.Fill(PolygonMask(StarPoints(centre, 20, 8.5f, 0)), Rgb(0x8FA6E0));
  DrawCentredLabel(plate, "NOT YET SEEN", kThumbWidth / 2.0f, 108, 10, Rgb(0xAFC0E8));
  return plate;
}

}  // namespace

Canvas PaintGalleryPicture(int page, int look) {
  return PaintGalleryPage(page, static_cast<PageLook>(look));
}

Canvas PaintMusicRoomPicture(int look) {
  return PaintMusicPage(static_cast<PageLook>(look));
}

Canvas PaintGalleryPlate() {
  return SideBySide(PaintPlateLook());
}

Canvas PaintPercentDigits() {
  // Rows 60 d to 60 d + 59 hold digit d: 64 pixels of colour, then 64 of opacity.
  constexpr int kDigitWidth = 64;
  constexpr int kDigitHeight = 60;
  Canvas digits(kDigitWidth, 10 * kDigitHeight);
  for (int d = 0; d < 10; ++d) {
    const float top = static_cast<float>(d * kDigitHeight);
    const std::string text(1, static_cast<char>('0' + d));
    const float height = 44;
    const Mask glyph = LatinTextMask(text, (kDigitWidth - LatinTextWidth(text, height, 0)) / 2,
                                     top + 8, height, 6.5f, 0);
    digits.Fill(glyph.Blurred(3), Rgb(0x02030A), 0.8f);
    digits.FillShaded(glyph, [top](float, float y) {
      return Mix(Rgb(0xFFF6D8), Rgb(0xE0A83A), (y - top - 8) / 44);
    });
  }
  return SideBySide(digits);
}

}  // namespace vrd::demo_art
