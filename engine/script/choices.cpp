/*
 * Carries a script's choice from the command that opens it to the jump that ends it. CommandSelect
 * and CommandClickmap fill the choice table in form.script and set choice_wait, which tells the
 * other functions what kind of choice is pending. HoverChoice turns pointer positions into
 * `hovered`, a 1-based option index where 0 means none; ConfirmChoice acts on that index, moving
 * script_pos to the option's body and clearing choice_wait. Replay and ChooseOption write
 * `hovered` themselves and then take the same way through ConfirmChoice.
 */
#include "engine/script/choices.h"

#include <algorithm>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/persist/auto_save.h"
#include "engine/script/commands.h"
#include "engine/script/expression.h"
#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/tform1.h"
#include "engine/text/message_window.h"
#include "engine/text/page_transcript.h"
#include "engine/ui/choice_view.h"
#include "platform/text_codec.h"

namespace vrd::script {
namespace {

using shell::kChoiceAreas;
using shell::kChoiceCaptionList;
using shell::kChoiceFullScreenText;
using shell::kChoiceNone;
using shell::kChoiceTree;

// Cuts a caption to 64 bytes without splitting a double-byte character.
std::string CapCaption(std::string_view caption) {
  std::size_t length = 0;
  while (length < caption.size()) {
    const std::size_t next =
        length + static_cast<std::size_t>(platform::Cp932CharLength(caption[length]));
    // The length grows by whole characters and stops before one that would pass the limit: after
    // 63 bytes a double-byte character would make 65, so the caption ends at 63.
    if (next > kMaxCaptionBytes) break;
    length = next;
  }
  // A lead byte at the very end counts as two bytes, which can put the length one past the
  // caption.
  return std::string(caption.substr(0, std::min(length, caption.size())));
}

// An alternative line's text after "{": an optional condition in parentheses,
// then the caption.
struct Alternative {
  bool condition_holds = true;
  // A view into the text given to ReadAlternative, so it has to be used or copied while that text
  // lives.
  std::string_view caption;
};

// "(X)Go home" gives the condition "(X)", parentheses included, and the caption "Go home". Without
// an opening parenthesis the whole text is the caption and the condition holds. If the parenthesis
// is never closed, all of the text goes to the condition and the caption stays empty.
Alternative ReadAlternative(TForm1& form, std::string_view text) {
  Alternative alternative{true, text};
  if (!text.empty() && text.front() == '(') {
    const std::size_t close = text.find(')');
    const std::string_view condition =
        close == std::string_view::npos ? text : text.substr(0, close + 1);
    alternative.condition_holds = EvalCondition(form, condition);
    alternative.caption =
        close == std::string_view::npos ? std::string_view{} : text.substr(close + 1);
  }
  return alternative;
}

// "$" and a digit make the caption the text of that name slot.
std::string ResolveCaption(const TForm1& form, std::string_view caption) {
  // The slot's text replaces the whole caption, not just the two characters: "Go $3 now" shows
  // slot 3 alone. A "$" followed by no digit, or by nothing, means slot 0.
  const std::size_t dollar = caption.find('$');
  if (dollar == std::string_view::npos) return CapCaption(caption);
  const char digit = dollar + 1 < caption.size() ? caption[dollar + 1] : '0';
  const int slot = digit >= '0' && digit <= '9' ? digit - '0' : 0;
  return CapCaption(form.values.names.Get(slot));
}

int ButtonWidth(const TForm1& form, bool long_captions) {
  const auto& picture = long_captions ? form.screen.choice_button_long : form.screen.choice_button;
  // Without the system picture the box keeps a usable size.
  if (picture.width < 2) return long_captions ? 560 : 400;
  return picture.width / 2;
}

void SetHovered(TForm1& form, int hovered) {
  ChoiceTable& table = form.script.choices;
  // HoverChoice may report the same option again and again; stopping here limits the sound and the
  // redraw to real changes.
  if (hovered == table.hovered) return;
  const int previous = table.hovered;
  table.hovered = hovered;
  // Areas sound on every change of the hovered one, leaving them for none too.
  if (form.flags.choice_wait == kChoiceAreas) {
    const std::string_view hover_sound = form.values.names.Get(7);
    if (!hover_sound.empty()) sound::PlaySoundByName(form, hover_sound);
  }
  // The table already holds the new index, so the old one has to be handed over for its highlight
  // to be taken back.
  ui::DrawChoiceHover(form, previous);
}

void ReplayRecordedChoice(TForm1& form) {
  auto& s = form.values.table;
  ChoiceRecord& record = form.script.choice_record;
  const int position = s.S(sys::kReplayPosition);
  // A position outside the record replays nothing and leaves the choice pending for the player.
  if (position < 0 || position >= kMaxRecordedChoices) return;
  form.script.choices.hovered = record.chosen[static_cast<std::size_t>(position)];
  s.S(sys::kReplayPosition) = position + 1;
  if (s.S(sys::kReplayPosition) >= s.S(sys::kRecordedChoices)) {
    s.S(sys::kChoiceRecordState) = sys::kRecording;
    s.S(sys::kRecordedChoices) = s.S(sys::kReplayPosition);
  }
  ConfirmChoice(form, false);
}

}  // namespace

// Alternatives whose condition fails get no table entry, so options are numbered among those that
// hold: if the second of three fails, the third becomes option 2.
void CommandSelect(TForm1& form) {
  ScriptState& state = form.script;
  auto& s = form.values.table;
  ui::StopSkipAndAuto(form, false);
  if (form.flags.skip_state == shell::kSkipFast) text::CatchUpScreen(form);
  state.need_line = 1;
  sound::PlaySoundByName(form, "SSE02");
  // Stays set until the list is drawn and the first hover is settled. It is cleared before a
  // replay, because ConfirmChoice sets and clears the same flag around its flash.
  form.flags.modal_busy = 1;
  const bool full_screen_text = s.S(sys::kFullScreenText) == 1;
  form.flags.choice_wait = full_screen_text ? kChoiceFullScreenText : kChoiceCaptionList;

  ChoiceTable& table = state.choices;
  table.count = 0;
  table.hovered = 0;
  ++table.serial;
  const auto script = state.Script();
  const std::int32_t end = FindLineStart(script, state.script_pos, '}');
  table.end_offset = end;
  bool long_captions = false;
  for (std::int32_t at = FindLineStart(script, state.script_pos, '{');
       at < end && table.count < kMaxChoices;
       at = FindLineStart(script, NextLine(script, at), '{')) {
    const Alternative alternative = ReadAlternative(form, LineAt(script, at).substr(1));
    if (!alternative.condition_holds) continue;
    ChoiceOption& option = table.options[static_cast<std::size_t>(table.count++)];
    // Entries are reused from one choice to the next, so the old caption, areas and offset are
    // wiped first.
    option = ChoiceOption{};
    option.caption = ResolveCaption(form, alternative.caption);
    option.body_offset = NextLine(script, at);
    // Measured after slot text is filled in and the caption is capped. One caption above 23 bytes
    // gives the entire list the long box.
    long_captions = long_captions || option.caption.size() > 23;
    if (full_screen_text) {
      const int row = form.text.row;
      // The caption takes the next free text row, at 18 pixels a byte: 10 bytes on row 2 give x 32
      // to 212 and y 104 to 128.
      option.hit = {32, 36 * row + 32, 32 + 18 * static_cast<int>(option.caption.size()),
                    36 * row + 56};
      ++form.text.row;
    }
  }
  table.box_width = ButtonWidth(form, long_captions);
  // Centred on a width of 800, so a 400 wide box starts at 200. Each option raises the top by 21:
  // three options start at 127, four at 106.
  table.box_left = (800 - table.box_width) / 2;
  table.box_top = 190 - 21 * table.count;

  text::TellChoices(form);
  // Must be kept before the list is drawn over it; ConfirmChoice puts this copy back.
  form.screen.previous_screen = form.screen.display_buffer;
  if (!full_screen_text) ui::DrawCaptionList(form);
  // Uses the last known pointer position, so an option under a resting pointer lights up without a
  // move. The box, the areas and choice_wait have to be set by now, since HoverChoice reads them.
  HoverChoice(form, table.pointer_x, table.pointer_y);
  form.flags.modal_busy = 0;
  if (s.S(sys::kChoiceRecordState) == sys::kReplaying) {
    ReplayRecordedChoice(form);
  } else {
    persist::AutoSave(form);
  }
}

// Joins two sources by position: the n-th area of the map data goes with the n-th "{" line of the
// script. Unlike in CommandSelect, an alternative whose condition fails keeps its number and only
// disables its area, so the later pairs don't shift.
void CommandClickmap(TForm1& form, std::string_view arguments) {
  ScriptState& state = form.script;
  ChoiceTable& table = state.choices;
  ui::StopSkipAndAuto(form, false);
  table.count = 0;
  table.hovered = 0;
  ++table.serial;
  const std::string_view name = arguments;

  // The areas come from the data script "map": ":NAME", the area count, then
  // one "LABEL,X1,Y1,X2,Y2" line per area.
  if (LoadScript(form, "map", ScriptTarget::Data)) {
    const auto data = state.Data();
    std::int32_t at = 0;
    while (at < state.data_size) {
      const std::string_view line = LineAt(data, at);
      if (!line.empty() && line.front() == ':' &&
          StartsWithIgnoringAsciiCase(line.substr(1), name)) {
        break;
      }
      at = NextLine(data, at);
    }
    if (at < state.data_size) {
      at = NextLine(data, at);
      // The limit keeps a count read from data within the table that CommandSelect fills under the
      // same bound; a negative count becomes 0.
      const int count = std::clamp(ParseCommandNumber(LineAt(data, at)), 0, kMaxChoices);
      for (int i = 0; i < count && at < state.data_size; ++i) {
        at = NextLine(data, at);
        const std::string_view line = LineAt(data, at);
        const std::size_t comma = line.find(',');
        ChoiceOption& option = table.options[static_cast<std::size_t>(i)];
        option = ChoiceOption{};
        option.caption = CapCaption(line.substr(0, comma));
        std::string_view numbers =
            comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
        // Coordinates this far out lie off any screen all the same; held
        // there, the sums of the label and the highlight stay inside an int.
        constexpr int kCoordinateLimit = 1 << 20;
        int coordinates[4] = {};
        for (int& value : coordinates) {
          // Parsing stops at the first character that is no digit, so the rest of the line can be
          // passed whole: "12,30" reads as 12. Missing coordinates read as 0.
          value = std::clamp(ParseCommandNumber(numbers), -kCoordinateLimit, kCoordinateLimit);
          const std::size_t next = numbers.find(',');
          numbers = next == std::string_view::npos ? std::string_view{} : numbers.substr(next + 1);
        }
        // Any two opposite corners will do: 10,80,50,20 becomes 10,20 to 50,80.
        option.hit = {
            std::min(coordinates[0], coordinates[2]), std::min(coordinates[1], coordinates[3]),
            std::max(coordinates[0], coordinates[2]), std::max(coordinates[1], coordinates[3])};
        // An area without an alternative of its own has nowhere to go.
        option.enabled = false;
        // Counted line by line, so data that ends early leaves only the areas read so far.
        table.count = i + 1;
      }
    }
  }

  // Centres a label 24 high on its area: between x 100 and 300, a width of 96 gives 152 to 248.
  auto place_label = [&form](ChoiceOption& option) {
    const int width = text::CaptionWidth(form, option.caption, 16) + 32;
    const int left = (option.hit.x1 + option.hit.x2 - width) / 2;
    const int top = (option.hit.y1 + option.hit.y2 - 24) / 2;
    option.label = {left, top, left + width, top + 24};
  };
  const auto script = state.Script();
  const std::int32_t end = FindLineStart(script, state.script_pos, '}');
  table.end_offset = end;
  int index = 0;
  for (std::int32_t at = FindLineStart(script, state.script_pos, '{');
       at < end && index < kMaxChoices; at = FindLineStart(script, NextLine(script, at), '{')) {
    const Alternative alternative = ReadAlternative(form, LineAt(script, at).substr(1));
    // Alternatives beyond the last area are read but have no effect.
    if (index < table.count) {
      ChoiceOption& option = table.options[static_cast<std::size_t>(index)];
      option.enabled = alternative.condition_holds;
      if (!alternative.caption.empty()) option.caption = CapCaption(alternative.caption);
      option.body_offset = NextLine(script, at);
    }
    ++index;
  }
  // Waits until here because the script may have replaced a caption, and the label's width depends
  // on it.
  for (int i = 0; i < table.count; ++i) place_label(table.options[static_cast<std::size_t>(i)]);

  form.flags.choice_wait = kChoiceAreas;
  text::TellChoices(form);
  HoverChoice(form, table.pointer_x, table.pointer_y);
  persist::AutoSave(form);
}

void HoverChoice(TForm1& form, int x, int y) {
  ChoiceTable& table = form.script.choices;
  // Stored before the kind is looked at, so the position stays current with no choice pending and
  // the next choice can start from it.
  table.pointer_x = x;
  table.pointer_y = y;
  int hovered = 0;
  switch (form.flags.choice_wait) {
    case kChoiceCaptionList:
      if (table.box_left < x && x < table.box_left + table.box_width && table.box_top < y &&
          y < table.box_top + kChoiceRowHeight * table.count) {
        // The borders are outside the box, which keeps the row within 1 to count: one pixel below
        // the top is row 1, and exactly one row height below it is row 2.
        hovered = (y - table.box_top) / kChoiceRowHeight + 1;
      }
      break;
    case kChoiceFullScreenText:
    case kChoiceAreas:
      for (int i = 0; i < table.count; ++i) {
        const ChoiceOption& option = table.options[static_cast<std::size_t>(i)];
        // Where areas overlap, the first enabled one wins; a disabled area doesn't cover those
        // after it.
        if (option.enabled && option.hit.StrictlyContains(x, y)) {
          hovered = i + 1;
          break;
        }
      }
      break;
    default:
      return;
  }
  SetHovered(form, hovered);
}

void ConfirmChoice(TForm1& form, bool /*right_button*/) {
  ChoiceTable& table = form.script.choices;
  const int kind = form.flags.choice_wait;
  if (kind == kChoiceNone) return;
  auto play_decision_sound = [&form] {
    const std::string_view click_sound = form.values.names.Get(8);
    sound::PlaySoundByName(form, click_sound.empty() ? std::string_view("SSE01") : click_sound);
  };
  if (kind == kChoiceTree) {  // the scenario tree keeps its own selection
    if (modes::TreeHasSelection(form)) {
      play_decision_sound();
      modes::ConfirmTree(form);
    }
    return;
  }
  // A click beside the options ends here, silently, and the choice stays pending.
  if (table.hovered < 1 || table.hovered > table.count) return;
  auto& s = form.values.table;
  play_decision_sound();
  // With the record full the choice still goes ahead; it just isn't noted.
  if (s.S(sys::kChoiceRecordState) == sys::kRecording && s.S(sys::kRecordedChoices) >= 0 &&
      s.S(sys::kRecordedChoices) < kMaxRecordedChoices) {
    form.script.choice_record.chosen[static_cast<std::size_t>(s.S(sys::kRecordedChoices))] =
        static_cast<std::uint8_t>(table.hovered);
    ++s.S(sys::kRecordedChoices);
  }
  switch (kind) {
    case kChoiceCaptionList:
      form.flags.modal_busy = 1;
      ui::FlashChosenRow(form, s.S(sys::kChoiceRecordState) == sys::kReplaying ? 14 : 4);
      form.flags.modal_busy = 0;
      s.S(sys::kSecondPartsSheet) = 0;
      form.flags.choice_wait = kChoiceNone;
      // Brings back the screen as it was before the list, ahead of the restoring that builds on
      // it.
      form.screen.display_buffer = form.screen.previous_screen;
      ui::RestoreAfterChoice(form);
      if (form.flags.text_window_shown) text::StartNewTextPage(form);
      break;
    case kChoiceFullScreenText:
      s.S(sys::kSecondPartsSheet) = 0;
      text::StartNewTextPage(form);
      break;
    case kChoiceAreas:
      ui::RestoreAfterChoice(form);
      s.S(sys::kSecondPartsSheet) = 0;
      break;
    default:
      break;
  }
  ScriptState& state = form.script;
  state.script_pos = table.options[static_cast<std::size_t>(table.hovered - 1)].body_offset;
  // The resume point set by "backto" serves a save made while this choice was pending, so it
  // lapses once the choice is made.
  s.S(sys::kReturnPoint) = 0;
  state.need_line = 1;
  form.flags.choice_wait = kChoiceNone;
}

namespace {

// The table index (1-based) of the n-th option shown, else of the first shown.
int ShownOption(const ChoiceTable& table, int shown_number) {
  // With options 1 and 3 enabled, shown number 2 gives 3, while 0 or 5 falls back to 1. The result
  // is 0 only when no option is enabled.
  int first = 0;
  int shown = 0;
  for (int i = 0; i < table.count; ++i) {
    if (!table.options[static_cast<std::size_t>(i)].enabled) continue;
    if (first == 0) first = i + 1;
    if (++shown == shown_number) return i + 1;
  }
  return first;
}

}  // namespace

std::optional<ChoicePoint> PointOnOption(const TForm1& form, int shown_number) {
  const ChoiceTable& table = form.script.choices;
  const int option = ShownOption(table, shown_number);
  if (option == 0) return std::nullopt;
  // CommandSelect sets no hit areas for a caption list, so the point is worked out from the box:
  // the middle of the option's row.
  if (form.flags.choice_wait == kChoiceCaptionList) {
    return ChoicePoint{table.box_left + table.box_width / 2,
                       table.box_top + kChoiceRowHeight * (option - 1) + kChoiceRowHeight / 2};
  }
  const ChoiceRect& hit = table.options[static_cast<std::size_t>(option - 1)].hit;
  // Hits exclude the edges, so a side needs a length of 2 to have a pixel inside: 10 to 12
  // contains 11, 10 to 11 nothing.
  if (hit.x2 - hit.x1 < 2 || hit.y2 - hit.y1 < 2) return std::nullopt;
  return ChoicePoint{(hit.x1 + hit.x2) / 2, (hit.y1 + hit.y2) / 2};
}

void ChooseOption(TForm1& form, int shown_number) {
  ChoiceTable& table = form.script.choices;
  const int chosen = ShownOption(table, shown_number);
  if (chosen == 0) return;
  const int previous = table.hovered;
  // Set directly, not through HoverChoice, so the result doesn't depend on the pointer and no
  // hover sound plays.
  table.hovered = chosen;
  if (previous != chosen) ui::DrawChoiceHover(form, previous);
  ConfirmChoice(form, false);
}

}  // namespace vrd::script
