/*
 * Converts between WAVE bytes and interleaved 16-bit samples. The reader walks the chunk list
 * once, keeping the checked format in an optional until the data chunk arrives, then fills in the
 * samples and returns without looking at later chunks. The format must therefore come first, and
 * chunks with other tags are stepped over. The writer emits one fixed layout through the
 * little-endian helpers, which the reader's checks mirror field by field.
 */
#include "tools/vrdtool/wav_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/archive/bytes.h"

namespace vrd::tool {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// `tag` must be four characters, since only four bytes are bounds-checked; a position too near the
// end gives false rather than a read past it.
bool HasTag(std::span<const std::uint8_t> data, std::size_t at, std::string_view tag) {
  return at + 4 <= data.size() &&
         std::equal(tag.begin(), tag.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string FormatName(std::uint16_t tag) {
  switch (tag) {
    case 2:
      return "ADPCM";
    case 3:
      return "floating point";
    case 6:
      return "A-law";
    case 7:
      return "mu-law";
    case 0x55:
      return "MP3";
    default:
      return "format tag " + std::to_string(tag);
  }
}

void PutLe16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

Result<PcmAudio> ReadWav(std::span<const std::uint8_t> contents, std::string_view label) {
  const std::string where(label);
  if (!HasTag(contents, 0, "RIFF") || !HasTag(contents, 8, "WAVE")) {
    return Error{where + ": not a RIFF WAVE file"};
  }
  std::optional<PcmAudio> format;
  std::size_t at = 12;
  while (at + 8 <= contents.size()) {
    const std::size_t size = ReadLe32(contents, at + 4);
    const std::size_t body = at + 8;
    // `size` comes from the file, so reads are bounded by `available`, the part of the chunk that
    // is really there.
    const std::size_t available = std::min(size, contents.size() - body);
    if (HasTag(contents, at, "fmt ")) {
      if (available < 16) return Error{where + ": the format chunk is too short"};
      std::uint16_t tag = ReadLe16(contents, body);
      const int channels = ReadLe16(contents, body + 2);
      const std::uint32_t rate = ReadLe32(contents, body + 4);
      const int bits = ReadLe16(contents, body + 14);
      // The extensible form keeps its real format code in the first two bytes of the sub-format at
      // offset 24, hence the 26-byte minimum. A shorter chunk keeps 0xFFFE and is refused below.
      if (tag == kFormatExtensible && available >= 26) tag = ReadLe16(contents, body + 24);
      if (tag != kFormatPcm) {
        return Error{where + ": holds " + FormatName(tag) +
                     " audio; only 16-bit PCM WAVE files can be encoded"};
      }
      if (bits != 16) {
        return Error{where + ": holds " + std::to_string(bits) +
                     "-bit PCM; only 16-bit PCM can be encoded (convert it, e.g. sox IN -b 16 "
                     "OUT.wav)"};
      }
      if (channels != 1 && channels != 2) {
        return Error{where + ": has " + std::to_string(channels) +
                     " channels; only mono and stereo can be encoded"};
      }
      if (rate == 0 || rate > 1000000) {
        return Error{where + ": has an unusable sample rate of " + std::to_string(rate)};
      }
      format = PcmAudio{channels, static_cast<int>(rate), {}};
    } else if (HasTag(contents, at, "data")) {
      if (!format) return Error{where + ": the data chunk comes before the format chunk"};
      const std::size_t count = available / 2;
      // Drops a trailing partial frame: 11 stereo bytes give 5 samples, cut to 4, or 2 frames.
      format->samples.resize(count - count % static_cast<std::size_t>(format->channels));
      for (std::size_t i = 0; i < format->samples.size(); ++i) {
        format->samples[i] = static_cast<std::int16_t>(ReadLe16(contents, body + 2 * i));
      }
      return std::move(*format);
    }
    // Steps by the declared size, so a chunk running past the end also ends the loop. A 5-byte
    // chunk with its body at 20 puts the next header at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return Error{where + (format ? ": has no data chunk" : ": has no format chunk")};
}

std::vector<std::uint8_t> WriteWav(const PcmAudio& audio) {
  const auto data_size = static_cast<std::uint32_t>(audio.samples.size() * 2);
  const auto block_align = static_cast<unsigned>(audio.channels * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_size);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  PutLe32(out, 36 + data_size);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe32(out, 16);
  PutLe16(out, kFormatPcm);
  PutLe16(out, static_cast<unsigned>(audio.channels));
  PutLe32(out, static_cast<std::uint32_t>(audio.rate));
  // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
  PutLe32(out, static_cast<std::uint32_t>(audio.rate) * block_align);
  PutLe16(out, block_align);
  PutLe16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe32(out, data_size);
  for (const std::int16_t sample : audio.samples) PutLe16(out, static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace vrd::tool
