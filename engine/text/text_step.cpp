#include "engine/text/text_step.h"

#include <algorithm>
#include <string>

#include "engine/render/layers.h"
#include "engine/script/expression.h"
#include "engine/shell/tform1.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_commands.h"
#include "engine/text/inline_codes.h"
#include "engine/text/message_window.h"
#include "engine/text/page_transcript.h"
#include "engine/text/system_text.h"
#include "engine/text/text.h"
#include "engine/text/text_page.h"

namespace vrd::text {
namespace {

enum class StepEnd { kGoOn, kEndStep };

// "%" without a number pauses this many Timer1 ticks.
constexpr int kDefaultPauseTicks = 10;

bool Skipping(const TForm1& form) {
  return form.flags.skip_state != shell::kSkipOff;
}

// A negative count would never be counted down to 0 and would stop the text
// for good, so it pauses no more than 0 does.
void SetPause(TForm1& form, int ticks) {
  if (!Skipping(form)) form.flags.text_delay_ticks = std::max(ticks, 0);
}

void Insert(TForm1& form, std::string_view inserted) {
  form.text.pending_insert.assign(inserted);
  form.text.pending_insert_pos = 0;
}

void InsertNameSlot(TForm1& form, int slot) {
  if (slot < 0 || slot > 9) return;
  Insert(form, form.values.names.Get(slot));
}

void BeginWait(TForm1& form, shell::WaitKindValue kind) {
  TellPage(form, shell::WaitEndsPage(kind));
  form.flags.wait_kind = kind;
  PrepareClickWait(form);
  StartAutoWait(form);
  form.text.show_rest_at_once = false;
  form.script.need_line = 1;
}

// Runs a "[...]" tag; `body` is its text between the brackets.
StepEnd RunTag(TForm1& form, std::string_view body) {
  const InlineTag tag = ParseInlineTag(body);
  auto trimmed = [&tag] {
    std::string_view rest = tag.arguments;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return rest;
  };
  switch (tag.keyword) {
    case TagKeyword::kPicture:
      render::PictureCommand(form, trimmed());
      break;
    case TagKeyword::kNormalText:
    case TagKeyword::kLargeText:
      form.text.large_text = tag.keyword == TagKeyword::kLargeText;
      ApplyTextFont(form);
      break;
    case TagKeyword::kColour:
      form.text.colour_value = ReadArgumentNumber(tag.arguments);
      break;
    case TagKeyword::kWait:
      SetPause(form, ReadArgumentNumber(tag.arguments));
      return StepEnd::kEndStep;
    case TagKeyword::kVoice:
      // Unlike the "voice " command: no name variant, no marker in the log.
      sound::StartStoryVoice(form, sound::SoundCommandName(tag.arguments));
      break;
    case TagKeyword::kClearSlots:
      render::ClearSlots(form, trimmed());
      break;
    case TagKeyword::kDelay:
      // Negative like 0: types at once rather than waiting forever.
      form.text.per_char_delay = std::max(ReadArgumentNumber(tag.arguments), 0);
      break;
    case TagKeyword::kExpression:
      Insert(form, std::to_string(script::EvalExpr(form, tag.arguments)));
      break;
    case TagKeyword::kNameSlot: {
      const std::string_view rest = trimmed();
      if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        InsertNameSlot(form, rest.front() - '0');
      }
      break;
    }
    case TagKeyword::kUnknown:
      break;
  }
  return StepEnd::kGoOn;
}

// Ruby over the character that comes next, drawn at once in small white text
// 3 pixels in from that character's cell and 8 above it.
void DrawRuby(TForm1& form, std::string_view ruby) {
  const PageGeometry& geometry = CurrentGeometry(form);
  TextCursor at{form.text.column, form.text.row};
  if (geometry.bottom_window) {
    // At the row's start or where the next character will wrap, the ruby goes
    // over the indented place that character takes.
    if (at.column == geometry.wrap_column) {
      at.column = 0;
      ++at.row;
    }
    if (at.column == 0) at.column = kIndentColumns;
  } else {
    // Full-screen rows have no indent: the ruby follows the character's wrap.
    at = PlaceCharacter(geometry, at, {}, false).at;
  }
  constexpr int kRubyInset = 3;
  constexpr int kRubyRise = 8;
  constexpr int kRubyHeight = 9;
  constexpr Rgb kWhite{255, 255, 255};
  const int x = geometry.left + at.column * geometry.byte_step + kRubyInset;
  const int y = geometry.top + at.row * geometry.row_pitch - kRubyRise;
  DrawTextAt(form, form.screen.display_buffer, x, y, ruby, kRubyHeight, kWhite);
  DrawTextAt(form, form.screen.pb, x, y, ruby, kRubyHeight, kWhite);
}

// Takes the next character of the pending inserted text into `character`.
bool TakeInsertedCharacter(TextState& text, std::string& character) {
  const std::string& pending = text.pending_insert;
  if (text.pending_insert_pos >= pending.size()) return false;
  const auto lead = static_cast<std::uint8_t>(pending[text.pending_insert_pos]);
  const std::size_t length =
      IsLeadByte(lead) && text.pending_insert_pos + 1 < pending.size() ? 2 : 1;
  character.assign(pending, text.pending_insert_pos, length);
  text.pending_insert_pos += length;
  if (text.pending_insert_pos >= pending.size()) {
    text.pending_insert.clear();
    text.pending_insert_pos = 0;
  }
  return true;
}

bool HiddenFromLog(std::string_view character) {
  const std::uint16_t code = CharacterCode(character);
  return character.size() == 2 && std::find(std::begin(kLogHiddenMarks), std::end(kLogHiddenMarks),
                                            code) != std::end(kLogHiddenMarks);
}

// Reads codes from the line until a character is due (true) or the step ends.
bool NextCharacter(TForm1& form, std::string& character, StepEnd& end) {
  TextState& text = form.text;
  std::int32_t& column = form.script.line_column;
  for (;;) {
    if (TakeInsertedCharacter(text, character)) {
      AppendBacklogText(form, character);
      return true;
    }
    const TextToken token =
        ReadTextToken(form.script.Line(), static_cast<std::size_t>(std::max(column, 0)));
    column += static_cast<std::int32_t>(token.length);
    switch (token.kind) {
      case TextTokenKind::kEndOfLine:
        CloseBacklogLine(form);
        text.transcript.EndLine();
        form.script.need_line = 1;
        text.column = 0;
        ++text.row;
        text.speaker_line = false;
        end = StepEnd::kEndStep;
        return false;
      case TextTokenKind::kPause:
        SetPause(form, token.number != 0 ? token.number : kDefaultPauseTicks);
        end = StepEnd::kEndStep;
        return false;
      case TextTokenKind::kTag: {
        const std::string tag(token.text);  // the tag may load a script over the line
        if (RunTag(form, tag) == StepEnd::kEndStep) {
          end = StepEnd::kEndStep;
          return false;
        }
        continue;
      }
      case TextTokenKind::kRuby:
        DrawRuby(form, std::string(token.text));
        text.transcript.AddRuby(token.text);
        continue;
      case TextTokenKind::kPageWait:
      case TextTokenKind::kLineWait: {
        const bool page = token.kind == TextTokenKind::kPageWait;
        if (page) CloseBacklogLine(form);
        BeginWait(form, page ? shell::kWaitPage : shell::kWaitLine);
        end = StepEnd::kEndStep;
        return false;
      }
      case TextTokenKind::kNewPage:
        CloseBacklogLine(form);
        TellPage(form, /*page_ends=*/true);
        NewTextPage(form);
        form.script.need_line = 1;
        end = StepEnd::kEndStep;
        return false;
      case TextTokenKind::kNameMark:
        if (token.number >= 0) {
          if (token.number <= 1 && form.values.f_flags.Test(kNicknameFlag)) {
            Insert(form, kNickname);
          } else {
            InsertNameSlot(form, token.number);
          }
        }
        continue;
      case TextTokenKind::kCutLeadByte:
        // A lead byte cut off by the line's end names no character.
        continue;
      case TextTokenKind::kCharacter:
        character.assign(token.text);
        if (!HiddenFromLog(character)) AppendBacklogText(form, character);
        return true;
    }
  }
}

// Whether typing waits after a character: the normal text speed types one at
// a time unless a click or skipping hurries it; auto play always types.
bool PausesAfterCharacter(const TForm1& form) {
  const TextState& text = form.text;
  if (text.speaker_line || text.per_char_delay <= 0) return false;
  const bool normal_typing =
      !text.show_rest_at_once && form.config.delay == 0 && form.flags.skip_state == shell::kSkipOff;
  return normal_typing || form.values.table.S(sys::kAutoSpeed) != 0;
}

}  // namespace

void TextStep(TForm1& form) {
  TextState& text = form.text;
  std::int32_t& column = form.script.line_column;
  if (column == 0) {
    // A new line: only one that begins with ">" names the speaker.
    const std::string_view line = form.script.Line();
    text.speaker_line = !line.empty() && line.front() == '>';
    if (text.speaker_line) {
      if (form.values.table.S(sys::kFullScreenText) == 0 && !form.flags.text_window_shown)
        ShowMessageWindow(form);
      column = 1;
    }
  }
  std::string character;
  // Every pass consumes at least one byte of the line or of the inserted
  // text, so the loop ends with the line.
  for (;;) {
    StepEnd end = StepEnd::kGoOn;
    if (!NextCharacter(form, character, end)) return;
    OutputTextChar(form, character, static_cast<int>(character.size()));
    // After the output: a character typed into the hidden window opens a new
    // page first, and belongs to that one.
    if (!HiddenFromLog(character)) text.transcript.AddCharacter(character);
    if (PausesAfterCharacter(form)) {
      render::PresentPB(form);
      form.flags.text_delay_ticks = text.per_char_delay == 1 ? 0 : text.per_char_delay - 1;
      return;
    }
  }
}

}  // namespace vrd::text
