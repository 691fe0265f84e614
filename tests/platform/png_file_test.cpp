#include "platform/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <fstream>
#include <random>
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

// A frame written and read back comes out byte for byte, in BGR order, from a
// frame whose rows are padded (the stride is wider than the pixels).
TEST(PngFileTest, WrittenFrameReadsBackExactlyAndUnreadableFilesReadAsNothing) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("vrd-png-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  constexpr int kWidth = 3, kHeight = 2;
  constexpr std::size_t kStride = kWidth * 3 + 2;
  std::vector<std::uint8_t> padded(kStride * kHeight, 0xEE);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int i = 0; i < kWidth * 3; ++i) {
      padded[y * kStride + i] = static_cast<std::uint8_t>(y * 100 + i * 7 + 1);
      pixels.push_back(padded[y * kStride + i]);
    }
  }
  ASSERT_TRUE(WritePng(folder / "frame.png", {padded.data(), kWidth, kHeight, kStride}));
  const auto read = ReadPng(folder / "frame.png");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, kWidth);
  EXPECT_EQ(read->height, kHeight);
  EXPECT_EQ(read->pixels, pixels);

  std::ofstream(folder / "text.png") << "not a picture";
  EXPECT_FALSE(ReadPng(folder / "text.png"));
  EXPECT_FALSE(ReadPng(folder / "missing.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vrd::platform
