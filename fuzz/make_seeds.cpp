// Writes the seed inputs that are made by code rather than by hand: encoded
// Ogg voices, JPEG pictures, streamed music and the files vrdtool reads. Run
// once with the corpus folder (fuzz/corpus) to remake them; the files it
// writes are committed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/bytes.h"
#include "engine/sound/wady.h"
#include "platform/file_io.h"
#include "tests/engine/game_fixture.h"
#include "tests/engine/picture/jpeg_encoder.h"
#include "tests/engine/sound/ogg_encoder.h"
#include "tools/vrdtool/png_file.h"
#include "tools/vrdtool/wav_file.h"

namespace {

using vrd::testing::Bytes;

std::filesystem::path corpus;
bool failed = false;

void Seed(const char* target, const char* name, const Bytes& bytes) {
  const std::filesystem::path folder = corpus / target;
  std::filesystem::create_directories(folder);
  if (!vrd::platform::WriteWholeFile(folder / name, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
    failed = true;
  }
}

// The selector byte, then `bytes`.
Bytes Selected(std::uint8_t selector, const Bytes& bytes) {
  Bytes out{selector};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// A byte-coded mono track of a little over four seconds at 1 kHz, looping
// from its second second: the least music can be. Its bytes step the
// predictor up and down.
Bytes MusicTrack() {
  constexpr std::uint32_t kFrames = 4100;
  Bytes entry(vrd::sound::kWadyHeaderSize, 0);
  std::copy_n("WADY", 4, entry.begin());
  entry[5] = 1;  // multiplier
  entry[6] = 1;  // channels
  vrd::WriteLe32(entry.data() + 8, 1000);
  vrd::WriteLe32(entry.data() + 12, kFrames);  // coded bytes
  vrd::WriteLe32(entry.data() + 16, kFrames);
  vrd::WriteLe32(entry.data() + 20, kFrames * 2);
  vrd::WriteLe32(entry.data() + 24, 1000);  // loop start
  entry[32] = 1;                            // the PCM format it decodes to
  entry[34] = 1;
  vrd::WriteLe32(entry.data() + 36, 1000);
  vrd::WriteLe32(entry.data() + 40, 2000);
  entry[44] = 2;
  entry[46] = 16;
  for (std::uint32_t i = 0; i < kFrames; ++i) entry.push_back(i % 64 < 32 ? 0x01 : 0x7F);
  return entry;
}

// A voice followed by a second logical stream of the same voice (another
// serial number) whose setup header is damaged. Looking through the links of
// the chain, libvorbisfile refuses the file and keeps 8 bytes it allocated:
// the leak fuzz/lsan.supp suppresses, which this seed shows in every run.
Bytes ChainWithDamagedSetup() {
  const Bytes voice = vrd::testing::EncodeOggTone(8000, 0.05);
  constexpr std::size_t kPageHeaderBytes = 27;  // up to the segment table
  constexpr std::size_t kSerialAt = 14;
  constexpr std::size_t kSegmentsAt = 26;
  constexpr std::uint32_t kSecondSerial = 2;
  constexpr std::string_view kSetupSignature = "\x05vorbis";
  Bytes out = voice;
  std::size_t at = 0;
  while (at + kPageHeaderBytes <= voice.size()) {
    const std::size_t header_bytes = kPageHeaderBytes + voice[at + kSegmentsAt];
    std::size_t body_bytes = 0;
    for (std::size_t i = kPageHeaderBytes; i < header_bytes; ++i) body_bytes += voice[at + i];
    Bytes page(voice.begin() + static_cast<std::ptrdiff_t>(at),
               voice.begin() + static_cast<std::ptrdiff_t>(at + header_bytes + body_bytes));
    vrd::WriteLe32(page.data() + kSerialAt, kSecondSerial);
    const auto setup =
        std::search(page.begin(), page.end(), kSetupSignature.begin(), kSetupSignature.end());
    if (setup != page.end()) setup[1] = 'X';
    ogg_page parts{page.data(), static_cast<long>(header_bytes), page.data() + header_bytes,
                   static_cast<long>(body_bytes)};
    ogg_page_checksum_set(&parts);
    out.insert(out.end(), page.begin(), page.end());
    at += header_bytes + body_bytes;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
    return 2;
  }
  corpus = argv[1];
  using vrd::testing::ArchiveBytes;

  Seed("ogg_voice", "tone_8khz", vrd::testing::EncodeOggTone(8000, 0.05));
  Seed("ogg_voice", "tone_then_silence", vrd::testing::EncodeOggTone(11025, 0.03, 0.03));
  Seed("ogg_voice", "chain_damaged_setup", ChainWithDamagedSetup());
  Seed("picture_decoder", "jpeg_grey", vrd::testing::SolidJpeg(8, 8, true, 90));
  Seed("picture_decoder", "jpeg_colour", vrd::testing::SolidJpeg(16, 8, false, 200));

  Seed("music_stream", "one_track", ArchiveBytes({{"M01", MusicTrack()}}, false));
  Bytes cut = ArchiveBytes({{"M01", MusicTrack()}, {"M02", MusicTrack()}}, false, 8);
  cut.resize(cut.size() / 2);
  Seed("music_stream", "cut_short", cut);

  // Picture commands: the selector, the command's text, a NUL, the archive.
  const Bytes picture = vrd::testing::StoredPicture(4, 2, Bytes(4 * 2 * 3, 120));
  const auto command = [](std::uint8_t selector, std::string_view text, const Bytes& archive) {
    Bytes out = Selected(selector, Text(text));
    out.push_back(0);
    out.insert(out.end(), archive.begin(), archive.end());
    return out;
  };
  Seed("picture_command", "gra_compressed",
       command(0x00, "Bpic L 5", ArchiveBytes({{"BPIC", picture}}, false)));
  Seed("picture_command", "gra_jpeg",
       command(0x28, "Bpic",
               ArchiveBytes({{"BPIC", vrd::testing::SolidJpeg(8, 8, false, 60)}}, false)));
  Seed("picture_command", "partsload",
       command(0x04, "Ppic", ArchiveBytes({{"PPIC", picture}}, false)));

  // vrdtool's inputs: 0 PNG, 1 WAV, 2 NAME.loop, 3 script text, 4 entry list.
  vrd::render::Picture small;
  small.Resize(3, 2);
  small.Fill(10, 20, 30);
  Seed("vrdtool_inputs", "png", Selected(0, *vrd::tool::WritePng(small, "seed")));
  vrd::tool::PcmAudio audio{2, 8000, std::vector<std::int16_t>(64)};
  for (std::size_t i = 0; i < audio.samples.size(); ++i) {
    audio.samples[i] = static_cast<std::int16_t>(i * 300);
  }
  Seed("vrdtool_inputs", "wav", Selected(1, vrd::tool::WriteWav(audio)));
  Seed("vrdtool_inputs", "loop", Selected(2, Text("2\n")));
  Seed("vrdtool_inputs", "script",
       Selected(3, Text("\xEF\xBB\xBF*gra Bchr L\r\n>ミナ\n「流れ星、見えた？」\n=")));
  Seed("vrdtool_inputs", "entry_list",
       Selected(4, Text("# packed by hand\nMAIN\tmain.txt\nＢＧ\tbg.png\r\n")));
  return failed ? 1 : 0;
}
