/*
 * Builds a packed animation entry from a folder holding anim.txt, pictures and a WAV, and checks
 * the entry through the engine's own parser and JPEG decoder. The first test then goes full
 * circle: the entry is extracted into a second folder, built again from there, and compared with
 * the first build. The second test feeds faulty descriptions and looks for a telling part of the
 * error message. Each test works in a scratch folder, which must hold the pictures and sound
 * before BuildAnimationFolder reads anim.txt.
 */
#include "tools/vrdtool/animation_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/picture/animation_entry.h"
#include "engine/picture/jpeg_decoder.h"
#include "tests/tools/vrdtool/test_files.h"
#include "tools/vrdtool/file_io.h"
#include "tools/vrdtool/jpeg_encoder.h"
#include "tools/vrdtool/png_file.h"
#include "tools/vrdtool/wav_file.h"

namespace vrd::tool {
namespace {

render::Picture Solid(int width, int height, std::uint8_t level) {
  render::Picture picture;
  picture.Resize(width, height);
  picture.Fill(level, level, level);
  return picture;
}

TEST(AnimationFolderTest, BuildsFromFramesAndSoundAndExtractsTheSameEntry) {
  testing::ScratchFolder scratch;
  const auto folder = scratch / "opening";
  std::filesystem::create_directories(folder);
  const auto key = EncodeJpeg(Solid(40, 30, 50));
  testing::WriteFile(folder / "k.jpg", key);
  testing::WriteFile(folder / "p.png", *WritePng(Solid(8, 6, 200), "p.png"));
  PcmAudio audio;
  audio.rate = 4000;
  audio.samples.assign(1000, 0);
  // A ramp from -5000 to 4800 that starts over after 50 samples. The arithmetic is unsigned, so at
  // i = 0 the subtraction wraps, and the cast to 16 bits brings back -5000.
  for (std::size_t i = 0; i < audio.samples.size(); ++i) {
    audio.samples[i] = static_cast<std::int16_t>((i % 50) * 200 - 5000);
  }
  testing::WriteFile(folder / "s.wav", WriteWav(audio));
  testing::WriteFile(folder / "anim.txt",
                     "# opening\nperiod 33\nsound s.wav\nkey k.jpg\npart p.png 12 -3\nsync\n");

  const auto built = BuildAnimationFolder(folder);
  ASSERT_TRUE(built) << built.error();
  const auto entry = archive::ParseAnimationEntry(*built);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->period_ms, 33u);
  EXPECT_EQ(entry->width, 40u);  // from the first key frame
  EXPECT_EQ(entry->height, 30u);
  ASSERT_EQ(entry->frames.size(), 3u);
  EXPECT_EQ(entry->frames[0].kind, archive::kKeyFrame);
  EXPECT_EQ(entry->frames[1].kind, archive::kPartialFrame);
  // A negative position has to survive, so y must be read as a signed number.
  EXPECT_EQ(entry->frames[1].x, 12);
  EXPECT_EQ(entry->frames[1].y, -3);
  EXPECT_EQ(entry->frames[2].kind, archive::kSyncFrame);
  EXPECT_EQ(entry->frames[2].size, 0u);
  // The JPEG is stored as it is; the PNG became a JPEG of its picture.
  const auto& frame0 = entry->frames[0];
  // Frame offsets count from the start of the built entry, so they index straight into its bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(built->begin() + frame0.offset,
                                      built->begin() + frame0.offset + frame0.size),
            key);
  const auto& frame1 = entry->frames[1];
  const auto partial = archive::DecodeJpeg(std::span(*built).subspan(frame1.offset, frame1.size));
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->width, 8);
  EXPECT_NE(entry->sound_size, 0u);
  EXPECT_EQ(
      std::string(built->begin() + entry->sound_offset, built->begin() + entry->sound_offset + 4),
      "WADY");

  // Extracted and built again: the same tables and frames; the sound is
  // coded anew from its WAV, to the same size.
  const auto out = scratch / "out";
  ASSERT_TRUE(ExtractAnimationFolder(*built, out));
  // Files are numbered by the frame's place in the entry. The sync frame, third in the list, has
  // size 0 and gets no file.
  EXPECT_EQ(testing::FolderListing(out),
            (std::vector<std::string>{"anim.txt", "frame000.jpg", "frame001.jpg", "sound.wav"}));
  const auto rebuilt = BuildAnimationFolder(out);
  ASSERT_TRUE(rebuilt) << rebuilt.error();
  const auto again = archive::ParseAnimationEntry(*rebuilt);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->frames.size(), 3u);
  EXPECT_EQ(again->frames[1].x, 12);
  EXPECT_EQ(again->frames[1].y, -3);
  EXPECT_EQ(again->sound_size, entry->sound_size);
  // The comparison stops at sound_offset, which takes in what lies before the sound and leaves the
  // recoded sound out.
  EXPECT_EQ(std::vector(rebuilt->begin(), rebuilt->begin() + again->sound_offset),
            std::vector(built->begin(), built->begin() + entry->sound_offset));
}

TEST(AnimationFolderTest, RefusesWhatItCannotUse) {
  const struct {
    const char* description;
    const char* message;  // a part of the message
  } cases[] = {
      {"key k.jpg\n", "no \"period\" line"},
      {"period 50\n", "no frames"},
      {"period 50\nkey missing.jpg\n", "missing.jpg"},
      {"period 50\nkey bad.jpg\n", "not a JPEG"},
      {"period 50\npart k.jpg 1\n", "anim.txt:2: not understood"},
      {"period 50\npart k.jpg 40000 0\n", "outside"},
      {"period -5\nkey k.jpg\n", "not understood"},
  };
  // A new folder for each case, with k.jpg a valid picture, so that the fault lies in the
  // description or in the file it names. The message "anim.txt:2" shows that lines count from 1:
  // the part line there is the second, and it lacks its y.
  for (const auto& c : cases) {
    testing::ScratchFolder scratch;
    testing::WriteFile(scratch / "k.jpg", EncodeJpeg(Solid(4, 4, 9)));
    testing::WriteFile(scratch / "bad.jpg", "not a picture");
    testing::WriteFile(scratch / "anim.txt", c.description);
    const auto built = BuildAnimationFolder(scratch.path());
    ASSERT_FALSE(built) << c.description;
    EXPECT_NE(built.error().find(c.message), std::string::npos) << built.error();
  }
}

}  // namespace
}  // namespace vrd::tool
