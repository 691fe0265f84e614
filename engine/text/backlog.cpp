// The text log as typing fills it, and the text backlog that lists it.
#include <cstring>

#include "engine/picture/picture_loader.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"

namespace vrd::text {

void CloseBacklogLine(TForm1& form) {
  form.text.log.NewLine();
}

// The marker character and the name are closed off at once, so later text starts on another line.
// DrawBacklog strips the character again to get the name to play.
void AddVoiceMarkerToLog(TForm1& form, std::string_view name) {
  std::string marker(1, kVoiceMarker);
  marker += name;
  form.text.log.Append(marker);
  CloseBacklogLine(form);
}

void AppendBacklogText(TForm1& form, std::string_view bytes) {
  form.text.log.Append(bytes);
}

// Takes a snapshot of the page's text grid, layer flags, pictures and voices. The pictures are
// described with the same flags that are stored, so the two agree.
void FilePageInHistory(TForm1& form) {
  TextState& text = form.text;
  const auto& s = form.values.table;
  FiledPage page;
  page.grid = text.char_grid;
  page.layer_flags = s.S(sys::kLayerFlags);
  page.full_screen_text = s.S(sys::kFullScreenText);
  page.pictures = DescribePictures(form.screen.current_picture_names, page.layer_flags);
  page.voices = std::move(text.page_voice_list);
  // A moved-from list has no guaranteed contents; clearing it makes sure the next page starts
  // without this page's voices.
  text.page_voice_list.clear();
  text.filed_pages.File(std::move(page));
}

void ClearBacklog(TForm1& form) {
  form.text.log.Clear();
  form.text.filed_pages.Clear();
  // The list of the page still being shown goes too, or its voices would be filed with the next
  // page.
  form.text.page_voice_list.clear();
}

namespace {

constexpr int kBacklogDarkening = 40;  // of 256: about a sixth of the brightness
constexpr Rgb kBacklogTextColour{255, 255, 255};

BacklogDrag ArrowAt(int x, int y) {
  if (x < kBacklogBarLeft || x > kBacklogBarRight) return BacklogDrag::None;
  if (y >= kBacklogUpArrowTop && y <= kBacklogUpArrowBottom) return BacklogDrag::UpArrow;
  if (y >= kBacklogDownArrowTop && y <= kBacklogDownArrowBottom) return BacklogDrag::DownArrow;
  return BacklogDrag::None;
}

// The vertical bounds are strict because the arrows' edge rows belong to ArrowAt, so no point is
// both arrow and track.
bool OnBarTrack(int x, int y) {
  return x >= kBacklogBarLeft && x <= kBacklogBarRight && y > kBacklogUpArrowBottom &&
         y < kBacklogDownArrowTop;
}

// The hovered arrow lit: the rows of its part of the bar drawn from the bar's
// colour half alone, without the mask that dims it in the plain bar.
void DrawLitArrow(const BacklogView& view, render::Picture& target) {
  const render::Picture& bar = view.bar;
  const int half = bar.width / 2;
  if (half <= 0) return;
  const bool up = view.hovered_arrow == BacklogDrag::UpArrow;
  // Rows are counted from the top of the bar picture, which is drawn at kBacklogTop.
  const int first = (up ? kBacklogUpArrowTop : kBacklogDownArrowTop) - kBacklogTop;
  const int last = (up ? kBacklogUpArrowBottom : kBacklogDownArrowBottom) - kBacklogTop;
  // Clipped at the target's right edge; a result of zero or less stops the loop before anything is
  // copied.
  const int width = std::min(half, target.width - kBacklogBarX);
  for (int row = first; row <= last && row < bar.height; ++row) {
    const int y = kBacklogTop + row;
    if (y >= target.height || width <= 0) break;
    std::memcpy(target.Row(y) + kBacklogBarX * 3, bar.Row(row),
                static_cast<std::size_t>(width) * 3);
  }
}

// Clicks, drags and the wheel all move the view through here. The comparison uses the clamped
// value, so pushing on past either end does not redraw.
void SetOffset(TForm1& form, int offset) {
  const int clamped = ClampBacklogOffset(offset, form.text.log.count());
  if (clamped == form.text.backlog.offset) return;
  form.text.backlog.offset = clamped;
  DrawBacklog(form);
}

}  // namespace

void OpenBacklog(TForm1& form) {
  sound::PlayCue(form, "SSE09");
  render::Screen& screen = form.screen;
  // Keeps the screen as it was; CloseBacklog copies it back, so the work buffer must stay
  // unchanged while the backlog is open.
  screen.work_buffer = screen.display_buffer;
  BacklogView& view = form.text.backlog;
  view.background.Resize(screen.composite.width, screen.composite.height);
  render::ScaleBrightness(screen.composite, view.background, kBacklogDarkening);
  archive::LoadPicture(form.archives, "sys_bl_bar", view.bar);
  archive::LoadPicture(form.archives, "sys_bl_cur", view.thumb);
  archive::LoadPicture(form.archives, "sys_blVR", view.voice_icon);
  // The bar becomes part of the background, so DrawBacklog gets it with each copy and adds only
  // the lit arrow and the thumb.
  render::SpriteSideBySide(view.background, kBacklogBarX, view.bar, kBacklogTop);
  view.offset = 0;
  view.drag = BacklogDrag::None;
  view.hovered_arrow = BacklogDrag::None;
  view.hovered_row = -1;
  // Comes after the pictures are loaded and the view is reset, since drawing reads all of them.
  DrawBacklog(form);
  form.flags.backlog_open = 1;
  form.input.panel_locked = true;
  ui::RefreshButtonPanel(form);
}

void DrawBacklog(TForm1& form) {
  BacklogView& view = form.text.backlog;
  const TextLog& log = form.text.log;
  render::Picture& display = form.screen.display_buffer;
  // Starting from the clean background wipes the previous lines, thumb and lit arrow.
  display = view.background;
  if (view.hovered_arrow != BacklogDrag::None) DrawLitArrow(view, display);
  const int count = log.count();
  const int first = FirstBacklogLine(count, view.offset);
  for (int row = 0; row < kBacklogRows; ++row) {
    std::string& voice = view.row_voices[static_cast<std::size_t>(row)];
    // Cleared before any row is skipped, so a click on a row that now holds text or nothing cannot
    // play the voice it showed earlier.
    voice.clear();
    if (first + row >= count) continue;
    const std::string_view line = log.Line(first + row);
    const int y = kBacklogTop + kBacklogRowPitch * row;
    if (TextLog::IsVoiceMarker(line)) {
      // A marker in the top row belongs to a line scrolled out of view.
      if (row == 0) continue;
      voice = line.substr(1);
      render::SpriteSideBySide(display, kBacklogTextX, view.voice_icon, y);
    } else {
      DrawTextAt(form, display, kBacklogTextX, y, line, kBacklogTextHeight, kBacklogTextColour,
                 view.glyphs);
    }
  }
  // A negative position means no thumb is drawn.
  const int thumb_top = BacklogThumbTop(count, view.offset);
  if (thumb_top >= 0) render::SpriteSideBySide(display, kBacklogThumbX, view.thumb, thumb_top);
  render::PresentDisplay(form);
}

// Arrows are tried first, then the track, then the voice icons. The drag kind set here stays until
// BacklogEndDrag and decides how BacklogHover treats pointer moves.
void BacklogClick(TForm1& form, int x, int y) {
  BacklogView& view = form.text.backlog;
  const int count = form.text.log.count();
  switch (ArrowAt(x, y)) {
    case BacklogDrag::UpArrow:
      view.drag = BacklogDrag::UpArrow;
      // Up adds to the offset and down subtracts; opening the backlog starts at 0.
      SetOffset(form, view.offset + kBacklogArrowLines);
      return;
    case BacklogDrag::DownArrow:
      view.drag = BacklogDrag::DownArrow;
      SetOffset(form, view.offset - kBacklogArrowLines);
      return;
    default:
      break;
  }
  if (OnBarTrack(x, y)) {
    // The thumb jumps to the pointer at once, and later moves keep dragging it from there.
    view.drag = BacklogDrag::Thumb;
    SetOffset(form, BacklogOffsetAtThumb(count, y));
    return;
  }
  const int row = BacklogIconRow(x, y);
  // Rows without an icon have an empty name, so clicking them does nothing.
  if (row >= 0 && !view.row_voices[static_cast<std::size_t>(row)].empty()) {
    sound::PlayCue(form, view.row_voices[static_cast<std::size_t>(row)]);
  }
}

void BacklogHover(TForm1& form, int x, int y) {
  BacklogView& view = form.text.backlog;
  // Only y matters during a thumb drag, so it goes on when the pointer slides sideways off the
  // bar.
  if (view.drag == BacklogDrag::Thumb) {
    SetOffset(form, BacklogOffsetAtThumb(form.text.log.count(), y));
    return;
  }
  // While an arrow is held the highlight stays as it is.
  if (view.drag != BacklogDrag::None) return;
  const BacklogDrag arrow = ArrowAt(x, y);
  const int row = BacklogIconRow(x, y);
  // Redraws only when the pointer enters or leaves something, not on each move.
  if (arrow == view.hovered_arrow && row == view.hovered_row) return;
  view.hovered_arrow = arrow;
  view.hovered_row = row;
  DrawBacklog(form);
}

void BacklogEndDrag(TForm1& form, int /*x*/, int /*y*/) {
  form.text.backlog.drag = BacklogDrag::None;
}

void BacklogScroll(TForm1& form, int delta) {
  if (delta == 0) return;
  // Only the sign of the delta counts: 120 and 360 both scroll by kBacklogWheelLines.
  const int step = delta > 0 ? kBacklogWheelLines : -kBacklogWheelLines;
  SetOffset(form, form.text.backlog.offset + step);
}

void CloseBacklog(TForm1& form) {
  render::Screen& screen = form.screen;
  screen.display_buffer = screen.work_buffer;
  render::PresentDisplay(form);
  BacklogView& view = form.text.backlog;
  // DrawBacklog copies this background to the display, so it must not run again until OpenBacklog
  // has rebuilt it.
  view.background = {};
  view.bar = {};
  view.thumb = {};
  view.voice_icon = {};
  view.drag = BacklogDrag::None;
  form.flags.backlog_open = 0;
  form.input.panel_locked = false;
  ui::RefreshButtonPanel(form);
  auto& s = form.values.table;
  // The quick button is put back to normal only when the text window is on screen and full-screen
  // text is off.
  if (s.S(sys::kFullScreenText) == 0 && form.flags.text_window_shown) {
    s.S(sys::kBacklogButton) = sys::kButtonNormal;
    ui::RedrawQuickButtons(form);
  }
}

}  // namespace vrd::text
