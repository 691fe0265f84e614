/*
 * Builds complete WADY entries from 16-bit PCM: a header, then samples coded either as one byte
 * each or as a block per channel. Both encoders first check the audio, split it into channels and
 * leave the choice of codes to the searches of the trellis code. The byte coding also needs a
 * multiplier, chosen before the search by trying every value on excerpts, and predictors for the
 * loop start, which come from decoding the finished codes. The block coding uses neither and
 * stores its multiplier field as 0.
 */
#include "tools/vrdtool/wady_encoder.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/archive/bytes.h"
#include "engine/sound/wady.h"
#include "tools/vrdtool/wady_trellis.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The last this many codes of a block start from silence whatever came before.
constexpr std::size_t kSilentTailCodes = 300;

// Excerpts that choose the byte coding's multiplier: enough to hear every
// part of a long track, few enough to try all 255 multipliers quickly.
constexpr std::size_t kExcerpts = 16;
// With 16 excerpts this caps the trial at 65536 samples per channel; a channel no longer than that
// is used whole.
constexpr std::size_t kExcerptFrames = 4096;

Status CheckEncodable(const PcmAudio& audio, std::string_view label) {
  const std::string where(label);
  if (audio.channels != 1 && audio.channels != 2) {
    return Error{where + ": only mono and stereo sounds can be encoded"};
  }
  // The limits are cast to int to keep the comparison signed, so a negative rate is not turned
  // into a huge unsigned one.
  if (audio.rate < static_cast<int>(sound::kMinWadyRate) ||
      audio.rate > static_cast<int>(sound::kMaxWadyRate)) {
    return Error{where + ": a sample rate of " + std::to_string(audio.rate) +
                 " Hz cannot be stored; use " + std::to_string(sound::kMinWadyRate) + " to " +
                 std::to_string(sound::kMaxWadyRate) + " Hz"};
  }
  if (audio.samples.size() * 2 > sound::kMaxWadyPcmBytes) {
    return Error{where + ": the sound is longer than the engine accepts"};
  }
  return Ok();
}

// Picks one channel out of the interleaved samples: in stereo, frame 5 of channel 1 is sample 5 x
// 2 + 1 = 11.
std::vector<std::int16_t> Channel(const PcmAudio& audio, int channel) {
  std::vector<std::int16_t> samples(audio.frames());
  for (std::size_t f = 0; f < samples.size(); ++f) {
    samples[f] = audio.samples[f * static_cast<std::size_t>(audio.channels) +
                               static_cast<std::size_t>(channel)];
  }
  return samples;
}

// Stores the low byte first, so 0x1234 becomes 34 12. Both `at` and `at + 1` must already lie
// inside `out`.
void Put16(Bytes& out, std::size_t at, unsigned value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The 48-byte header with every field filled in, whichever coding reads it.
Bytes Header(const PcmAudio& audio, int multiplier, std::uint32_t coded_length) {
  // Starts zeroed, so the loop fields at 24 to 31 stay 0 unless EncodeWadyBytes fills them in
  // afterwards.
  Bytes header(sound::kWadyHeaderSize, 0);
  header[0] = 'W', header[1] = 'A', header[2] = 'D', header[3] = 'Y';
  const auto channels = static_cast<unsigned>(audio.channels);
  const auto rate = static_cast<std::uint32_t>(audio.rate);
  header[5] = static_cast<std::uint8_t>(multiplier);
  Put16(header, 6, channels);
  WriteLe32(&header[8], rate);
  WriteLe32(&header[12], coded_length);
  WriteLe32(&header[16], static_cast<std::uint32_t>(audio.frames()));
  WriteLe32(&header[20], static_cast<std::uint32_t>(audio.samples.size() * 2));
  Put16(header, 32, 1);  // PCM
  Put16(header, 34, channels);
  WriteLe32(&header[36], rate);
  // Bytes per second: 44100 Hz stereo gives 44100 x 2 x 2 = 176400, and the frame size stored
  // after it is 4.
  WriteLe32(&header[40], rate * channels * 2);
  Put16(header, 44, channels * 2);
  Put16(header, 46, 16);
  return header;
}

// Excerpts of all channels are joined into one run of samples and coded greedily with each
// multiplier. The full beam search would be far slower and only a ranking is needed here.
int ChooseMultiplier(const std::vector<std::vector<std::int16_t>>& channels) {
  std::vector<std::int16_t> excerpts;
  for (const auto& channel : channels) {
    if (channel.size() <= kExcerpts * kExcerptFrames) {
      excerpts.insert(excerpts.end(), channel.begin(), channel.end());
      continue;
    }
    // The channel is longer than 65536 samples here, so the spacing is at least 4096: excerpts do
    // not overlap and the last one stays in range. For 1000000 samples the spacing is 62500 and
    // the last excerpt covers 937500 up to 941596.
    const std::size_t spacing = channel.size() / kExcerpts;
    for (std::size_t i = 0; i < kExcerpts; ++i) {
      const auto from = channel.begin() + static_cast<std::ptrdiff_t>(i * spacing);
      excerpts.insert(excerpts.end(), from, from + kExcerptFrames);
    }
  }
  int best = 1;
  std::int64_t best_error = std::numeric_limits<std::int64_t>::max();
  for (int multiplier = 1; multiplier <= 255; ++multiplier) {
    const std::int64_t error = GreedyByteError(excerpts, multiplier);
    // The strict comparison gives ties to the smaller multiplier; silence, with error 0
    // throughout, ends up with 1.
    if (error < best_error) best_error = error, best = multiplier;
  }
  return best;
}

// One channel block: the code byte count (which decoders skip), the code
// count, the start value, the codes. Blocks of 300 samples or more end with
// exactly 300 one-byte codes from silence, which the decoder resets to.
Bytes EncodeBlock(const std::vector<std::int16_t>& channel, int beam) {
  BlockCodes codes;
  const std::int16_t start = channel.empty() ? std::int16_t{0} : channel[0];
  const std::span<const std::int16_t> rest =
      channel.empty() ? std::span<const std::int16_t>{} : std::span(channel).subspan(1);
  // The start value is stored in the block header, so only the samples after it are coded. For
  // 1000 samples that leaves 999: a head of 699 and a tail of 300.
  if (rest.size() < kSilentTailCodes) {
    SearchBlockCodes(rest, start, true, beam, codes);
  } else {
    const std::size_t head = rest.size() - kSilentTailCodes;
    SearchBlockCodes(rest.first(head), start, true, beam, codes);
    // The tail must start from predictor 0, where the decoder stands after its reset, and runs are
    // off so that 300 samples take exactly 300 codes. Both searches append to the same `codes`, so
    // the head has to be searched first.
    SearchBlockCodes(rest.subspan(head), 0, false, beam, codes);
  }
  Bytes block(10, 0);
  WriteLe32(&block[0], static_cast<std::uint32_t>(codes.bytes.size()));
  WriteLe32(&block[4], codes.count);
  Put16(block, 8, static_cast<std::uint16_t>(start));
  block.insert(block.end(), codes.bytes.begin(), codes.bytes.end());
  return block;
}

}  // namespace

Result<Bytes> EncodeWadyBytes(const PcmAudio& audio, std::uint32_t loop_frame,
                              std::string_view label, const WadySearch& search) {
  if (auto checked = CheckEncodable(audio, label); !checked) return Error{checked.error()};
  // Frame 0 is let through even for an empty sound, where it would otherwise count as past the
  // end.
  if (loop_frame != 0 && loop_frame >= audio.frames()) {
    return Error{std::string(label) + ": the loop starts at sample frame " +
                 std::to_string(loop_frame) + ", but the sound has only " +
                 std::to_string(audio.frames()) + " frames"};
  }
  std::vector<std::vector<std::int16_t>> channels;
  channels.reserve(static_cast<std::size_t>(audio.channels));
  for (int c = 0; c < audio.channels; ++c) channels.push_back(Channel(audio, c));
  const int multiplier = ChooseMultiplier(channels);

  const auto width = static_cast<std::size_t>(audio.channels);
  Bytes entry = Header(audio, multiplier, static_cast<std::uint32_t>(audio.samples.size()));
  entry.resize(sound::kWadyHeaderSize + audio.samples.size());
  for (std::size_t c = 0; c < width; ++c) {
    const auto codes = SearchByteCodes(channels[c], multiplier, search.beam);
    for (std::size_t f = 0; f < codes.size(); ++f) {
      // Codes are interleaved like the PCM: in stereo, frame f has its left code at 2f and its
      // right code at 2f + 1 after the header.
      entry[sound::kWadyHeaderSize + f * width + c] = codes[f];
    }
  }
  // The loop resumes with the predictors the decoder has just before the
  // loop's first frame, so every pass through the loop sounds the same.
  std::int16_t left = 0;
  std::int16_t right = 0;
  // Decodes everything before the loop only for the predictors it leaves in `left` and `right`;
  // the samples are thrown away. This must follow the filling in of the codes. With loop frame 0
  // nothing is decoded and both predictors stay 0.
  std::vector<std::int16_t> scratch(loop_frame * width);
  sound::DecodeWadyBytes(std::span(entry).subspan(sound::kWadyHeaderSize), scratch, multiplier,
                         left, right, audio.channels, loop_frame);
  // The loop start is stored as an offset in code bytes, not frames: stereo frame 1000 becomes
  // 2000.
  WriteLe32(&entry[24], static_cast<std::uint32_t>(loop_frame * width));
  Put16(entry, 28, static_cast<std::uint16_t>(left));
  Put16(entry, 30, static_cast<std::uint16_t>(right));
  return entry;
}

Result<Bytes> EncodeWadyBlocks(const PcmAudio& audio, std::string_view label,
                               const WadySearch& search) {
  if (auto checked = CheckEncodable(audio, label); !checked) return Error{checked.error()};
  Bytes body;
  if (audio.channels == 1) {
    body = EncodeBlock(Channel(audio, 0), search.beam);
  } else {
    const Bytes left = EncodeBlock(Channel(audio, 0), search.beam);
    const Bytes right = EncodeBlock(Channel(audio, 1), search.beam);
    // The right block starts 56 + D bytes into the entry, right after the left.
    body.resize(4);
    // D leaves out 4 of the left block's bytes. A left block of 110 bytes gives D = 106; it starts
    // at 48 + 4 = 52, so the right one starts at 162 = 56 + 106. A mono body has no such length in
    // front.
    WriteLe32(body.data(), static_cast<std::uint32_t>(left.size() - 4));
    body.insert(body.end(), left.begin(), left.end());
    body.insert(body.end(), right.begin(), right.end());
  }
  Bytes entry = Header(audio, 0, static_cast<std::uint32_t>(body.size()));
  entry.insert(entry.end(), body.begin(), body.end());
  return entry;
}

double SignalToNoiseDb(const std::vector<std::int16_t>& source,
                       const std::vector<std::int16_t>& decoded) {
  const std::size_t count = std::min(source.size(), decoded.size());
  double signal = 0;
  double noise = 0;
  for (std::size_t i = 0; i < count; ++i) {
    signal += static_cast<double>(source[i]) * source[i];
    const double difference = static_cast<double>(source[i]) - decoded[i];
    noise += difference * difference;
  }
  // Returns before the division; this also covers two empty inputs. A signal with 100 times the
  // energy of the noise gives 20 dB.
  if (noise == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(signal / noise);
}

}  // namespace vrd::tool
