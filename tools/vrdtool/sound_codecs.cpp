/*
 * Converts sounds between the WAV files authors edit and the WADY entries the engine plays. On the
 * way in, ReadWav parses the contents, the music path adds its limits on rate, length and loop,
 * and the encoder's bytes become a single entry under the given name. On the way out, the engine's
 * own decoder runs and AsWav wraps its samples, with a non-zero music loop start added as a
 * companion. Failures come back as Error values, and no state is kept between calls.
 */
#include "tools/vrdtool/sound_codecs.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/sound/wady.h"
#include "tools/vrdtool/file_io.h"
#include "tools/vrdtool/wady_encoder.h"
#include "tools/vrdtool/wav_file.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<EncodedEntry>;

// The loop's sample frame from NAME.loop beside `file`, 0 without one.
Result<std::uint32_t> ReadLoopFrame(const std::filesystem::path& file) {
  std::filesystem::path loop_file = file;
  loop_file.replace_extension(kLoopExtension);
  std::error_code error;
  // The error_code overload does not throw; a failed check yields false and so counts as having no
  // loop file.
  if (!std::filesystem::exists(loop_file, error)) return std::uint32_t{0};
  auto contents = ReadWholeFile(loop_file);
  if (!contents) return Error{contents.error()};
  std::string_view text(reinterpret_cast<const char*>(contents->data()), contents->size());
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::uint32_t frame = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), frame);
  // The number must fill the whole trimmed text: "1200\n" gives 1200, while "1200 Hz", "-5", an
  // empty file or a value beyond 32 bits is refused.
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
    return Error{loop_file.string() + ": should hold the loop's first sample frame as a number"};
  }
  return frame;
}

Result<DecodedEntry> AsWav(const sound::DecodedWave& wave) {
  PcmAudio audio{wave.format.channels, wave.format.rate, wave.samples};
  return DecodedEntry{".wav", WriteWav(audio), {}};
}

}  // namespace

Result<Entries> WavToMusic(std::string_view name, std::span<const std::uint8_t> contents,
                           const EncodeSource& source, std::string_view label) {
  auto audio = ReadWav(contents, label);
  if (!audio) return Error{audio.error()};
  const std::string where(label);
  if (audio->rate > kMaxMusicRate) {
    return Error{where + ": music plays at most " + std::to_string(kMaxMusicRate) +
                 " Hz; resample it (e.g. sox IN -r 44100 OUT.wav)"};
  }
  const auto rate = static_cast<std::size_t>(audio->rate);
  // At 44100 Hz the limit is 4 x 44100 = 176400 frames; 176399 are refused.
  if (audio->frames() < kMinMusicSeconds * rate) {
    return Error{where + ": music must be at least " + std::to_string(kMinMusicSeconds) +
                 " seconds long"};
  }
  auto loop_frame = ReadLoopFrame(source.file);
  if (!loop_frame) return Error{loop_frame.error()};
  // The first test keeps the unsigned subtraction from wrapping when the loop frame lies past the
  // end; EncodeWadyBytes refuses that case itself. With 200000 frames at 44100 Hz, a loop from
  // 160000 leaves 40000 frames, less than a second, and is refused.
  if (*loop_frame < audio->frames() && audio->frames() - *loop_frame < kMinLoopSeconds * rate) {
    return Error{where + ": the loop from sample frame " + std::to_string(*loop_frame) +
                 " is shorter than " + std::to_string(kMinLoopSeconds) + " second"};
  }
  auto entry = EncodeWadyBytes(*audio, *loop_frame, label);
  if (!entry) return Error{entry.error()};
  return Entries{{std::string(name), std::move(*entry)}};
}

Result<Entries> WavToEffect(std::string_view name, std::span<const std::uint8_t> contents,
                            const EncodeSource&, std::string_view label) {
  auto audio = ReadWav(contents, label);
  if (!audio) return Error{audio.error()};
  auto entry = EncodeWadyBlocks(*audio, label);
  if (!entry) return Error{entry.error()};
  return Entries{{std::string(name), std::move(*entry)}};
}

Result<Entries> RefuseWavVoice(std::string_view, std::span<const std::uint8_t>, const EncodeSource&,
                               std::string_view label) {
  return Error{std::string(label) +
               ": voices are played as Ogg Vorbis; convert it (e.g. oggenc) and pack the .ogg"};
}

Result<DecodedEntry> MusicToWav(std::span<const std::uint8_t> stored, std::string_view label) {
  const auto wave = sound::DecodeWadyByteSound(stored);
  if (!wave) return Error{std::string(label) + ": not a WADY sound the engine can decode"};
  // A wave can decode and still be incomplete; refusing it here keeps a partial sound from being
  // written out as if it were whole.
  if (!wave->complete) return Error{std::string(label) + ": the sound data is damaged"};
  auto decoded = AsWav(*wave);
  // Start frame 0 needs no companion, since ReadLoopFrame gives 0 when the file is absent. The
  // newline added to the number is trimmed again on reading, so the loop point survives a round
  // trip.
  if (decoded && wave->loop.start_frame != 0) {
    const std::string frame = std::to_string(wave->loop.start_frame) + "\n";
    decoded->companions.push_back({std::string(kLoopExtension), Bytes(frame.begin(), frame.end())});
  }
  return decoded;
}

Result<DecodedEntry> EffectToWav(std::span<const std::uint8_t> stored, std::string_view label) {
  const auto wave = sound::DecodeWadyEffect(stored);
  if (!wave) return Error{std::string(label) + ": not a WADY sound the engine can decode"};
  if (!wave->complete) return Error{std::string(label) + ": the sound data is damaged"};
  return AsWav(*wave);
}

}  // namespace vrd::tool
