// The definition "view": page sets of the gallery and the music rooms, each a
// header block and one block per page.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::modes {

enum class PageSetKind { Pictures = 0, Scenes = 1, Music = 2, MusicPlayer = 3 };

inline constexpr int kMaxEntries = 30;

struct Rect {
  int x1 = -1;
  int y1 = -1;
  int x2 = -1;  // exclusive
  int y2 = -1;  // exclusive
  bool Contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
  int Width() const { return x2 - x1; }
  int Height() const { return y2 - y1; }
};

struct ViewEntry {
  bool present = false;
  std::vector<std::string> pictures;  // picture gallery: the entry's pictures
  int first_bit = 0;                  // gallery unlock bit of the first of them
  int e_flag = 0;                     // scene gallery: unlocks the entry
  std::string script;
  std::string caption;
};

struct ViewPage {
  std::array<std::string, 3> pictures;               // page, highlight, unlocked
  std::array<ViewEntry, kMaxEntries + 1> entries{};  // 1-30
};

struct PageSet {
  PageSetKind kind = PageSetKind::Pictures;
  std::string plate;
  int thumb_width = 0;
  int thumb_height = 0;
  Rect next, prev, exit;
  std::array<std::array<int, 2>, kMaxEntries + 1> positions{};  // 1-30: x, y
  // Whether the header gave entry n a place. A music room with player
  // buttons offers all thirty tracks, but one without a place would sit
  // unseen in the top-left corner and answer clicks there.
  std::array<bool, kMaxEntries + 1> placed{};
  std::vector<ViewPage> pages;
  Rect EntryRect(int n) const {
    const auto& p = positions[static_cast<std::size_t>(n)];
    return {p[0], p[1], p[0] + thumb_width, p[1] + thumb_height};
  }
};

// The set named `name` (compared upper-cased); false when the definition
// lacks it. Picture gallery entries get their bits numbered from 0 over all
// entries of all pages.
bool ParsePageSet(const std::vector<std::string>& lines, std::string_view name, PageSet& set);

// Every picture name of every entry of the set, in order: bit n of the
// gallery unlock set belongs to the n-th.
std::vector<std::string> PictureList(const PageSet& set);

}  // namespace vrd::modes
