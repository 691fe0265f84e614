// Arbitrary bytes as the files authors hand to vrdtool, the first byte
// choosing which: a PNG, a WAV (read, then encoded as an effect), a music
// track's NAME.loop beside a WAV, UTF-8 script text, or an entry list. Each is
// either refused with a message or gives a result that holds together; text
// that encodes must come back from its stored form and encode the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "tools/vrdtool/entry_list.h"
#include "tools/vrdtool/png_file.h"
#include "tools/vrdtool/script_text.h"
#include "tools/vrdtool/sound_codecs.h"
#include "tools/vrdtool/wav_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::string_view kLabel = "fuzz";

void Png(std::span<const std::uint8_t> bytes) {
  const auto png = vrd::tool::ReadPng(bytes, kLabel);
  if (!png) {
    Check(!png.error().empty());
    return;
  }
  const auto pixels =
      static_cast<std::size_t>(png->colour.width) * static_cast<std::size_t>(png->colour.height);
  Check(png->colour.pixels.size() == pixels * 3);
  Check(png->alpha.empty() || png->alpha.size() == pixels);
}

void Wav(std::span<const std::uint8_t> bytes) {
  const auto wav = vrd::tool::ReadWav(bytes, kLabel);
  if (!wav) return;
  Check(wav->channels == 1 || wav->channels == 2);
  Check(wav->samples.size() % static_cast<std::size_t>(wav->channels) == 0);
  (void)vrd::tool::WavToEffect("SE", bytes, {vrd::tool::EntryKind::Effect, {}}, kLabel);
}

// A track just long enough for music at the lowest rate a WAV may have, so
// that the loop point read from the input as NAME.loop beside it decides
// what happens rather than the encoder's time.
void Loop(std::span<const std::uint8_t> bytes) {
  static const std::vector<std::uint8_t> track =
      vrd::tool::WriteWav({1, 1, std::vector<std::int16_t>{100, -200, 300, -400, 500, -600}});
  const auto wav = vrd::fuzzing::WriteScratchFile("M01.wav", track);
  vrd::fuzzing::WriteScratchFile("M01.loop", bytes);
  const auto music =
      vrd::tool::WavToMusic("M01", track, {vrd::tool::EntryKind::Music, wav}, kLabel);
  Check(music.ok() || !music.error().empty());
}

void ScriptText(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto stored = vrd::tool::EncodeScript(text, kLabel);
  if (!stored) return;
  const auto decoded = vrd::tool::DecodeScript(*stored, kLabel);
  Check(decoded.ok());
  const auto again = vrd::tool::EncodeScript(*decoded, kLabel);
  Check(again.ok() && *again == *stored);
}

void EntryList(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto entries = vrd::tool::ParseEntryList(text, kLabel);
  if (!entries) return;
  const auto again = vrd::tool::ParseEntryList(vrd::tool::FormatEntryList(*entries, {}), kLabel);
  Check(again.ok() && again->size() == entries->size());
  for (std::size_t i = 0; i < entries->size(); ++i) {
    Check((*again)[i].name == (*entries)[i].name && (*again)[i].file == (*entries)[i].file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0:
      Png(rest);
      break;
    case 1:
      Wav(rest);
      break;
    case 2:
      Loop(rest);
      break;
    case 3:
      ScriptText(rest);
      break;
    default:
      EntryList(rest);
      break;
  }
  return 0;
}
