/*
 * Builds, shows and hides the message window over the bottom 200 rows of the screen, and switches
 * between it and full-screen text. The colour settings become a template, which
 * ComposeMessageWindow blends over the composite into window_picture, keeping a copy in
 * window_cache. ShowMessageWindow and NewTextPage then paste that picture over the display buffer
 * and pb and present it. A change to the template or the background must clear window_cache_valid,
 * or the old picture is pasted again. The text_window_shown flag decides whether showing and
 * hiding have anything to draw.
 */
#include "engine/text/message_window.h"

#include <algorithm>
#include <cstring>

#include "engine/picture/picture_loader.h"
#include "engine/render/copy_area.h"
#include "engine/render/layers.h"
#include "engine/render/pacing.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "engine/text/click_wait.h"
#include "engine/text/inline_codes.h"
#include "engine/text/text.h"

namespace vrd::text {
namespace {

constexpr int kWindowTop = 400;
constexpr int kWindowHeight = 200;
// Two pictures stacked: the window colour in rows 0 to 199, its blend mask in rows 200 to 399.
constexpr int kTemplateHeight = 2 * kWindowHeight;
constexpr int kFadeInRows = 32;  // the window's top rows fade in from transparent
constexpr int kBackingX = 750;
constexpr int kBackingY = 40;
constexpr int kBackingWidth = 48;
constexpr int kBackingHeight = 125;

// Clamps a setting before the narrowing cast: 300 becomes 255 and -5 becomes 0 instead of wrapping
// round.
std::uint8_t Level(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void FillRow(render::Picture& picture, int y, std::uint8_t blue, std::uint8_t green,
             std::uint8_t red) {
  std::uint8_t* row = picture.Row(y);
  for (int x = 0; x < picture.width; ++x) {
    // Three bytes a pixel, blue first.
    row[3 * x] = blue;
    row[3 * x + 1] = green;
    row[3 * x + 2] = red;
  }
}

using render::CopyArea;

// Keeps the pixels behind the quick buttons. The position is in the source's own coordinates, so
// the same spot is y 440 in a full screen and y 40 in the window picture.
void TakeQuickButtonBacking(TForm1& form, const render::Picture& source, int x, int y) {
  render::Picture& backing = form.text.quick_button_backing;
  if (backing.width != kBackingWidth || backing.height != kBackingHeight) {
    backing.Resize(kBackingWidth, kBackingHeight);
  }
  CopyArea(source, x, y, backing, 0, 0, kBackingWidth, kBackingHeight);
}

// The window picture over the bottom 200 rows of the display buffer and the
// drawing surface.
void PasteWindowOverScreen(TForm1& form) {
  const render::Picture& window = form.text.window_picture;
  CopyArea(window, 0, 0, form.screen.display_buffer, 0, kWindowTop, window.width, window.height);
  CopyArea(window, 0, 0, form.screen.pb, 0, kWindowTop, window.width, window.height);
}

void ShowDarkenedPage(TForm1& form) {
  // The setting is held to 0 to 16 and scaled to 0 to 256, so 10 gives a weight of 160.
  const int weight = std::clamp(form.values.table.S(sys::kFullTextDarkness), 0, 16) * 16;
  render::ScaleBrightness(form.screen.composite, form.screen.display_buffer, weight);
  form.screen.pb = form.screen.display_buffer;
  render::PresentPB(form);
}

}  // namespace

// Must run again after a change to the txbg settings, since the template is their only way into
// the window picture.
void BuildWindowTemplate(TForm1& form) {
  render::Picture& window_template = form.text.window_template;
  if (window_template.width != render::kScreenWidth || window_template.height != kTemplateHeight) {
    window_template.Resize(render::kScreenWidth, kTemplateHeight);
  }
  const auto& config = form.config;
  const std::uint8_t opacity = Level(config.txbg_a);
  for (int y = 0; y < kWindowHeight; ++y) {
    FillRow(window_template, y, Level(config.txbg_b), Level(config.txbg_g), Level(config.txbg_r));
    // Multiplied before dividing, to keep the steps fine: with opacity 160, row 0 gets 0, row 16
    // gets 80, row 31 gets 155, and the rows from 32 on get the full 160.
    const int level = y < kFadeInRows ? opacity * y / kFadeInRows : opacity;
    const auto grey = static_cast<std::uint8_t>(level);
    FillRow(window_template, kWindowHeight + y, grey, grey, grey);
  }
  // The cached window was blended with the previous template.
  form.text.window_cache_valid = false;
}

void CreateMessageWindowPictures(TForm1& form) {
  TextState& text = form.text;
  // The colour settings cover the whole template, so a "sys_tw" picture only
  // ever fixes its size; the template is filled in code either way.
  BuildWindowTemplate(form);
  text.window_picture.Resize(render::kScreenWidth, kWindowHeight);
  text.window_cache.Resize(render::kScreenWidth, kWindowHeight);
  text.window_cache_valid = false;
  text.quick_button_backing.Resize(kBackingWidth, kBackingHeight);
  // A marker that fails to load and one smaller than 384 by 48 are both replaced by the one made
  // in code.
  if (!archive::LoadPicture(form.archives, "sys_clickw", text.click_marker) ||
      text.click_marker.width < 384 || text.click_marker.height < 48) {
    MakeDefaultClickMarker(text.click_marker);
  }
}

// Only prepares window_picture; nothing reaches the screen until it is pasted. With full-screen
// text there is no window to blend, so just the button backing is taken, from the display buffer.
void ComposeMessageWindow(TForm1& form) {
  TextState& text = form.text;
  if (form.values.table.S(sys::kFullScreenText) != 0) {
    TakeQuickButtonBacking(form, form.screen.display_buffer, kBackingX, kWindowTop + kBackingY);
    return;
  }
  render::Picture& window = text.window_picture;
  if (window.width != render::kScreenWidth || window.height != kWindowHeight) {
    window.Resize(render::kScreenWidth, kWindowHeight);
  }
  // A valid cache already holds the blended background and the buttons, so copying it replaces all
  // the work below.
  if (text.window_cache_valid && text.window_cache.pixels.size() == window.pixels.size()) {
    window.pixels = text.window_cache.pixels;
    return;
  }
  const render::Picture& composite = form.screen.composite;
  const render::Picture& window_template = text.window_template;
  // The loop reads rows 400 to 599 of the composite and 0 to 399 of the template. With other sizes
  // the window picture stays as it was and the cache is not marked valid.
  if (composite.width != render::kScreenWidth || composite.height < kWindowTop + kWindowHeight ||
      window_template.width != render::kScreenWidth || window_template.height != kTemplateHeight) {
    return;
  }
  // The blend counts in groups of 8 bytes: 800 pixels of 3 bytes make 2400 bytes, or 300 groups.
  constexpr int kGroupsPerRow = render::kScreenWidth * 3 / 8;
  for (int r = 0; r < kWindowHeight; ++r) {
    // For r = 5 this blends composite row 405 with colour row 5 under mask row 205 into window row
    // 5.
    render::MaskedBlend(composite.Row(kWindowTop + r), window_template.Row(r), kGroupsPerRow,
                        window_template.Row(kWindowHeight + r), window.Row(r));
  }
  // Taken before the buttons are drawn, so the backing holds the bare window.
  TakeQuickButtonBacking(form, window, kBackingX, kBackingY);
  ui::DrawQuickButtons(form, ui::kToWindowPicture);
  text.window_cache = window;
  text.window_cache_valid = true;
}

void InvalidateWindowCache(TForm1& form) {
  form.text.window_cache_valid = false;
}

void ShowMessageWindow(TForm1& form) {
  if (form.flags.text_window_shown) return;
  form.flags.text_window_shown = 1;
  if (!form.text.window_cache_valid) ComposeMessageWindow(form);
  PasteWindowOverScreen(form);
  ui::DrawQuickButtons(form, ui::kToDisplayBuffer);
  // The paste has covered the text area, so the page's characters go back on top before
  // presenting.
  RedrawTextGrid(form);
  render::PresentPB(form);
}

// The cursor, size, colour and layout are reset even when no window is up; the rest runs only for
// a visible one.
void HideMessageWindow(TForm1& form) {
  TextState& text = form.text;
  text.column = 0;
  text.row = 0;
  text.large_text = false;
  text.colour_value = 0;
  text.window_layout = kLayoutHidden;
  if (!form.flags.text_window_shown) return;
  render::Screen& screen = form.screen;
  render::StartPacing(form);
  if (form.flags.skip_state == shell::kSkipOff) {
    form.flags.modal_busy = 1;
    form.flags.effect_busy = 1;
    // Cleared first, or a request left from earlier would end the fade on its first frame.
    form.flags.abort_request = shell::kAbortNone;
    // The fade takes 32 frames of 10 ms, fewer on a slow machine.
    constexpr int kFadeStep = 8;
    constexpr int kFadeFrameMs = 10;
    for (int weight = 0; weight < 256;) {
      render::CrossFade(screen.composite, screen.display_buffer, weight, screen.work_buffer);
      screen.pb = screen.work_buffer;
      render::PresentPB(form);
      if (form.flags.abort_request != shell::kAbortNone) break;
      // PaceFrame's result scales the step: 1 adds 8 and 3 adds 24. The weight drawn stays below
      // 256, so the loop itself never draws the finished picture.
      weight += kFadeStep * render::PaceFrame(form, kFadeFrameMs);
    }
    form.flags.modal_busy = 0;
    form.flags.effect_busy = 0;
  }
  // The end state for all three paths: a finished fade, an aborted one, and none at all while
  // skipping.
  screen.display_buffer = screen.composite;
  screen.pb = screen.composite;
  render::PresentPB(form);
  form.flags.text_window_shown = 0;
  form.flags.modal_busy = 0;
  text.page_cleared = true;
}

void NewTextPage(TForm1& form) {
  // Comes first because ShowMessageWindow redraws the text grid, which would bring the old page
  // back.
  ClearTextPage(form);
  if (form.values.table.S(sys::kFullScreenText) != 0) {
    ShowDarkenedPage(form);
    form.text.window_layout = kLayoutFullScreen;
  } else {
    if (!form.flags.text_window_shown) {
      ShowMessageWindow(form);
    } else if (form.flags.skip_state < shell::kSkipFast) {
      // Erases the old text: drawing is suppressed altogether in fast skip.
      if (!form.text.window_cache_valid) ComposeMessageWindow(form);
      PasteWindowOverScreen(form);
      render::PresentPB(form);
    }
    form.text.window_layout = kLayoutBottomWindow;
  }
  ApplyTextFont(form);
}

void StartNewTextPage(TForm1& form) {
  NewTextPage(form);
}

void CommandMode(TForm1& form, std::string_view arguments) {
  auto& s = form.values.table;
  const int wanted = ReadArgumentNumber(arguments);
  // The number is only compared with the current setting; a difference flips it, and what is
  // stored is 0 or 1. Asking for the current mode leaves page and screen alone.
  if (wanted != s.S(sys::kFullScreenText)) {
    ClearTextPage(form);
    render::ComposeWindow(form);
    const bool to_full_screen = s.S(sys::kFullScreenText) == 0;
    s.S(sys::kFullScreenText) = to_full_screen ? 1 : 0;
    form.text.window_layout = to_full_screen ? kLayoutFullScreen : kLayoutBottomWindow;
    render::UpdateScreen(form, 6);
  }
  // Set whether or not the layout changed.
  form.script.need_line = 1;
}

void CommandWinOpen(TForm1& form) {
  ShowMessageWindow(form);
}

void CommandWinClose(TForm1& form) {
  // Tested here because HideMessageWindow resets cursor and layout even without a window, which
  // would disturb a full-screen page.
  if (form.values.table.S(sys::kFullScreenText) == 0 && form.flags.text_window_shown) {
    HideMessageWindow(form);
  }
}

void CatchUpScreen(TForm1& form) {
  // The skipped picture commands only noted their names: load those the way
  // a loaded game does, then show them.
  render::RestorePictures(form);
  render::UpdateScreen(form, 0);
}

}  // namespace vrd::text
