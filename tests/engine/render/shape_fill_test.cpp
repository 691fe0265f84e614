/*
 * Checks polygon and ellipse fills by painting black pictures and comparing the number of lit
 * pixels with figures worked out from the geometry. Counts per row and per picture are both built
 * on one probe of a pixel's first byte, so a shape must be filled with a nonzero level to be
 * counted.
 */
#include "engine/render/shape_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrd::render {
namespace {

Picture Black(int width, int height) {
  Picture picture;
  picture.Resize(width, height);
  return picture;
}

bool Filled(const Picture& picture, int x, int y) {
  return picture.Row(y)[3 * x] != 0;
}

int RowCount(const Picture& picture, int y) {
  int count = 0;
  for (int x = 0; x < picture.width; ++x) count += Filled(picture, x, y);
  return count;
}

int Count(const Picture& picture) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) count += RowCount(picture, y);
  return count;
}

TEST(ShapeFillTest, PolygonsKeepLeftAndTopEdgesAndDropRightAndBottom) {
  Picture picture = Black(40, 40);
  const Point box[] = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
  FillPolygon(picture, box, 16);
  // Columns 10 to 19 and rows 10 to 14 are kept, 10 * 5 = 50; with the far edges it would be 11 *
  // 6 = 66.
  EXPECT_EQ(Count(picture), 50);
  EXPECT_TRUE(Filled(picture, 10, 10));
  EXPECT_TRUE(Filled(picture, 19, 14));
  EXPECT_FALSE(Filled(picture, 20, 12));
  EXPECT_FALSE(Filled(picture, 12, 15));
  const std::uint8_t* pixel = picture.Row(12) + 3 * 12;
  EXPECT_EQ(pixel[0], 16);
  EXPECT_EQ(pixel[1], 16);
  EXPECT_EQ(pixel[2], 16);

  // Row y of this triangle holds the 10 - y points left of the slanted edge.
  Picture triangle = Black(40, 40);
  const Point corner[] = {{0, 0}, {10, 0}, {0, 10}};
  FillPolygon(triangle, corner, 255);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(RowCount(triangle, y), 10 - y) << y;
  EXPECT_EQ(Count(triangle), 55);
}

TEST(ShapeFillTest, ShapesReachingPastThePictureAreClipped) {
  Picture picture = Black(30, 20);
  const Point huge[] = {{-1000, -900}, {2000, -5}, {15, 4000}};
  FillPolygon(picture, huge, 9);
  EXPECT_GT(Count(picture), 0);
  // This circle has its centre at (25, 25) and radius 75, so it covers every pixel whatever the
  // triangle left black.
  FillEllipse(picture, -50, -50, 100, 100, 9);
  EXPECT_EQ(Count(picture), 30 * 20);
  Picture empty = Black(30, 20);
  FillEllipse(empty, 10, 10, 10, 20, 9);  // no width
  const Point line[] = {{0, 0}, {5, 5}};
  FillPolygon(empty, line, 9);
  EXPECT_EQ(Count(empty), 0);
}

TEST(ShapeFillTest, EllipseFillsPixelCentresInsideItsBox) {
  Picture picture = Black(30, 30);
  FillEllipse(picture, 5, 5, 15, 15, 16);
  // Row 0 of the box: centres at |dx| = 1, 3 (doubled) fit; the middle rows are whole.
  EXPECT_EQ(RowCount(picture, 5), 4);
  // In doubled units row 5 is 9 from the centre and the limit is 10 * 10: columns 8 and 11 give 81
  // + 9 = 90, columns 7 and 12 give 81 + 25 = 106.
  EXPECT_TRUE(Filled(picture, 8, 5));
  EXPECT_TRUE(Filled(picture, 11, 5));
  EXPECT_EQ(RowCount(picture, 9), 10);
  EXPECT_EQ(RowCount(picture, 10), 10);
  EXPECT_EQ(RowCount(picture, 4), 0);
  EXPECT_EQ(RowCount(picture, 15), 0);
  // Symmetric about both axes of the box.
  for (int y = 5; y < 15; ++y) {
    for (int x = 5; x < 15; ++x) {
      // The box's first and last columns are 5 and 14, so mirrored positions add up to 19.
      EXPECT_EQ(Filled(picture, x, y), Filled(picture, 19 - x, y)) << x << ',' << y;
      EXPECT_EQ(Filled(picture, x, y), Filled(picture, x, 19 - y)) << x << ',' << y;
    }
  }
}

}  // namespace
}  // namespace vrd::render
