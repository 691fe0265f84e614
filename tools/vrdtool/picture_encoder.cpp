#include "tools/vrdtool/picture_encoder.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/archive/bytes.h"
#include "engine/picture/picture_decoder.h"
#include "tools/vrdtool/match_tree.h"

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

constexpr std::size_t kShortDistance = 32;
constexpr std::size_t kMiddleDistance = 1024;

void WriteMatch(ItemWriter& writer, std::size_t distance, std::size_t length) {
  const std::size_t d = distance - 1;
  if (distance <= kShortDistance && length <= 4) {
    writer.Code({static_cast<std::uint8_t>((d << 2) | (length - 2))});
  } else if (distance <= kMiddleDistance && length <= 18) {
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

// The parse weighs each item by its size in bits plus what it costs the
// decoder, in the same unit. A match costs the decoder about as much as six
// bytes of input, a literal a third of that; a match from fewer than 16 bytes
// back reads bytes the decoder is still writing and costs several times as
// much. With these weights the parse gives up a few percent of size against
// the smallest one and decodes a fifth faster.
constexpr std::uint32_t kLiteralBits = 9 + 18;
constexpr std::uint32_t kMatchDecodeBits = 48;
constexpr std::uint32_t kNearMatchDecodeBits = 176;
constexpr std::size_t kNearDistance = 16;

constexpr std::size_t kLongMatchTail = 32;

// Bits of the cheapest code for `length` bytes from `distance` back, decoding
// included; 0 when no code holds it.
std::uint32_t MatchBits(std::size_t length, std::size_t distance) {
  std::uint32_t code_bits;
  if (distance <= kShortDistance && length >= 2 && length <= 4) {
    code_bits = 9;
  } else if (length < 3) {  // NOLINT(bugprone-branch-clone): the last branch's answer, but
    return 0;               // shorter matches must not reach the tests between
  } else if (distance <= kMiddleDistance && length <= 18) {
    code_bits = 17;
  } else if (length <= 256 || length == 1024 || length == 4096) {
    code_bits = 25;
  } else {
    return 0;
  }
  return code_bits + (distance < kNearDistance ? kNearMatchDecodeBits : kMatchDecodeBits);
}

// The longest match of 2 to 4 bytes within the reach of the one-byte code:
// the tree reports only matches of 3 bytes and more, and not always the
// nearest.
Match NearMatch(std::span<const std::uint8_t> data, std::size_t pos) {
  Match best;
  const std::size_t limit = std::min<std::size_t>(4, data.size() - pos);
  for (std::size_t distance = 1; distance <= std::min(kShortDistance, pos); ++distance) {
    std::size_t length = 0;
    while (length < limit && data[pos - distance + length] == data[pos + length]) ++length;
    if (length > best.length) {
      best = {length, distance};
      if (length == limit) break;
    }
  }
  return best.length >= 2 ? best : Match{};
}

// How the parse reaches a position: by a literal (distance 0) or a match.
struct Step {
  std::uint16_t length = 0;
  std::uint16_t distance = 0;
};

// Writes the items of data[start, end) with literal runs for 9 or more
// literals in a row.
class ItemEmitter {
 public:
  ItemEmitter(std::span<const std::uint8_t> data, ItemWriter& writer)
      : data_(data), writer_(writer) {}

  void Literals(std::size_t end) {
    while (end - next_ >= 9) {
      const std::size_t length = std::min<std::size_t>(end - next_, 40);
      writer_.LiteralRun(data_.subspan(next_, length));
      next_ += length;
    }
    for (; next_ < end; ++next_) writer_.Literal(data_[next_]);
  }
  void MatchAt(std::size_t pos, std::size_t distance, std::size_t length) {
    Literals(pos);
    WriteMatch(writer_, distance, length);
    next_ = pos + length;
  }

 private:
  std::span<const std::uint8_t> data_;
  ItemWriter& writer_;
  std::size_t next_ = 0;
};

// Dictionary stage: the cheapest parse by the weights above, found by pricing
// every position from the matches the tree finds there. A match of
// kNiceLength or more is taken at once (extended as far as it goes), which
// settles the parse before it, so flat pictures cost no pricing at all.
Bytes DictionaryEncode(std::span<const std::uint8_t> data) {
  Bytes out;
  out.reserve(data.size() + data.size() / 8 + 16);
  ItemWriter writer(out);
  ItemEmitter emitter(data, writer);
  MatchTree tree(data);
  const std::size_t size = data.size();
  constexpr std::uint32_t kUnpriced = 0xFFFFFFFF;
  std::vector<std::uint32_t> price(size + 1, kUnpriced);
  std::vector<Step> step(size + 1);
  std::vector<Match> found;
  std::vector<Step> parse;
  std::size_t settled = 0;  // the parse before here is written
  price[0] = 0;

  auto write_parse = [&](std::size_t end) {
    parse.clear();
    for (std::size_t pos = end; pos > settled; pos -= step[pos].length) parse.push_back(step[pos]);
    std::size_t pos = settled;
    for (auto item = parse.rbegin(); item != parse.rend(); ++item) {
      if (item->distance != 0) emitter.MatchAt(pos, item->distance, item->length);
      pos += item->length;
    }
    emitter.Literals(end);
    settled = end;
  };

  std::size_t pos = 0;
  while (pos < size) {
    found.clear();
    tree.Insert(pos, &found);
    const std::uint32_t here = price[pos];
    if (!found.empty() && found.back().length >= MatchTree::kNiceLength) {
      Match longest = found.back();
      const std::uint8_t* from = &data[pos - longest.distance];
      while (longest.length < 4096 && pos + longest.length < size &&
             from[longest.length] == data[pos + longest.length]) {
        ++longest.length;
      }
      const std::size_t length = longest.length >= 4096   ? 4096
                                 : longest.length >= 1024 ? 1024
                                                          : 256;
      write_parse(pos);
      emitter.MatchAt(pos, longest.distance, length);
      // Only the match's last positions go into the tree: inside a long match
      // every insertion compares kNiceLength bytes, and its tail keeps the
      // tree's newest positions within reach.
      for (std::size_t k = std::max<std::size_t>(1, length - kLongMatchTail); k < length; ++k) {
        tree.Insert(pos + k, nullptr);
      }
      pos += length;
      settled = pos;
      // Prices reached from before the long match belong to the old parse.
      price[pos] = 0;
      const std::size_t reach = std::min(size, pos + MatchTree::kNiceLength + 1);
      std::fill(price.begin() + static_cast<std::ptrdiff_t>(pos) + 1,
                price.begin() + static_cast<std::ptrdiff_t>(reach) + 1, kUnpriced);
      continue;
    }
    if (here + kLiteralBits < price[pos + 1]) {
      price[pos + 1] = here + kLiteralBits;
      step[pos + 1] = {1, 0};
    }
    const Match near = NearMatch(data, pos);
    if (near.length != 0) found.insert(found.begin(), near);
    std::size_t longest = 0;
    for (const Match& match : found) longest = std::max(longest, match.length);
    for (std::size_t length = 2; length <= longest; ++length) {
      std::uint32_t bits = 0;
      std::size_t distance = 0;
      for (const Match& match : found) {
        if (match.length < length) continue;
        const std::uint32_t b = MatchBits(length, match.distance);
        if (b != 0 && (bits == 0 || b < bits)) {
          bits = b;
          distance = match.distance;
        }
      }
      if (bits != 0 && here + bits < price[pos + length]) {
        price[pos + length] = here + bits;
        step[pos + length] = {static_cast<std::uint16_t>(length),
                              static_cast<std::uint16_t>(distance)};
      }
    }
    ++pos;
  }
  write_parse(size);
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
