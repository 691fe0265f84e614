#include "engine/script/commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/render/picture_commands.h"
#include "engine/script/branching.h"
#include "engine/script/choices.h"
#include "engine/script/command_table.h"
#include "engine/script/expression.h"
#include "engine/script/interpreter.h"
#include "engine/script/script_loader.h"
#include "engine/script/script_search.h"
#include "engine/shell/configuration.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/sound/sound_commands.h"
#include "engine/text/message_window.h"
#include "platform/text_codec.h"

namespace vrd::script {
namespace {

std::string_view Arguments(const TForm1& form, std::size_t offset) {
  const std::string_view line = form.script.Line();
  return offset < line.size() ? line.substr(offset) : std::string_view{};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Slots 0 and 1 are the player names; the engine keeps a copy of both, and
// S006 tells voices and "cjmp" whether they still are the defaults.
void AdoptPlayerNames(TForm1& form) {
  static const std::string kDefaultName = platform::Utf8ToCp932Lossy(shell::kDefaultPlayerNameUtf8);
  static const std::string kDefaultName2 =
      platform::Utf8ToCp932Lossy(shell::kDefaultPlayerName2Utf8);
  const NameSlots& names = form.values.names;
  form.config.player_name = std::string(names.Get(0));
  form.config.player_name2 = std::string(names.Get(1));
  const bool defaults =
      form.config.player_name == kDefaultName && form.config.player_name2 == kDefaultName2;
  form.values.table.S(6) = defaults ? 0 : 1;
  shell::WriteSetting(form.settings, "PlayerName", form.config.player_name);
}

// "string " D,TEXT: the digit at offset 8, the text from offset 10. A slot
// character that is no digit names no slot.
void SetNameSlot(TForm1& form) {
  constexpr std::size_t kSlotOffset = 8;
  constexpr std::size_t kTextOffset = 10;
  const std::string_view line = form.script.Line();
  if (line.size() <= kSlotOffset || !IsDigit(line[kSlotOffset])) return;
  const int slot = line[kSlotOffset] - '0';
  form.values.names.Set(slot, Arguments(form, kTextOffset));
  if (slot == 0) AdoptPlayerNames(form);
}

// A "V" and three digits, with blanks around it; nullopt for anything else.
std::optional<int> ParseValueName(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  if (text.size() != 4 || (text[0] != 'V' && text[0] != 'v')) return std::nullopt;
  int index = 0;
  for (const char c : text.substr(1)) {
    if (!IsDigit(c)) return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index;
}

// "get_max " Vi,Vj,...: the largest of the sources and 0 into the target.
// Sources that are not a value name are passed over; without a valid target
// nothing changes.
void StoreLargestValue(TForm1& form, std::string_view arguments) {
  ValueTable& table = form.values.table;
  const std::size_t first_comma = arguments.find(',');
  const std::optional<int> target = ParseValueName(arguments.substr(0, first_comma));
  if (!target) return;
  std::int32_t largest = 0;
  std::string_view rest = first_comma == std::string_view::npos ? std::string_view{}
                                                                : arguments.substr(first_comma + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (const std::optional<int> source = ParseValueName(rest.substr(0, comma))) {
      largest = std::max(largest, table.V(*source));
    }
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  table.V(*target) = largest;
}

// Recording remembers the script it began in so that a replay can start it
// again; that record arrives with the choice commands.
void RememberRecordingStartScript(TForm1& form) {
  form.script.choice_record.start_script = form.script.last_script_name;
}

// "rec": values restart with the recording; a replay in progress starts over.
void StartChoiceRecording(TForm1& form) {
  form.values.f_flags.ClearAll();
  form.values.table.ClearGameValues();
  RememberRecordingStartScript(form);
  ValueTable& table = form.values.table;
  if (table.S(151) != 2) {
    table.S(151) = 1;
    table.S(152) = 0;
  }
  table.S(153) = 0;
}

void UnlockWholeGallery(TForm1& form) {
  auto& unlocks = form.values.gallery_unlocks;
  for (int n = 0; n < unlocks.kBits; ++n) unlocks.Set(n);
}

}  // namespace

int ParseCommandNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t value = 0;  // wraps like 32-bit arithmetic instead of overflowing
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  return static_cast<int>(negative ? 0u - value : value);
}

void RunAssignment(TForm1& form, std::string_view statement) {
  ExecAssign(form, statement);
}

namespace {

// "mark " N: passages are remembered as read; with "Seen" on, unread text
// stops skipping at once.
void MarkPassage(TForm1& form, int number) {
  constexpr int kLastMark = 80000;
  if (number < 0 || number > kLastMark) return;
  auto& marks = form.values.read_marks;
  const auto byte = static_cast<std::size_t>(number >> 3);
  const auto bit = static_cast<std::uint8_t>(1u << (number & 7));
  if ((marks[byte] & bit) != 0) {
    form.text.current_text_read = true;
    return;
  }
  marks[byte] = static_cast<std::uint8_t>(marks[byte] | bit);
  if (form.config.seen == 0) return;
  form.text.current_text_read = false;
  form.flags.skip_state = 0;
  form.values.table.S(60) = 0;
  ui::RedrawQuickButtons(form);
}

// Commands that open a dialog or a mode stop skipping and auto play first.
int StopSkipThen(TForm1& form, bool forced) {
  ui::StopSkipAndAuto(form, forced);
  return kEndStep;
}

}  // namespace

int ExecuteCommand(TForm1& form, int number) {
  ScriptState& state = form.script;
  switch (number) {
    case 0:  // "gra "
      render::CommandGra(form, Arguments(form, 5));
      return form.HandleAbortAfterPicture() ? kEndStep : kContinueStep;
    case 1:
      sound::CommandMusic(form, Arguments(form, 7));
      return kContinueStep;
    case 2:
      sound::CommandVoice(form, Arguments(form, 7));
      return kContinueStep;
    case 3:  // "go "
      JumpToLabel(state, Arguments(form, 4));
      return kContinueStep;
    case 4:
      render::CommandClrb(form, Arguments(form, 6));
      return kContinueStep;
    case 5:
      return CommandSelect(form);
    case 6:
      return CommandClickmap(form);
    case 7:
      return CommandSwitch(form);
    case 8:
      return CommandChain(form);
    case 9:  // "wait_v_end": only a machine that can play a voice waits for one
      if (form.flags.sound_output_present) form.flags.voice_wait = 1;
      return kEndStep;
    case 10:
      SetNameSlot(form);
      return kContinueStep;
    case 11:
      RunAssignment(form, Arguments(form, 6));
      return kContinueStep;
    case 12:
      return CommandIf(form);
    case 13:
      render::CommandPtset(form, Arguments(form, 7));
      return kContinueStep;
    case 14:
      return CommandCall(form);
    case 15:
      return CommandEnd(form);
    case 16:
      text::CommandMode(form, Arguments(form, 6));
      return kEndStep;
    case 17:  // "load"
      StopSkipThen(form, false);
      persist::OpenLoadDialog(form);
      return kEndStep;
    case 18:  // "gameinit"
      form.values.f_flags.ClearAll();
      form.values.t_flags.ClearAll();
      form.values.table.ClearGameValues();
      return kContinueStep;
    case 19:
      render::CommandGrb(form, Arguments(form, 5));
      return kContinueStep;
    case 20:
      text::CommandWinClose(form);
      return kContinueStep;
    case 21:
      render::CommandSpecial(form, Arguments(form, 9));
      return kEndStep;
    case 22:
      persist::CommandGameClear(form);
      return kContinueStep;
    case 23:
      render::CommandPartsLoad(form, Arguments(form, 11));
      return kContinueStep;
    case 24:
      return kContinueStep;  // "movie ": no effect
    case 25:
      MarkPassage(form, ParseCommandNumber(Arguments(form, 6)));
      return kContinueStep;
    case 26:
      StoreLargestValue(form, Arguments(form, 9));
      return kContinueStep;
    case 27:
      render::CommandFix(form);
      return kContinueStep;
    case 28: {  // "sleep "
      const int ticks = ParseCommandNumber(Arguments(form, 7)) / 30;
      form.flags.sleep_ticks = ticks == 0 ? -1 : ticks;
      return kEndStep;
    }
    case 29:
      modes::CommandSeltree(form, Arguments(form, 9));
      return kEndStep;
    case 30:
      render::CommandUpdate(form);
      return kContinueStep;
    case 31:
      render::CommandDirect(form, Arguments(form, 8));
      return kContinueStep;
    case 32:  // "save"
      StopSkipThen(form, false);
      persist::OpenSaveDialog(form);
      return kEndStep;
    case 33:
      return StopSkipThen(form, true);  // "break"
    case 34:
      text::CommandWinOpen(form);
      return kContinueStep;
    case 35:
      form.values.names.Set(9, Arguments(form, 7));
      return kContinueStep;
    case 36:  // "backto"
      form.values.table.S(10) = state.script_pos;
      return kContinueStep;
    case 37:  // "map"
      StopSkipThen(form, false);
      modes::CommandMap(form, Arguments(form, 5));
      return kEndStep;
    case 38:
      return kContinueStep;  // "return ": no effect
    case 39:                 // "roll "
      StopSkipThen(form, true);
      modes::CommandRoll(form, Arguments(form, 6));
      return kEndStep;
    case 40: {  // "anim": "animq" is the quick form
      const std::string_view line = state.Line();
      const bool quick = line.size() > 5 && line[5] == 'q';
      render::CommandAnim(form, Arguments(form, quick ? 7 : 6), quick);
      return kEndStep;
    }
    case 41:
      render::CommandShake(form, Arguments(form, 6));
      return kEndStep;
    case 42:
      return CommandCjmp(form);
    case 43:  // "setname"
      StopSkipThen(form, false);
      text::CommandSetName(form);
      return kEndStep;
    case 44:  // "subtitle"
      StopSkipThen(form, false);
      text::CommandSubtitle(form);
      return kEndStep;
    case 45:  // "viewer"
      StopSkipThen(form, true);
      modes::CommandViewer(form, Arguments(form, 8));
      return kEndStep;
    case 46:
      sound::CommandSe(form, Arguments(form, 4));
      return kContinueStep;
    case 47:
      sound::CommandSeLoop(form, Arguments(form, 8));
      return kContinueStep;
    case 48:
      sound::StopLoopingEffect(form);
      return kContinueStep;
    case 49:  // "exitgame"
      form.Close();
      return kEndStep;
    case 50:
      StartChoiceRecording(form);
      return kContinueStep;
    case 51:  // "tw_set "
      form.flags.text_window_shown = ParseCommandNumber(Arguments(form, 8)) != 0 ? 1 : 0;
      return kContinueStep;
    case 52:
      return CommandExit(form);
    case 53:
      render::CommandObject(form, Arguments(form, 5));
      return kContinueStep;
    case 54:
      modes::CommandScrollRoll(form);
      return kEndStep;
    case 55:
      render::CommandScroll(form, Arguments(form, 8));
      return kEndStep;
    case 56:
      modes::CommandRecollection(form);
      return kEndStep;
    case 57:
      return kEndStep;  // "chgprm": no effect
    case 58:
      UnlockWholeGallery(form);
      return kEndStep;
    case 59:
      render::CommandEffect(form, Arguments(form, 8));
      return kEndStep;
    case 60: {  // "yaki" [N], 9 when nothing follows the word
      const std::string_view arguments = Arguments(form, 5);
      modes::CommandYaki(form, arguments.empty() ? 9 : ParseCommandNumber(arguments));
      return kEndStep;
    }
    default:
      return kContinueStep;
  }
}

}  // namespace vrd::script
