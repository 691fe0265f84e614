// The page backlog: earlier filed pages shown as they looked, with their text
// in yellow and their first voice.
#include "engine/render/layers.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "engine/text/glyphs.h"
#include "engine/text/message_window.h"
#include "engine/text/text.h"
#include "engine/text/text_page.h"

namespace vrd::text {
namespace {

constexpr int kFiledTextColour = 4;  // yellow
constexpr int kPlainTextColour = 0;

}  // namespace

void ShowPage(TForm1& form, int slot) {
  const FiledPage& page =
      form.text.filed_pages.pages[static_cast<std::size_t>(PageRing::SlotOf(slot))];
  render::Screen& screen = form.screen;
  auto& s = form.values.table;

  // The page's pictures go into the layers through the recorded names, which
  // stay those of play.
  const std::array<std::string, 3> play_names = screen.current_picture_names;
  screen.current_picture_names = PicturesOfDescription(page.pictures, page.layer_flags);
  s.S(sys::kLayerFlags) = page.layer_flags;
  render::RestorePictures(form);
  screen.current_picture_names = play_names;

  // The page in its own text layout, which need not be the one of play; the
  // window is drawn without the text of the page on screen.
  const std::int32_t play_layout = s.S(sys::kFullScreenText);
  const bool play_page_cleared = form.text.page_cleared;
  s.S(sys::kFullScreenText) = page.full_screen_text;
  form.text.page_cleared = true;
  screen.display_buffer = screen.composite;
  if (page.full_screen_text != 0) {
    render::DarkenRows(screen.display_buffer, 0, screen.display_buffer.height,
                       s.S(sys::kFullTextDarkness));
  }
  ComposeMessageWindow(form);
  render::PasteWindowImage(form);
  form.text.page_cleared = play_page_cleared;
  s.S(sys::kFullScreenText) = play_layout;

  screen.pb = screen.display_buffer;
  DrawCharacterGrid(form, page.grid, nullptr, kFiledTextColour,
                    page.full_screen_text != 0 ? kFullScreenGeometry : kBottomWindowGeometry);
  render::PresentPB(form);
  SelectTextColour(form, kPlainTextColour);
  const std::string_view voice = FirstVoice(page.voices);
  if (!voice.empty()) sound::PlayCue(form, voice);
}

void OpenPageBacklog(TForm1& form) {
  const PageRing& ring = form.text.filed_pages;
  if (ring.filed < kPageBacklogFirstBack) return;
  PageBacklogView& view = form.text.page_backlog;
  view.back = kPageBacklogFirstBack;
  view.play_layer_flags = form.values.table.S(sys::kLayerFlags);
  ShowPage(form, ring.filed - view.back);
  form.flags.run_mode = shell::kModeBacklog;
}

void PageBacklogStep(TForm1& form, bool older) {
  const PageRing& ring = form.text.filed_pages;
  PageBacklogView& view = form.text.page_backlog;
  if (older) {
    if (view.back < kPageBacklogDeepest && ring.filed - view.back > 0) {
      ++view.back;
      ShowPage(form, ring.filed - view.back);
    }
    return;
  }
  if (view.back <= kPageBacklogFirstBack) {
    ClosePageBacklog(form);
    return;
  }
  --view.back;
  ShowPage(form, ring.filed - view.back);
}

void ClosePageBacklog(TForm1& form) {
  ShowPage(form, form.text.filed_pages.filed - 1);
  form.flags.run_mode = shell::kModeScript;
  form.values.table.S(sys::kLayerFlags) = form.text.page_backlog.play_layer_flags;
  render::RestorePictures(form);
  render::UpdateScreen(form, 0);
}

}  // namespace vrd::text
