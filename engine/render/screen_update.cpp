/*
 * Rebuilds the shown picture in a chain: layers go into the composite, the colour filter changes
 * it in place, text or the message window joins it in the display buffer, and a transition shows
 * the result. The stages hand their work on through the pictures in `form.screen`, so their order
 * matters. PBPaint stands outside the chain: it copies an already composed buffer to `pb` and
 * shows that.
 */
#include "engine/render/screen_update.h"

#include <algorithm>
#include <cstring>

#include "engine/render/layers.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/transition.h"
#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"

namespace vrd::render {
namespace {

// Matching the dimensions first lets the source's byte count serve for both pictures; a target of
// the same size is not resized.
void CopyPicture(const Picture& from, Picture& to) {
  if (to.width != from.width || to.height != from.height) {
    to.Resize(from.width, from.height);
  }
  std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size());
}

// Levels outside 0-16 would overflow a byte; they count as the nearest valid one.
int Level16(int value) {
  return std::clamp(value, 0, 16);
}

}  // namespace

void UpdateScreen(TForm1& form, int transition) {
  Screen& screen = form.screen;
  form.flags.modal_busy = 1;
  // The old frame has to be saved before ComposeWindow overwrites the display buffer, because
  // transitions read it as their starting picture.
  CopyPicture(screen.display_buffer, screen.previous_screen);
  ComposeLayers(form);
  ApplyColourFilter(form);
  ComposeWindow(form);
  RunTransition(form, transition);
}

void DarkenRows(Picture& picture, int first_row, int end_row, int level) {
  const int from = std::clamp(first_row, 0, picture.height);
  // With `from` as the lower limit a reversed range is empty: rows 300 to 100 of a 600-row picture
  // give from = to = 300.
  const int to = std::clamp(end_row, from, picture.height);
  const int weight = Level16(level);
  for (int y = from; y < to; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::size_t i = 0; i < picture.stride(); ++i) {
      row[i] = static_cast<std::uint8_t>((row[i] * weight) >> 4);
    }
  }
}

void ToneGrey(Picture& picture, bool sepia) {
  auto& pixels = picture.pixels;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
    // The mean is taken before any of the three bytes is replaced. A grey of 100 becomes 25, 75,
    // 100 in sepia.
    const int grey = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
    pixels[i] = static_cast<std::uint8_t>(sepia ? grey >> 2 : grey);
    pixels[i + 1] = static_cast<std::uint8_t>(sepia ? (3 * grey) >> 2 : grey);
    pixels[i + 2] = static_cast<std::uint8_t>(grey);
  }
}

void ApplyColourFilter(TForm1& form) {
  const auto& s = form.values.table;
  Picture& composite = form.screen.composite;
  switch (s.S(sys::kColourFilter)) {
    case sys::kFilterDarken:
      DarkenRows(composite, 0, composite.height, s.S(sys::kFilterLevel));
      break;
    case sys::kFilterSepia:
    case sys::kFilterGrey:
      ToneGrey(composite, s.S(sys::kColourFilter) == sys::kFilterSepia);
      break;
    default:
      break;
  }
}

void ComposeWindow(TForm1& form) {
  Screen& screen = form.screen;
  const auto& s = form.values.table;
  if (s.S(sys::kFullScreenText) != 0) {
    // Levels 0 to 16 become weights 0 to 256, so level 8 gives 128.
    const int weight = Level16(s.S(sys::kFullTextDarkness)) * 16;
    // With any other redraw value this branch leaves the display buffer as it was.
    if (s.S(sys::kFullTextRedraw) == sys::kRedrawClearThenDarken) {
      text::ClearTextPage(form);
      ScaleBrightness(screen.composite, screen.display_buffer, weight);
    } else if (s.S(sys::kFullTextRedraw) == sys::kRedrawDarkenThenText) {
      ScaleBrightness(screen.composite, screen.display_buffer, weight);
      text::RedrawTextGrid(form);
    }
  } else {
    CopyPicture(screen.composite, screen.display_buffer);
  }
  text::ComposeMessageWindow(form);
  PasteWindowImage(form);
}

void PasteWindowImage(TForm1& form) {
  if (!form.flags.text_window_shown || form.values.table.S(sys::kFullScreenText) != 0) return;
  const Picture& window = form.text.window_picture;
  Picture& display = form.screen.display_buffer;
  constexpr int kWindowTop = 400;
  // A display 600 rows high has room for 200 window rows below row 400; further rows are cut off.
  const int rows = std::min(window.height, display.height - kWindowTop);
  const std::size_t bytes = std::min(window.stride(), display.stride());
  for (int y = 0; y < rows; ++y) std::memcpy(display.Row(kWindowTop + y), window.Row(y), bytes);
  // Buttons and text follow the window rows, which would otherwise cover them.
  ui::DrawQuickButtons(form, ui::kToDisplayBuffer);
  text::RedrawTextGrid(form);
}

void PBPaint(TForm1& form) {
  const Picture& source = form.flags.run_mode == shell::kModeTextHidden
                              ? form.screen.composite
                              : form.screen.display_buffer;
  CopyPicture(source, form.screen.pb);
  PresentPB(form);
  sound::ApplyVolumes(form);
}

}  // namespace vrd::render
