/*
 * Checks picture decoding at three levels: a compressed entry, a JPEG, and a lookup by name across
 * the archives of a temporary game folder. The helpers build entries byte by byte, and the
 * expected pixels are written out or computed beside them. Entry data passes through the
 * dictionary stage first, then the run-length stage if flag 0x40 is set, then the difference stage
 * if 0x80 is set. An unusable header gives no result at all, while damage in the data behind it
 * still gives a picture, with complete set to false.
 */
#include "engine/picture/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/archive_set.h"
#include "engine/picture/jpeg_decoder.h"
#include "engine/picture/picture_loader.h"
#include "tests/engine/game_fixture.h"
#include "tests/engine/picture/jpeg_encoder.h"

namespace vrd::archive {
namespace {

using testing::Bytes;

// A header (flags, P = 3, C = data size unless given, M, W, H) and the data.
Bytes Entry(std::uint8_t flags, int width, int height, const Bytes& data,
            std::uint32_t intermediate = 0, std::int64_t compressed = -1) {
  // Multi-byte header fields are little-endian. The first two bytes stay zero.
  Bytes out(kPictureHeaderSize, 0);
  out[2] = flags;
  out[3] = 3;
  // The default of -1 stands for the real data size. The parameter is 64 bits wide so that every
  // 32-bit C, right or wrong, can still be passed.
  WriteLe32(&out[4], static_cast<std::uint32_t>(compressed < 0 ? data.size() : compressed));
  WriteLe32(&out[8], intermediate);
  out[12] = static_cast<std::uint8_t>(width);
  out[13] = static_cast<std::uint8_t>(width >> 8);
  out[14] = static_cast<std::uint8_t>(height);
  out[15] = static_cast<std::uint8_t>(height >> 8);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Values wrap at 256, so Sequence(240, 40) runs from 240 to 255 and goes on from 0. Expected
// pixels built with one long Sequence therefore match data joined from shorter ones.
Bytes Sequence(int first, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(first + i));
  return out;
}

// The last unit may be cut short when the size is not a multiple of it. The unit must not be
// empty, because its size is the divisor.
Bytes Repeat(const Bytes& unit, std::size_t bytes) {
  Bytes out;
  while (out.size() < bytes) out.push_back(unit[out.size() % unit.size()]);
  return out;
}

// Intermediate bytes stored as plain literals by the dictionary stage.
Bytes AsLiterals(const Bytes& bytes) {
  Bytes out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A zero control byte announces eight literals, so each group of eight needs its own, and a
    // final shorter group does too. Six bytes become seven.
    if (i % 8 == 0) out.push_back(0x00);
    out.push_back(bytes[i]);
  }
  return out;
}

// `count` literal runs of 40 bytes holding 0, 1, 2, ... (as a code item each).
Bytes LiteralRuns(int count) {
  Bytes out;
  // 0x7F is a literal run code: its low bits are 3 and (0x7F >> 2) + 9 is 40. No control byte is
  // added, so the caller must put one with the matching bits set in front. The 0xFF before seven
  // runs leaves its eighth bit for the match that follows.
  for (int i = 0; i < count; ++i) out = Concat({out, {0x7F}, Sequence(40 * i, 40)});
  return out;
}

// The decoder's input with the result it must give. Pixels hold three bytes each, so their number
// is width * height * 3.
struct DecodeCase {
  const char* what;
  Bytes entry;
  int width;
  Bytes pixels;
  bool complete;
};

// A control byte announces eight items, highest bit first: clear for a literal, set for a code. In
// a code below 0x80, low bits of 3 mean a run of (code >> 2) + 9 literals, and other low bits plus
// 2 give the length of a match at distance (code >> 2) + 1. So 0x7E copies 4 bytes from 32 back.
// Codes from 0x80 take a second byte and those from 0xC0 a third.
const std::vector<DecodeCase>& DecodeCases() {
  // In the run-length stage a byte below 0x80 copies that many bytes plus one. Otherwise bits 5
  // and 6 hold the unit size less one, and the low five bits with the next byte hold the count
  // less one: 0xA0 0x02 is unit 2, count 3. Units that do not fit whole are dropped. The
  // difference stage adds to each byte the one three places before it, so a 5 after a first
  // pixel's 10 gives 15.
  static const std::vector<DecodeCase> cases = {
      {"eight literals under control 0x00, then one more",
       Entry(0, 3, 1, Concat({{0x00}, Sequence(1, 8), {0x00, 9}})), 3, Sequence(1, 9), true},
      {"literal then a match of distance 1, length 4",
       Entry(0, 2, 1, {0x40, 'A', 0x02, 'B'}),
       2,
       {'A', 'A', 'A', 'A', 'A', 'B'},
       true},
      {"literal run of 9", Entry(0, 3, 1, Concat({{0x80, 0x03}, Sequence(50, 9)})), 3,
       Sequence(50, 9), true},
      {"literal run of 40 then two literals",
       Entry(0, 14, 1, Concat({{0x80, 0x7F}, Sequence(0, 40), {40, 41}})), 14, Sequence(0, 42),
       true},
      {"short match of distance 32, length 4",
       Entry(0, 12, 1, Concat({{0xC0, 0x5F}, Sequence(0, 32), {0x7E}})), 12,
       Concat({Sequence(0, 32), Sequence(0, 4)}), true},
      {"middle match of distance 3, length 18", Entry(0, 7, 1, {0x10, 'X', 'Y', 'Z', 0x80, 0x2F}),
       7, Repeat({'X', 'Y', 'Z'}, 21), true},
      {"middle match reaching 17 back",
       Entry(0, 7, 1, Concat({{0xC0, 0x23}, Sequence(0, 17), {0x81, 0x01}})), 7,
       Concat({Sequence(0, 17), Sequence(0, 4)}), true},
      {"long matches of 4096, 1024, 256 and 9",
       Entry(0, 1796, 1,
             {0x1E, 'X', 'Y', 'Z', 0xC0, 0x02, 0xFF, 0xC0, 0x02, 0xFE, 0xC0, 0x02, 0xFD, 0xC0, 0x02,
              0x06}),
       1796, Repeat({'X', 'Y', 'Z'}, 5388), true},
      {"long match reaching 257 back",
       Entry(0, 95, 1, Concat({{0xFF}, LiteralRuns(7), {0xC1, 0x00, 0x02}})), 95,
       Concat({Sequence(0, 280), Sequence(23, 5)}), true},
      {"run-length: unit 2, count 3", Entry(0x40, 2, 1, AsLiterals({0xA0, 0x02, 'X', 'Y'}), 4), 2,
       Repeat({'X', 'Y'}, 6), true},
      {"run-length: three copied bytes, unit 1 count 3",
       Entry(0x40, 2, 1, AsLiterals({0x02, 'a', 'b', 'c', 0x80, 0x02, 'X'}), 7),
       2,
       {'a', 'b', 'c', 'X', 'X', 'X'},
       true},
      {"run-length: count with high bits",
       Entry(0x40, 86, 1, AsLiterals({0x81, 0x00, 'X', 0x00, 'Z'}), 5), 86,
       Concat({Repeat({'X'}, 257), {'Z'}}), true},
      {"run-length: unit 4 count 2 cut to the 1 that fits",
       Entry(0x40, 2, 1, AsLiterals({0xE0, 0x01, 'A', 'B', 'C', 'D', 0x01, 'E', 'F'}), 9),
       2,
       {'A', 'B', 'C', 'D', 'E', 'F'},
       true},
      {"run-length: a run of which nothing fits writes nothing",
       Entry(0x40, 2, 1,
             AsLiterals({0x03, 'A', 'B', 'C', 'D', 0xE0, 0x00, 'W', 'X', 'Y', 'Z', 0x01, 'E', 'F'}),
             14),
       2,
       {'A', 'B', 'C', 'D', 'E', 'F'},
       true},
      {"run-length with an M far too large",
       Entry(0x40, 2, 1, AsLiterals({0xA0, 0x02, 'X', 'Y'}), 0xFFFFFFFF), 2, Repeat({'X', 'Y'}, 6),
       true},
      {"differences",
       Entry(0x80, 2, 1, AsLiterals({10, 20, 30, 5, 5, 5})),
       2,
       {10, 20, 30, 15, 25, 35},
       true},
      {"run-length, then differences",
       Entry(0xC0, 2, 1, AsLiterals({0xC0, 0x01, 1, 2, 3}), 5),
       2,
       {1, 2, 3, 2, 4, 6},
       true},
      {"1x1 without stages", Entry(0, 1, 1, {0x00, 7, 8, 9}), 1, {7, 8, 9}, true},
      {"0x5 is an empty picture", Entry(0, 0, 5, {}), 0, {}, true},
  };
  return cases;
}

TEST(DecodePictureTest, DecodesEveryStageAndCode) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.what);
    const auto decoded = DecodePicture(c.entry);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->picture.width, c.width);
    EXPECT_EQ(decoded->picture.pixels, c.pixels);
    EXPECT_EQ(decoded->complete, c.complete);
  }
}

// A long random item stream, written together with the bytes it stands for,
// so that the unchecked path for groups far from the buffer ends is covered
// with every kind of item.
TEST(DecodePictureTest, LongItemStreamsDecodeByteForByte) {
  // The fixed seed gives the same stream in every run. An extra call to random() changes all the
  // items after it.
  std::mt19937 random(7);
  Bytes data;
  Bytes expected;
  const std::size_t total = 300 * 300 * 3;
  std::size_t control_at = 0;
  // Starting at 8 makes the first item open a control byte.
  int items = 8;
  // Must run before the item's own bytes are pushed, since a new control byte has to stand in
  // front of them. The byte goes in as zero and its bits are filled in as later items arrive.
  auto announce = [&](bool code) {
    if (items == 8) control_at = data.size(), data.push_back(0), items = 0;
    if (code) data[control_at] |= static_cast<std::uint8_t>(0x80 >> items);
    ++items;
  };
  // Reads back from the growing end, so a match longer than its distance repeats bytes it has just
  // written. Distance 1 repeats the last byte.
  auto copy = [&](std::size_t distance, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k)
      expected.push_back(expected[expected.size() - distance]);
  };
  while (expected.size() < total) {
    const std::size_t written = expected.size();
    // Forty literals come first because short matches pick a distance up to 32 without looking at
    // how much is written. The other two matches cap theirs at what exists.
    const int kind = written < 40 ? 0 : static_cast<int>(random() % 5);
    const auto byte = static_cast<std::uint8_t>(random());
    if (kind == 0) {
      announce(false), data.push_back(byte), expected.push_back(byte);
    } else if (kind == 1) {
      const std::size_t length = 9 + random() % 32;
      // Lengths 9 to 40 fit the five bits above the marker 3.
      announce(true), data.push_back(static_cast<std::uint8_t>(((length - 9) << 2) | 3));
      for (std::size_t k = 0; k < length; ++k)
        data.push_back(byte + k), expected.push_back(byte + k);
    } else if (kind == 2) {
      // Length stops at 4, because a low value of 3 would turn the code into a literal run.
      const std::size_t distance = 1 + random() % 32, length = 2 + random() % 3;
      announce(true),
          data.push_back(static_cast<std::uint8_t>(((distance - 1) << 2) | (length - 2)));
      copy(distance, length);
    } else if (kind == 3) {
      const std::size_t distance = 1 + random() % std::min<std::size_t>(1024, written);
      const std::size_t length = 3 + random() % 16;
      // The distance less one has ten bits: the upper six go in this byte, the lower four in the
      // high half of the next. The cast there drops the upper bits. Distance 3 and length 18 give
      // 0x80 0x2F.
      announce(true), data.push_back(static_cast<std::uint8_t>(0x80 | ((distance - 1) >> 4)));
      data.push_back(static_cast<std::uint8_t>(((distance - 1) << 4) | (length - 3)));
      copy(distance, length);
    } else {
      const std::size_t distance = 1 + random() % std::min<std::size_t>(16384, written);
      const std::uint8_t code = static_cast<std::uint8_t>(random());
      // Codes up to 252 mean lengths 3 to 255. The top two codes leave that pattern to reach 1024
      // and 4096.
      const std::size_t length = code == 255   ? 4096
                                 : code == 254 ? 1024
                                 : code == 253 ? 256
                                               : code + 3;
      announce(true), data.push_back(static_cast<std::uint8_t>(0xC0 | ((distance - 1) >> 8)));
      data.push_back(static_cast<std::uint8_t>(distance - 1)), data.push_back(code);
      copy(distance, length);
    }
  }
  expected.resize(total);  // the last match is cut at the end
  const auto decoded = DecodePicture(Entry(0, 300, 300, data));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->complete);
  EXPECT_TRUE(decoded->picture.pixels == expected);
}

// When refused is true there is no picture, and the pixels and complete fields are not compared.
struct DamagedCase {
  const char* what;
  Bytes entry;
  bool refused;
  Bytes pixels;  // when not refused: what was decoded, then zeros
  bool complete;
};

// Decoding stops at the first item that cannot be carried out, and the rest of the picture stays
// zero. A run or match that merely goes past the picture's end is cut and still counts as
// complete. With damage before the difference stage the missing bytes act as zero differences: 1,
// 2, 3, 4 becomes 1, 2, 3, 5, 2, 3.
TEST(DecodePictureTest, DamagedDataStaysInsideTheBuffers) {
  Bytes short_header = Entry(0, 1, 1, {0x00, 1, 2, 3});
  short_header.resize(kPictureHeaderSize - 1);
  Bytes four_bytes_per_pixel = Entry(0, 1, 1, {0x00, 1, 2, 3});
  four_bytes_per_pixel[3] = 4;
  const DamagedCase cases[] = {
      {"entry shorter than the header", short_header, true, {}, false},
      {"bytes per pixel other than 3", four_bytes_per_pixel, true, {}, false},
      {"65535 x 65535 pixels", Entry(0, 0xFFFF, 0xFFFF, {0x00, 1}), true, {}, false},
      {"C longer than the data",
       Entry(0, 2, 1, {0x00, 'A', 'B', 'C'}, 0, 100),
       false,
       {'A', 'B', 'C', 0, 0, 0},
       false},
      {"C shorter than the data",
       Entry(0, 2, 1, {0x00, 'A', 'B', 'C', 'D', 'E', 'F'}, 0, 3),
       false,
       {'A', 'B', 0, 0, 0, 0},
       false},
      {"no data at all", Entry(0, 1, 1, {}), false, {0, 0, 0}, false},
      {"match before the start of the output",
       Entry(0, 2, 1, {0x40, 'A', 0x7E, 'B'}),
       false,
       {'A', 0, 0, 0, 0, 0},
       false},
      {"match past the end is cut",
       Entry(0, 1, 1, {0x40, 'A', 0xC0, 0x00, 0xFF}),
       false,
       {'A', 'A', 'A'},
       true},
      {"literal run past the end is cut",
       Entry(0, 1, 1, Concat({{0x80, 0x03}, Sequence(1, 9)})),
       false,
       {1, 2, 3},
       true},
      {"literal run past the data", Entry(0, 3, 1, Concat({{0x80, 0x03}, Sequence(1, 4)})), false,
       Concat({Sequence(1, 4), Bytes(5, 0)}), false},
      {"middle code without its second byte",
       Entry(0, 1, 1, {0x40, 'A', 0x80}),
       false,
       {'A', 0, 0},
       false},
      {"long code without its third byte",
       Entry(0, 1, 1, {0x40, 'A', 0xC0, 0x00}),
       false,
       {'A', 0, 0},
       false},
      {"run without its unit",
       Entry(0x40, 2, 1, AsLiterals({0x01, 'a', 'b', 0xA0, 0x02, 'X'}), 6),
       false,
       {'a', 'b', 0, 0, 0, 0},
       false},
      {"run-length stage with M shorter than needed",
       Entry(0x40, 2, 1, AsLiterals({0x05, 'a', 'b', 'c', 'd', 'e', 'f'}), 4),
       false,
       {'a', 'b', 'c', 0, 0, 0},
       false},
      {"damage before the difference stage keeps the last values",
       Entry(0x80, 2, 1, {0x00, 1, 2, 3, 4}),
       false,
       {1, 2, 3, 5, 2, 3},
       false},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = DecodePicture(c.entry);
    // This must precede any use of the result, which is empty for a refused entry. A mismatch ends
    // the whole test, so later cases are not tried.
    ASSERT_EQ(!decoded, c.refused);
    if (c.refused) continue;
    EXPECT_EQ(decoded->picture.pixels, c.pixels);
    EXPECT_EQ(decoded->complete, c.complete);
  }
}

// A header may promise at most what the stages can make of the entry's bytes:
// a long match gives 4096 bytes for three, a run 8192 four-byte units for six.
TEST(DecodePictureTest, SizesBeyondWhatTheDataCanMakeAreRefused) {
  // A literal and seven long matches of 4096: 23 bytes for 28,673.
  const Bytes best_matches = Concat({{0x7F, 'A'}, Repeat({0xC0, 0x00, 0xFF}, 21)});
  // One run of 8192 units of 4 bytes (32,768), stored as six literals.
  const Bytes best_run = AsLiterals({0xFF, 0xFF, 'A', 'B', 'C', 'D'});
  // The widths sit at the limits. 9557 pixels need 28,671 bytes, just within the 28,673 the
  // matches give. 10923 need 32,769, one more than eight groups of three bytes or one full run can
  // make. 10920 need 32,760, which whole four-byte units fill exactly.
  const Bytes four_bytes = {0x00, 1, 2, 3};
  const struct {
    const char* what;
    Bytes entry;
    bool refused;
  } cases[] = {
      {"matches at their best, cut to the picture", Entry(0, 9557, 1, best_matches), false},
      {"more than three bytes of matches can give", Entry(0, 10923, 1, best_matches), true},
      {"a run at its best", Entry(0x40, 10920, 1, best_run, 6), false},
      {"more than six bytes of runs can give", Entry(0x40, 10923, 1, best_run, 6), true},
      {"65535 x 1024 from 4 bytes", Entry(0, 0xFFFF, 1024, four_bytes), true},
      {"65535 x 1024 from 4 bytes with runs", Entry(0x40, 0xFFFF, 1024, four_bytes, 0xFFFFFFFF),
       true},
      {"65535 x 1024 from 4 bytes with both stages",
       Entry(0xC0, 0xFFFF, 1024, four_bytes, 0xFFFFFFFF), true},
      {"a small picture without data still decodes", Entry(0, 32, 32, {}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto decoded = DecodePicture(c.entry);
    ASSERT_EQ(!decoded, c.refused);
  }
  // These two look up cases by position, so reordering the table breaks them. The loop has already
  // established that both results exist.
  const auto matches = DecodePicture(cases[0].entry);
  EXPECT_TRUE(matches->complete);
  EXPECT_EQ(matches->picture.pixels, Repeat({'A'}, 9557 * 3));
  const auto run = DecodePicture(cases[2].entry);
  EXPECT_TRUE(run->complete);
  EXPECT_EQ(run->picture.pixels, Repeat({'A', 'B', 'C', 'D'}, 10920 * 3));
}

// The limit is inclusive: four pixels pass a limit of 4 and fail one of 3. The data covers just
// one pixel, which makes the picture incomplete but not refused.
TEST(DecodePictureTest, PixelLimitIsAParameter) {
  const Bytes entry = Entry(0, 2, 2, {0x00, 1, 2, 3});
  EXPECT_FALSE(DecodePicture(entry, {.max_pixels = 3}));
  EXPECT_TRUE(DecodePicture(entry, {.max_pixels = 4}));
}

using testing::SolidJpeg;

TEST(DecodeJpegTest, GreyBecomesGreyBgrAndCorruptDataIsRefused) {
  const auto grey = DecodeJpeg(SolidJpeg(5, 3, true, 90));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->width, 5);
  EXPECT_EQ(grey->height, 3);
  EXPECT_EQ(grey->pixels, Bytes(5 * 3 * 3, 90));

  Bytes corrupt = SolidJpeg(8, 8, false, 200);
  corrupt.resize(20);  // cut inside the headers
  // No bytes, bytes that are not a JPEG, and a JPEG that breaks off.
  for (const Bytes& bad : {Bytes{}, Bytes{'n', 'o', 't'}, corrupt}) {
    EXPECT_FALSE(DecodeJpeg(bad));
  }
  // 256 pixels against a limit of 255.
  EXPECT_FALSE(DecodeJpeg(SolidJpeg(16, 16, false, 1), 255));  // more pixels than allowed
}

// Writes the picture archives of a game folder and reads their indexes.
class LoadPictureTest : public ::testing::Test {
 protected:
  void Write(const char* archive, const testing::Entries& entries) {
    testing::WriteFile(folder_ / archive, testing::ArchiveBytes(entries, false));
  }
  // Builds a new set on each call, so a test that writes another archive must call this again to
  // see it.
  ArchiveSet Archives() {
    ArchiveSet archives;
    BuildMediaIndexes(archives, folder_.path(), "disc");
    return archives;
  }
  // Its three bytes differ from one another, unlike those of SolidEntry, so a picture overwritten
  // by a failed load is noticed.
  static render::Picture Sentinel() {
    render::Picture picture;
    picture.Resize(1, 1);
    picture.Fill(1, 2, 3);
    return picture;
  }

  testing::TempFolder folder_;
};

// One pixel of three literals. The level shows which archive an entry was loaded from.
Bytes SolidEntry(std::uint8_t level) {
  return Entry(0, 1, 1, {0x00, level, level, level});
}

// Names match whatever their case, and the gap at volume 2 does not hide volume 3. A name missing
// from the later volume is still found in the first.
TEST_F(LoadPictureTest, LaterVolumesHideEarlierOnesAndJpegsHideBoth) {
  Write("mg_gra.vrd", {{"BCHR01", SolidEntry(1)}, {"ONLY1", SolidEntry(11)}});
  Write("mg_gra3.vrd", {{"Bchr01", SolidEntry(3)}});
  render::Picture picture;
  ASSERT_TRUE(LoadPicture(Archives(), "bchr01", picture));
  EXPECT_EQ(picture.pixels, Bytes(3, 3));
  ASSERT_TRUE(LoadPicture(Archives(), "only1", picture));
  EXPECT_EQ(picture.pixels, Bytes(3, 11));

  Write("mg_gjp.vrd", {{"BCHR01", SolidJpeg(4, 2, true, 128)}});
  ASSERT_TRUE(LoadPicture(Archives(), "Bchr01", picture));
  EXPECT_EQ(picture.width, 4);
  EXPECT_EQ(picture.pixels, Bytes(4 * 2 * 3, 128));
}

// A1 has a sound entry behind a cut JPEG, and A2 one behind an entry shorter than the header.
// Neither may fall back to the sound copy, and a failed load, also for an unknown name, must leave
// the caller's picture as it was.
TEST_F(LoadPictureTest, TheFirstIndexHoldingTheNameDecidesEvenWhenDamaged) {
  Bytes cut_jpeg = SolidJpeg(8, 8, false, 50);
  cut_jpeg.resize(20);
  Bytes short_entry = SolidEntry(9);
  short_entry.resize(10);
  Write("mg_gra.vrd", {{"A1", SolidEntry(1)}, {"A2", SolidEntry(1)}});
  Write("mg_gra2.vrd", {{"A2", short_entry}});
  Write("mg_gjp.vrd", {{"A1", cut_jpeg}});
  const ArchiveSet archives = Archives();
  for (const char* name : {"A1", "A2", "NOWHERE"}) {
    SCOPED_TRACE(name);
    render::Picture picture = Sentinel();
    EXPECT_FALSE(LoadPicture(archives, name, picture));
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.pixels, (Bytes{1, 2, 3}));
  }
}

}  // namespace
}  // namespace vrd::archive
