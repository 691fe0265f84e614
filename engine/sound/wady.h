// The engine's compressed wave format ("WADY"): a 48-byte header, then coded
// 16-bit PCM in one of two codings that the header does not name; the archive
// an entry comes from decides.
//
// Byte coding (music, animation sounds): one byte a sample per channel, either
// a delta from kWadyByteDeltas times the header's multiplier or an absolute
// value in steps of 512. Block coding (sound effects): per channel a block of
// one-byte deltas or absolute values and two-byte linear runs to a target.
//
// Header (little-endian): "WADY", 1 unused byte, multiplier (5), channels
// (6, 16-bit), rate (8), coded length (12), frames (16), PCM length in bytes
// (20), loop start as a coded-byte offset (24), loop predictors left and right
// (28, 30, signed 16-bit), then a wave format at 32: tag, channels, rate, bytes
// per second, block alignment, bits. The byte coding reads 5-31; the block
// coding reads only the PCM length and the wave format.
//
// Every count in an entry is untrusted: the decoders never write past the PCM
// length, never read past the entry, and refuse headers that cannot describe
// playable 16-bit mono or stereo sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vrd::sound {

inline constexpr std::size_t kWadyHeaderSize = 48;

// A four-minute 48 kHz stereo track is 46 MB; anything near this cap is a
// damaged header, not a sound.
inline constexpr std::size_t kMaxWadyPcmBytes = std::size_t{256} << 20;
inline constexpr std::uint32_t kMinWadyRate = 1000;
inline constexpr std::uint32_t kMaxWadyRate = 192000;

struct WadyLimits {
  std::size_t max_pcm_bytes = kMaxWadyPcmBytes;
};

// The header's fields as stored; nothing checked beyond the magic.
struct WadyHeader {
  std::uint8_t multiplier = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t coded_length = 0;
  std::uint32_t frames = 0;
  std::uint32_t pcm_length = 0;
  std::uint32_t loop_start = 0;
  std::int16_t loop_left = 0;
  std::int16_t loop_right = 0;
  struct {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bytes_per_second = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits = 0;
  } format;
};

bool IsWady(std::span<const std::uint8_t> entry);

// nullopt: shorter than the header or not beginning with "WADY".
std::optional<WadyHeader> ParseWadyHeader(std::span<const std::uint8_t> entry);

// Decodes up to `frames` frames of the byte coding into interleaved `output`.
// The predictors carry over between calls so a stream can be decoded in
// pieces; a mono stream uses `left` only. Stops early at the end of `coded` or
// when `output` has no room for a whole frame. Returns the frames decoded; 0
// for a channel count other than 1 or 2.
std::size_t DecodeWadyBytes(std::span<const std::uint8_t> coded, std::span<std::int16_t> output,
                            int multiplier, std::int16_t& left, std::int16_t& right, int channels,
                            std::size_t frames);

struct BlockDecodeResult {
  std::size_t samples = 0;  // written to the output
  // False when the block ended before its code count was reached (or before
  // its 10-byte head); what was decoded up to there is kept.
  bool complete = true;
};

// Decodes one channel block of the block coding (4 unread bytes, code count,
// start value, codes; the block runs to the end of `block`), writing sample k
// to output[k * stride]. Samples that would land past the output are dropped.
BlockDecodeResult DecodeWadyBlock(std::span<const std::uint8_t> block,
                                  std::span<std::int16_t> output, std::size_t stride);

struct WaveFormat {
  int channels = 0;  // 1 or 2
  int rate = 0;
  int bits = 16;
};

struct WadyLoop {
  std::uint32_t start_frame = 0;  // the loop start's coded byte offset / channels
  std::int16_t left = 0;          // predictors to resume with there
  std::int16_t right = 0;
};

struct DecodedWave {
  WaveFormat format;
  std::vector<std::int16_t> samples;  // interleaved; PCM length / 2 of them
  WadyLoop loop;                      // byte coding only
  // False when the data ended before the counts were met; undecoded samples
  // stay silent.
  bool complete = true;
};

// A whole block-coded effect. The PCM is the header's length cut to whole
// samples, silent where the data do not reach. Mono (format channels 1): one
// block at 48. Stereo (2): the left block at 52, the right at 56 + the 32-bit
// value at 48, interleaved. nullopt: not WADY, format channels other than 1 or
// 2, a format rate outside [kMinWadyRate, kMaxWadyRate], bits other than 16,
// or a PCM length above the limit or that cannot be allocated.
std::optional<DecodedWave> DecodeWadyEffect(std::span<const std::uint8_t> entry,
                                            const WadyLimits& limits = {});

// A whole byte-coded sound (a one-shot animation sound, or a music track read
// at once): the header's frame count, from predictors 0, cut to the coded data
// inside the entry and to the PCM length. The format comes from the channels
// and rate at 6 and 8, which the decoding itself uses. nullopt: not WADY,
// channels other than 1 or 2, a rate outside the range, or a PCM length above
// the limit or that cannot be allocated.
std::optional<DecodedWave> DecodeWadyByteSound(std::span<const std::uint8_t> entry,
                                               const WadyLimits& limits = {});

}  // namespace vrd::sound
