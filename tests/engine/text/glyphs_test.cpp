/*
 * Checks the glyph path from its small steps up to drawing on screen. Coverage becomes a level and
 * then a mask byte, a bitmap is placed in a 32 by 35 cell, and a shadow is blurred from that cell.
 * The fixture cases start the engine, where preparing a character code fills the current cell
 * through a cache and drawing blends that cell into a picture. Cell, colour and cache are state
 * shared through the form, so a new size or weight shows on cached characters only once the cache
 * is emptied or rebuilt.
 */
#include "engine/text/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/character_code.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"
#include "platform/fonts/face_substitution.h"
#include "platform/fonts/font_library.h"
#include "platform/fonts/font_lookup.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::text {
namespace {

using platform::Utf8ToCp932Lossy;
using platform::fonts::GlyphBitmap;

constexpr std::uint16_t kCodeA = 0x82A0;  // あ

// The smallest box around the non-zero bytes of a cell; empty() when none.
struct Box {
  // The edges start reversed, so the first lit pixel sets all four through min and max, and bottom
  // stays -1 when there is none. An empty box has a negative height and width, so test empty()
  // first.
  int top = kCellHeight, left = kCellWidth, bottom = -1, right = -1;  // inclusive
  bool empty() const { return bottom < 0; }
  int height() const { return bottom - top + 1; }
  int width() const { return right - left + 1; }
};

Box BoxOf(const GlyphCell& cell) {
  Box box;
  for (int row = 0; row < kCellHeight; ++row) {
    for (int column = 0; column < kCellWidth; ++column) {
      if (cell[static_cast<std::size_t>(row * kCellWidth + column)] == 0) continue;
      box.top = std::min(box.top, row);
      box.bottom = std::max(box.bottom, row);
      box.left = std::min(box.left, column);
      box.right = std::max(box.right, column);
    }
  }
  return box;
}

render::Picture Grey(int width, int height) {
  render::Picture picture;
  picture.Resize(width, height);
  picture.Fill(128, 128, 128);
  return picture;
}

// ---- Coverage levels

TEST(GlyphCoverageTest, LevelsBecomeMaskBytes) {
  struct Case {
    int level;
    int mask;
  };
  // Zero stays zero; the other values fit 90 + 3 * level capped at 255, so 1 gives 93, 54 gives
  // 252 and 55 already reaches the cap.
  for (const Case& c :
       std::vector<Case>{{0, 0}, {1, 93}, {2, 96}, {54, 252}, {55, 255}, {64, 255}}) {
    EXPECT_EQ(LevelToMask(c.level), c.mask) << "level " << c.level;
  }
}

// The listed values fit (coverage + 2) / 4 in whole numbers: 1 gives 0, 2 gives 1, 254 gives 64.
// The second half runs over all 256 inputs: no step may go down, and 65 distinct levels mean that
// none between 0 and 64 is skipped.
TEST(GlyphCoverageTest, EightBitCoverageGivesAllSixtyFiveLevelsInOrder) {
  struct Case {
    int coverage;
    int level;
  };
  for (const Case& c :
       std::vector<Case>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {128, 32}, {254, 64}, {255, 64}}) {
    EXPECT_EQ(CoverageLevel(static_cast<std::uint8_t>(c.coverage)), c.level) << c.coverage;
  }
  std::set<int> levels;
  for (int coverage = 0; coverage < 256; ++coverage) {
    levels.insert(CoverageLevel(static_cast<std::uint8_t>(coverage)));
    if (coverage > 0) {
      EXPECT_LE(CoverageLevel(static_cast<std::uint8_t>(coverage - 1)),
                CoverageLevel(static_cast<std::uint8_t>(coverage)));
    }
  }
  EXPECT_EQ(levels.size(), 65u);
}

// ---- Placement in the cell, from a rendered glyph of known geometry

TEST(GlyphPlacementTest, BitmapLandsBelowTheAscentLineAtTheOrigin) {
  // A bitmap's first row is 2 + ascent - top and its first column is left; what then falls outside
  // the cell is cut. In the fourth case 2 + 20 - 24 = -2 drops two of ten rows, leaving 0 to 7,
  // and left -3 leaves columns 0 to 6.
  struct Case {
    int ascent, top, left, width, rows;
    bool placed;
    Box box;  // expected cell box of the (fully covered) bitmap
  };
  const std::vector<Case> cases = {
      // A full-width character at a 32-pixel em: 2 + (28 - 27) = row 3.
      {28, 27, 1, 30, 30, true, {3, 1, 32, 30}},
      {28, 28, 0, 8, 10, true, {2, 0, 11, 7}},
      // A descender below the baseline.
      {28, -2, 4, 6, 6, true, {32, 4, 34, 9}},
      // Parts outside the cell are dropped: above, left, right, below.
      {20, 24, -3, 10, 10, true, {0, 0, 7, 6}},
      {28, 0, 28, 8, 8, true, {30, 28, 34, 31}},
      // 28 x 39 takes 1092 bytes; 29 wide pads to 32 x 35 = 1120: too large.
      {28, 27, 0, 28, 39, true, {3, 0, 34, 27}},
      {28, 27, 0, 29, 35, false, {}},
      {28, 27, 0, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    GlyphBitmap bitmap;
    bitmap.width = c.width;
    bitmap.rows = c.rows;
    bitmap.top = c.top;
    bitmap.left = c.left;
    bitmap.coverage.assign(static_cast<std::size_t>(c.width * c.rows), 255);
    GlyphCell cell;
    // The filler shows both outcomes: a refused bitmap must leave it untouched, while after a
    // placed one a leftover 7 outside the bitmap would stretch the measured box.
    cell.fill(7);
    ASSERT_EQ(PlaceGlyph(bitmap, c.ascent, cell), c.placed) << c.width << "x" << c.rows;
    if (!c.placed) {
      EXPECT_EQ(cell[0], 7) << "the cell is left alone";
      continue;
    }
    const Box box = BoxOf(cell);
    EXPECT_EQ(std::vector<int>({box.top, box.left, box.bottom, box.right}),
              std::vector<int>({c.box.top, c.box.left, c.box.bottom, c.box.right}))
        << "ascent " << c.ascent << " top " << c.top << " left " << c.left;
    EXPECT_EQ(cell[static_cast<std::size_t>(box.top * kCellWidth + box.left)], 255);
  }
}

TEST(GlyphPlacementTest, ShadowIsTheFourNeighbourMeanOneRowLower) {
  GlyphCell cell{};
  // The dot at row 10 is a neighbour of the centres (9,10), (10,9), (10,11) and (11,10); each
  // result is stored one row down, which gives the last four expected entries. A quarter of the
  // dot is 200 >> 2 = 50.
  cell[10 * kCellWidth + 10] = 200;
  cell[0 * kCellWidth + 5] = 255;  // on the top row: only a neighbour, never a centre
  GlyphCell shadow;
  BlurShadow(cell, shadow);
  std::vector<std::pair<int, int>> lit;
  for (int i = 0; i < kCellBytes; ++i) {
    if (shadow[static_cast<std::size_t>(i)]) lit.push_back({i / kCellWidth, i % kCellWidth});
  }
  // Each dot lights the centres around it, shifted one row down.
  const std::vector<std::pair<int, int>> expected = {{2, 5}, {10, 10}, {11, 9}, {11, 11}, {12, 10}};
  EXPECT_EQ(lit, expected);
  EXPECT_EQ(shadow[11 * kCellWidth + 9], 200 >> 2);
  EXPECT_EQ(shadow[2 * kCellWidth + 5], 255 >> 2);
}

// ---- Faces

TEST(GlyphFaceTest, WindowsNamesStandForIpaFaces) {
  struct Case {
    const char* name;
    const char* family;
  };
  const std::vector<Case> cases = {
      {"ＭＳ 明朝", "IPAMincho"},   {"MS Mincho", "IPAMincho"},
      {"ms mincho", "IPAMincho"},   {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"MS PMincho", "IPAPMincho"}, {"ＭＳ ゴシック", "IPAGothic"},
      {"MS Gothic", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"MS PGothic", "IPAPGothic"},
  };
  platform::fonts::FontLibrary library;
  ASSERT_TRUE(library.ok());
  for (const Case& c : cases) {
    // SubstituteFamily takes the UTF-8 name while OpenFace takes CP932 bytes, hence the conversion
    // for the second call only.
    EXPECT_EQ(platform::fonts::SubstituteFamily(c.name), c.family) << c.name;
    auto face = library.OpenFace(Utf8ToCp932Lossy(c.name));
    ASSERT_TRUE(face) << c.name;
    EXPECT_EQ(face->family(), c.family) << c.name;
  }
  EXPECT_FALSE(platform::fonts::SubstituteFamily("Arial"));
}

TEST(GlyphFaceTest, OtherNamesFindInstalledFacesOrFallBackToMincho) {
  struct Case {
    const char* name;
    const char* family;
  };
  platform::fonts::FontLibrary library;
  for (const Case& c : std::vector<Case>{{"IPA Pゴシック", "IPAPGothic"},
                                         {"IPAGothic", "IPAGothic"},
                                         {"No Such Face", "IPAMincho"},
                                         {"", "IPAMincho"},
                                         {"\x82", "IPAMincho"}}) {
    // An empty name or a broken byte must open the fallback face just as an unknown name does, not
    // return null.
    auto face = library.OpenFace(Utf8ToCp932Lossy(c.name));
    ASSERT_TRUE(face) << c.name;
    EXPECT_EQ(face->family(), c.family) << c.name;
  }
}

TEST(GlyphFaceTest, SettingsListOffersTheIpaFacesByTheirJapaneseNames) {
  const std::vector<std::string> names = platform::fonts::ListJapaneseFaces();
  for (const char* name : {"IPA明朝", "IPAゴシック", "IPA P明朝", "IPA Pゴシック"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), Utf8ToCp932Lossy(name)), names.end()) << name;
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// ---- The renderer in the engine

class GlyphEngineTest : public ::testing::Test {
 protected:
  // The form is a reference to what engine.Start() returns, so engine has to be declared first:
  // members are built in declaration order, whatever the initialiser list says.
  GlyphEngineTest() : form(engine.Start()) {}
  GlyphState& glyphs() { return form.text.glyphs; }
  // Returns a copy, so a later PrepareGlyph cannot change a cell that a test is holding. The
  // lookup goes through the cache, so the cell may have been made under earlier settings.
  GlyphCell CellOf(std::uint16_t code) {
    PrepareGlyph(form, code);
    return glyphs().cell;
  }

  testing::EngineFixture engine{{{"MAIN", "*tw_set 1"}}};
  TForm1& form;
};

TEST_F(GlyphEngineTest, StartUpFillsTheCacheInItsOrderAndSelectsWhite) {
  ASSERT_TRUE(glyphs().face);
  EXPECT_EQ(glyphs().face->family(), "IPAMincho");
  // The ideographic space has no pixels and 0x837F names no character.
  std::vector<std::uint16_t> expected;
  for (std::uint16_t code : PrefilledCodes()) {
    if (code != 0x8140 && code != 0x837F) expected.push_back(code);
  }
  EXPECT_EQ(glyphs().cache.codes(), expected);
  EXPECT_EQ(glyphs().remembered_colour, (Rgb{255, 255, 255}));
  EXPECT_EQ(glyphs().text_colour.Row(34)[95], 255);
}

TEST_F(GlyphEngineTest, FullWidthCharacterAtSize24FillsTheCellBelowTheAscent) {
  const Box box = BoxOf(CellOf(kCodeA));
  ASSERT_FALSE(box.empty());
  const int ascent = glyphs().face->Ascent(32);
  EXPECT_GE(ascent, 24);
  EXPECT_LE(ascent, 32);
  // A kana at a 32-pixel em: most of the em, inside the top 2 + ascent rows.
  EXPECT_GE(box.top, 2);
  EXPECT_LE(box.bottom, 2 + ascent + 2);
  EXPECT_GE(box.height(), 20);
  EXPECT_GE(box.width(), 20);
  EXPECT_LE(box.right, kCellWidth - 1);
  EXPECT_EQ(glyphs().glyph_mask.Row(box.top)[box.left * 3 + 1],
            glyphs().cell[box.top * 32 + box.left]);

  // A new size reaches cached characters only through a rebuild.
  form.config.font_size = 16;
  EXPECT_EQ(BoxOf(CellOf(kCodeA)).height(), box.height());
  RebuildGlyphCache(form);
  const Box small = BoxOf(CellOf(kCodeA));
  // Going from 24 to 16 points scales the height to about two thirds, so a limit of three quarters
  // leaves room for rounding.
  EXPECT_LT(small.height(), box.height() * 3 / 4);
}

TEST_F(GlyphEngineTest, CharactersThatCannotBeDrawnChangeNothing) {
  const std::vector<std::string> cases = {
      Utf8ToCp932Lossy("　"),  // no pixels
      "\xF0\x40",              // user-defined area: no IPA glyph
      "\x83\x7F",              // no character
      "\x82",                  // lead byte at the end
      "\xFF",
      "",
  };
  for (const std::string& bytes : cases) {
    for (int twice = 0; twice < 2; ++twice) {
      PrepareGlyph(form, kCodeA);  // leaves a glyph current before
      render::Picture target = Grey(40, 40);
      const std::size_t cached = glyphs().cache.size();
      // A failed lookup has to leave no current glyph; otherwise the draw below would repeat the
      // character prepared just before.
      PrepareGlyphAt(form, bytes);
      DrawGlyphCell(form, target, 2, 2);
      EXPECT_EQ(target.pixels, Grey(40, 40).pixels) << "bytes " << bytes.size();
      EXPECT_EQ(glyphs().cache.size(), cached);
    }
  }
}

TEST_F(GlyphEngineTest, CacheStopsAtOneThousandAndKeepsItsCells) {
  // Copied by value, since the loop below goes on adding to the cache that the pointer leads into.
  const GlyphCell first = *glyphs().cache.Find(glyphs().cache.codes().front());
  // Kanji from the first level of JIS, in order, until the cache is full.
  std::uint16_t code = 0x889F;
  // Steps to the next code with a valid trail byte, 0x40 to 0x7E or 0x80 to 0xFC. The step comes
  // before the test, so the first code returned is 0x88A0, and after 0x88FC it runs on to 0x8940.
  auto next = [&code] {
    do {
      ++code;
    } while ((code & 0xFF) == 0x7F || (code & 0xFF) < 0x40 || (code & 0xFF) > 0xFC);
    return code;
  };
  while (glyphs().cache.size() < kGlyphCacheCapacity) PrepareGlyph(form, next());
  // With the cache full, a new character is still rendered into the current cell but is not
  // stored, and no old entry is thrown out for it.
  const std::uint16_t extra = next();
  PrepareGlyph(form, extra);
  EXPECT_FALSE(BoxOf(glyphs().cell).empty());
  EXPECT_EQ(glyphs().cache.size(), kGlyphCacheCapacity);
  EXPECT_EQ(glyphs().cache.Find(extra), nullptr);
  EXPECT_EQ(*glyphs().cache.Find(glyphs().cache.codes().front()), first);
}

// Every character of CP932 the face has, in both weights: bold never loses a
// character or a pixel of the regular cell, and it is wider unless the regular
// weight already fills the cell's width, so none of its extra width is cut off.
TEST_F(GlyphEngineTest, BoldKeepsEveryCharacterWhole) {
  ASSERT_TRUE(glyphs().face);
  std::vector<std::uint16_t> codes;
  // The single-byte codes are 0x20 to 0x7E and the half-width katakana 0xA1 to 0xDF. The lead
  // bytes below skip 0xA0 to 0xDF, which do not start a pair.
  for (int byte = 0x20; byte <= 0xDF; ++byte) {
    if (byte < 0x7F || byte >= 0xA1) codes.push_back(static_cast<std::uint16_t>(byte));
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
    }
  }
  // The current cell, rendered afresh in a weight.
  const auto render = [this](std::uint16_t code, int bold) {
    form.config.font_bold = bold;
    // The cache is looked up by code alone, so without the clear the bold call would get the
    // regular cell back.
    glyphs().cache.Clear();
    PrepareGlyph(form, code);
    return std::make_pair(glyphs().glyph_ready, glyphs().cell);
  };
  int drawn = 0;
  for (std::uint16_t code : codes) {
    const std::optional<char32_t> code_point = CodeToCodePoint(code);
    if (!code_point || !glyphs().face->HasGlyph(*code_point)) continue;
    const auto [regular_ready, regular] = render(code, 0);
    const auto [bold_ready, bold] = render(code, 1);
    ASSERT_EQ(bold_ready, regular_ready) << std::hex << code;
    if (!regular_ready) continue;
    ++drawn;
    for (int i = 0; i < kCellBytes; ++i) {
      ASSERT_GE(bold[static_cast<std::size_t>(i)], regular[static_cast<std::size_t>(i)])
          << std::hex << code << std::dec << " at " << i;
    }
    const Box thin = BoxOf(regular);
    const Box thick = BoxOf(bold);
    if (thin.width() < kCellWidth) {
      ASSERT_GT(thick.width(), thin.width()) << std::hex << code;
    }
  }
  // Guards against the loop skipping nearly every code and passing without having compared any
  // cells.
  EXPECT_GE(drawn, 6800);
}

TEST_F(GlyphEngineTest, ColourIndexUsesLowThreeBitsAndRefillsOnlyOnChange) {
  struct Case {
    int index;
    Rgb colour;
  };
  for (const Case& c : std::vector<Case>{{0, {255, 255, 255}},
                                         {1, {0, 128, 0}},
                                         {5, {0, 0, 255}},
                                         {7, {192, 192, 192}},
                                         {9, {0, 128, 0}},
                                         {-1, {192, 192, 192}}}) {
    // Only the low three bits count: 9 selects colour 1, and -1, with all bits set, selects 7.
    // Each pixel is stored as blue, green, red.
    SelectTextColour(form, c.index);
    EXPECT_EQ(glyphs().remembered_colour, c.colour) << c.index;
    const std::uint8_t* pixel = glyphs().text_colour.Row(20) + 30;
    EXPECT_EQ(std::vector<int>({pixel[0], pixel[1], pixel[2]}),
              std::vector<int>({c.colour.blue, c.colour.green, c.colour.red}));
  }
  SelectTextColour(form, 2);
  // The marker colour shows whether a refill happened: index 10 has the low bits of 2, so the
  // marker survives, while index 3 is a real change and overwrites it.
  glyphs().text_colour.Fill(1, 2, 3);
  SelectTextColour(form, 10);  // the same red
  EXPECT_EQ(glyphs().text_colour.Row(0)[0], 1);
  SelectTextColour(form, 3);
  EXPECT_EQ(glyphs().text_colour.Row(0)[0], 128);
}

TEST_F(GlyphEngineTest, GlyphAndShadowBlendIntoThePicture) {
  SelectTextColour(form, 0);
  PrepareGlyph(form, kCodeA);
  render::Picture target = Grey(40, 40);
  DrawGlyphCell(form, target, 3, 2);
  const GlyphCell& cell = glyphs().cell;
  int lighter = 0, darker = 0;
  for (int row = 0; row < kCellHeight; ++row) {
    for (int column = 0; column < kCellWidth; ++column) {
      const int value = target.Row(2 + row)[(3 + column) * 3];
      // 255 * 255 / 256 is just over 254, and the little the background can add does not reach
      // 255, hence 254 even under a full mask.
      if (cell[static_cast<std::size_t>(row * kCellWidth + column)] == 255) {
        EXPECT_EQ(value, 254) << row << "," << column;  // blends divide by 256
      }
      lighter += value > 128;
      darker += value < 128;
    }
  }
  EXPECT_GT(lighter, 50);
  EXPECT_GT(darker, 20);  // the shadow shows where the glyph does not cover it
  // Drawing across every edge of a picture stays inside it.
  render::Picture small = Grey(20, 20);
  // Each position puts part of the 32 by 35 cell outside the 20 by 20 picture, so between them
  // they need clipping on all four sides.
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{-20, -20}, {-5, 5}, {5, -5}, {10, 10}, {19, 19}}) {
    DrawGlyphCell(form, small, x, y);
  }
  render::Picture empty;
  DrawGlyphCell(form, empty, 0, 0);
}

TEST_F(GlyphEngineTest, ScreenDrawReachesTheWindowPicture) {
  PrepareGlyph(form, kCodeA);
  form.screen.display_buffer.Fill(128, 128, 128);
  DrawGlyphToScreen(form, 100, 200);
  for (int row = 200; row < 235; ++row) {
    const auto* display = form.screen.display_buffer.Row(row) + 300;
    // Byte 300 is column 100 and 96 bytes are 32 pixels. Only display_buffer was filled with grey
    // here, so equality over the full cell shows that the whole rectangle is copied across, not
    // just the lit pixels.
    EXPECT_TRUE(std::equal(display, display + 96, form.screen.pb.Row(row) + 300)) << row;
  }
  EXPECT_NE(form.screen.display_buffer.pixels, Grey(800, 600).pixels);
  DrawGlyphToScreen(form, 790, 590);  // clipped at the corner
}

TEST_F(GlyphEngineTest, CentredTextStepsTenPixelsUpTo27BytesElseNine) {
  struct Case {
    int length;
    int centre_x;
    int first_x;
  };
  // The first x is step + centre - length * step / 2, with the length in bytes. At 27 bytes that
  // is 10 + 400 - 135 = 275, at 28 bytes 9 + 400 - 126 = 283.
  const std::vector<Case> cases = {
      {27, 400, 10 + 400 - 135},
      {28, 400, 9 + 400 - 126},
      {29, 400, 278},  // 9 + 400 - 130.5
      {29, 100, -21},  // 9 + 100 - 130.5, truncated toward zero
  };
  for (const Case& c : cases) {
    // The two-byte character comes first and the rest is spaces, which leave no mark, so one glyph
    // drawn at first_x gives the whole expected picture.
    const std::string text = Utf8ToCp932Lossy("あ") + std::string(c.length - 2, ' ');
    render::Picture drawn = Grey(800, 60);
    DrawCentredText(form, text, c.centre_x, drawn, 4, 10);
    render::Picture expected = Grey(800, 60);
    SelectTextColour(form, 4);
    PrepareGlyph(form, kCodeA);
    DrawGlyphCell(form, expected, c.first_x, 10);
    EXPECT_EQ(drawn.pixels, expected.pixels) << c.length << " at " << c.centre_x;
  }
  // Any bytes at all: lone lead bytes, bytes CP932 does not define.
  render::Picture target = Grey(800, 60);
  for (const std::string junk : {"\x82", "\x82\x82\x82", "\xFF\xFE\x80\xA0", "\x81\x40\x82"}) {
    DrawCentredText(form, junk, 5, target, 0, 50);
  }
}

TEST_F(GlyphEngineTest, GlyphsKeepTheSettingsSizeInEveryTextModeAndWithLargeText) {
  ASSERT_TRUE(glyphs().face);
  const int pixels = PointsToPixels(form.config.font_size);
  std::uint16_t code = 0x9340;  // kanji no cache holds yet
  for (int s150 : {0, 1}) {
    for (bool large : {false, true}) {
      form.values.table.S(150) = s150;
      form.text.large_text = large;
      ApplyTextFont(form);
      // Moving on before each use gives 0x9341 to 0x9344, a new code for each combination, so a
      // cell cached in an earlier mode cannot hide a wrong size.
      ++code;
      const auto bitmap = glyphs().face->Rasterise(*CodeToCodePoint(code), {pixels, false, true});
      GlyphCell expected{};
      ASSERT_TRUE(bitmap && PlaceGlyph(*bitmap, glyphs().face->Ascent(pixels), expected));
      EXPECT_EQ(CellOf(code), expected) << s150 << large;
    }
  }
}

TEST_F(GlyphEngineTest, SystemTextMeasuresAndDrawsWithTheGlyphFace) {
  struct Case {
    const char* text;
    int height;
    int width;
  };
  // Full-width characters take the whole height as width and half-width ones half of it: at 16,
  // three of 16 and one of 8 make 56.
  for (const Case& c :
       std::vector<Case>{{"あいう", 32, 96}, {"ABC", 32, 48}, {"選択肢A", 16, 56}, {"", 16, 0}}) {
    EXPECT_EQ(MeasureText(form, Utf8ToCp932Lossy(c.text), c.height), c.width) << c.text;
  }
  EXPECT_EQ(CaptionWidth(form, Utf8ToCp932Lossy("はい"), 16), 32);
  render::Picture target = Grey(200, 60);
  DrawTextAt(form, target, 10, 5, Utf8ToCp932Lossy("あいう"), 32, {255, 255, 0});
  // Box starts at the cell's limits, so its top and left are meaningful in this larger picture
  // only because the text begins at 10, 5, before column 32 and row 35.
  Box box;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (target.Row(y)[x * 3 + 2] == 128) continue;
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
    }
  }
  EXPECT_GE(box.left, 10);
  EXPECT_LE(box.right, 10 + 96);
  EXPECT_GE(box.top, 5);
  EXPECT_LE(box.bottom, 5 + 40);
  // Broken bytes leave gaps, never a crash.
  DrawTextAt(form, target, 190, 50, "\x82\xFF\x81", 32, {0, 0, 0});
}

}  // namespace
}  // namespace vrd::text
