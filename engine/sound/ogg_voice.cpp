/*
 * Decodes a whole Ogg Vorbis entry from memory with libvorbisfile. Four callbacks present the
 * bytes to the library as a seekable file, and a small owner class clears the decoder on return.
 * DecodeOggVoice checks format and length before it allocates, reads until the expected size is
 * filled or the library stops, then trims the silent tail.
 */
#include "engine/sound/ogg_voice.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace vrd::sound {

namespace {

// The entry as a read-only stream for the library's callbacks.
struct MemoryStream {
  std::span<const std::uint8_t> data;
  std::size_t position = 0;
};

// Copies whole items only, as fread does: with 10 bytes left, a request for 5 items of 4 bytes
// copies 8 and returns 2. A return of 0 tells the library that the data has ended.
std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t remaining = stream->data.size() - stream->position;
  const std::size_t items = std::min(count, remaining / size);
  std::memcpy(destination, stream->data.data() + stream->position, items * size);
  stream->position += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin) {
  auto* stream = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  switch (origin) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<ogg_int64_t>(stream->position);
      break;
    case SEEK_END:
      base = static_cast<ogg_int64_t>(stream->data.size());
      break;
    default:
      return -1;
  }
  // Both bounds are tested without adding base and offset, so a huge offset cannot overflow.
  // Landing exactly on the end is allowed; a refused seek leaves the position unchanged.
  if (offset < -base || offset > static_cast<ogg_int64_t>(stream->data.size()) - base) return -1;
  stream->position = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellMemory(void* source) {
  return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

// The stream belongs to the caller's frame, so closing frees nothing.
int CloseMemory(void*) {
  return 0;
}

// The decoder, cleared on every path out.
class OggDecoder {
 public:
  bool Open(MemoryStream& stream) {
    const ov_callbacks callbacks{&ReadMemory, &SeekMemory, &CloseMemory, &TellMemory};
    open_ = ov_open_callbacks(&stream, &file_, nullptr, 0, callbacks) == 0;
    return open_;
  }
  ~OggDecoder() {
    // ov_clear is due only after a successful open.
    if (open_) ov_clear(&file_);
  }
  OggVorbis_File* get() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

}  // namespace

// Ten samples with only the first non-zero shrink to 8 and then 6; a further cut to 4 would fall
// below half, so 6 are kept.
std::size_t KeptVoiceSamples(std::span<const std::int16_t> samples) {
  const std::size_t total = samples.size();
  std::size_t kept = total;
  // A group may only go when what stays is still at least half the bytes.
  while (kept >= 2 && 2 * (kept - 2) >= total && samples[kept - 1] == 0 && samples[kept - 2] == 0) {
    kept -= 2;
  }
  return kept;
}

std::optional<DecodedWave> DecodeOggVoice(std::span<const std::uint8_t> entry,
                                          std::size_t max_pcm_bytes) {
  MemoryStream stream{entry, 0};
  // Declared after the stream, so it is destroyed first: the library holds a pointer to the stream
  // until ov_clear is done.
  OggDecoder decoder;
  if (!decoder.Open(stream)) return std::nullopt;
  const vorbis_info* info = ov_info(decoder.get(), -1);
  if (info == nullptr || (info->channels != 1 && info->channels != 2)) return std::nullopt;
  if (info->rate < static_cast<long>(kMinWadyRate) ||
      info->rate > static_cast<long>(kMaxWadyRate)) {
    return std::nullopt;
  }
  const ogg_int64_t frames = ov_pcm_total(decoder.get(), -1);
  if (frames <= 0) return std::nullopt;
  const auto channels = static_cast<std::size_t>(info->channels);
  // Dividing the limit avoids an overflow in frames times bytes. For stereo the default limit
  // allows 67108864 / 4 = 16777216 frames.
  if (static_cast<std::uint64_t>(frames) > max_pcm_bytes / (2 * channels)) return std::nullopt;

  DecodedWave wave;
  wave.format.channels = info->channels;
  wave.format.rate = static_cast<int>(info->rate);
  try {
    // Zero-filled, so whatever the library does not deliver plays as silence.
    wave.samples.assign(static_cast<std::size_t>(frames) * channels, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // Host byte order, so the bytes land as the samples' values.
  const int big_endian = std::endian::native == std::endian::big ? 1 : 0;
  auto* bytes = reinterpret_cast<char*>(wave.samples.data());
  const std::size_t capacity = wave.samples.size() * sizeof(std::int16_t);
  std::size_t filled = 0;
  int section = 0;
  while (filled < capacity) {
    // ov_read takes an int length and may return less than asked, hence the cap and the loop.
    const int chunk = static_cast<int>(std::min<std::size_t>(capacity - filled, 1 << 16));
    const long got = ov_read(decoder.get(), bytes + filled, chunk, big_endian, 2, 1, &section);
    // 0 is the end of the data and a negative value an error; either way the samples so far are
    // kept, and "complete" records whether the buffer was filled.
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  wave.complete = filled == capacity;
  std::size_t kept = KeptVoiceSamples(wave.samples);
  kept -= kept % channels;  // whole frames only
  if (kept == 0) return std::nullopt;
  wave.samples.resize(kept);
  return wave;
}

}  // namespace vrd::sound
