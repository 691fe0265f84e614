/*
 * Turns a coded WADY track into 16-bit samples, a stretch at a time. Start checks the header,
 * fixes the data and loop bounds and decodes four seconds; each NextSecond then continues from the
 * stored read position and predictors. Both deliver views into the same sample buffer, so a view
 * holds only until the next decode. The source is borrowed and must outlive its use here.
 */
#include "engine/sound/music_stream.h"

#include <algorithm>
#include <array>

#include "engine/sound/wady.h"

namespace vrd::sound {

std::unique_ptr<FileMusicSource> FileMusicSource::Open(const std::filesystem::path& path) {
  auto file = platform::FileReader::Open(path);
  if (!file) return nullptr;
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<FileMusicSource>(new FileMusicSource(std::move(*file)));
}

std::size_t FileMusicSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) {
  return file_.ReadAt(position, destination);
}

std::size_t MemoryMusicSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> destination) {
  if (position >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(destination.size(), bytes_.size() - position);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position), count, destination.begin());
  return count;
}

MusicDecoder::MusicDecoder() : coded_(kMusicSampleCapacity), pcm_(kMusicSampleCapacity) {}

MusicStartResult MusicDecoder::Start(MusicSource& source, std::uint64_t header_at,
                                     std::uint64_t entry_size) {
  // Forgetting the old source first means that a failed Start leaves NextSecond returning an empty
  // span.
  source_ = nullptr;
  std::array<std::uint8_t, kWadyHeaderSize> header_bytes{};
  if (source.ReadAt(header_at, header_bytes) != header_bytes.size()) {
    return MusicStartResult::NotWady;
  }
  const auto header = ParseWadyHeader(header_bytes);
  if (!header) return MusicStartResult::NotWady;
  const int channels = header->channels;
  const auto rate = static_cast<int>(header->rate);
  if ((channels != 1 && channels != 2) || rate < static_cast<int>(kMinWadyRate) ||
      rate > kMaxMusicRate) {
    return MusicStartResult::Unsupported;
  }
  std::uint64_t coded_length = header->coded_length;
  // An entry no longer than its header gives length 0, which the four-second check below refuses.
  if (entry_size != 0) {
    coded_length = std::min<std::uint64_t>(
        coded_length, entry_size > kWadyHeaderSize ? entry_size - kWadyHeaderSize : 0);
  }
  // Whole frames only, so a stereo stream never resumes on the wrong channel.
  const auto frame_bytes = static_cast<std::uint64_t>(channels);
  coded_length -= coded_length % frame_bytes;
  const std::uint64_t loop_offset = header->loop_start - header->loop_start % frame_bytes;
  const std::uint64_t first_fill =
      kMusicBufferSeconds * static_cast<std::uint64_t>(rate) * frame_bytes;
  // The loop start must lie before the end: each wrap in DecodeFromSource then has bytes to
  // decode, where otherwise it would loop for ever on a count of 0.
  if (coded_length < first_fill || loop_offset >= coded_length) {
    return MusicStartResult::Unsupported;
  }

  source_ = &source;
  multiplier_ = header->multiplier;
  channels_ = channels;
  rate_ = rate;
  const std::uint64_t data_start = header_at + kWadyHeaderSize;
  end_ = data_start + coded_length;
  loop_start_ = data_start + loop_offset;
  loop_left_ = header->loop_left;
  loop_right_ = header->loop_right;
  left_ = 0;
  right_ = 0;
  read_position_ = data_start;
  DecodeFromSource(static_cast<std::size_t>(first_fill), 0);
  return MusicStartResult::Started;
}

std::span<const std::int16_t> MusicDecoder::FirstFourSeconds() const {
  return std::span(pcm_).first(kMusicBufferSeconds * static_cast<std::size_t>(rate_ * channels_));
}

std::span<const std::int16_t> MusicDecoder::NextSecond() {
  const auto second = static_cast<std::size_t>(rate_) * static_cast<std::size_t>(channels_);
  if (source_ == nullptr) return {};
  DecodeFromSource(second, 0);
  return std::span(pcm_).first(second);
}

// One coded byte makes one sample. If 88200 samples are wanted and 30000 bytes remain, the first
// pass decodes 30000 and the next wraps and goes on at output index 30000, with up to 58200 from
// the loop start.
void MusicDecoder::DecodeFromSource(std::size_t samples, std::size_t out_at) {
  while (samples > 0) {
    if (read_position_ >= end_) {
      read_position_ = loop_start_;
      left_ = loop_left_;
      right_ = loop_right_;
    }
    // All three limits are whole frames: Start aligned both the end and the loop start, and the
    // buffer size is even. The division by the channel count below therefore loses no sample.
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>({samples, end_ - read_position_, coded_.size()}));
    const std::span<std::uint8_t> coded = std::span(coded_).first(count);
    const std::size_t got = source_->ReadAt(read_position_, coded);
    // A source shorter than its header says plays the missing bytes as "no change".
    std::fill(coded.begin() + static_cast<std::ptrdiff_t>(got), coded.end(), std::uint8_t{0x40});
    DecodeWadyBytes(coded, std::span(pcm_).subspan(out_at, count), multiplier_, left_, right_,
                    channels_, count / static_cast<std::size_t>(channels_));
    read_position_ += count;
    out_at += count;
    samples -= count;
  }
}

}  // namespace vrd::sound
