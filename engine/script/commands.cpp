#include "engine/script/commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/render/picture_commands.h"
#include "engine/script/branching.h"
#include "engine/script/choices.h"
#include "engine/script/command_args.h"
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
#include "engine/text/name_entry.h"

namespace vrd::script {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Slots 0 and 1 are the player names; the engine keeps a copy of both, and
// S006 tells voices and "cjmp" whether they still are the defaults.
void AdoptPlayerNames(TForm1& form) {
  const NameSlots& names = form.values.names;
  form.config.player_name = std::string(names.Get(0));
  form.config.player_name2 = std::string(names.Get(1));
  form.values.table.S(sys::kNamesChanged) =
      text::NamesChangedValue(form.config.player_name, form.config.player_name2);
  shell::WriteSetting(form.settings, "PlayerName", form.config.player_name);
}

// "string " D,TEXT: the digit, one separator, the text. A slot character that
// is no digit names no slot.
void SetNameSlot(TForm1& form, std::string_view arguments) {
  if (arguments.empty() || !IsDigit(arguments.front())) return;
  const int slot = arguments.front() - '0';
  constexpr std::size_t kDigitAndSeparator = 2;
  form.values.names.Set(slot, TextFrom(arguments, kDigitAndSeparator));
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
  if (table.S(sys::kChoiceRecordState) != sys::kReplaying) {
    table.S(sys::kChoiceRecordState) = sys::kRecording;
    table.S(sys::kRecordedChoices) = 0;
  }
  table.S(sys::kReplayPosition) = 0;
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
  form.flags.skip_state = shell::kSkipOff;
  form.values.table.S(sys::kSkipButton) = sys::kButtonNormal;
  ui::DrawQuickButtons(form, ui::kToWindowPicture);
}

// The commands, in table order. Each reads its arguments from the end of its
// word on; the table below says how the step goes on after it.

// A command whose work needs nothing from its line.
template <void (*work)(TForm1&)>
void WithoutArguments(TForm1& form, std::string_view /*arguments*/) {
  work(form);
}

void NoEffect(TForm1& /*form*/, std::string_view /*arguments*/) {}

// Commands that open a dialog or a mode stop skipping and auto play first.
void StopSkip(TForm1& form, bool forced) {
  ui::StopSkipAndAuto(form, forced);
}

// "gra ": a close requested while the picture command ran is answered now.
StepResult DrawPicture(TForm1& form, std::string_view arguments) {
  render::CommandGra(form, arguments);
  return form.HandleAbortAfterPicture() ? StepResult::kEndStep : StepResult::kContinueStep;
}

void GoToLabel(TForm1& form, std::string_view arguments) {
  JumpToLabel(form.script, arguments);
}

void ClearPicture(TForm1& form, std::string_view arguments) {
  render::CommandClrb(form, AfterSeparator(arguments));
}

// "wait_v_end": only a machine that can play a voice waits for one.
void WaitForVoice(TForm1& form, std::string_view /*arguments*/) {
  if (form.flags.sound_output_present) form.flags.voice_wait = 1;
}

void OpenLoad(TForm1& form, std::string_view /*arguments*/) {
  StopSkip(form, false);
  persist::OpenLoadDialog(form);
}

void ClearGameState(TForm1& form, std::string_view /*arguments*/) {
  form.values.f_flags.ClearAll();
  form.values.t_flags.ClearAll();
  form.values.table.ClearGameValues();
}

void Mark(TForm1& form, std::string_view arguments) {
  MarkPassage(form, ParseCommandNumber(arguments));
}

void StartSleep(TForm1& form, std::string_view arguments) {
  const int ticks = ParseCommandNumber(arguments) / 30;
  form.flags.sleep_ticks = ticks == 0 ? -1 : ticks;
}

void ChooseInTree(TForm1& form, std::string_view arguments) {
  modes::CommandSeltree(form, AfterSeparator(arguments));
}

void OpenSave(TForm1& form, std::string_view /*arguments*/) {
  StopSkip(form, false);
  persist::OpenSaveDialog(form);
}

void BreakSkip(TForm1& form, std::string_view /*arguments*/) {
  StopSkip(form, true);
}

void SetChapterTitle(TForm1& form, std::string_view arguments) {
  form.values.names.Set(9, arguments);
}

// "backto": a save made while the next choice is pending resumes here.
void RememberResumePoint(TForm1& form, std::string_view /*arguments*/) {
  form.values.table.S(sys::kReturnPoint) = form.script.script_pos;
}

void StartMap(TForm1& form, std::string_view arguments) {
  StopSkip(form, false);
  modes::CommandMap(form, AfterSeparator(arguments));
}

void StartRoll(TForm1& form, std::string_view arguments) {
  StopSkip(form, true);
  modes::CommandRoll(form, arguments);
}

// "anim" NAME after a separator; "animq" NAME is the quick form.
void PlayAnimation(TForm1& form, std::string_view arguments) {
  const render::AnimationCommandText command = render::SplitAnimationCommand(arguments);
  render::CommandAnim(form, command.arguments, command.quick);
}

void EnterName(TForm1& form, std::string_view /*arguments*/) {
  StopSkip(form, false);
  text::CommandSetName(form);
}

void ShowSubtitle(TForm1& form, std::string_view /*arguments*/) {
  StopSkip(form, false);
  text::CommandSubtitle(form, form.script.Line());
}

void StartViewer(TForm1& form, std::string_view arguments) {
  StopSkip(form, true);
  modes::CommandViewer(form, AfterSeparator(arguments));
}

void ExitGame(TForm1& form, std::string_view /*arguments*/) {
  form.Close();
}

void SetTextWindowShown(TForm1& form, std::string_view arguments) {
  form.flags.text_window_shown = ParseCommandNumber(arguments) != 0 ? 1 : 0;
}

void StartEffect(TForm1& form, std::string_view arguments) {
  render::CommandEffect(form, AfterSeparator(arguments));
}

// "yaki" [N], 9 when nothing follows the word.
void StartJealousyMap(TForm1& form, std::string_view arguments) {
  modes::CommandYaki(form, arguments.empty() ? 9 : ParseCommandNumber(arguments));
}

using enum StepResult;

}  // namespace

// Adding a command is adding a row; the order is the match order.
constexpr std::array<Command, kCommandCount> kCommands = {{
    {"gra ", DrawPicture},  // ends the step when the player was asked about quitting
    {"music ", sound::CommandMusic, kContinueStep},
    {"voice ", sound::CommandVoice, kContinueStep},
    {"go ", GoToLabel, kContinueStep},
    {"clrb", ClearPicture, kContinueStep},
    {"select", WithoutArguments<CommandSelect>, kEndStep},
    {"clickmap ", CommandClickmap, kEndStep},
    {"switch", CommandSwitch, kEndStep},
    {"chain ", CommandChain, kEndStep},
    {"wait_v_end", WaitForVoice, kEndStep},
    {"string ", SetNameSlot, kContinueStep},
    {"calc ", RunAssignment, kContinueStep},
    {"if ", CommandIf},  // a command after the condition rewrites the line
    {"ptset ", render::CommandPtset, kContinueStep},
    {"call ", CommandCall, kEndStep},
    {"end", WithoutArguments<CommandEnd>, kEndStep},
    {"mode ", text::CommandMode, kEndStep},
    {"load", OpenLoad, kEndStep},
    {"gameinit", ClearGameState, kContinueStep},
    {"grb ", render::CommandGrb, kContinueStep},
    {"win_close", WithoutArguments<text::CommandWinClose>, kContinueStep},
    {"special ", render::CommandSpecial, kEndStep},
    {"gameclr", WithoutArguments<persist::CommandGameClear>, kContinueStep},
    {"partsload ", render::CommandPartsLoad, kContinueStep},
    {"movie ", NoEffect, kContinueStep},
    {"mark ", Mark, kContinueStep},
    {"get_max ", StoreLargestValue, kContinueStep},
    {"fix", WithoutArguments<render::CommandFix>, kContinueStep},
    {"sleep ", StartSleep, kEndStep},
    {"seltree", ChooseInTree, kEndStep},
    {"update", WithoutArguments<render::CommandUpdate>, kContinueStep},
    {"direct ", render::CommandDirect, kContinueStep},
    {"save", OpenSave, kEndStep},
    {"break", BreakSkip, kEndStep},
    {"win_open", WithoutArguments<text::CommandWinOpen>, kContinueStep},
    {"title ", SetChapterTitle, kContinueStep},
    {"backto", RememberResumePoint, kContinueStep},
    {"map", StartMap, kEndStep},
    {"return ", WithoutArguments<CommandReturn>, kEndStep},
    {"roll ", StartRoll, kEndStep},
    {"anim", PlayAnimation, kEndStep},
    {"shake", render::CommandShake, kEndStep},
    {"cjmp", CommandCjmp, kContinueStep},
    {"setname", EnterName, kEndStep},
    {"subtitle", ShowSubtitle, kEndStep},
    {"viewer", StartViewer, kEndStep},
    {"se ", sound::CommandSe, kContinueStep},
    {"seloop ", sound::CommandSeLoop, kContinueStep},
    {"seoff", WithoutArguments<sound::StopLoopingEffect>, kContinueStep},
    {"exitgame", ExitGame, kEndStep},
    {"rec", WithoutArguments<StartChoiceRecording>, kContinueStep},
    {"tw_set ", SetTextWindowShown, kContinueStep},
    {"exit", WithoutArguments<CommandExit>, kEndStep},
    {"obj_", render::CommandObject, kContinueStep},
    {"sroll", WithoutArguments<modes::CommandScrollRoll>, kEndStep},
    {"scroll ", render::CommandScroll, kEndStep},
    {"kaisou", WithoutArguments<modes::CommandRecollection>, kEndStep},
    {"chgprm", NoEffect, kEndStep},
    {"cgfull", WithoutArguments<UnlockWholeGallery>, kEndStep},
    {"effect", StartEffect, kEndStep},
    {"yaki", StartJealousyMap, kEndStep},
}};

namespace {

// Words are matched with ASCII case folded, so lower-case words let the
// checks below compare them as they stand.
constexpr bool EveryWordIsLowerCase() {
  return std::ranges::all_of(kCommands, [](const Command& command) {
    return !command.word.empty() &&
           std::ranges::none_of(command.word, [](char c) { return c >= 'A' && c <= 'Z'; });
  });
}

// A word that begins with an earlier word could never match ("exit" before
// "exitgame" would hide it); this also keeps every word unique.
constexpr bool EveryWordCanMatch() {
  for (std::size_t later = 0; later < kCommands.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (kCommands[later].word.starts_with(kCommands[earlier].word)) return false;
    }
  }
  return true;
}

constexpr std::array<std::string_view, kCommandCount> Words() {
  std::array<std::string_view, kCommandCount> words{};
  for (std::size_t i = 0; i < kCommands.size(); ++i) words[i] = kCommands[i].word;
  return words;
}

}  // namespace

static_assert(EveryWordIsLowerCase());
static_assert(EveryWordCanMatch());

constexpr std::array<std::string_view, kCommandCount> kCommandWords = Words();

int MatchCommand(std::string_view text) {
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (StartsWithIgnoringAsciiCase(text, kCommands[i].word)) return static_cast<int>(i);
  }
  return -1;
}

StepResult ExecuteCommand(TForm1& form, int number) {
  if (number < 0 || static_cast<std::size_t>(number) >= kCommands.size()) return kContinueStep;
  const Command& command = kCommands[static_cast<std::size_t>(number)];
  const std::string_view arguments = TextFrom(form.script.Line(), command.argument_offset);
  if (command.decision != nullptr) return command.decision(form, arguments);
  command.effect(form, arguments);
  return command.result;
}

}  // namespace vrd::script
