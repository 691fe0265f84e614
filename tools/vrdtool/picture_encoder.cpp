#include "tools/vrdtool/picture_encoder.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/archive/bytes.h"
#include "engine/archive/picture_decoder.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte minus the byte three before it (the same colour of the previous pixel).
Bytes Differences(std::span<const std::uint8_t> bytes) {
  Bytes out(bytes.begin(), bytes.end());
  for (std::size_t i = 3; i < bytes.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(bytes[i] - bytes[i - 3]);
  }
  return out;
}

// Run-length stage: literal blocks of 1-128 bytes, runs of 1-8192 copies of a
// 1-4 byte unit. Greedy: at each position the run covering the most bytes, if
// it saves anything.
constexpr std::size_t kMaxLiteralBlock = 128;
constexpr std::size_t kMaxRunCount = 8192;

Bytes RunLengthEncode(std::span<const std::uint8_t> bytes) {
  Bytes out;
  out.reserve(bytes.size() + bytes.size() / kMaxLiteralBlock + 16);
  std::size_t literal_start = 0;
  auto flush_literals = [&](std::size_t end) {
    while (literal_start < end) {
      const std::size_t length = std::min(end - literal_start, kMaxLiteralBlock);
      out.push_back(static_cast<std::uint8_t>(length - 1));
      out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(literal_start),
                 bytes.begin() + static_cast<std::ptrdiff_t>(literal_start + length));
      literal_start += length;
    }
  };
  const std::size_t size = bytes.size();
  std::size_t p = 0;
  while (p < size) {
    std::size_t best_unit = 0;
    std::size_t best_count = 0;
    for (std::size_t unit = 1; unit <= 4; ++unit) {
      std::size_t count = 1;
      while (count < kMaxRunCount && p + (count + 1) * unit <= size &&
             std::memcmp(&bytes[p + count * unit], &bytes[p], unit) == 0) {
        ++count;
      }
      if (count * unit > best_count * best_unit) {
        best_unit = unit;
        best_count = count;
      }
    }
    // A run costs 2 + unit bytes and may split a literal block.
    if (best_count >= 2 && best_count * best_unit > best_unit + 3) {
      flush_literals(p);
      const std::size_t stored = best_count - 1;
      out.push_back(static_cast<std::uint8_t>(0x80 | ((best_unit - 1) << 5) | (stored >> 8)));
      out.push_back(static_cast<std::uint8_t>(stored & 0xFF));
      out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(p),
                 bytes.begin() + static_cast<std::ptrdiff_t>(p + best_unit));
      p += best_count * best_unit;
      literal_start = p;
    } else {
      ++p;
    }
  }
  flush_literals(size);
  return out;
}

// Dictionary stage writer: a control byte announces the next eight items, bit
// set (from the most significant) for a code, clear for a literal byte.
class ItemWriter {
 public:
  explicit ItemWriter(Bytes& out) : out_(out) {}

  void Literal(std::uint8_t byte) {
    Announce(false);
    out_.push_back(byte);
  }
  void Code(std::initializer_list<std::uint8_t> code) {
    Announce(true);
    out_.insert(out_.end(), code);
  }
  void LiteralRun(std::span<const std::uint8_t> bytes) {  // 9 to 40 bytes
    Announce(true);
    out_.push_back(static_cast<std::uint8_t>(((bytes.size() - 9) << 2) | 3));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

 private:
  void Announce(bool code) {
    if (items_ == 8) {
      control_at_ = out_.size();
      out_.push_back(0);
      items_ = 0;
    }
    if (code) out_[control_at_] = static_cast<std::uint8_t>(out_[control_at_] | (0x80 >> items_));
    ++items_;
  }

  Bytes& out_;
  std::size_t control_at_ = 0;
  int items_ = 8;
};

constexpr std::size_t kMaxDistance = 16384;
constexpr std::size_t kMaxMatch = 4096;
constexpr std::size_t kShortDistance = 32;
constexpr int kChainDepth = 48;
constexpr int kHashBits = 16;
constexpr std::size_t kWindowMask = 32767;  // prev[] ring, at least kMaxDistance

struct Match {
  std::size_t length = 0;
  std::size_t distance = 0;
};

// The longest stretch a code can store at once for a match of `length` at
// `distance`; 0 when no code fits (length 2 needs a distance of at most 32).
std::size_t EncodableLength(const Match& match) {
  if (match.length < 2) return 0;
  if (match.length == 2) return match.distance <= kShortDistance ? 2 : 0;
  if (match.distance <= kShortDistance && match.length <= 4) return match.length;
  if (match.distance <= 1024 && match.length <= 18) return match.length;
  if (match.length >= 4096) return 4096;
  if (match.length >= 1024) return 1024;
  if (match.length >= 256) return 256;
  return match.length;
}

void WriteMatch(ItemWriter& writer, std::size_t distance, std::size_t length) {
  const std::size_t d = distance - 1;
  if (distance <= kShortDistance && length <= 4) {
    writer.Code({static_cast<std::uint8_t>((d << 2) | (length - 2))});
  } else if (distance <= 1024 && length <= 18) {
    writer.Code({static_cast<std::uint8_t>(0x80 | (d >> 4)),
                 static_cast<std::uint8_t>(((d & 0x0F) << 4) | (length - 3))});
  } else {
    const std::uint8_t code = length == 4096   ? 255
                              : length == 1024 ? 254
                              : length == 256  ? 253
                                               : static_cast<std::uint8_t>(length - 3);
    writer.Code(
        {static_cast<std::uint8_t>(0xC0 | (d >> 8)), static_cast<std::uint8_t>(d & 0xFF), code});
  }
}

class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data)
      : data_(data), head_(std::size_t{1} << kHashBits, kNone), prev_(kWindowMask + 1, kNone) {}

  // Adds every position before `end` to the chains.
  void InsertUpTo(std::size_t end) {
    for (; inserted_ < end && inserted_ + 3 <= data_.size(); ++inserted_) {
      const std::uint32_t h = Hash(inserted_);
      prev_[inserted_ & kWindowMask] = head_[h];
      head_[h] = static_cast<std::uint32_t>(inserted_);
    }
    inserted_ = std::max(inserted_, end);
  }

  // The longest match at `pos` (nearest first among equals), looking only at
  // positions already inserted.
  Match Longest(std::size_t pos) const {
    Match best;
    const std::size_t limit = std::min(kMaxMatch, data_.size() - pos);
    if (limit >= 3) {
      std::uint32_t candidate = head_[Hash(pos)];
      for (int depth = 0; depth < kChainDepth && candidate != kNone; ++depth) {
        const std::size_t distance = pos - candidate;
        if (distance == 0 || distance > kMaxDistance) break;
        if (data_[candidate + best.length] == data_[pos + best.length]) {
          std::size_t length = 0;
          while (length < limit && data_[candidate + length] == data_[pos + length]) ++length;
          if (length > best.length) {
            best = {length, distance};
            if (length == limit) break;
          }
        }
        const std::uint32_t next = prev_[candidate & kWindowMask];
        if (next == kNone || next >= candidate) break;  // the ring slot was reused
        candidate = next;
      }
    }
    // Two-byte matches have a code only for short distances.
    if (best.length < 3 && limit >= 2) {
      for (std::size_t distance = 1; distance <= std::min(kShortDistance, pos); ++distance) {
        if (data_[pos - distance] == data_[pos] && data_[pos - distance + 1] == data_[pos + 1]) {
          return {2, distance};
        }
      }
    }
    return best;
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  std::uint32_t Hash(std::size_t pos) const {
    const std::uint32_t v = data_[pos] | (data_[pos + 1] << 8) | (data_[pos + 2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  std::span<const std::uint8_t> data_;
  std::vector<std::uint32_t> head_;
  std::vector<std::uint32_t> prev_;
  std::size_t inserted_ = 0;
};

// Dictionary stage with hash chains and one step of lazy matching: a match is
// put off by a literal when the next position has a longer one.
Bytes DictionaryEncode(std::span<const std::uint8_t> data) {
  Bytes out;
  out.reserve(data.size() + data.size() / 8 + 16);
  ItemWriter writer(out);
  MatchFinder finder(data);
  std::size_t literal_start = 0;
  auto flush_literals = [&](std::size_t end) {
    while (end - literal_start >= 9) {
      const std::size_t length = std::min<std::size_t>(end - literal_start, 40);
      writer.LiteralRun(data.subspan(literal_start, length));
      literal_start += length;
    }
    for (; literal_start < end; ++literal_start) writer.Literal(data[literal_start]);
  };
  std::size_t pos = 0;
  while (pos < data.size()) {
    finder.InsertUpTo(pos);
    const Match here = finder.Longest(pos);
    const std::size_t length = EncodableLength(here);
    if (length == 0) {
      ++pos;
      continue;
    }
    if (length < kMaxMatch && pos + 1 < data.size()) {
      finder.InsertUpTo(pos + 1);
      if (EncodableLength(finder.Longest(pos + 1)) > length) {
        ++pos;
        continue;
      }
    }
    flush_literals(pos);
    WriteMatch(writer, here.distance, length);
    pos += length;
    literal_start = pos;
  }
  flush_literals(data.size());
  return out;
}

}  // namespace

std::optional<Bytes> EncodePictureWithStages(const render::Picture& picture, std::uint8_t flags) {
  if (picture.width < 0 || picture.height < 0 || picture.width > 0xFFFF ||
      picture.height > 0xFFFF) {
    return std::nullopt;
  }
  const std::size_t pixel_count =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  if (pixel_count > archive::kMaxPicturePixels || picture.pixels.size() != pixel_count * 3) {
    return std::nullopt;
  }
  Bytes stage =
      (flags & archive::kDifferenceFlag) != 0 ? Differences(picture.pixels) : picture.pixels;
  std::uint32_t intermediate_size = 0;
  if ((flags & archive::kRunLengthFlag) != 0) {
    stage = RunLengthEncode(stage);
    intermediate_size = static_cast<std::uint32_t>(stage.size());
  }
  const Bytes compressed = DictionaryEncode(stage);
  Bytes out(archive::kPictureHeaderSize, 0);
  out[2] = flags & (archive::kRunLengthFlag | archive::kDifferenceFlag);
  out[3] = 3;
  WriteLe32(&out[4], static_cast<std::uint32_t>(compressed.size()));
  WriteLe32(&out[8], intermediate_size);
  out[12] = static_cast<std::uint8_t>(picture.width);
  out[13] = static_cast<std::uint8_t>(picture.width >> 8);
  out[14] = static_cast<std::uint8_t>(picture.height);
  out[15] = static_cast<std::uint8_t>(picture.height >> 8);
  out.insert(out.end(), compressed.begin(), compressed.end());
  return out;
}

std::optional<Bytes> EncodePicture(const render::Picture& picture) {
  std::optional<Bytes> smallest;
  // Plain first, so that a tie keeps the version with fewer stages to decode.
  for (const std::uint8_t flags : {0x00, 0x40, 0x80, 0xC0}) {
    auto encoded = EncodePictureWithStages(picture, flags);
    if (!encoded) return std::nullopt;
    if (!smallest || encoded->size() < smallest->size()) smallest = std::move(encoded);
  }
  return smallest;
}

}  // namespace vrd::tool
