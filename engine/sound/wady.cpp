/*
 * Turns compressed sound entries into 16-bit PCM along two separate paths. Both whole-sound
 * decoders parse the header, refuse formats they cannot play, allocate a zeroed buffer of the
 * header's length and then fill it, so whatever the data do not reach stays silent. The byte path
 * runs one loop over interleaved channels, while the block path decodes each channel on its own
 * and interleaves through a stride. Nothing is kept between calls: the byte path's predictors
 * travel through reference parameters, so a caller decoding in pieces must hand the same ones
 * back.
 */
#include "engine/sound/wady.h"

#include <algorithm>
#include <new>

#include "engine/archive/bytes.h"
#include "engine/sound/wady_tables.h"

namespace vrd::sound {
namespace {

constexpr std::size_t kBlockHeadSize = 10;  // unread 32 bits, code count, start value
// The last this many codes of a block start again from silence.
constexpr std::int64_t kSilentTailCodes = 300;

bool RateInRange(std::uint32_t rate) {
  return rate >= kMinWadyRate && rate <= kMaxWadyRate;
}

// A zeroed PCM buffer of the header's length in whole samples, or nullopt when
// the length is above the limit or cannot be allocated.
std::optional<std::vector<std::int16_t>> AllocatePcm(std::uint32_t pcm_length,
                                                     const WadyLimits& limits) {
  // Tested before allocating, so a damaged length is refused without asking for the memory.
  if (pcm_length > limits.max_pcm_bytes) return std::nullopt;
  try {
    // An odd length loses its last byte: 7 bytes give 3 samples. The vector's zeros are the
    // silence that short data leave behind.
    return std::vector<std::int16_t>(pcm_length / 2);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Writes sample k of a block at output[k * stride] while it fits.
class StridedWriter {
 public:
  // A stride of 0 is raised to 1; otherwise the position would never advance and Full() would
  // never end a block.
  StridedWriter(std::span<std::int16_t> output, std::size_t stride)
      : output_(output), stride_(std::max<std::size_t>(stride, 1)) {}
  // The position may step past the end, so this compares with >=: 5 samples at stride 2 are
  // written at 0, 2 and 4, and then the position is 6.
  bool Full() const { return next_ >= output_.size(); }
  void Put(std::int16_t sample) {
    if (Full()) return;
    output_[next_] = sample;
    next_ += stride_;
    ++written_;
  }
  std::size_t written() const { return written_; }

 private:
  std::span<std::int16_t> output_;
  std::size_t stride_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
};

}  // namespace

bool IsWady(std::span<const std::uint8_t> entry) {
  return entry.size() >= 4 && entry[0] == 'W' && entry[1] == 'A' && entry[2] == 'D' &&
         entry[3] == 'Y';
}

// The size test covers every read below, the last of which ends at byte 47. The loop predictors
// are stored as unsigned 16-bit values and cast to signed, so 0xFFFF becomes -1.
std::optional<WadyHeader> ParseWadyHeader(std::span<const std::uint8_t> entry) {
  if (entry.size() < kWadyHeaderSize || !IsWady(entry)) return std::nullopt;
  WadyHeader header;
  header.multiplier = entry[5];
  header.channels = ReadLe16(entry, 6);
  header.rate = ReadLe32(entry, 8);
  header.coded_length = ReadLe32(entry, 12);
  header.frames = ReadLe32(entry, 16);
  header.pcm_length = ReadLe32(entry, 20);
  header.loop_start = ReadLe32(entry, 24);
  header.loop_left = static_cast<std::int16_t>(ReadLe16(entry, 28));
  header.loop_right = static_cast<std::int16_t>(ReadLe16(entry, 30));
  header.format.tag = ReadLe16(entry, 32);
  header.format.channels = ReadLe16(entry, 34);
  header.format.rate = ReadLe32(entry, 36);
  header.format.bytes_per_second = ReadLe32(entry, 40);
  header.format.block_align = ReadLe16(entry, 44);
  header.format.bits = ReadLe16(entry, 46);
  return header;
}

std::size_t DecodeWadyBytes(std::span<const std::uint8_t> coded, std::span<std::int16_t> output,
                            int multiplier, std::int16_t& left, std::int16_t& right, int channels,
                            std::size_t frames) {
  if (channels != 1 && channels != 2) return 0;
  const auto width = static_cast<std::size_t>(channels);
  // The smallest of the three limits wins. For stereo, 10 frames wanted, 12 coded bytes and room
  // for 16 samples give min(10, 6, 8) = 6 frames.
  frames = std::min({frames, coded.size() / width, output.size() / width});
  const std::uint8_t* in = coded.data();
  std::int16_t* out = output.data();
  if (channels == 1) {
    std::int16_t predictor = left;
    for (std::size_t f = 0; f < frames; ++f) {
      predictor = ApplyByteCode(predictor, in[f], multiplier);
      out[f] = predictor;
    }
    // Written back only after the loop, ready for the next piece; `right` is left untouched for
    // mono.
    left = predictor;
    return frames;
  }
  std::int16_t l = left;
  std::int16_t r = right;
  for (std::size_t f = 0; f < frames; ++f) {
    l = ApplyByteCode(l, in[2 * f], multiplier);
    r = ApplyByteCode(r, in[2 * f + 1], multiplier);
    out[2 * f] = l;
    out[2 * f + 1] = r;
  }
  left = l;
  right = r;
  return frames;
}

BlockDecodeResult DecodeWadyBlock(std::span<const std::uint8_t> block,
                                  std::span<std::int16_t> output, std::size_t stride) {
  StridedWriter writer(output, stride);
  if (block.size() < kBlockHeadSize) return {0, false};
  // Signed 64 bits keep the silent-tail subtraction below from wrapping: a count of 100 gives
  // -200, which no index matches, so short blocks are never reset.
  const std::int64_t code_count = ReadLe32(block, 4);
  std::int16_t s = static_cast<std::int16_t>(ReadLe16(block, 8));
  // The start value is itself the first sample and is not part of the code count.
  writer.Put(s);
  std::size_t at = kBlockHeadSize;
  for (std::int64_t i = 0; i < code_count; ++i) {
    // A full output counts as complete even with codes left over. It is tested before the end of
    // the data, so a block that fills the output exactly is not reported as cut short.
    if (writer.Full()) return {writer.written(), true};
    if (at >= block.size()) return {writer.written(), false};
    // Happens once, before the code is applied: with 1000 codes the predictor drops to 0 at code
    // 700, and later codes build on that.
    if (i == code_count - kSilentTailCodes) s = 0;
    const std::uint8_t first = block[at];
    // The lowest bit gives the code's size: odd is one byte, even is the first of two.
    if (first & 1) {
      ++at;
      s = ApplyBlockSingle(s, first);
      writer.Put(s);
      continue;
    }
    if (at + 1 >= block.size()) return {writer.written(), false};
    // Little-endian: the upper 12 bits are the target, bits 1 to 3 choose the length. Bytes 02 10
    // make 0x1002, so the target is 4096 and the length index 1, a run of 4: from 0 it gives 1024,
    // 2048, 3072, 4096.
    const unsigned code = first | (block[at + 1] << 8);
    at += 2;
    const auto target = static_cast<std::int16_t>(code & 0xFFF0);
    const int length = kWadyRunLengths[(code >> 1) & 7];
    ForEachRampSample(s, target, length, [&](std::int16_t sample) {
      writer.Put(sample);
      return true;
    });
    // The next code starts from the exact target, not from the last ramp sample, so rounding in
    // the ramp does not carry on.
    s = target;
  }
  return {writer.written(), true};
}

std::optional<DecodedWave> DecodeWadyEffect(std::span<const std::uint8_t> entry,
                                            const WadyLimits& limits) {
  const auto header = ParseWadyHeader(entry);
  if (!header) return std::nullopt;
  // This path takes channels and rate from the wave format at 32, not from the fields at 6 and 8
  // that the byte coding uses.
  const int channels = header->format.channels;
  if ((channels != 1 && channels != 2) || !RateInRange(header->format.rate) ||
      header->format.bits != 16) {
    return std::nullopt;
  }
  auto samples = AllocatePcm(header->pcm_length, limits);
  if (!samples) return std::nullopt;

  DecodedWave wave;
  wave.format = {channels, static_cast<int>(header->format.rate), 16};
  wave.samples = std::move(*samples);
  std::span<std::int16_t> pcm(wave.samples);
  // An offset past the entry gives an empty span, which the block decoder reports as incomplete.
  // Offsets are 64-bit so that adding 56 to a large stored value cannot wrap back into the entry.
  const auto from = [&](std::uint64_t offset) {
    return offset < entry.size() ? entry.subspan(static_cast<std::size_t>(offset))
                                 : std::span<const std::uint8_t>{};
  };
  if (channels == 1) {
    wave.complete = DecodeWadyBlock(from(kWadyHeaderSize), pcm, 1).complete;
    return wave;
  }
  // The 32-bit value before the left block says where the right one starts.
  const std::uint64_t right_offset =
      entry.size() >= 52 ? 56 + std::uint64_t{ReadLe32(entry, 48)} : entry.size();
  const bool left_complete = DecodeWadyBlock(from(52), pcm, 2).complete;
  // Starting one sample in puts the right channel at 1, 3, 5 and so on, between the left samples.
  // The size test avoids taking subspan(1) of an empty buffer.
  const bool right_complete =
      DecodeWadyBlock(from(right_offset), pcm.size() > 1 ? pcm.subspan(1) : pcm.subspan(0, 0), 2)
          .complete;
  wave.complete = left_complete && right_complete;
  return wave;
}

std::optional<DecodedWave> DecodeWadyByteSound(std::span<const std::uint8_t> entry,
                                               const WadyLimits& limits) {
  const auto header = ParseWadyHeader(entry);
  if (!header) return std::nullopt;
  const int channels = header->channels;
  if ((channels != 1 && channels != 2) || !RateInRange(header->rate)) return std::nullopt;
  auto samples = AllocatePcm(header->pcm_length, limits);
  if (!samples) return std::nullopt;

  DecodedWave wave;
  wave.format = {channels, static_cast<int>(header->rate), 16};
  wave.samples = std::move(*samples);
  wave.loop = {header->loop_start / static_cast<std::uint32_t>(channels), header->loop_left,
               header->loop_right};
  // The subtraction cannot go below zero, because the header parser has already refused entries
  // shorter than the header.
  const std::size_t coded_size =
      std::min<std::size_t>(header->coded_length, entry.size() - kWadyHeaderSize);
  const auto coded = entry.subspan(kWadyHeaderSize, coded_size);
  const std::size_t wanted = std::min<std::size_t>(
      header->frames, wave.samples.size() / static_cast<std::size_t>(channels));
  std::int16_t left = 0;
  std::int16_t right = 0;
  const std::size_t decoded =
      DecodeWadyBytes(coded, wave.samples, header->multiplier, left, right, channels, wanted);
  // Measured against the frames that fit, not the header's count: a mono header with 1000 frames
  // but 1600 PCM bytes wants 800, and decoding 800 is complete.
  wave.complete = decoded == wanted;
  return wave;
}

}  // namespace vrd::sound
