/*
 * Draws the choices offered to the player and keeps the picture in step with the hovered one, as a
 * list of buttons, as full-screen captions or as areas of the picture. For the list,
 * DrawCaptionList prepares two complete screens, the plain one in display_buffer and the
 * highlighted one in spare_buffer. Hovering and flashing then only copy rows from one or the other
 * into pb, so the list must be drawn first and spare_buffer left alone until the choice ends. The
 * other two forms draw into pb directly and use display_buffer as the clean background.
 */
#include "engine/ui/choice_view.h"

#include <algorithm>
#include <cstring>

#include "engine/render/pacing.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen_update.h"
#include "engine/shell/tform1.h"
#include "engine/text/glyphs.h"
#include "engine/text/system_text.h"
#include "platform/text_codec.h"

namespace vrd::ui {
namespace {

using render::Picture;

constexpr int kButtonRows = 40;

// Choices are numbered from 1, and the number is not checked: 0 would wrap round to a huge index.
// Callers test `hovered` against 1 and `count` first.
const script::ChoiceOption& Option(const TForm1& form, int number) {
  return form.script.choices.options[static_cast<std::size_t>(number - 1)];
}

int RowTop(const TForm1& form, int number) {
  return form.script.choices.box_top + script::kChoiceRowHeight * (number - 1);
}

// Copies rows [top, top + rows) of the band x in [left, left + width) from one
// picture to another of the same size, clipped to both.
void CopyBand(const Picture& from, Picture& to, int left, int top, int width, int rows) {
  // With left -10 and width 50, columns 0 to 39 are copied. The early return also keeps a negative
  // width from becoming an enormous size_t in the memcpy.
  const int x0 = std::max(left, 0);
  const int x1 = std::min({left + width, from.width, to.width});
  if (x1 <= x0) return;
  for (int y = std::max(top, 0); y < std::min({top + rows, from.height, to.height}); ++y) {
    std::memcpy(to.Row(y) + x0 * 3, from.Row(y) + x0 * 3, static_cast<std::size_t>(x1 - x0) * 3);
  }
}

// The button picture holds its image in the left half and the opacity in the
// right; without "sys_sw" the engine draws a plain translucent button.
const Picture& ButtonPicture(TForm1& form, bool long_captions) {
  Picture& loaded = long_captions ? form.screen.choice_button_long : form.screen.choice_button;
  // A picture less than 2 pixels wide has no two halves and counts as not loaded. The plain button
  // is drawn into the form's own picture, so later calls find it here and return it at once.
  if (loaded.width >= 2) return loaded;
  const int half = long_captions ? 560 : 400;
  loaded.Resize(half * 2, kButtonRows);
  for (int y = 0; y < kButtonRows; ++y) {
    std::uint8_t* row = loaded.Row(y);
    for (int x = 0; x < half; ++x) {
      // Distance to the nearest border: 0 and 1 make a lighter, more opaque frame two pixels
      // thick, and the rest is the darker body.
      const int edge = std::min({x, half - 1 - x, y, kButtonRows - 1 - y});
      const std::uint8_t opacity = edge < 2 ? 230 : 170;
      std::uint8_t* image = row + x * 3;
      image[0] = edge < 2 ? 230 : 90;
      image[1] = edge < 2 ? 220 : 50;
      image[2] = edge < 2 ? 220 : 40;
      std::fill_n(row + (half + x) * 3, 3, opacity);
    }
  }
  return loaded;
}

void DrawCaptionGlyphs(TForm1& form, Picture& target, const std::string& caption, int left,
                       int width, int top, bool long_captions) {
  // The step is per byte, so a two-byte character takes two steps. Glyphs are placed at step * (i
  // + 1), which the start allows for: a 4-byte short caption in a box 400 wide starts at left +
  // 154, putting its characters at left + 170 and left + 202, two pixels right of exact centring.
  const int step = long_captions ? 14 : 16;
  const int bytes = static_cast<int>(caption.size());
  const int start =
      long_captions ? left + width / 2 - 7 * bytes - 16 : left + width / 2 - 8 * bytes - 14;
  std::size_t i = 0;
  while (i < caption.size()) {
    // The limit keeps a lead byte that ends the caption from taking a byte beyond it.
    const std::size_t length = std::min<std::size_t>(
        platform::Cp932CharLength(static_cast<unsigned char>(caption[i])), caption.size() - i);
    text::PrepareGlyphAt(form, std::string_view(caption).substr(i, length));
    text::DrawGlyphCell(form, target, start + step * static_cast<int>(i + 1), top + 2);
    i += length;
  }
}

// Full-screen text: each caption at height 24, a black copy two pixels down
// and right, then white when hovered, else silver.
void DrawFullScreenCaptions(TForm1& form) {
  const auto& table = form.script.choices;
  Picture& pb = form.screen.pb;
  for (int n = 1; n <= table.count; ++n) {
    const script::ChoiceOption& option = Option(form, n);
    // Wipes the previous drawing before the captions are drawn again. The band reaches past the
    // hit box because the black copy sits two pixels down and right of the caption.
    CopyBand(form.screen.display_buffer, pb, option.hit.x1, option.hit.y1,
             option.hit.x2 - option.hit.x1 + 4, option.hit.y2 - option.hit.y1 + 8);
    text::DrawTextAt(form, pb, option.hit.x1 + 2, option.hit.y1 + 2, option.caption, 24,
                     text::Rgb{0, 0, 0});
    const std::uint8_t level = n == table.hovered ? 255 : 192;
    text::DrawTextAt(form, pb, option.hit.x1, option.hit.y1, option.caption, 24,
                     text::Rgb{level, level, level});
  }
  render::PresentPB(form);
}

// The label box of a clickable area tinted from the window picture, with the
// caption in white.
void HighlightLabel(TForm1& form, const script::ChoiceOption& option) {
  // The tint is worked out from what pb shows now, so highlighting a label twice without undoing
  // it in between would darken it twice.
  const auto& label = option.label;
  const int width = label.x2 - label.x1;
  if (width <= 0) return;
  Picture box;
  box.Resize(width, 24);
  Picture& pb = form.screen.pb;
  for (int y = 0; y < 24; ++y) {
    const int source_y = label.y1 + y;
    for (int x = 0; x < width; ++x) {
      const int source_x = label.x1 + x;
      std::uint8_t* out = box.Row(y) + x * 3;
      if (source_x < 0 || source_y < 0 || source_x >= pb.width || source_y >= pb.height) continue;
      const std::uint8_t* in = pb.Row(source_y) + source_x * 3;
      // The first channel rises over 16 pixels from the picture's own value to the tint, while the
      // other two sink towards half. An input of 200 gives 200 at k = 0 and 150 + 64 = 214 at k =
      // 8, close to the middle's 228.
      if (x < 16) {
        const int k = x;
        out[0] = static_cast<std::uint8_t>(std::min(255, ((in[0] * (32 - k)) >> 5) + 8 * k));
        out[1] = static_cast<std::uint8_t>((in[1] * (32 - k)) >> 5);
        out[2] = static_cast<std::uint8_t>((in[2] * (32 - k)) >> 5);
      } else if (x >= width - 16) {
        // The mirror of the left ramp: an input of 200 gives 100 + 120 = 220 at l = 0 and 193 at l
        // = 15, nearly the bare picture again. In a label narrower than 32 the left ramp wins and
        // this one begins partway.
        const int l = x - (width - 16);
        out[0] =
            static_cast<std::uint8_t>(std::clamp(((in[0] * (l + 16)) >> 5) - 8 * l + 120, 0, 255));
        out[1] = static_cast<std::uint8_t>((in[1] * (l + 16)) >> 5);
        out[2] = static_cast<std::uint8_t>((in[2] * (l + 16)) >> 5);
      } else {
        // Halving leaves at most 127, so the OR adds exactly 128: 200 becomes 228.
        out[0] = static_cast<std::uint8_t>((in[0] >> 1) | 0x80);
        out[1] = static_cast<std::uint8_t>(in[1] >> 1);
        out[2] = static_cast<std::uint8_t>(in[2] >> 1);
      }
    }
  }
  text::DrawTextAt(form, box, 16, 4, option.caption, 16, text::Rgb{255, 255, 255});
  for (int y = 0; y < 24; ++y) {
    const int target_y = label.y1 + y;
    if (target_y < 0 || target_y >= pb.height) continue;
    for (int x = 0; x < width; ++x) {
      const int target_x = label.x1 + x;
      if (target_x < 0 || target_x >= pb.width) continue;
      std::memcpy(pb.Row(target_y) + target_x * 3, box.Row(y) + x * 3, 3);
    }
  }
}

// The caption's first character decides the rectangle, and this must agree with HighlightArea: "*"
// uses the hit box, other captions the label box, and "@" or an empty caption has no highlight.
void UndoAreaHighlight(TForm1& form, const script::ChoiceOption& option) {
  if (option.caption.empty() || option.caption.front() == '@') return;
  const auto& rect = option.caption.front() == '*' ? option.hit : option.label;
  CopyBand(form.screen.display_buffer, form.screen.pb, rect.x1, rect.y1, rect.x2 - rect.x1,
           rect.y2 - rect.y1);
}

void HighlightArea(TForm1& form, const script::ChoiceOption& option) {
  if (option.caption.empty() || option.caption.front() == '@') return;
  if (option.caption.front() == '*') {
    const auto& rect = option.hit;
    // The sheet is laid out like the screen, so pixels come from the same coordinates they go to.
    const Picture& sheet = form.screen.parts_sheet;
    for (int y = std::max(rect.y1, 0); y < std::min({rect.y2, sheet.height, form.screen.pb.height});
         ++y) {
      const int x0 = std::max(rect.x1, 0);
      const int x1 = std::min({rect.x2, sheet.width, form.screen.pb.width});
      if (x1 > x0) {
        std::memcpy(form.screen.pb.Row(y) + x0 * 3, sheet.Row(y) + x0 * 3,
                    static_cast<std::size_t>(x1 - x0) * 3);
      }
    }
    return;
  }
  HighlightLabel(form, option);
}

}  // namespace

void DrawCaptionList(TForm1& form) {
  auto& table = form.script.choices;
  render::Screen& screen = form.screen;
  bool long_captions = false;
  // One caption of 24 bytes or more, such as twelve two-byte characters, switches every row to the
  // long button and the narrower step.
  for (int n = 1; n <= table.count; ++n) long_captions |= Option(form, n).caption.size() > 23;
  const Picture& button = ButtonPicture(form, long_captions);
  Picture& highlight = screen.spare_buffer;
  // Copied before the first button is blended, so both screens start from the same background and
  // each gets its buttons just once.
  highlight = screen.display_buffer;
  for (int n = 1; n <= table.count; ++n) {
    const int top = RowTop(form, n);
    // Only the button's first 40 rows are blended; a taller picture keeps its rest.
    Picture band;
    band.Resize(button.width, std::min(button.height, kButtonRows));
    for (int y = 0; y < band.height; ++y) std::memcpy(band.Row(y), button.Row(y), band.stride());
    render::SpriteSideBySide(screen.display_buffer, table.box_left, band, top);
    render::SpriteSideBySide(highlight, table.box_left, band, top);
    // The colour must be selected before the glyphs are prepared. In kTextPalette, index 0 is
    // white and index 2, used for the highlighted screen, is red.
    text::SelectTextColour(form, 0);
    DrawCaptionGlyphs(form, screen.display_buffer, Option(form, n).caption, table.box_left,
                      table.box_width, top, long_captions);
    text::SelectTextColour(form, 2);
    DrawCaptionGlyphs(form, highlight, Option(form, n).caption, table.box_left, table.box_width,
                      top, long_captions);
  }
  // Story text is drawn in colour 0; leave it selected for the text after the choice.
  text::SelectTextColour(form, 0);
  render::PresentDisplay(form);
}

void DrawChoiceHover(TForm1& form, int previous_hovered) {
  const auto& table = form.script.choices;
  switch (form.flags.choice_wait) {
    case shell::kChoiceCaptionList:
      // Every row is copied again, so the list needs no knowledge of the previously hovered row.
      for (int n = 1; n <= table.count; ++n) {
        const Picture& from =
            n == table.hovered ? form.screen.spare_buffer : form.screen.display_buffer;
        CopyBand(from, form.screen.pb, table.box_left, RowTop(form, n), table.box_width,
                 script::kChoiceRowHeight);
      }
      render::PresentPB(form);
      break;
    case shell::kChoiceFullScreenText:
      DrawFullScreenCaptions(form);
      break;
    case shell::kChoiceAreas:
      // Undo comes first: where two areas overlap it would otherwise erase part of the new
      // highlight, and HighlightLabel would tint pixels that are already tinted. A number outside
      // 1 to `count` means there was nothing to undo.
      if (previous_hovered >= 1 && previous_hovered <= table.count) {
        UndoAreaHighlight(form, Option(form, previous_hovered));
      }
      if (table.hovered >= 1 && table.hovered <= table.count) {
        HighlightArea(form, Option(form, table.hovered));
      }
      render::PresentPB(form);
      break;
    default:
      break;
  }
}

// Each time is a lit frame followed by a plain one, so 2 gives frames 0 to 3. PaceFrame says how
// far to advance, and the picture follows from the frame's parity. Nothing is drawn when no row is
// hovered or `times` is 0.
void FlashChosenRow(TForm1& form, int times) {
  const auto& table = form.script.choices;
  if (table.hovered < 1 || table.hovered > table.count) return;
  const int top = RowTop(form, table.hovered);
  render::StartPacing(form);
  for (int frame = 0; frame < 2 * times; frame += render::PaceFrame(form, 100)) {
    const bool lit = frame % 2 == 0;
    CopyBand(lit ? form.screen.spare_buffer : form.screen.display_buffer, form.screen.pb,
             table.box_left, top, table.box_width, script::kChoiceRowHeight);
    render::PresentPB(form);
  }
}

// Reads `choice_wait` and `hovered`, so both must still describe the finished choice when this
// runs.
void RestoreAfterChoice(TForm1& form) {
  switch (form.flags.choice_wait) {
    case shell::kChoiceAreas:
      if (form.values.table.S(sys::kSecondPartsSheet) == 1) {
        const auto& table = form.script.choices;
        if (table.hovered >= 1 && table.hovered <= table.count) {
          const auto& rect = Option(form, table.hovered).hit;
          // Only the chosen area is brought from work_buffer into display_buffer; the other areas
          // keep what display_buffer already holds.
          CopyBand(form.screen.work_buffer, form.screen.display_buffer, rect.x1, rect.y1,
                   rect.x2 - rect.x1, rect.y2 - rect.y1);
        }
        render::PresentDisplay(form);
      } else {
        render::UpdateScreen(form, 0);
      }
      break;
    default:
      render::PresentDisplay(form);
      break;
  }
}

}  // namespace vrd::ui
