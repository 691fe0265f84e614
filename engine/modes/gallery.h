// The gallery: pages of thumbnails over a designed page picture, serving the
// picture gallery, the scene gallery and the two music rooms ("viewer").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/modes/mode_call.h"
#include "engine/modes/view_definition.h"
#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

enum EntryState : int { kEntryNone = 0, kEntryLocked = 1, kEntryAvailable = 2, kEntryUnlocked = 3 };

// Hovered elements beyond the entries 1-30.
inline constexpr int kHoverNext = 31;
inline constexpr int kHoverPrev = 32;
inline constexpr int kHoverExit = 33;

struct GalleryState {
  std::vector<std::string> picture_list;  // of "VIEW_1": bit n is picture n
  PageSet set;
  std::vector<std::array<int, kMaxEntries + 1>> states;  // per page, per entry
  int total_pictures = 0;
  int seen_pictures = 0;
  int page = 0;
  int hovered = 0;
  std::array<int, kHoverExit + 1> fade{};
  bool full_view = false;
  int full_entry = 0;
  int full_position = 0;
  int playing = 0;
  int last_track = 1;
  int ticks = 0;
  render::Picture plate;
  render::Picture digits;
  ReturnPoint return_point;
};

// Percentage of `seen` over `total`, 100 once everything was seen.
int CompletionPercent(int seen, int total);
// The count of E flags set among those the completion counts, and their number.
int CountedCompletionFlags(const TForm1& form);
inline constexpr int kCompletionFlagCount = 228;

void LoadGalleryList(TForm1& form);
void MarkPictureSeen(TForm1& form, std::string_view upper_name);
void OpenViewer(TForm1& form, std::string_view name);
int GalleryHitTest(const GalleryState& gallery, int x, int y);
void GalleryHover(TForm1& form, int x, int y);
void GalleryTick(TForm1& form);
void GalleryClick(TForm1& form, bool right_button, int x, int y);
void ReturnFromGalleryScene(TForm1& form);
// "special " 6.
void DrawCompletion(TForm1& form);

}  // namespace vrd::modes
