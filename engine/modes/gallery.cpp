/*
 * Runs the paged viewer for pictures, replayed scenes and music, driven by hover, tick and click
 * calls once OpenViewer has set it up. OpenViewer turns unlock bits and flags into a state per
 * entry, and DrawPage builds the page from them. The composite then holds the unlit page, the
 * background layer its highlighted form and the centre layer its unlocked or pressed form;
 * hovering and fading copy or blend rectangles of these into the display buffer. GalleryHover
 * records the element under the pointer and GalleryClick acts on that record. Empty states mean no
 * viewer is set up, and the three handlers then do nothing.
 */
#include "engine/modes/gallery.h"

#include <cstdio>

#include "engine/modes/mode_drawing.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/pacing.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/script/system_values.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/text/system_text.h"
#include "engine/ui/ui.h"

namespace vrd::modes {
namespace {

using render::Picture;

constexpr int kPercentX = 192;
constexpr int kPercentY = 535;
constexpr int kDigitWidth = 64;
constexpr int kDigitHeight = 60;
// Ticks a highlight takes to fade after the pointer leaves. The first tick lowers 16 to 15, a
// weight of 15 * 8 = 120 out of 256, so the highlight drops to under half at once and then dims
// evenly.
constexpr int kFadeStart = 16;
constexpr int kFadeWeightStep = 8;
// Both the pulse period and its starting count: the weight falls from 31 * 8 = 248 to 0 in 32
// ticks, just as the next pulse begins.
constexpr int kPlayerPulseTicks = 32;
constexpr int kButtonPressMs = 100;
constexpr int kFirstTrack = 1;
// The caption line of the scene gallery.
constexpr int kCaptionX = 454;
constexpr int kCaptionY = 40;
constexpr int kCaptionWidth = 246;
constexpr int kCaptionHeight = 20;
constexpr int kCaptionCentreX = 584;
constexpr int kCaptionTextHeight = 16;
// Cleared when a replayed scene comes back; only scripts give it a meaning.
constexpr int kReplayScratch = 4;

GalleryState& Gallery(TForm1& form) {
  return form.modes.gallery;
}

// Entries count from 1, because 0 means that nothing is hit.
int& EntryStateOf(GalleryState& g, int page, int n) {
  return g.states[static_cast<std::size_t>(page)][static_cast<std::size_t>(n)];
}

// Entries and buttons share one numbering, which also indexes `fade`. Callers pass a real element,
// never 0.
Rect ElementRect(const GalleryState& g, int element) {
  switch (element) {
    case kHoverNext:
      return g.set.next;
    case kHoverPrev:
      return g.set.prev;
    case kHoverExit:
      return g.set.exit;
    default:
      return g.set.EntryRect(element);
  }
}

void CopyElement(const Picture& from, const Rect& r, Picture& to) {
  CopyInPlace(from, r.x1, r.y1, r.Width(), r.Height(), to);
}

void DrawPercent(TForm1& form, int percent) {
  GalleryState& g = Gallery(form);
  char text[8];
  std::snprintf(text, sizeof text, "%3d", percent);
  Picture cell;
  for (int place = 0; place < 3; ++place) {
    // The number is padded to three places and blanks are skipped, so 7 appears in the last place
    // only, at x = 192 + 2 * 64 = 320.
    if (text[place] < '0' || text[place] > '9') continue;
    const int d = text[place] - '0';
    cell.Resize(2 * kDigitWidth, kDigitHeight);
    // Digit d is row d of the strip, 60 pixels high, so 7 starts at 420. The cell is two digits
    // wide, the double width that SpriteSideBySide is given here.
    CopyRect(g.digits, 0, kDigitHeight * d, 2 * kDigitWidth, kDigitHeight, cell, 0, 0);
    render::SpriteSideBySide(form.screen.composite, kPercentX + kDigitWidth * place, cell,
                             kPercentY);
  }
}

void DrawPage(TForm1& form) {
  GalleryState& g = Gallery(form);
  auto& screen = form.screen;
  const ViewPage& page = g.set.pages[static_cast<std::size_t>(g.page)];
  archive::LoadPicture(form.archives, page.pictures[0], screen.composite);
  archive::LoadPicture(form.archives, page.pictures[1], screen.background_layer);
  archive::LoadPicture(form.archives, page.pictures[2], screen.centre_layer);
  for (int n = 1; n <= kMaxEntries; ++n) {
    int& state = EntryStateOf(g, g.page, n);
    if (g.set.kind == PageSetKind::MusicPlayer) {
      // The player shows what its page set places, so the states from OpenViewer are replaced on
      // each draw.
      state = g.set.placed[static_cast<std::size_t>(n)] ? kEntryAvailable : kEntryNone;
    }
    const Rect r = g.set.EntryRect(n);
    // A locked entry without a plate picture keeps whatever the page itself shows there.
    if (state == kEntryLocked && g.plate.width > 0) {
      render::SpriteSideBySide(screen.composite, r.x1, g.plate, r.y1);
    } else if (state == kEntryUnlocked) {
      CopyElement(screen.centre_layer, r, screen.composite);
    }
  }
  if (g.set.kind == PageSetKind::Pictures) {
    DrawPercent(form, CompletionPercent(g.seen_pictures, g.total_pictures));
  }
  // From here on highlights go to the display buffer only; the composite must stay unlit, as
  // BlendElement fades back to it.
  screen.display_buffer = screen.composite;
  render::PresentDisplay(form);
}

void RestoreCaption(TForm1& form) {
  CopyInPlace(form.screen.background_layer, kCaptionX, kCaptionY, kCaptionWidth, kCaptionHeight,
              form.screen.display_buffer);
}

// The rectangle as the blend of the page and the highlight, `weight` of 256
// going to the highlight.
void BlendElement(TForm1& form, const Rect& r, int weight) {
  auto& screen = form.screen;
  // Clipped to the page, so a rectangle from the data that reaches over an edge is not written
  // outside the rows.
  for (int y = std::max(r.y1, 0); y < std::min(r.y2, screen.composite.height); ++y) {
    const std::uint8_t* page = screen.composite.Row(y);
    const std::uint8_t* lit = screen.background_layer.Row(y);
    std::uint8_t* out = screen.display_buffer.Row(y);
    for (int x = std::max(r.x1, 0); x < std::min(r.x2, screen.composite.width); ++x) {
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = 3 * static_cast<std::size_t>(x) + static_cast<std::size_t>(c);
        // With weight 120, a lit value of 200 over a page value of 100 gives 146. Weight 0 gives
        // the page value exactly, so a finished fade leaves no trace.
        out[i] = static_cast<std::uint8_t>((lit[i] * weight + page[i] * (256 - weight)) / 256);
      }
    }
  }
}

void ShowFullView(TForm1& form) {
  GalleryState& g = Gallery(form);
  const ViewEntry& entry =
      g.set.pages[static_cast<std::size_t>(g.page)].entries[static_cast<std::size_t>(g.full_entry)];
  const int count = static_cast<int>(entry.pictures.size());
  // Tries each picture at most once, starting after the last one shown. With pictures 0 and 2 of
  // three unlocked, successive calls show 0, 2, 0. If none is unlocked the view stays as it is.
  for (int tried = 0; tried < count; ++tried) {
    const int at = g.full_position % count;
    g.full_position = at + 1;
    if (form.values.gallery_unlocks.Test(entry.first_bit + at)) {
      archive::LoadPicture(form.archives, entry.pictures[static_cast<std::size_t>(at)],
                           form.screen.display_buffer);
      render::PresentDisplay(form);
      return;
    }
  }
}

// Emptying the plate matters beyond memory: DrawPage tests its width, and a later page set without
// a plate must not show this one.
void FreeViewerPictures(GalleryState& g) {
  g.plate = {};
  g.digits = {};
}

void LeaveViewer(TForm1& form) {
  auto& s = form.values.table;
  sound::StopMusic(form);
  FreeViewerPictures(Gallery(form));
  form.flags.run_mode = shell::kModeScript;
  form.script.replay_origin = 0;
  s.S(sys::kGameState) = sys::kStateSaveBarred;
  ui::RefreshButtonPanel(form);
}

// Draws the pressed form into pb only, so the display buffer keeps the released button, and holds
// it for 100 ms.
void PressButton(TForm1& form, const Rect& r) {
  CopyElement(form.screen.centre_layer, r, form.screen.pb);
  render::PresentPB(form);
  render::WaitFor(form, kButtonPressMs);
}

}  // namespace

int CompletionPercent(int seen, int total) {
  // Also covers a total of 0, which would otherwise divide by zero. Below this the result rounds
  // down, so 199 of 200 gives 99 and 100 means that everything is seen.
  if (seen >= total) return 100;
  return 100 * seen / total;
}

int CountedCompletionFlags(const TForm1& form) {
  // The ranges include both ends and hold 228 flags together. DrawCompletion divides by
  // kCompletionFlagCount, so a changed range needs a matching change there.
  constexpr std::pair<int, int> kRanges[] = {{1, 38},    {101, 131}, {201, 250}, {301, 337},
                                             {401, 444}, {501, 521}, {601, 607}};
  int count = 0;
  for (const auto& [first, last] : kRanges) {
    for (int n = first; n <= last; ++n) count += form.values.e_flags.Test(n) ? 1 : 0;
  }
  return count;
}

void LoadGalleryList(TForm1& form) {
  PageSet set;
  // A list that fails to parse leaves the former one in place.
  if (ParsePageSet(LoadDataLines(form, "view"), "VIEW_1", set)) {
    Gallery(form).picture_list = PictureList(set);
  }
}

void MarkPictureSeen(TForm1& form, std::string_view upper_name) {
  const auto& list = Gallery(form).picture_list;
  for (std::size_t n = 0; n < list.size(); ++n) {
    // The position in the list is the unlock bit, the same bit that an entry reaches through
    // first_bit, so both must follow one order. The search goes on after a match because a name
    // may be listed more than once. The comparison is exact, hence the upper-case name.
    if (list[n] == upper_name) form.values.gallery_unlocks.Set(static_cast<int>(n));
  }
}

void OpenViewer(TForm1& form, std::string_view name) {
  GalleryState& g = Gallery(form);
  const std::vector<std::string> lines = LoadDataLines(form, "view");
  archive::LoadPicture(form.archives, "sys_vwnum", g.digits);
  PageSet set;
  // Parsed into a local set, so a failure leaves the set, the states and the run mode as they
  // were.
  if (!ParsePageSet(lines, name, set) || set.pages.empty()) return;
  g.set = std::move(set);
  form.values.table.S(sys::kGameState) = sys::kStateSaveLoadBarred;
  ui::RefreshButtonPanel(form);
  if (!g.set.plate.empty()) archive::LoadPicture(form.archives, g.set.plate, g.plate);
  auto& unlocks = form.values.gallery_unlocks;
  // One zeroed row of states per page; entries that are not present keep that value.
  g.states.assign(g.set.pages.size(), {});
  g.total_pictures = g.seen_pictures = 0;
  for (std::size_t p = 0; p < g.set.pages.size(); ++p) {
    for (int n = 1; n <= kMaxEntries; ++n) {
      const ViewEntry& entry = g.set.pages[p].entries[static_cast<std::size_t>(n)];
      if (!entry.present) continue;
      int& state = g.states[p][static_cast<std::size_t>(n)];
      switch (g.set.kind) {
        case PageSetKind::Pictures: {
          const int k = static_cast<int>(entry.pictures.size());
          int seen = 0;
          for (int i = 0; i < k; ++i) seen += unlocks.Test(entry.first_bit + i) ? 1 : 0;
          // One seen picture opens the whole entry.
          if (seen > 0) {
            // Written to the unlock bits themselves, not just to the state, so ShowFullView will
            // step through all pictures of the entry.
            for (int i = 0; i < k; ++i) unlocks.Set(entry.first_bit + i);
            seen = k;
          }
          // The percentage counts pictures, not entries: an open entry of three beside a locked
          // one of four gives 3 of 7, or 42.
          g.total_pictures += k;
          g.seen_pictures += seen;
          state = seen == 0 ? kEntryLocked : kEntryUnlocked;
          break;
        }
        case PageSetKind::Scenes:
          state = form.values.e_flags.Test(entry.e_flag) ? kEntryUnlocked : kEntryLocked;
          break;
        default:
          state = kEntryAvailable;
          break;
      }
    }
  }
  g.page = 0;
  g.full_view = false;
  form.flags.run_mode = shell::kModeViewer;
  // Hover and fades belong to the page set shown before and would light the wrong elements here.
  g.hovered = 0;
  g.fade = {};
  g.playing = 0;
  g.last_track = kFirstTrack;
  // Comes last, since it reads the page number, the states and the picture totals.
  DrawPage(form);
}

// Where rectangles overlap, an entry wins over the buttons, then exit, previous and next in that
// order. A locked entry is passed over, so it gives 0 unless a button lies beneath.
int GalleryHitTest(const GalleryState& g, int x, int y) {
  const auto& states = g.states[static_cast<std::size_t>(g.page)];
  for (int n = 1; n <= kMaxEntries; ++n) {
    const int state = states[static_cast<std::size_t>(n)];
    const bool open =
        state == kEntryAvailable || state == kEntryUnlocked ||
        (g.set.kind == PageSetKind::MusicPlayer && g.set.placed[static_cast<std::size_t>(n)]);
    if (open && g.set.EntryRect(n).Contains(x, y)) return n;
  }
  if (g.set.exit.Contains(x, y)) return kHoverExit;
  if (g.set.prev.Contains(x, y)) return kHoverPrev;
  if (g.set.next.Contains(x, y)) return kHoverNext;
  return 0;
}

void GalleryHover(TForm1& form, int x, int y) {
  GalleryState& g = Gallery(form);
  if (g.full_view || g.states.empty()) return;
  auto& screen = form.screen;
  const int hit = GalleryHitTest(g, x, y);
  // With a single page there is nowhere to turn to, so next and previous do not light up.
  const bool one_page = g.set.pages.size() <= 1;
  const bool lit = hit == kHoverExit || ((hit == kHoverNext || hit == kHoverPrev) && !one_page) ||
                   (hit >= 1 && hit <= kMaxEntries);
  bool changed = false;
  if (lit) {
    CopyElement(screen.background_layer, ElementRect(g, hit), screen.display_buffer);
    changed = true;
    // GalleryTick skips the hovered element, so this count is held and the highlight stays full
    // until the pointer moves away.
    g.fade[static_cast<std::size_t>(hit)] = kFadeStart;
  }
  // The caption changes only with the element; the old one is wiped first, also when the pointer
  // moves to an empty place.
  if (g.set.kind == PageSetKind::Scenes && hit != g.hovered) {
    RestoreCaption(form);
    changed = true;
    if (hit >= 1 && hit <= kMaxEntries) {
      const std::string& caption = g.set.pages[static_cast<std::size_t>(g.page)]
                                       .entries[static_cast<std::size_t>(hit)]
                                       .caption;
      const int width = text::MeasureText(form, caption, kCaptionTextHeight);
      text::DrawTextAt(form, screen.display_buffer, kCaptionCentreX - width / 2, kCaptionY, caption,
                       kCaptionTextHeight, {255, 255, 255});
    }
  }
  if (changed) render::PresentDisplay(form);
  // Set last, because the caption test above needs the previous element.
  g.hovered = hit;
}

void GalleryTick(TForm1& form) {
  GalleryState& g = Gallery(form);
  if (g.full_view || g.states.empty()) return;
  ++g.ticks;
  if (g.set.kind == PageSetKind::MusicPlayer && g.ticks % kPlayerPulseTicks == 0 &&
      g.playing != 0 && g.playing <= kMaxEntries) {
    g.fade[static_cast<std::size_t>(g.playing)] = kPlayerPulseTicks;
    // In the player the next button starts playback, so it pulses along with the playing track.
    g.fade[kHoverNext] = kFadeStart;
  }
  bool changed = false;
  for (int element = 1; element <= kHoverExit; ++element) {
    int& counter = g.fade[static_cast<std::size_t>(element)];
    if (counter <= 0 || element == g.hovered) continue;
    --counter;
    BlendElement(form, ElementRect(g, element), counter * kFadeWeightStep);
    changed = true;
  }
  if (changed) render::PresentDisplay(form);
}

void GalleryClick(TForm1& form, bool right_button, int /*x*/, int /*y*/) {
  GalleryState& g = Gallery(form);
  if (g.states.empty()) return;
  // The click acts on the last hovered element; the coordinates passed in are not used.
  const int hit = g.hovered;
  const bool entry = hit >= 1 && hit <= kMaxEntries;
  auto& screen = form.screen;
  if (!g.full_view) {
    switch (g.set.kind) {
      case PageSetKind::Scenes:
        if (entry) {
          const ViewEntry& scene =
              g.set.pages[static_cast<std::size_t>(g.page)].entries[static_cast<std::size_t>(hit)];
          // Taken before the replay script starts and changes the state that
          // ReturnFromGalleryScene has to bring back.
          g.return_point = TakeReturnPoint(form);
          form.values.table.S(sys::kSaveAllowed) = 1;
          StartReplayScript(form, scene.script, kReplayFromGallery);
          form.modes.replay_menu.end_replay = true;
          return;
        }
        break;
      case PageSetKind::Music:
        if (entry) {
          CopyElement(screen.centre_layer, ElementRect(g, hit), screen.display_buffer);
          render::PresentDisplay(form);
          // An entry's number is also its track number.
          sound::RequestMusic(form, hit);
          g.playing = hit;
          return;
        }
        break;
      case PageSetKind::MusicPlayer:
        if (entry) {
          sound::RequestMusic(form, hit);
          g.playing = g.last_track = hit;
        } else if (hit == kHoverNext) {
          // The next button serves as play: it does nothing while a track is on, and after a stop
          // it starts the last track again, which is why stopping clears `playing` but not
          // `last_track`.
          if (g.playing == 0) {
            sound::RequestMusic(form, g.last_track);
            g.playing = g.last_track;
          }
        } else if (hit == kHoverPrev) {
          PressButton(form, g.set.prev);
          sound::StopMusic(form);
          g.playing = 0;
        } else if (hit == kHoverExit) {
          PressButton(form, g.set.exit);
          sound::StopMusic(form);
          FreeViewerPictures(g);
          form.flags.run_mode = shell::kModeScript;
        }
        // The player ends here in every case, so its buttons never turn pages.
        return;
      default:
        break;
    }
    const int pages = static_cast<int>(g.set.pages.size());
    if (entry) {
      g.full_view = true;
      g.full_entry = hit;
      g.full_position = 0;
      ShowFullView(form);
    } else if (hit == kHoverNext) {
      g.page = (g.page + 1) % pages;
      DrawPage(form);
    } else if (hit == kHoverPrev) {
      // Adding the page count first keeps the value from going negative: from page 0 of 3 this
      // gives 2.
      g.page = (g.page + pages - 1) % pages;
      DrawPage(form);
    } else if (hit == kHoverExit) {
      LeaveViewer(form);
    }
    return;
  }
  // In full view the right button returns to the page and any other click moves to the next
  // unlocked picture.
  if (right_button) {
    g.full_view = false;
    DrawPage(form);
  } else {
    ShowFullView(form);
  }
}

void ReturnFromGalleryScene(TForm1& form) {
  GalleryState& g = Gallery(form);
  auto& s = form.values.table;
  form.script.replay_origin = 0;
  // Restored first, so that the values written below stand whatever the return point held. The
  // page set, states and page number are still those from before the scene, which lets DrawPage
  // show the same page again.
  RestoreReturnPoint(form, g.return_point);
  s.S(sys::kFullScreenText) = 0;
  s.S(kReplayScratch) = 0;
  s.S(sys::kSaveAllowed) = 0;
  form.text.window_layout = text::kLayoutHidden;
  form.flags.run_mode = shell::kModeViewer;
  sound::RequestMusic(form, kFirstTrack);
  DrawPage(form);
  form.modes.replay_menu = {};
}

void DrawCompletion(TForm1& form) {
  constexpr int kRightEdge = 570;
  constexpr int kTop = 12;
  constexpr int kHeight = 32;
  const std::string text =
      std::to_string(100 * CountedCompletionFlags(form) / kCompletionFlagCount);
  const int width = text::MeasureText(form, text, kHeight);
  // Right-aligned: the number ends at x = 570 however many digits it has. It is drawn into pb and
  // leaves the display buffer as it is.
  text::DrawTextAt(form, form.screen.pb, kRightEdge - width, kTop, text, kHeight, {255, 255, 255});
  render::PresentPB(form);
}

}  // namespace vrd::modes
