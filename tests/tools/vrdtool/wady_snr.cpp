// wady_snr FILE.wav...: encodes each WAV with both WADY codings, greedy and
// with the trellis search, decodes with the engine and prints the SNR in dB
// and the coded size as a Markdown table row.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/sound/wady.h"
#include "tools/vrdtool/file_io.h"
#include "tools/vrdtool/wady_encoder.h"
#include "tools/vrdtool/wav_file.h"

namespace {

using namespace vrd;
using namespace vrd::tool;

// Result of one encode and decode. The zeros also stand for a failed run, so a row can show 0.0 dB
// without an error message.
struct Measure {
  double snr = 0;
  double bytes_per_sample = 0;
  double seconds = 0;
};

// Times the encoder alone: the clock stops before decoding and measuring begin. The size leaves
// out the header, so short sounds compare fairly with long ones, and it is divided by the samples
// of all channels, not by frames.
template <typename Encode, typename Decode>
Measure Run(const PcmAudio& audio, Encode encode, Decode decode) {
  const auto start = std::chrono::steady_clock::now();
  const auto entry = encode();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!entry) return {};
  const auto wave = decode(*entry);
  if (!wave) return {};
  return {SignalToNoiseDb(audio.samples, wave->samples),
          static_cast<double>(entry->size() - sound::kWadyHeaderSize) /
              static_cast<double>(audio.samples.size()),
          std::chrono::duration<double>(elapsed).count()};
}

}  // namespace

int main(int argc, char** argv) {
  std::printf(
      "| sound | format | byte coding, greedy | byte coding, trellis | block coding, greedy | "
      "block coding, trellis | block bytes/sample |\n|---|---|---|---|---|---|---|\n");
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    auto contents = ReadWholeFile(path);
    // The comma expression prints the message and then returns 1. The first bad file ends the run,
    // but rows printed before it remain.
    if (!contents) return std::fprintf(stderr, "%s\n", contents.error().c_str()), 1;
    auto audio = ReadWav(*contents, path.string());
    if (!audio) return std::fprintf(stderr, "%s\n", audio.error().c_str()), 1;
    // The beam width is the only thing that differs between the greedy and the trellis column: 1
    // against 8.
    auto bytes = [&](int beam) {
      return Run(
          *audio, [&] { return EncodeWadyBytes(*audio, 0, path.string(), {beam}); },
          [](const auto& entry) { return sound::DecodeWadyByteSound(entry); });
    };
    // Block coding needs its own decoder, so encoder and decoder are paired here and cannot be
    // mixed up below.
    auto blocks = [&](int beam) {
      return Run(
          *audio, [&] { return EncodeWadyBlocks(*audio, path.string(), {beam}); },
          [](const auto& entry) { return sound::DecodeWadyEffect(entry); });
    };
    const Measure bytes_greedy = bytes(1), bytes_trellis = bytes(8);
    const Measure blocks_greedy = blocks(1), blocks_trellis = blocks(8);
    std::printf(
        "| %s | %d Hz %s, %.1f s | %.1f dB | %.1f dB | %.1f dB | %.1f dB | %.2f |\n",
        path.filename().string().c_str(), audio->rate, audio->channels == 1 ? "mono" : "stereo",
        static_cast<double>(audio->frames()) / audio->rate, bytes_greedy.snr, bytes_trellis.snr,
        blocks_greedy.snr, blocks_trellis.snr, blocks_trellis.bytes_per_sample);
    // Times go to stderr so that stdout holds nothing but the Markdown table and can be redirected
    // into a document.
    std::fprintf(stderr, "%s: encode times %.1f s (bytes, trellis), %.1f s (blocks, trellis)\n",
                 path.filename().string().c_str(), bytes_trellis.seconds, blocks_trellis.seconds);
  }
  return 0;
}
