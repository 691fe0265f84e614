/*
 * Keeps the text log and the ring of filed pages, and turns picture names into a stored
 * description and back. The log is one flat buffer of fixed-width, zero-terminated lines, where
 * the write position lies within the line numbered by the count; Append moves it along that line
 * and NewLine moves both on. The ring overwrites its oldest page once it is full. DescribePictures
 * and PicturesOfDescription share one table of name fields, so the order written is the order
 * read.
 */
#include "engine/text/text_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/layers.h"

namespace vrd::text {

std::string_view TextLog::Line(int index) const {
  if (index < 0 || index >= kLogBufferLines) return {};
  const auto* start = reinterpret_cast<const char*>(bytes_.data()) +
                      static_cast<std::size_t>(index) * kLogLineBytes;
  // The length is capped at the line width, so a restored line without a terminator does not run
  // on into the next one.
  return std::string_view(start, strnlen(start, kLogLineBytes));
}

void TextLog::NewLine() {
  bytes_[static_cast<std::size_t>(write_position_)] = 0;
  if (count_ < kLogLines) {
    ++count_;
  } else {
    // Lines 1 to 200 move up by one; the line just ended becomes line 199.
    std::memmove(bytes_.data(), bytes_.data() + kLogLineBytes,
                 static_cast<std::size_t>(kLogLines) * kLogLineBytes);
  }
  write_position_ = count_ * kLogLineBytes;
  bytes_[static_cast<std::size_t>(write_position_)] = 0;
}

void TextLog::Append(std::string_view bytes) {
  const int line_end = count_ * kLogLineBytes + kLogLineBytes - 1;
  if (write_position_ + static_cast<int>(bytes.size()) > line_end) return;
  std::memcpy(bytes_.data() + write_position_, bytes.data(), bytes.size());
  write_position_ += static_cast<int>(bytes.size());
  bytes_[static_cast<std::size_t>(write_position_)] = 0;
}

void TextLog::Clear() {
  bytes_.fill(0);
  count_ = 0;
  write_position_ = 0;
}

void TextLog::Restore(std::span<const std::uint8_t, kSavedLogBytes> lines, int count,
                      int write_position) {
  bytes_.fill(0);
  std::copy(lines.begin(), lines.end(), bytes_.begin());
  count_ = std::clamp(count, 0, kLogLines);
  const int line_start = count_ * kLogLineBytes;
  const int text_end = line_start + static_cast<int>(Line(count_).size());
  // With a count of 2 the line starts at 140; if it holds "abc", a position of 500 becomes 143 and
  // one of 0 becomes 140. The inner minimum keeps a line with no terminator from pushing the
  // position into the next line.
  write_position_ =
      std::clamp(write_position, line_start, std::min(text_end, line_start + kLogLineBytes - 1));
  // A position inside the line's text cuts off what follows it.
  bytes_[static_cast<std::size_t>(write_position_)] = 0;
}

void PageRing::File(FiledPage page) {
  page.pictures.resize(std::min(page.pictures.size(), kPictureDescriptionBytes - 1));
  page.voices.resize(std::min(page.voices.size(), kVoiceListBytes - 1));
  // The slot comes from the count before it goes up: the 21st page, with `filed` at 20, lands in
  // slot 0 over the first.
  pages[static_cast<std::size_t>(SlotOf(filed))] = std::move(page);
  ++filed;
}

void PageRing::Clear() {
  pages = {};
  filed = 0;
}

namespace {

// Which recorded names a description holds after the background, in order.
std::vector<int> StandingNameFields(int layer_flags) {
  switch (layer_flags) {
    case render::kLayerLeft:
    case render::kLayerCentre:
      return {render::kNameCentreOrLeft};
    case render::kLayerRight:
      return {render::kNameRight};
    case render::kLayerLeft | render::kLayerRight:
      return {render::kNameCentreOrLeft, render::kNameRight};
    default:
      return {};
  }
}

}  // namespace

std::string DescribePictures(const std::array<std::string, 3>& names, int layer_flags) {
  std::string description = names[render::kNameBackground];
  for (const int field : StandingNameFields(layer_flags)) {
    description += ',';
    description += names[static_cast<std::size_t>(field)];
  }
  description.resize(std::min(description.size(), kPictureDescriptionBytes - 1));
  return description;
}

std::array<std::string, 3> PicturesOfDescription(std::string_view description, int layer_flags) {
  std::array<std::string, 3> names;
  std::size_t comma = description.find(',');
  names[render::kNameBackground] = std::string(description.substr(0, comma));
  // The flags must be the ones the description was made with, since they decide which name each
  // field belongs to. For left and right together, "bg,a,b" gives the background "bg", then "a"
  // and "b"; fields the description lacks stay empty.
  for (const int field : StandingNameFields(layer_flags)) {
    if (comma == std::string_view::npos) break;
    description.remove_prefix(comma + 1);
    comma = description.find(',');
    names[static_cast<std::size_t>(field)] = std::string(description.substr(0, comma));
  }
  return names;
}

std::string_view FirstVoice(std::string_view voices) {
  voices = voices.substr(0, std::min<std::size_t>(voices.size(), 128));
  // With no blank in the first 128 bytes, everything up to that limit is returned.
  return voices.substr(0, voices.find(' '));
}

}  // namespace vrd::text
