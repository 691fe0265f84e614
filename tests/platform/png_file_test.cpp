#include "platform/png_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace vrd::platform {
namespace {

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
