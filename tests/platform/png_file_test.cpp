#include "platform/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/png_image_state.h"

namespace vrd::platform {
namespace {

// The PNG read back as RGBA, or empty when libpng refuses it.
std::vector<std::uint8_t> DecodeRgba(const std::vector<std::uint8_t>& png, int& width,
                                     int& height) {
  PngImageState state;
  png_image& image = state.image;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

TEST(PngFileTest, EveryLayoutEncodesTheSamePicture) {
  // Two by two: red, green / blue, half-transparent white. Rows are padded to
  // check that the stride, not the width, separates them.
  const std::vector<std::uint8_t> expected = {255, 0, 0,   255, 0,   255, 0,   255,
                                              0,   0, 255, 255, 255, 255, 255, 128};
  const struct {
    PngLayout layout;
    std::size_t stride;
    std::vector<std::uint8_t> pixels;
    bool alpha;
  } cases[] = {
      {PngLayout::Bgr, 8, {0, 0, 255, 0, 255, 0, 9, 9, 255, 0, 0, 255, 255, 255}, false},
      {PngLayout::Rgb, 6, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, false},
      {PngLayout::Rgba,
       8,
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128},
       true},
  };
  for (const auto& c : cases) {
    const EncodedPng png = EncodePng({c.pixels.data(), 2, 2, c.stride, c.layout});
    ASSERT_TRUE(png.ok()) << png.error;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> decoded = DecodeRgba(png.bytes, width, height);
    ASSERT_EQ(decoded.size(), expected.size());
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    std::vector<std::uint8_t> wanted = expected;
    if (!c.alpha) wanted[15] = 255;
    EXPECT_EQ(decoded, wanted) << static_cast<int>(c.layout);
  }
  EXPECT_FALSE(EncodePng({nullptr, 2, 2, 6, PngLayout::Rgb}).ok());
}

}  // namespace
}  // namespace vrd::platform
