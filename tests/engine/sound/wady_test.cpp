/*
 * Checks the two WADY codings against samples worked out by hand: the byte coding, one byte per
 * sample, and the block coding, with one-byte steps and two-byte ramps. Small helpers assemble
 * headers and blocks byte by byte, so that a test can make a count or length disagree with the
 * data. The raw decoders are tested first, then the functions that read a whole entry with its
 * header. Guard samples behind the output show whether a decoder writes past its room.
 */
#include "engine/sound/wady.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/sound/wady_tables.h"

namespace vrd::sound {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// Low byte first, as the format stores its numbers; both bytes must already exist in the vector.
void Put16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// A header with the byte coding's fields and a 16-bit wave format.
Bytes Header(int channels, std::uint32_t rate, std::uint32_t pcm_length, int multiplier = 1,
             std::uint32_t coded_length = 0, std::uint32_t frames = 0) {
  // Channels and rate are written twice, at 6 and 8 for the byte coding and at 34 and 36 for the
  // block coding, so one header serves both decoders. The PCM length at 20 is in bytes.
  Bytes header(kWadyHeaderSize, 0);
  header[0] = 'W', header[1] = 'A', header[2] = 'D', header[3] = 'Y';
  header[5] = static_cast<std::uint8_t>(multiplier);
  Put16(header, 6, static_cast<unsigned>(channels));
  Put32(header, 8, rate);
  Put32(header, 12, coded_length);
  Put32(header, 16, frames);
  Put32(header, 20, pcm_length);
  Put16(header, 32, 1);
  Put16(header, 34, static_cast<unsigned>(channels));
  Put32(header, 36, rate);
  Put16(header, 46, 16);
  return header;
}

// A channel block: 4 unread bytes, the code count, the start value, the codes.
Bytes Block(std::uint32_t count, std::int16_t start, std::initializer_list<std::uint8_t> codes) {
  // The filler 0xEE stays in the four unread bytes, so reading them would show. The count is given
  // apart from the codes and may contradict them.
  Bytes block(10, 0xEE);
  Put32(block, 4, count);
  Put16(block, 8, static_cast<std::uint16_t>(start));
  block.insert(block.end(), codes);
  return block;
}

// The first argument is a copy, so the caller's bytes stay as they were and calls can be nested.
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The upper half of each delta table mirrors the lower with the sign turned: entries 5 and 64 + 5
// are 10 and -10. The decoding tests below rest on these values.
TEST(WadyTablesTest, HoldTheListedValuesAndTheirNegatives) {
  EXPECT_EQ(kWadyByteDeltas[5], 10);
  EXPECT_EQ(kWadyByteDeltas[63], 1000);
  EXPECT_EQ(kWadyByteDeltas[64], 0);
  EXPECT_EQ(kWadyByteDeltas[64 + 5], -10);
  EXPECT_EQ(kWadyByteDeltas[127], -1000);
  EXPECT_EQ(kWadyBlockDeltas[1], 4);
  EXPECT_EQ(kWadyBlockDeltas[31], 8000);
  EXPECT_EQ(kWadyBlockDeltas[32], 0);
  EXPECT_EQ(kWadyBlockDeltas[32 + 20], -687);
  EXPECT_EQ(kWadyRunLengths[7], 256);
}

struct ByteCase {
  const char* what;
  int multiplier;
  int channels;
  std::int16_t left, right;  // predictors before
  Bytes coded;
  // Its size also sets how many frames are decoded.
  Samples expected;
};

TEST(WadyBytesTest, DecodesHandComputedSamples) {
  // Bytes below 0x80 add the multiplier times a table delta: 0x05 gives 100 + 2 x 10 = 120. From
  // 0x80 up, the low seven bits times 512 become the sample in 16 bits: 0xFF is 127 x 512 = 65024,
  // which reads as -512. In the wrapping row 32000 + 255 x 1000 = 287000, less four times 65536,
  // leaves 24856.
  const ByteCase cases[] = {
      {"delta up", 2, 1, 100, 0, {0x05}, {120}},
      {"delta down", 2, 1, 100, 0, {0x45}, {80}},
      {"0x40 adds nothing", 2, 1, 100, 0, {0x40}, {100}},
      {"0x7F subtracts m x 1000", 2, 1, 100, 0, {0x7F}, {-1900}},
      {"absolute 512", 2, 1, 100, 0, {0x81}, {512}},
      {"absolute -512", 2, 1, 100, 0, {0xFF}, {-512}},
      {"absolute -32768", 2, 1, 100, 0, {0xC0}, {-32768}},
      {"runs on", 1, 1, 0, 0, {0x81, 0x3F, 0x3F, 0x7F}, {512, 1512, 2512, 1512}},
      {"wraps at 16 bits", 255, 1, 32000, 0, {0x3F}, {24856}},
      {"stereo keeps two predictors", 1, 2, 0, 10, {0x01, 0x41, 0x01, 0x41}, {2, 8, 4, 6}},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Samples output(c.expected.size());
    std::int16_t left = c.left;
    std::int16_t right = c.right;
    const std::size_t frames = c.expected.size() / static_cast<std::size_t>(c.channels);
    EXPECT_EQ(DecodeWadyBytes(c.coded, output, c.multiplier, left, right, c.channels, frames),
              frames);
    EXPECT_EQ(output, c.expected);
    // The predictor ends as the last sample of its channel, which is what lets a later call go on
    // from there.
    EXPECT_EQ(left, c.expected[c.expected.size() - static_cast<std::size_t>(c.channels)]);
    if (c.channels == 1) {
      EXPECT_EQ(right, c.right);  // a mono stream leaves it alone
    }
  }
}

// Decoding one frame and then three must equal four at once, provided the caller hands the same
// predictors on. The cut falls after two bytes, a whole stereo frame; within a frame the channels
// would change places.
TEST(WadyBytesTest, PiecesCarryThePredictors) {
  const Bytes coded = {0x81, 0x02, 0x3F, 0x50, 0x05, 0x45, 0x10, 0x11};
  Samples whole(8), pieces(8);
  std::int16_t l1 = 0, r1 = 0, l2 = 0, r2 = 0;
  DecodeWadyBytes(coded, whole, 3, l1, r1, 2, 4);
  DecodeWadyBytes(std::span(coded).first(2), pieces, 3, l2, r2, 2, 1);
  DecodeWadyBytes(std::span(coded).subspan(2), std::span(pieces).subspan(2), 3, l2, r2, 2, 3);
  EXPECT_EQ(pieces, whole);
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(r1, r2);
}

TEST(WadyBytesTest, StopsAtTheShorterOfCountInputAndOutput) {
  struct Case {
    const char* what;
    std::size_t coded_bytes, output_samples, frames;
    int channels;
    std::size_t decoded;
  };
  // Frames are limited by the count, by the coded bytes and by the output, the last two divided by
  // the channels: an output of 5 samples takes 2 stereo frames. Channel counts other than 1 and 2
  // decode nothing.
  const Case cases[] = {
      {"count", 10, 10, 4, 1, 4},          {"input", 3, 10, 9, 1, 3},
      {"output", 10, 2, 9, 1, 2},          {"half a stereo frame", 10, 5, 9, 2, 2},
      {"three channels", 10, 10, 2, 3, 0}, {"no channels", 10, 10, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes coded(c.coded_bytes, 0x01);
    // Four samples beyond the room handed over keep a known value; any change there is a write out
    // of bounds.
    Samples guarded(c.output_samples + 4, 0x5A5A);
    std::int16_t left = 0, right = 0;
    EXPECT_EQ(DecodeWadyBytes(coded, std::span(guarded).first(c.output_samples), 1, left, right,
                              c.channels, c.frames),
              c.decoded);
    for (std::size_t i = c.output_samples; i < guarded.size(); ++i) EXPECT_EQ(guarded[i], 0x5A5A);
  }
}

struct BlockCase {
  const char* what;
  Bytes block;
  Samples expected;
};

TEST(WadyBlockTest, DecodesHandComputedSamples) {
  // In a block of 300 codes the start value 500 is still put out, but the first step counts from
  // 0: 500, 4, 8, up to 1200. The short blocks below go on from their start value instead.
  Bytes reset_block = Block(300, 500, {});
  for (int i = 0; i < 300; ++i) reset_block.push_back(0x03);
  Samples reset_expected = {500};
  for (int i = 1; i <= 300; ++i) reset_expected.push_back(static_cast<std::int16_t>(4 * i));

  // An odd code is one byte. Without its bit 7, the bits above bit 0 index the delta table: 0x05
  // is entry 2, which adds 8. With bit 7, the six bits above bit 0 times 1024 set the sample: 0xFF
  // is 63 x 1024 = 64512, read as -1024. An even code is a two-byte ramp, low byte first: bits 1
  // to 3 pick the run length and the low four bits are cleared for the target. So 0xE2, 0xFF is
  // 0xFFE2: run entry 1, four samples, down to 0xFFE0 or -32.
  const BlockCase cases[] = {
      {"start value only", Block(0, -7, {}), {-7}},
      {"0x03 adds 4", Block(1, 100, {0x03}), {100, 104}},
      {"one-byte codes advance one byte", Block(2, 100, {0x03, 0x05}), {100, 104, 112}},
      {"0x41 subtracts 0", Block(1, 100, {0x41}), {100, 100}},
      {"0x7F subtracts 8000", Block(1, 100, {0x7F}), {100, -7900}},
      {"0x81 sets 0", Block(1, 100, {0x81}), {100, 0}},
      {"0xC1 sets -32768", Block(1, 100, {0xC1}), {100, -32768}},
      {"0xFF sets -1024", Block(1, 100, {0xFF}), {100, -1024}},
      {"wraps at 16 bits", Block(1, 32000, {0x3F}), {32000, -25536}},
      {"ramp of 3 to 16 truncates", Block(1, 0, {0x10, 0x00}), {0, 5, 10, 16}},
      {"ramp of 4 down, low bits of the target cleared",
       Block(1, 0, {0xE2, 0xFF}),
       {0, -8, -16, -24, -32}},
      {"a ramp leaves the target", Block(2, 0, {0x10, 0x00, 0x03}), {0, 5, 10, 16, 20}},
      {"300 codes start from silence", reset_block, reset_expected},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    Samples output(c.expected.size());
    const auto result = DecodeWadyBlock(c.block, output, 1);
    EXPECT_TRUE(result.complete);
    // The count includes the start value, which comes out even when the block has no codes.
    EXPECT_EQ(result.samples, c.expected.size());
    EXPECT_EQ(output, c.expected);
  }
}

TEST(WadyBlockTest, LongestRunAndStride) {
  // A ramp of 256 from 0 to 256 is 1, 2, ... 256; stride 2 fills every other sample.
  Samples output(2 * 257, 9);
  // The code reads as 0x010E: run entry 7 is 256 samples and the target is 0x0100, or 256. With
  // the start value that makes 257.
  const auto result = DecodeWadyBlock(Block(1, 0, {0x0E, 0x01}), output, 2);
  EXPECT_EQ(result.samples, 257u);
  for (int k = 0; k <= 256; ++k) {
    EXPECT_EQ(output[2 * static_cast<std::size_t>(k)], k);
    EXPECT_EQ(output[2 * static_cast<std::size_t>(k) + 1], 9);
  }
}

TEST(WadyBlockTest, DamagedBlocksKeepWhatWasDecodedAndStayInBounds) {
  struct Case {
    const char* what;
    Bytes block;
    std::size_t room;
    std::size_t samples;
    bool complete;
  };
  // Complete turns false when the codes run out before the count is met, as with a two-byte code
  // missing its second byte. Running out of room is no fault of the block: a ramp of 256 cut to 10
  // samples still counts as complete.
  const Case cases[] = {
      {"shorter than its head", Bytes(9, 0), 4, 0, false},
      {"count past the codes", Block(0xFFFFFFFF, 1, {0x03, 0x03}), 8, 3, false},
      {"two-byte code cut off", Block(2, 1, {0x03, 0x10}), 8, 2, false},
      {"more samples than room", Block(3, 1, {0x03, 0x10, 0x00}), 3, 3, true},
      {"ramp longer than the room", Block(1, 0, {0x0E, 0x01}), 10, 10, true},
      {"no room", Block(1, 0, {0x03}), 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The guard is longer than the longest ramp of 256 samples, so even a whole ramp written past
    // the room would land in it.
    Samples guarded(c.room + 300, 0x5A5A);
    const auto result = DecodeWadyBlock(c.block, std::span(guarded).first(c.room), 1);
    EXPECT_EQ(result.samples, c.samples);
    EXPECT_EQ(result.complete, c.complete);
    for (std::size_t i = c.room; i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0x5A5A);
  }
}

TEST(WadyEffectTest, DecodesMonoAndInterleavesStereo) {
  const auto mono = DecodeWadyEffect(Join(Header(1, 22050, 6), Block(2, 7, {0x03, 0x81})));
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->format.channels, 1);
  EXPECT_EQ(mono->format.rate, 22050);
  EXPECT_EQ(mono->samples, (Samples{7, 11, 0}));
  EXPECT_TRUE(mono->complete);

  const Bytes left = Block(2, 10, {0x03, 0x03});
  const Bytes right = Block(1, -10, {0x10, 0x00});
  Bytes d(4, 0);
  // A stereo entry has this field before the left block, holding the block's length less 4: here
  // 12 - 4 = 8. It tells where the right block starts.
  Put32(d, 0, static_cast<std::uint32_t>(left.size() - 4));
  // The PCM length of 16 bytes is four stereo frames. The left block yields only 10, 14, 18, so
  // its fourth sample stays 0, while the right one fills all four.
  const auto stereo = DecodeWadyEffect(Join(Join(Join(Header(2, 44100, 16), d), left), right));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->format.channels, 2);
  // The right ramp of 3 from -10 to 16: -1.33, 7.33, 16 truncated.
  EXPECT_EQ(stereo->samples, (Samples{10, -10, 14, -1, 18, 7, 0, 16}));
  EXPECT_TRUE(stereo->complete);
}

TEST(WadyEffectTest, PcmLengthBoundsTheOutput) {
  const Bytes block = Block(3, 1, {0x03, 0x03, 0x03});
  struct Case {
    std::uint32_t pcm_length;
    Samples expected;
  };
  // The header's length decides the size of the result, not the block, which decodes to four
  // samples. A mismatch between the two does not make the wave incomplete.
  const Case cases[] = {
      {4, {1, 5}},                // samples beyond are dropped
      {7, {1, 5, 9}},             // cut to whole samples
      {12, {1, 5, 9, 13, 0, 0}},  // the rest stays silent
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pcm_length);
    const auto wave = DecodeWadyEffect(Join(Header(1, 8000, c.pcm_length), block));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples, c.expected);
    EXPECT_TRUE(wave->complete);
  }
}

TEST(WadyEffectTest, DamagedHeadersAndBlocks) {
  // Works on a copy of the entry, so one good entry can serve many rows. Widths other than 2 and 4
  // change nothing.
  auto with = [](Bytes entry, std::size_t at, std::uint32_t value, int width) {
    if (width == 2) Put16(entry, at, value);
    if (width == 4) Put32(entry, at, value);
    return entry;
  };
  // Both entries announce 8 bytes of PCM, which is four samples in mono and in stereo, so one size
  // check fits the rows that decode.
  const Bytes mono = Join(Header(1, 8000, 8), Block(1, 1, {0x03}));
  const Bytes stereo = Join(Join(Header(2, 8000, 8), Bytes{0, 0, 0, 0}), Block(1, 1, {0x03}));
  struct Case {
    const char* what;
    Bytes entry;
    bool decoded;
    bool complete;
  };
  // Faults in the header refuse the entry; faults in the blocks still give a wave, marked
  // incomplete. The mark WADY reads as 0x59444157 low byte first, and adding 1 alters its first
  // letter. Offset 52 is the mono block's code count, offset 48 the stereo distance to the right
  // block.
  const Case cases[] = {
      {"shorter than the header", Bytes(mono.begin(), mono.begin() + 47), false, false},
      {"not WADY", with(mono, 0, 0x59444157 + 1, 4), false, false},
      {"no channels", with(mono, 34, 0, 2), false, false},
      {"three channels", with(mono, 34, 3, 2), false, false},
      {"rate 0", with(mono, 36, 0, 4), false, false},
      {"absurd rate", with(mono, 36, 0xFFFFFFFF, 4), false, false},
      {"8 bits", with(mono, 46, 8, 2), false, false},
      {"PCM length over the cap", with(mono, 20, 0xFFFFFFFF, 4), false, false},
      {"header only", Header(1, 8000, 8), true, false},
      {"code count past the entry", with(mono, 52, 50, 4), true, false},
      {"right block past the entry", with(stereo, 48, 0x7FFFFFF0, 4), true, false},
      {"right block offset overflowing", with(stereo, 48, 0xFFFFFFFF, 4), true, false},
      {"stereo header only", Header(2, 8000, 8), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto wave = DecodeWadyEffect(c.entry);
    ASSERT_EQ(wave.has_value(), c.decoded);
    if (!wave) continue;
    EXPECT_EQ(wave->complete, c.complete);
    // The wave keeps its announced length even where the blocks supplied nothing.
    EXPECT_EQ(wave->samples.size(), 4u);
  }
}

TEST(WadyByteSoundTest, DecodesTheHeadersFramesWithItsLoop) {
  // Coded length 6, three frames, multiplier 2, both predictors from 0. Left goes 512, 512 + 20,
  // 532 - 20; right goes 4, 4 - 4, then is set to -512.
  Bytes entry = Join(Header(2, 22050, 12, 2, 6, 3), Bytes{0x81, 0x01, 0x05, 0x41, 0x45, 0xFF});
  // The header counts the loop start in coded bytes; four bytes of stereo are frame 2.
  Put32(entry, 24, 4);  // loop at frame 2
  Put16(entry, 28, static_cast<std::uint16_t>(-3));
  Put16(entry, 30, 9);
  const auto wave = DecodeWadyByteSound(entry);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->format.channels, 2);
  EXPECT_EQ(wave->format.rate, 22050);
  EXPECT_EQ(wave->samples, (Samples{512, 4, 532, 0, 512, -512}));
  EXPECT_EQ(wave->loop.start_frame, 2u);
  EXPECT_EQ(wave->loop.left, -3);
  EXPECT_EQ(wave->loop.right, 9);
  EXPECT_TRUE(wave->complete);
}

TEST(WadyByteSoundTest, UntrustedCounts) {
  const Bytes coded = {0x81, 0x01, 0x01, 0x01};
  struct Case {
    const char* what;
    Bytes entry;
    std::optional<Samples> expected;
    bool complete;
  };
  // The PCM length sets the size of the result. Complete means that the coded bytes, limited by
  // both the header's coded length and the entry itself, cover the frames that fit. In the first
  // row only 2 of 4 frames have codes, so two zeros follow. In the second a coded length of 99
  // does no harm, since the four bytes present are enough.
  const Case cases[] = {
      {"frames past the coded length", Join(Header(1, 8000, 8, 1, 2, 4), coded),
       Samples{512, 514, 0, 0}, false},
      {"coded length past the entry", Join(Header(1, 8000, 8, 1, 99, 4), coded),
       Samples{512, 514, 516, 518}, true},
      {"frames past the PCM length", Join(Header(1, 8000, 4, 1, 4, 4), coded), Samples{512, 514},
       true},
      {"entry shorter than its frames", Join(Header(1, 8000, 12, 1, 99, 9), coded),
       Samples{512, 514, 516, 518, 0, 0}, false},
      {"three channels", Join(Header(3, 8000, 8, 1, 4, 1), coded), std::nullopt, false},
      {"rate 0", Join(Header(1, 0, 8, 1, 4, 4), coded), std::nullopt, false},
      {"PCM length over the cap", Join(Header(1, 8000, 0xFFFFFFFE, 1, 4, 4), coded), std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto wave = DecodeWadyByteSound(c.entry);
    ASSERT_EQ(wave.has_value(), c.expected.has_value());
    if (!wave) continue;
    EXPECT_EQ(wave->samples, *c.expected);
    EXPECT_EQ(wave->complete, c.complete);
  }
}

// The limit is inclusive: 1000 bytes pass at a limit of 1000 and fail at 999, for both decoders.
// An entry with no frames is still a valid sound.
TEST(WadyByteSoundTest, LimitRefusesLargePcm) {
  const Bytes entry = Join(Header(1, 8000, 1000, 1, 0, 0), Bytes{});
  EXPECT_TRUE(DecodeWadyByteSound(entry, {.max_pcm_bytes = 1000}));
  EXPECT_FALSE(DecodeWadyByteSound(entry, {.max_pcm_bytes = 999}));
  EXPECT_FALSE(DecodeWadyEffect(entry, {.max_pcm_bytes = 999}));
}

}  // namespace
}  // namespace vrd::sound
