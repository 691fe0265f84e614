// The text log that the backlog lists and the ring of filed pages that the
// page backlog replays. Both are saved with a game, so their layout is fixed:
// log lines of 70 bytes and 20 filed pages.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/text_grid.h"

namespace vrd::text {

inline constexpr int kLogLineBytes = 70;
// Lines kept; the buffer has room for a few more, as the saved form expects.
inline constexpr int kLogLines = 200;
inline constexpr int kLogBufferLines = 210;
inline constexpr std::size_t kSavedLogBytes = std::size_t{kLogLineBytes} * kLogLines;
// A log line that starts with this byte names a voice instead of holding text.
inline constexpr char kVoiceMarker = '@';

class TextLog {
 public:
  // Finished lines (0 to kLogLines); the line being written is line count().
  int count() const { return count_; }
  int write_position() const { return write_position_; }
  // Line `index` (0 to count()) up to its terminator.
  std::string_view Line(int index) const;
  static bool IsVoiceMarker(std::string_view line) {
    return !line.empty() && line.front() == kVoiceMarker;
  }

  // Ends the line being written and starts an empty one; with the log full the
  // oldest line is dropped.
  void NewLine();
  // Appends to the line being written. Bytes that would leave no room for the
  // terminator are not taken, and a chunk (one character) is taken whole or
  // not at all, so a double-byte character is never split.
  void Append(std::string_view bytes);
  void Clear();

  // Every line of the buffer, 70 bytes each.
  std::array<std::uint8_t, kLogLineBytes * kLogBufferLines>& bytes() { return bytes_; }
  const std::array<std::uint8_t, kLogLineBytes * kLogBufferLines>& bytes() const { return bytes_; }
  // The saved form: the first 200 lines (the line being written is among
  // them unless the log is full).
  std::span<const std::uint8_t, kSavedLogBytes> SavedLines() const {
    return std::span<const std::uint8_t, kSavedLogBytes>(bytes_.data(), kSavedLogBytes);
  }
  // After a load: the saved lines, the line count and the write position.
  // Writing goes on at the end of the line being written when the position
  // lies beyond its text (or the line was not saved).
  void Restore(std::span<const std::uint8_t, kSavedLogBytes> lines, int count, int write_position);

 private:
  std::array<std::uint8_t, kLogLineBytes * kLogBufferLines> bytes_{};
  int count_ = 0;
  int write_position_ = 0;
};

inline constexpr int kFiledPages = 20;
inline constexpr std::size_t kPictureDescriptionBytes = 128;
inline constexpr std::size_t kVoiceListBytes = 256;

struct FiledPage {
  TextGrid grid{};
  std::int32_t layer_flags = 0;       // S023 while the page was shown
  std::int32_t full_screen_text = 0;  // S150 while the page was shown
  // The background's name, then "," and the standing pictures' names the
  // layer flags show (CP932).
  std::string pictures;
  // The voices started on the page, each followed by a blank (CP932).
  std::string voices;
};

struct PageRing {
  std::array<FiledPage, kFiledPages> pages{};
  // Pages ever filed: page k lives in slot k mod kFiledPages.
  int filed = 0;

  static int SlotOf(int page) { return ((page % kFiledPages) + kFiledPages) % kFiledPages; }
  void File(FiledPage page);
  void Clear();
};

// The picture description of a page: the background, then the standing
// pictures that `layer_flags` shows (the centre picture shares the first
// standing picture's name), cut to the stored width.
std::string DescribePictures(const std::array<std::string, 3>& names, int layer_flags);
// The recorded-name form of a description for `layer_flags`.
std::array<std::string, 3> PicturesOfDescription(std::string_view description, int layer_flags);

// The first voice of a voice list: up to the first blank, at most 128 bytes.
std::string_view FirstVoice(std::string_view voices);

}  // namespace vrd::text
