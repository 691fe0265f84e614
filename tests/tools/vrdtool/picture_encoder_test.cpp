/*
 * Checks the picture encoder by decoding its output with the engine's decoder and comparing pixels
 * byte for byte. Synthetic pictures go through EncodePictureWithStages with forced stage flags, or
 * through EncodePicture, which picks the smallest result. The command tests work one level up:
 * they write PNGs into a scratch folder, run RunPack, then look at the archive through the index
 * reader and through RunExtract. Decoded pixels are three bytes in blue, green, red order, while
 * the PNG input is RGBA, so expected bytes look swapped.
 */
#include "tools/vrdtool/picture_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <sstream>

#include "engine/archive/archive_index.h"
#include "engine/picture/picture_decoder.h"
#include "tests/tools/vrdtool/test_files.h"
#include "tools/vrdtool/commands.h"
#include "tools/vrdtool/png_file.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Smooth gradients with sensor-like noise: what a photo's rows look like.
render::Picture PhotoLike(int width, int height) {
  render::Picture picture;
  picture.Resize(width, height);
  // The fixed seed repeats the same noise on each run, which keeps the size limits checked below
  // reproducible.
  std::mt19937 random(42);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      // The remainder is 0 to 6, so the noise runs from -3 to 3; the three bytes of a pixel share
      // it.
      const int noise = static_cast<int>(random() % 7) - 3;
      // The gradient starts at 0, so without the clamp a noise of -3 at x = 0 would wrap round to
      // 253 and put a hard edge into a smooth picture.
      pixel[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
      pixel[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
      pixel[2] = static_cast<std::uint8_t>(
          std::clamp((x + y) * 128 / (width + height) + 60 + noise, 0, 255));
    }
  }
  return picture;
}

// Flat colour areas with hard edges, like a drawn background.
render::Picture Flat(int width, int height) {
  render::Picture picture;
  picture.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.Row(y) + x * 3;
      // Integer division places the edges: 203x77 changes at row 38 and column 67. At 1x1 both
      // limits are 0, so the single pixel is 30, 160, 10.
      pixel[0] = y < height / 2 ? 200 : 30;
      pixel[1] = x < width / 3 ? 90 : 160;
      pixel[2] = 10;
    }
  }
  return picture;
}

// Uses EXPECT rather than ASSERT because a function that returns a value cannot contain a fatal
// assertion. A failed decode yields an empty picture, so the caller can go on comparing without
// dereferencing nothing.
render::Picture Decode(const Bytes& entry) {
  auto decoded = archive::DecodePicture(entry);
  EXPECT_TRUE(decoded && decoded->complete);
  return decoded ? decoded->picture : render::Picture{};
}

TEST(PictureEncoderTest, EveryStageCombinationRoundTrips) {
  const std::pair<const char*, render::Picture> pictures[] = {
      {"photo-like", PhotoLike(160, 90)},
      // Large enough for the difference stage to run on its own thread.
      {"photo-like, large", PhotoLike(400, 300)},
      {"flat", Flat(203, 77)},
      {"1x1", Flat(1, 1)},
      {"empty", Flat(0, 0)},
  };
  for (const auto& [what, picture] : pictures) {
    for (const std::uint8_t flags : {0x00, 0x40, 0x80, 0xC0}) {
      SCOPED_TRACE(std::string(what) + " flags " + std::to_string(flags));
      const auto encoded = EncodePictureWithStages(picture, flags);
      ASSERT_TRUE(encoded);
      // Byte 2 of an entry holds the stage flags. Checking it makes sure the requested combination
      // was really used and not replaced by another one that would round-trip as well.
      EXPECT_EQ((*encoded)[2], flags);
      const render::Picture decoded = Decode(*encoded);
      EXPECT_EQ(decoded.width, picture.width);
      EXPECT_EQ(decoded.height, picture.height);
      EXPECT_TRUE(decoded.pixels == picture.pixels);
    }
  }
}

// A large picture cut short: the differences undone on the second thread
// must match undoing them afterwards over what was decoded.
TEST(PictureEncoderTest, LargeCutPictureUndoesDifferencesLikeTheSerialStage) {
  // Only the difference stage is on, so clearing its flag later leaves a stream that decodes to
  // the raw differences.
  auto entry = *EncodePictureWithStages(PhotoLike(400, 300), 0x80);
  entry.resize(entry.size() * 2 / 3);
  const auto threaded = archive::DecodePicture(entry);
  entry[2] = 0x00;  // the same stream without the difference stage
  const auto raw = archive::DecodePicture(entry);
  ASSERT_TRUE(threaded && raw);
  EXPECT_FALSE(threaded->complete);
  std::vector<std::uint8_t> expected = raw->picture.pixels;
  // One running sum per colour byte, modulo 256 and not reset at row ends: differences 250 and 10
  // in the same lane give 250 and then 4.
  std::uint8_t lanes[3] = {0, 0, 0};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    lanes[k % 3] = static_cast<std::uint8_t>(lanes[k % 3] + expected[k]);
    expected[k] = lanes[k % 3];
  }
  EXPECT_TRUE(threaded->picture.pixels == expected);
}

TEST(PictureEncoderTest, KeepsTheSmallestCombinationAndCompresses) {
  struct Case {
    const char* what;
    render::Picture picture;
    // For the flat picture 800 * 600 * 3 is 1440000 raw bytes, so the entry must stay below 14400;
    // the photo-like one must stay below 324000 of 360000.
    double max_ratio;  // encoded size / raw size
  };
  const Case cases[] = {
      {"flat", Flat(800, 600), 0.01},
      {"photo-like", PhotoLike(400, 300), 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto best = EncodePicture(c.picture);
    ASSERT_TRUE(best);
    for (const std::uint8_t flags : {0x00, 0x40, 0x80, 0xC0}) {
      EXPECT_LE(best->size(), EncodePictureWithStages(c.picture, flags)->size());
    }
    EXPECT_LT(static_cast<double>(best->size()), c.max_ratio * c.picture.pixels.size());
    EXPECT_TRUE(Decode(*best).pixels == c.picture.pixels);
  }
}

TEST(PictureEncoderTest, RefusesWhatTheHeaderCannotHold) {
  render::Picture wide;
  // One more than 16 bits can hold. The fields are set directly and the height is 0, so no pixel
  // memory is needed to reach the size check.
  wide.width = 0x10000;
  wide.height = 0;
  EXPECT_FALSE(EncodePicture(wide));
}

// Builds a PNG in memory with libpng's simplified API. The first call only works out the size
// needed; the second writes and stores the number of bytes really used in size, to which the
// buffer is then trimmed. A row stride of 0 lets libpng derive it from the width.
Bytes RgbaPng(int width, int height, const Bytes& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// pack --encode, then read the entries back the way the engine does.
TEST(PictureCommandsTest, RgbaSlotPictureGivesItsMaskAndExtractsAsPng) {
  testing::ScratchFolder folder;
  // 3x1: an opaque red pixel, a half-transparent green one and a fully
  // transparent blue one, whose colour must not survive.
  const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
  testing::WriteFile(folder / "Bchr01.png", RgbaPng(3, 1, rgba));
  const std::string jpeg = "\xFF\xD8 stored as is";
  testing::WriteFile(folder / "Abg.jpg", jpeg);
  std::ostringstream out, err;
  ASSERT_EQ(RunPack({.archive = folder / "mg_gra.vrd",
                     .encode = true,
                     .files = {folder / "Bchr01.png", folder / "Abg.jpg"}},
                    out, err),
            kExitOk)
      << err.str();

  const auto index = archive::ReadIndexFile(folder / "mg_gra.vrd", archive::IndexLayout::Variable);
  ASSERT_EQ(index.names, (std::vector<std::string>{"BCHR01", "MCHR01", "ABG"}));
  // Red comes back as 0, 0, 255, and the fully transparent blue pixel as black. The alpha values
  // 255, 128 and 0 reappear in the next entry as grey pixels with three equal bytes.
  EXPECT_EQ(Decode(*archive::ReadEntry(index, 0)).pixels, (Bytes{0, 0, 255, 0, 255, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(*archive::ReadEntry(index, 1)).pixels,
            (Bytes{255, 255, 255, 128, 128, 128, 0, 0, 0}));
  EXPECT_EQ(*archive::ReadEntry(index, 2), Bytes(jpeg.begin(), jpeg.end()));

  // The name is given in mixed case although the index holds BCHR01; the extracted file takes the
  // spelling of the request.
  ASSERT_EQ(RunExtract({.archive = folder / "mg_gra.vrd",
                        .output_dir = folder / "out",
                        .names = {"Bchr01"},
                        .decode = true},
                       out, err),
            kExitOk)
      << err.str();
  const std::string png = testing::ReadFile(folder / "out" / "Bchr01.png");
  const auto read = ReadPng(Bytes(png.begin(), png.end()), "Bchr01.png");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->colour.pixels, (Bytes{0, 0, 255, 0, 255, 0, 0, 0, 0}));
  // The mask stays a separate entry and is not merged back, so the extracted PNG has no alpha.
  EXPECT_TRUE(read->alpha.empty());
}

// The same kind of input as above, but under a name that gets no mask entry. Packing must fail
// instead of silently dropping the transparency.
TEST(PictureCommandsTest, TransparencyOutsideSlotPicturesIsRefused) {
  testing::ScratchFolder folder;
  testing::WriteFile(folder / "Abg.png", RgbaPng(1, 1, {1, 2, 3, 0}));
  std::ostringstream out, err;
  EXPECT_EQ(
      RunPack({.archive = folder / "mg_gra.vrd", .encode = true, .files = {folder / "Abg.png"}},
              out, err),
      kExitFailure);
  EXPECT_NE(err.str().find("mask"), std::string::npos);
}

}  // namespace
}  // namespace vrd::tool
