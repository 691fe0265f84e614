// Arbitrary bytes as the music archive "mg_bgm.vrd", read as the engine reads
// it: the index from the file, every entry whole and by its prefix, and each
// entry streamed as a track for its first four seconds and a few more, across
// the loop. The same bytes also stream from memory with the header's own
// length. Every second delivered must be whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/archive/archive_index.h"
#include "engine/sound/music_stream.h"
#include "fuzz/fuzz_folder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Enough to cross the loop point of a short track more than once.
constexpr int kSecondsAfterStart = 3;
// A damaged index may announce thousands of entries; a few show the paths.
constexpr int kMaxEntries = 8;

void Stream(vrd::sound::MusicDecoder& decoder, vrd::sound::MusicSource& source,
            std::uint64_t header_at, std::uint64_t entry_size) {
  if (decoder.Start(source, header_at, entry_size) != vrd::sound::MusicStartResult::Started) return;
  const auto second =
      static_cast<std::size_t>(decoder.rate()) * static_cast<std::size_t>(decoder.channels());
  Check(decoder.channels() == 1 || decoder.channels() == 2);
  Check(decoder.FirstFourSeconds().size() == vrd::sound::kMusicBufferSeconds * second);
  for (int i = 0; i < kSecondsAfterStart; ++i) Check(decoder.NextSecond().size() == second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (vrd::fuzzing::QuietProblems(), true);
  static vrd::sound::MusicDecoder decoder;  // its buffers are large; made once
  (void)quiet;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto path = vrd::fuzzing::WriteScratchFile("mg_bgm.vrd", bytes);
  const auto index = vrd::archive::ReadIndexFile(path, vrd::archive::IndexLayout::Variable);
  auto file = vrd::sound::FileMusicSource::Open(path);
  Check(file != nullptr);
  for (int entry = 0; entry < std::min(index.count(), kMaxEntries); ++entry) {
    const auto at = static_cast<std::size_t>(entry);
    std::uint8_t prefix[64];
    const auto read = vrd::archive::ReadEntryPrefix(index, entry, prefix);
    const auto whole = vrd::archive::ReadEntry(index, entry, size);
    Check(read.has_value() == whole.has_value());
    if (whole) {
      Check(whole->size() == index.sizes[at]);
      Check(*read == std::min<std::size_t>(whole->size(), sizeof prefix));
      Check(std::equal(prefix, prefix + *read, whole->begin()));
    }
    Stream(decoder, *file, index.offsets[at], index.sizes[at]);
  }
  vrd::sound::MemoryMusicSource memory(bytes);
  Stream(decoder, memory, 0, 0);
  vrd::fuzzing::ForgetProblems();
  return 0;
}
