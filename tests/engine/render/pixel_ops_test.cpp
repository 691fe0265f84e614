#include "engine/render/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/render/pixel_ops_kernels.h"
#include "engine/render/pixel_ops_scalar.h"

namespace vrd::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

Picture Solid(int width, int height, std::uint8_t value) {
  Picture picture;
  picture.Resize(width, height);
  picture.Fill(value, value, value);
  return picture;
}

Bytes RowBytes(const Picture& picture, int y) {
  return Bytes(picture.Row(y), picture.Row(y) + picture.stride());
}

// ---- The blend rules byte by byte, on the reference kernels. Every case sits
// in its own byte of one row, so one call checks the whole table.

struct BlendCase {
  std::uint8_t dst, src, mask, expected;
};

// The cases side by side: byte i of each row belongs to case i.
struct BlendRows {
  Bytes dst, src, mask, expected;
};

template <std::size_t N>
BlendRows SideBySide(const BlendCase (&cases)[N]) {
  BlendRows rows;
  for (const BlendCase& c : cases) {
    rows.dst.push_back(c.dst);
    rows.src.push_back(c.src);
    rows.mask.push_back(c.mask);
    rows.expected.push_back(c.expected);
  }
  return rows;
}

TEST(ScalarKernelsTest, MaskedBlendDividesBy256AndTruncatesEachProduct) {
  const BlendCase cases[] = {
      {0, 255, 255, 254},    // opaque: one level below the source
      {0, 1, 255, 0},        // ... for every source from 1 up
      {0, 100, 255, 99},     //
      {255, 0, 0, 254},      // clear mask: one level below the destination
      {0, 255, 128, 127},    //
      {255, 255, 128, 253},  // 126 + 127: both quotients truncated on their own
      {200, 10, 50, 161},    // 160 (200 * 205 / 256) + 1 (10 * 50 / 256)
      {0, 0, 0, 0},          //
      {255, 255, 255, 254},  // never reaches 255
  };
  const BlendRows rows = SideBySide(cases);
  Bytes out(rows.dst.size());
  scalar::MaskedBlend(rows.dst.data(), rows.src.data(), rows.mask.data(), out.data(), out.size());
  EXPECT_EQ(out, rows.expected);
}

TEST(ScalarKernelsTest, RowTailBlendTakesTheSourceAsPremultiplied) {
  const BlendCase cases[] = {
      {0, 255, 255, 255},   // opaque white on black reaches 255
      {200, 10, 50, 160},   // 150 + 10
      {10, 200, 50, 200},   // the difference stops at 0
      {250, 100, 50, 255},  // the sum stops at 255
      {123, 0, 0, 123},     // clear mask and black source keep the destination
  };
  const BlendRows rows = SideBySide(cases);
  Bytes out(rows.dst.size());
  scalar::RowTailBlend(rows.dst.data(), rows.src.data(), rows.mask.data(), out.data(), out.size());
  EXPECT_EQ(out, rows.expected);
}

TEST(ScalarKernelsTest, CrossFadeGivesTheSecondRowTheWeight) {
  struct Case {
    std::uint8_t a, b;
    int weight;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {10, 250, 128, 130},  {10, 250, 256, 250}, {10, 250, 0, 10}, {1, 2, 128, 1},  // 1.5 truncated
      {255, 0, 255, 0},  // 255 / 256 truncated: the first row only wins at 0
      {255, 255, 100, 255}, {0, 255, 1, 0},
  };
  for (const Case& c : cases) {
    std::uint8_t out = 0;
    scalar::CrossFade(&c.a, &c.b, c.weight, &out, 1);
    EXPECT_EQ(out, c.expected) << int{c.a} << " " << int{c.b} << " w=" << c.weight;
  }
}

TEST(ScalarKernelsTest, ScaleBrightnessAndAddSaturate) {
  struct ScaleCase {
    std::uint8_t in;
    int weight;
    std::uint8_t expected;
  };
  const ScaleCase scales[] = {{255, 128, 127}, {1, 128, 0},    {255, 256, 255},
                              {200, 0, 0},     {100, 200, 78}, {3, 85, 0}};
  for (const ScaleCase& c : scales) {
    std::uint8_t out = 0;
    scalar::ScaleBrightness(&c.in, c.weight, &out, 1);
    EXPECT_EQ(out, c.expected) << int{c.in} << " w=" << c.weight;
  }
  Bytes sum = {200, 100, 0, 255, 16};
  const Bytes step = {100, 100, 0, 1, 16};
  scalar::AddSaturate(sum.data(), step.data(), sum.size());
  EXPECT_EQ(sum, (Bytes{255, 200, 0, 255, 32}));
}

// ---- Row operations count groups of 8 bytes and leave the rest of a row alone.

TEST(PixelRowsTest, RowOperationsTouchOnlyWholeGroups) {
  const Bytes dst(20, 200), src(20, 100), mask(20, 255);
  Bytes out(20, 7);
  MaskedBlend(dst.data(), src.data(), 2, mask.data(), out.data());
  Bytes expected(20, 7);
  std::fill(expected.begin(), expected.begin() + 16, 99);
  EXPECT_EQ(out, expected);

  out.assign(20, 7);
  CrossFadeRow(dst.data(), src.data(), 1, 128, out.data());
  expected.assign(20, 7);
  std::fill(expected.begin(), expected.begin() + 8, 150);
  EXPECT_EQ(out, expected);

  out.assign(20, 7);
  MaskedBlend(dst.data(), src.data(), 0, mask.data(), out.data());
  CrossFadeRow(dst.data(), src.data(), 0, out.data());
  EXPECT_EQ(out, Bytes(20, 7));
}

TEST(PixelRowsTest, CrossFadeRowsShareTheLastWeightSet) {
  const Bytes a(8, 0), b(8, 255);
  Bytes out(8);
  SetCrossFadeWeight(64);
  CrossFadeRow(a.data(), b.data(), 1, out.data());
  EXPECT_EQ(out, Bytes(8, 63));
  CrossFadeRow(a.data(), b.data(), 1, 200, out.data());
  EXPECT_EQ(CrossFadeWeight(), 200);
  CrossFadeRow(a.data(), b.data(), 1, out.data());
  EXPECT_EQ(out, Bytes(8, 199));
}

TEST(PixelRowsTest, OutputMayBeAnInputRow) {
  Bytes dst(8, 0);
  const Bytes src(8, 255), mask(8, 255);
  MaskedBlend(dst.data(), src.data(), 1, mask.data(), dst.data());
  EXPECT_EQ(dst, Bytes(8, 254));
}

// ---- Whole pictures: every byte, also past the last whole group.

TEST(PixelPicturesTest, WholePictureOperationsCoverEveryByte) {
  // 3 x 1 pixels: 9 bytes, one more than a whole group.
  const Picture high = Solid(3, 1, 250), low = Solid(3, 1, 10);
  Picture out = Solid(3, 1, 0);

  CrossFade(high, low, 128, out);
  EXPECT_EQ(RowBytes(out, 0), Bytes(9, 130));
  CrossFade(high, low, 0, out);  // the first picture gets the weight
  EXPECT_EQ(RowBytes(out, 0), Bytes(9, 10));

  ScaleBrightness(Solid(3, 1, 255), out, 128);
  EXPECT_EQ(RowBytes(out, 0), Bytes(9, 127));

  Picture mask = Solid(3, 1, 200);
  AddSaturate(mask, Solid(3, 1, 100));
  EXPECT_EQ(RowBytes(mask, 0), Bytes(9, 255));

  MaskCrossFade(Solid(3, 1, 0), Solid(3, 1, 255), Solid(3, 1, 128), out);
  EXPECT_EQ(RowBytes(out, 0), Bytes(9, 127));
}

TEST(PixelPicturesTest, TileCrossFadeBlendsOneTileIntoWork) {
  const Picture previous = Solid(160, 120, 250), display = Solid(160, 120, 10);
  Picture work = Solid(160, 120, 1);
  TileCrossFade(previous, display, 80, 60, 64, work);
  EXPECT_EQ(CrossFadeWeight(), 64);
  for (int y : {0, 59, 60, 119}) {
    const Bytes row = RowBytes(work, y);
    const std::uint8_t in_tile = y >= 60 ? 70 : 1;  // (250 * 64 + 10 * 192) / 256 = 70
    EXPECT_EQ(Bytes(row.begin(), row.begin() + 240), Bytes(240, 1)) << "row " << y;
    EXPECT_EQ(Bytes(row.begin() + 240, row.end()), Bytes(240, in_tile)) << "row " << y;
  }
}

// ---- Clipped placement with the row-tail rule.

// A one-row picture whose pixel c has all three bytes 100 + c, under an opaque
// mask, placed on black: a packed pixel comes out as 99 + c, a tail pixel as
// 100 + c, so each destination byte tells which source pixel and which rule.
TEST(MaskedBlitAtTest, ClipsColumnsAndBlendsTheLastPixelsByTheTailRule) {
  struct Case {
    int x;
    int first_dest_column, first_source_column, visible, packed;
  };
  const Case cases[] = {
      {-96, 0, 96, 4, 0},   // 4 pixels, all by the tail rule
      {796, 796, 0, 4, 0},  // 4 pixels at the right edge
      {800, 0, 0, 0, 0},    // nothing
      {-100, 0, 0, 0, 0},   // nothing
      {700, 700, 0, 100, 96}, {-3, 0, 3, 97, 96}, {710, 710, 0, 90, 88},
  };
  Picture picture, mask = Solid(100, 1, 255);
  picture.Resize(100, 1);
  for (int c = 0; c < 100; ++c) {
    for (int k = 0; k < 3; ++k) picture.Row(0)[3 * c + k] = static_cast<std::uint8_t>(100 + c);
  }
  for (const Case& c : cases) {
    Picture dest = Solid(800, 1, 0);
    MaskedBlitAt(dest, picture, 0, c.x, mask);
    Bytes expected(2400, 0);
    for (int i = 0; i < c.visible; ++i) {
      const int source_column = c.first_source_column + i;
      const int value = 100 + source_column - (i < c.packed ? 1 : 0);
      for (int k = 0; k < 3; ++k) expected[3 * (c.first_dest_column + i) + k] = value;
    }
    EXPECT_EQ(RowBytes(dest, 0), expected) << "x = " << c.x;
  }
}

TEST(MaskedBlitAtTest, ClipsRowsAndReadsTheMaskAtThePicturePosition) {
  // Picture rows hold 10, 20, 30; the mask is opaque only on picture row 1.
  Picture picture, mask;
  picture.Resize(8, 3);
  mask.Resize(8, 3);
  for (int y = 0; y < 3; ++y) {
    std::fill(picture.Row(y), picture.Row(y) + 24, static_cast<std::uint8_t>(10 * (y + 1)));
  }
  std::fill(mask.Row(1), mask.Row(1) + 24, 255);
  struct Case {
    int y;
    std::uint8_t row0, row1;
  };
  // Destination rows start at 100: mask 0 gives 99, mask 255 gives 20 - 1.
  const Case cases[] = {{-1, 19, 99}, {0, 99, 19}, {1, 100, 99}, {2, 100, 100}, {-3, 100, 100}};
  for (const Case& c : cases) {
    Picture dest = Solid(8, 2, 100);
    MaskedBlitAt(dest, picture, c.y, 0, mask);
    EXPECT_EQ(RowBytes(dest, 0), Bytes(24, c.row0)) << "y = " << c.y;
    EXPECT_EQ(RowBytes(dest, 1), Bytes(24, c.row1)) << "y = " << c.y;
  }
}

TEST(MaskedBlitAtTest, WhiteOverBlackIs254PackedAnd255InTheTail) {
  Picture dest = Solid(12, 1, 0);
  MaskedBlitAt(dest, Solid(10, 1, 255), 0, 1, Solid(10, 1, 255));
  Bytes expected(36, 0);
  std::fill(expected.begin() + 3, expected.begin() + 27, 254);
  std::fill(expected.begin() + 27, expected.begin() + 33, 255);
  EXPECT_EQ(RowBytes(dest, 0), expected);
}

TEST(MaskedBlitAtTest, MaskSmallerThanThePictureDrawsNothing) {
  Picture dest = Solid(10, 2, 0);
  MaskedBlitAt(dest, Solid(10, 2, 255), 0, 0, Solid(10, 1, 255));
  EXPECT_EQ(dest.pixels, Solid(10, 2, 0).pixels);
}

// ---- Sprites carrying their own mask.

TEST(SpriteTest, SideBySideIsRefusedUnlessItFits) {
  const Picture sprite = Solid(96, 2, 255);  // white image, opaque mask
  Picture dest = Solid(800, 4, 0);
  EXPECT_FALSE(SpriteSideBySide(dest, 760, sprite, 0));
  EXPECT_FALSE(SpriteSideBySide(dest, 0, sprite, 3));
  EXPECT_FALSE(SpriteSideBySide(dest, -1, sprite, 0));
  EXPECT_EQ(dest.pixels, Solid(800, 4, 0).pixels);

  ASSERT_TRUE(SpriteSideBySide(dest, 752, sprite, 2));
  Bytes expected(2400, 0);
  std::fill(expected.begin() + 3 * 752, expected.end(), 254);
  EXPECT_EQ(RowBytes(dest, 1), Bytes(2400, 0));
  EXPECT_EQ(RowBytes(dest, 2), expected);
  EXPECT_EQ(RowBytes(dest, 3), expected);
}

TEST(SpriteTest, SideBySideLeavesTheBytesPastTheLastGroupUndrawn) {
  // Half width 5: 15 bytes a row, one whole group of 8.
  Picture sprite = Solid(10, 1, 0);
  std::fill(sprite.Row(0), sprite.Row(0) + 15, 200);       // image
  std::fill(sprite.Row(0) + 15, sprite.Row(0) + 30, 255);  // mask
  Picture dest = Solid(5, 1, 50);
  ASSERT_TRUE(SpriteSideBySide(dest, 0, sprite, 0));
  Bytes expected(15, 50);
  std::fill(expected.begin(), expected.begin() + 8, 199);
  EXPECT_EQ(RowBytes(dest, 0), expected);
}

TEST(SpriteTest, StackedUsesTheTopHalfOverTheBottomHalfMask) {
  // 5 pixels wide (one whole group a row), 5 rows high: image rows 0-1, mask
  // rows 2-3, row 4 unused.
  Picture sprite = Solid(5, 5, 0);
  std::fill(sprite.Row(0), sprite.Row(0) + 15, 100);
  std::fill(sprite.Row(1), sprite.Row(1) + 15, 200);
  std::fill(sprite.Row(2), sprite.Row(2) + 15, 255);
  std::fill(sprite.Row(4), sprite.Row(4) + 15, 255);  // would blend if wrongly used
  Picture dest = Solid(5, 3, 80);
  EXPECT_FALSE(SpriteStacked(dest, 0, sprite, 2));
  EXPECT_FALSE(SpriteStacked(dest, 1, sprite, 0));
  EXPECT_EQ(dest.pixels, Solid(5, 3, 80).pixels);

  ASSERT_TRUE(SpriteStacked(dest, 0, sprite, 1));
  Bytes row1(15, 80), row2(15, 80);
  std::fill(row1.begin(), row1.begin() + 8, 99);  // opaque: 100 - 1
  std::fill(row2.begin(), row2.begin() + 8, 79);  // clear: 80 * 255 / 256
  EXPECT_EQ(RowBytes(dest, 0), Bytes(15, 80));
  EXPECT_EQ(RowBytes(dest, 1), row1);
  EXPECT_EQ(RowBytes(dest, 2), row2);
}

// ---- Every vector table equals the reference, byte for byte.

class VectorKernelsTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "avx2") {
      if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
      kernels_ = &Avx2Kernels();
    } else {
      kernels_ = &Sse2Kernels();
    }
  }

  Bytes Random(std::size_t length) {
    Bytes bytes(length);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random_());
    return bytes;
  }

  const PixelKernels& kernels() const { return *kernels_; }
  const PixelKernels& reference() const { return ScalarKernels(); }

  std::mt19937 random_{20240611};

 private:
  const PixelKernels* kernels_ = nullptr;
};

// Every row length, so every split into vector steps and a remainder occurs.
// The vectors have exactly the row's length, so a read or write past the end
// is caught by the address sanitizer.
constexpr std::size_t kLongestRow = 600;

TEST_P(VectorKernelsTest, MaskedBlendMatchesOnEveryRowLength) {
  for (std::size_t length = 0; length <= kLongestRow; ++length) {
    const Bytes dst = Random(length), src = Random(length), mask = Random(length);
    Bytes expected(length), out(length);
    reference().masked_blend(dst.data(), src.data(), mask.data(), expected.data(), length);
    kernels().masked_blend(dst.data(), src.data(), mask.data(), out.data(), length);
    ASSERT_EQ(out, expected) << "length " << length;

    Bytes in_place = dst;  // output on the destination row, as the placements do
    kernels().masked_blend(in_place.data(), src.data(), mask.data(), in_place.data(), length);
    ASSERT_EQ(in_place, expected) << "in place, length " << length;
  }
}

TEST_P(VectorKernelsTest, CrossFadeMatchesOnEveryRowLength) {
  for (std::size_t length = 0; length <= kLongestRow; ++length) {
    const Bytes a = Random(length), b = Random(length);
    const int weight =
        length % 3 == 0 ? static_cast<int>(length % 2) * 256 : static_cast<int>(random_() % 257);
    Bytes expected(length), out(length);
    reference().cross_fade(a.data(), b.data(), weight, expected.data(), length);
    kernels().cross_fade(a.data(), b.data(), weight, out.data(), length);
    ASSERT_EQ(out, expected) << "length " << length << " weight " << weight;

    Bytes in_place = b;
    kernels().cross_fade(a.data(), in_place.data(), weight, in_place.data(), length);
    ASSERT_EQ(in_place, expected) << "in place, length " << length;
  }
}

TEST_P(VectorKernelsTest, ScaleBrightnessAndAddSaturateMatchOnEveryRowLength) {
  for (std::size_t length = 0; length <= kLongestRow; ++length) {
    const Bytes in = Random(length), step = Random(length);
    const int weight = static_cast<int>(random_() % 257);
    Bytes expected(length), out(length);
    reference().scale_brightness(in.data(), weight, expected.data(), length);
    kernels().scale_brightness(in.data(), weight, out.data(), length);
    ASSERT_EQ(out, expected) << "length " << length << " weight " << weight;

    Bytes expected_sum = in, sum = in;
    reference().add_saturate(expected_sum.data(), step.data(), length);
    kernels().add_saturate(sum.data(), step.data(), length);
    ASSERT_EQ(sum, expected_sum) << "length " << length;
  }
}

// Every combination of byte values (and every weight), laid out as long rows.
TEST_P(VectorKernelsTest, BlendsMatchForEveryByteCombination) {
  Bytes first(65536), second(65536), third(65536), expected(65536), out(65536);
  for (int i = 0; i < 65536; ++i) {
    first[i] = static_cast<std::uint8_t>(i);
    second[i] = static_cast<std::uint8_t>(i >> 8);
  }
  for (int value = 0; value < 256; ++value) {
    third.assign(65536, static_cast<std::uint8_t>(value));
    reference().masked_blend(first.data(), second.data(), third.data(), expected.data(), 65536);
    kernels().masked_blend(first.data(), second.data(), third.data(), out.data(), 65536);
    ASSERT_EQ(out, expected) << "mask " << value;
  }
  for (int weight = 0; weight <= 256; ++weight) {
    reference().cross_fade(first.data(), second.data(), weight, expected.data(), 65536);
    kernels().cross_fade(first.data(), second.data(), weight, out.data(), 65536);
    ASSERT_EQ(out, expected) << "cross-fade weight " << weight;
    reference().scale_brightness(first.data(), weight, expected.data(), 65536);
    kernels().scale_brightness(first.data(), weight, out.data(), 65536);
    ASSERT_EQ(out, expected) << "scale weight " << weight;
  }
  Bytes expected_sum = first, sum = first;
  reference().add_saturate(expected_sum.data(), second.data(), 65536);
  kernels().add_saturate(sum.data(), second.data(), 65536);
  EXPECT_EQ(sum, expected_sum);
}

INSTANTIATE_TEST_SUITE_P(AllVectorSets, VectorKernelsTest, ::testing::Values("sse2", "avx2"),
                         [](const auto& set) { return set.param; });

}  // namespace
}  // namespace vrd::render
