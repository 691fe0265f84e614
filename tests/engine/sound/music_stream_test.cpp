/*
 * Builds coded tracks in memory and checks the music decoder's second-by-second output, sample for
 * sample, against a plain decode of the same bytes. Track wraps pseudo-random codes in a header;
 * the decoder reads that entry through a memory source, while Reference works on the bare codes
 * with the same multiplier and loop values. A second test feeds tracks the decoder must turn away
 * and checks which refusal it gives.
 */
#include "engine/sound/music_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/archive/bytes.h"
#include "engine/sound/wady.h"

namespace vrd::sound {
namespace {

// A byte-coded track: `coded` after a header with the given loop.
std::vector<std::uint8_t> Track(int channels, int rate, const std::vector<std::uint8_t>& coded,
                                std::uint32_t loop_start, std::int16_t loop_left,
                                std::int16_t loop_right) {
  std::vector<std::uint8_t> entry(kWadyHeaderSize, 0);
  std::copy_n("WADY", 4, entry.begin());
  // The multiplier; Reference passes the same 3 to DecodeWadyBytes, so the two must change
  // together.
  entry[5] = 3;
  entry[6] = static_cast<std::uint8_t>(channels);
  WriteLe32(entry.data() + 8, static_cast<std::uint32_t>(rate));
  WriteLe32(entry.data() + 12, static_cast<std::uint32_t>(coded.size()));
  // The PCM length in bytes: one coded byte becomes one 16-bit sample.
  WriteLe32(entry.data() + 20, static_cast<std::uint32_t>(coded.size() * 2));
  WriteLe32(entry.data() + 24, loop_start);
  // The predictors to resume with at the loop, low byte first: -1234 is 0xFB2E, stored as 0x2E,
  // 0xFB.
  entry[28] = static_cast<std::uint8_t>(loop_left & 0xFF);
  entry[29] = static_cast<std::uint8_t>((loop_left >> 8) & 0xFF);
  entry[30] = static_cast<std::uint8_t>(loop_right & 0xFF);
  entry[31] = static_cast<std::uint8_t>((loop_right >> 8) & 0xFF);
  entry.insert(entry.end(), coded.begin(), coded.end());
  return entry;
}

// The fixed seed gives the same codes on each run, so a failure can be repeated. The code is taken
// from bits 16 to 23 because the low bits of such a generator repeat after a short period.
std::vector<std::uint8_t> PseudoRandomCodes(std::size_t count) {
  std::vector<std::uint8_t> codes(count);
  std::uint32_t state = 12345;
  for (auto& code : codes) {
    state = state * 1103515245u + 12345u;
    code = static_cast<std::uint8_t>(state >> 16);
  }
  return codes;
}

// Whole stream decoded in one go, then the loop section again and again.
std::vector<std::int16_t> Reference(const std::vector<std::uint8_t>& coded, int channels,
                                    std::size_t loop_start, std::int16_t loop_left,
                                    std::int16_t loop_right, std::size_t samples) {
  std::vector<std::int16_t> out;
  std::int16_t left = 0;
  std::int16_t right = 0;
  std::size_t from = 0;
  // The first pass takes all the codes from silent predictors; later passes start at loop_start
  // with the loop's predictors. loop_start must lie before the end of the codes, or the pieces
  // would be empty and this would never finish.
  while (out.size() < samples) {
    std::vector<std::int16_t> piece(coded.size() - from);
    DecodeWadyBytes(std::span(coded).subspan(from), piece, 3, left, right, channels,
                    piece.size() / static_cast<std::size_t>(channels));
    out.insert(out.end(), piece.begin(), piece.end());
    from = loop_start;
    left = loop_left;
    right = loop_right;
  }
  out.resize(samples);
  return out;
}

TEST(MusicStreamTest, SecondsAcrossTheLoopPointEqualTheWholeStreamDecodedAtOnce) {
  struct Case {
    int channels;
    int rate;
    std::size_t coded_bytes;  // ends inside a second, so the loop joins mid-quarter
    std::uint32_t loop_start;
  };
  // The second track has 6100 samples at 1500 a second, so it joins 100 samples into the fifth
  // second. The third loops over its last 10 frames, so one second of 1000 frames crosses the join
  // a hundred times.
  for (const Case& c : {Case{2, 1000, 2 * 5300, 2 * 1700}, Case{1, 1500, 6100, 0},
                        Case{2, 1000, 2 * 4000, 2 * 3990}}) {
    const auto coded = PseudoRandomCodes(c.coded_bytes);
    const auto entry = Track(c.channels, c.rate, coded, c.loop_start, -1234, 777);
    MemoryMusicSource source(entry);
    MusicDecoder decoder;
    ASSERT_EQ(decoder.Start(source, 0, entry.size()), MusicStartResult::Started);
    std::vector<std::int16_t> streamed(decoder.FirstFourSeconds().begin(),
                                       decoder.FirstFourSeconds().end());
    for (int second = 0; second < 12; ++second) {
      const auto next = decoder.NextSecond();
      streamed.insert(streamed.end(), next.begin(), next.end());
    }
    EXPECT_EQ(streamed, Reference(coded, c.channels, c.loop_start, -1234, 777, streamed.size()))
        << c.channels << " " << c.rate;
  }
}

TEST(MusicStreamTest, RefusesWhatTheFixedBuffersCannotHold) {
  struct Case {
    int channels;
    int rate;
    std::size_t coded_bytes;
    std::uint32_t loop_start;
  };
  // In turn: four full seconds, but stereo at 48000; one byte short of four seconds; three
  // channels; a loop that starts at the very end and so holds nothing.
  for (const Case& c : {Case{2, 48000, 4 * 2 * 48000, 0}, Case{1, 1000, 3999, 0},
                        Case{3, 1000, 3 * 5000, 0}, Case{1, 1000, 5000, 5000}}) {
    const auto entry =
        Track(c.channels, c.rate, PseudoRandomCodes(c.coded_bytes), c.loop_start, 0, 0);
    MemoryMusicSource source(entry);
    MusicDecoder decoder;
    EXPECT_EQ(decoder.Start(source, 0, entry.size()), MusicStartResult::Unsupported)
        << c.channels << " " << c.rate << " " << c.coded_bytes;
  }
  // Longer than a header, so it is the missing WADY mark that decides, with a result of its own.
  const std::vector<std::uint8_t> not_wady(100, 'x');
  MemoryMusicSource source(not_wady);
  MusicDecoder decoder;
  EXPECT_EQ(decoder.Start(source, 0, not_wady.size()), MusicStartResult::NotWady);
}

}  // namespace
}  // namespace vrd::sound
