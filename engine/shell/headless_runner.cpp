#include "engine/shell/headless_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "engine/archive/ascii.h"
#include "engine/persist/auto_save.h"
#include "engine/script/choices.h"
#include "engine/shell/frame_recorder.h"
#include "engine/shell/message_loop.h"
#include "engine/shell/state_dump.h"
#include "engine/shell/tform1.h"
#include "platform/file_io.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"
#include "platform/text_codec.h"

namespace vrd::shell {

namespace {

// Where the repeating click lands: the middle of the play area.
constexpr int kClickX = render::kScreenCentreX;
constexpr int kClickY = render::kScreenCentreY;

// A choice is ready for an answer once its command has built it and no
// dialog or effect holds the engine.
bool ChoiceReady(const TForm1& form) {
  const int kind = form.flags.choice_wait;
  return (kind == kChoiceCaptionList || kind == kChoiceFullScreenText || kind == kChoiceAreas) &&
         !form.flags.modal_busy && !form.flags.effect_busy;
}

struct NamedKey {
  const char* name;
  platform::Key key;
  char press;  // the character the key also types, 0 for none
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", platform::Key::Enter, 13},  {"Escape", platform::Key::Escape, 27},
    {"Space", platform::Key::Space, ' '}, {"Backspace", platform::Key::Backspace, 8},
    {"Tab", platform::Key::Tab, 0},       {"Ctrl", platform::Key::Ctrl, 0},
    {"Up", platform::Key::Up, 0},         {"Down", platform::Key::Down, 0},
    {"Left", platform::Key::Left, 0},     {"Right", platform::Key::Right, 0},
    {"F12", platform::Key::F12, 0},       {"PrintScreen", platform::Key::PrintScreen, 0},
};

// A game controller's buttons as --keys names them.
struct NamedPadButton {
  const char* name;
  platform::PadButton button;
};

constexpr NamedPadButton kPadButtons[] = {
    {"PadA", platform::PadButton::A},
    {"PadB", platform::PadButton::B},
    {"PadStart", platform::PadButton::Start},
    {"PadL", platform::PadButton::LeftShoulder},
    {"PadR", platform::PadButton::RightShoulder},
    {"PadUp", platform::PadButton::Up},
    {"PadDown", platform::PadButton::Down},
    {"PadLeft", platform::PadButton::Left},
    {"PadRight", platform::PadButton::Right},
};

// "TIME<TAB>SCRIPT<TAB>OFFSET<TAB>LINE": when the line ran, where it stands,
// and the line itself in UTF-8.
std::string TraceLine(std::uint32_t at_ms, const script::ScriptState& state) {
  std::string line = std::to_string(at_ms);
  line += '\t';
  line += platform::Cp932ToUtf8Lossy(state.script_name);
  line += '\t';
  line += std::to_string(state.line_start);
  line += '\t';
  line += platform::Cp932ToUtf8Lossy(state.Line());
  line += '\n';
  return line;
}

}  // namespace

namespace {

bool IsCharacterKey(std::string_view name) {
  return name.size() == 1 && static_cast<unsigned char>(name[0]) > 32 &&
         static_cast<unsigned char>(name[0]) < 127;
}

const NamedKey* FindNamedKey(std::string_view name) {
  const auto* found = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                   [&](const NamedKey& k) { return name == k.name; });
  return found == std::end(kNamedKeys) ? nullptr : found;
}

}  // namespace

std::optional<platform::PadButton> PadButtonByName(std::string_view name) {
  const auto* found = std::find_if(std::begin(kPadButtons), std::end(kPadButtons),
                                   [&](const NamedPadButton& pad) { return name == pad.name; });
  if (found == std::end(kPadButtons)) return std::nullopt;
  return found->button;
}

std::optional<platform::Key> KeyByName(std::string_view name) {
  if (IsCharacterKey(name)) {
    return static_cast<platform::Key>(static_cast<unsigned char>(AsciiUpper(name[0])));
  }
  const NamedKey* named = FindNamedKey(name);
  if (named == nullptr) return std::nullopt;
  return named->key;
}

bool ScheduleKeys(platform::HeadlessPlatform& platform,
                  const std::vector<std::pair<std::uint32_t, std::string>>& keys,
                  std::string& error) {
  for (const auto& key_press : keys) {
    // Named, not a structured binding: the lambda below captures it.
    const std::uint32_t at = key_press.first;
    const std::string& name = key_press.second;
    if (const std::optional<platform::PadButton> pad = PadButtonByName(name)) {
      platform::ScriptedEvent press;
      press.at_ms = at;
      press.kind = platform::ScriptedEvent::Kind::Pad;
      press.pad = *pad;
      platform.Schedule(press);
      continue;
    }
    const std::optional<platform::Key> key = KeyByName(name);
    if (!key) {
      error = "unknown key " + name;
      return false;
    }
    platform::ScriptedEvent down;
    down.at_ms = at;
    down.kind = platform::ScriptedEvent::Kind::KeyDown;
    down.key = *key;
    const char press = IsCharacterKey(name) ? name[0] : FindNamedKey(name)->press;
    platform.Schedule(down);
    if (press != 0) {
      platform::ScriptedEvent typed = down;
      typed.kind = platform::ScriptedEvent::Kind::KeyPress;
      typed.ch = press;
      platform.Schedule(typed);
    }
    platform::ScriptedEvent up = down;
    up.kind = platform::ScriptedEvent::Kind::KeyUp;
    platform.Schedule(up);
  }
  return true;
}

std::optional<platform::DialogAction> ParseDialogAction(std::string_view text, std::string& error) {
  using Kind = platform::DialogAction::Kind;
  struct Form {
    const char* word;
    Kind kind;
    bool label;
    bool number;
  };
  static constexpr Form kForms[] = {
      {"press", Kind::Press, true, false},       {"check", Kind::SetChecked, true, true},
      {"number", Kind::SetNumber, true, true},   {"text", Kind::SetText, true, false},
      {"row", Kind::ClickRow, true, true},       {"activate", Kind::ActivateRow, true, true},
      {"column", Kind::ClickColumn, true, true}, {"tab", Kind::ShowTab, true, false},
      {"key", Kind::PressKey, false, false},     {"close", Kind::Close, false, false},
  };
  const std::size_t colon = text.find(':');
  const std::string_view word = text.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  const auto* form = std::find_if(std::begin(kForms), std::end(kForms),
                                  [&](const Form& f) { return word == f.word; });
  auto fail = [&](const char* why) {
    error = "--dialog: " + std::string(text) + ": " + why;
    return std::nullopt;
  };
  if (form == std::end(kForms)) return fail("no such action");
  platform::DialogAction action;
  action.kind = form->kind;
  if (form->kind == Kind::PressKey) {
    const auto key = KeyByName(rest);
    if (!key) return fail("no such key");
    action.key = *key;
    return action;
  }
  if (!form->label) return action;
  if (rest.empty()) return fail("needs a label");
  if (form->kind == Kind::SetText) {
    const std::size_t second = rest.find(':');
    if (second == std::string_view::npos) return fail("needs a label and a text");
    action.label = platform::Utf8ToCp932Lossy(rest.substr(0, second));
    action.text = platform::Utf8ToCp932Lossy(rest.substr(second + 1));
    return action;
  }
  if (!form->number) {
    action.label = platform::Utf8ToCp932Lossy(rest);
    return action;
  }
  const std::size_t last = rest.rfind(':');
  if (last == std::string_view::npos) return fail("needs a label and a number");
  const std::string_view digits = rest.substr(last + 1);
  int number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return fail("needs a whole number at the end");
  }
  action.label = platform::Utf8ToCp932Lossy(rest.substr(0, last));
  action.number = number;
  return action;
}

void RunHeadless(TForm1& form, platform::HeadlessPlatform& platform, const HeadlessRun& run) {
  const std::uint32_t start = platform.TickCount();
  const std::uint32_t period = run.click_every_ms;
  // The clicks go through the platform's queue, so they reach transitions,
  // fades and other loops that pump messages, as a player's clicks would.
  // While a choice waits for its answer they hold off, as a player's would:
  // every click restarts the click guard, under which a choice takes no answer.
  bool clicking = false;
  auto keep_clicking = [&](bool on) {
    if (period == 0 || on == clicking) return;
    clicking = on;
    const std::uint32_t next = start + ((platform.TickCount() - start) / period + 1) * period;
    platform.RepeatClick(next, on ? period : 0, kClickX, kClickY);
  };
  keep_clicking(true);
  std::size_t next_choice = 0;
  // A choice is answered with the pointer, as a player would: a move onto the
  // option, then a click. Should that not take (an option without a place to
  // point at, or a click the choice ignored), it is chosen directly.
  bool pointer_answer_sent = false;
  std::uint32_t answered_serial = 0;
  int pending_load = run.load_slot;
  int pending_auto = run.load_auto;
  while (!form.Closed() && platform.TickCount() - start < run.run_ms) {
    RunOnePass(form);
    // Once start-up has run (the first tick loads "main"), as a load chosen
    // in the dialog at the title would.
    if (pending_load != 0 && !form.flags.start_pending) {
      if (persist::LoadSlot(form, pending_load, true) == persist::LoadResult::Missing) {
        std::fprintf(stderr, "vrd: slot %d holds no save\n", pending_load);
      }
      pending_load = 0;
    }
    if (pending_auto != 0 && !form.flags.start_pending) {
      const std::vector<persist::AutoSlotInfo> saves = persist::ListAutoSlots(form);
      if (static_cast<std::size_t>(pending_auto) > saves.size()) {
        std::fprintf(stderr, "vrd: there is no automatic save %d\n", pending_auto);
      } else {
        persist::LoadSlot(form, saves[static_cast<std::size_t>(pending_auto - 1)].slot, true);
      }
      pending_auto = 0;
    }
    keep_clicking(!ChoiceReady(form));
    // Events scheduled for later (keys at given times) do not hold the
    // answer back: they arrive when their time comes, as a player's would.
    const bool ready = ChoiceReady(form) && !platform.HasEventsDue() && form.flags.click_guard == 0;
    const int answer = next_choice < run.choices.size() ? run.choices[next_choice] : 1;
    if (pointer_answer_sent) {
      if (!ChoiceReady(form) || form.script.choices.serial != answered_serial) {
        pointer_answer_sent = false;
        ++next_choice;
      } else if (ready) {
        script::ChooseOption(form, answer);
        pointer_answer_sent = false;
        ++next_choice;
      }
    } else if (ready) {
      if (const auto point = script::PointOnOption(form, answer)) {
        platform::ScriptedEvent move;
        move.at_ms = platform.TickCount();
        move.kind = platform::ScriptedEvent::Kind::MouseMove;
        move.x = point->x;
        move.y = point->y;
        platform.Schedule(move);
        platform.ScheduleClick(platform.TickCount(), point->x, point->y);
        pointer_answer_sent = true;
        answered_serial = form.script.choices.serial;
      } else {
        script::ChooseOption(form, answer);
        ++next_choice;
      }
    }
    if (!platform.HasPendingEvents() && PlayStandsStill(form)) break;
  }
  keep_clicking(false);
}

int RunHeadlessProgram(platform::HeadlessPlatform& platform, const LaunchOptions& options,
                       const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file) {
  if (options.seed) platform.SetRandomSeed(*options.seed);
  platform.SetTellMessageBoxes(true);
  std::optional<platform::FileWriter> trace;
  if (!options.trace.empty()) {
    platform::FileStatus status;
    trace = platform::FileWriter::Create(options.trace, &status);
    if (!trace) {
      std::fprintf(stderr, "vrd: %s: %s\n", options.trace.c_str(), status.Message().c_str());
      return 1;
    }
  }
  platform::SettingsStore settings(settings_file);
  TForm1 form(platform, settings, program_folder);
  if (trace) {
    form.script.line_observer = [&trace, &platform](const script::ScriptState& state) {
      trace->Append(TraceLine(platform.TickCount(), state));
    };
  }
  std::optional<FrameRecorder> recorder;
  if (options.screenshots_every_ms != 0) {
    recorder.emplace(options.screenshots_dir, options.screenshots_every_ms, platform.TickCount());
    platform.SetFrameObserver([&recorder](const platform::FrameView& frame, std::uint32_t at_ms) {
      recorder->OnPresent(frame, at_ms);
    });
  }
  std::string key_error;
  if (!ScheduleKeys(platform, options.keys, key_error)) {
    std::fprintf(stderr, "vrd: %s\n", key_error.c_str());
    return 2;
  }
  for (const std::string& text : options.dialog_actions) {
    const auto action = ParseDialogAction(text, key_error);
    if (!action) {
      std::fprintf(stderr, "vrd: %s\n", key_error.c_str());
      return 2;
    }
    platform.QueueDialogAction(*action);
  }
  form.persist.save_dir_override = options.save_dir;
  form.FormCreate();
  RunHeadless(form, platform,
              {options.run_ms, options.click_every_ms, options.choices, options.load_slot,
               options.load_auto});
  if (recorder) recorder->FlushUntil(platform.TickCount());
  // A run that ends without closing the window still keeps the player-wide
  // data, as closing would, so a later run carries on from it.
  if (!form.Closed()) persist::SaveGlobalData(form);

  // A game that could not start has said why (its message box and the problem
  // log); the run fails so that a batch of runs notices.
  int exit_code = form.GameDataUnusable() ? 1 : 0;
  if (!options.dump_state.empty()) {
    if (!platform::WriteWholeFile(options.dump_state, DumpStateJson(form, platform.TickCount()))) {
      std::fprintf(stderr, "vrd: cannot write %s\n", options.dump_state.c_str());
      exit_code = 1;
    }
  }
  if (trace) {
    if (const platform::FileStatus status = trace->Close(); !status.ok()) {
      std::fprintf(stderr, "vrd: %s: %s\n", options.trace.c_str(), status.Message().c_str());
      exit_code = 1;
    }
  }
  if (recorder && !recorder->ok()) {
    std::fprintf(stderr, "vrd: cannot write frames into %s\n", options.screenshots_dir.c_str());
    exit_code = 1;
  }
  if (!options.screenshot.empty() &&
      !platform::WritePng(options.screenshot, form.screen.pb.View())) {
    std::fprintf(stderr, "vrd: cannot write %s\n", options.screenshot.c_str());
    exit_code = 1;
  }
  return exit_code;
}

}  // namespace vrd::shell
