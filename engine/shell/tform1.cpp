/*
 * Runs the game's main form from start-up to closing. FormCreate reads the settings and has
 * InitEngine build the engine state; the first script tick of AppIdle then calls StartPlay, which
 * loads the script main. From there AppIdle steps the script, while Timer1Timer ends the text,
 * voice and page waits that hold it, the two meeting in the flags. Code that can't go on sets
 * fatal_stop, and the next script tick closes the form without asking.
 */
#include "engine/shell/tform1.h"

#include <algorithm>

#include "engine/persist/auto_save.h"
#include "engine/script/choices.h"
#include "engine/script/interpreter.h"
#include "engine/script/script_loader.h"
#include "engine/shell/messages.h"
#include "engine/sound/music.h"
#include "engine/text/message_window.h"
#include "engine/ui/settings_dialog.h"
#include "platform/file_io.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"

namespace vrd {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

// platform and settings are held by reference and used again in the destructor, so both must
// outlive the form. The form hands out its own address as event sink and so must stay where it is.
TForm1::TForm1(platform::Platform& platform_in, platform::SettingsStore& settings_in,
               std::filesystem::path program_folder_in)
    : platform(platform_in), settings(settings_in), program_folder(std::move(program_folder_in)) {
  platform.SetEventSink(this);
  shell::ShowSettingsProblems(settings, platform);
}

TForm1::~TForm1() {
  settings.SetProblemListener(nullptr);
  if (platform.Sink() == this) platform.SetEventSink(nullptr);
}

MessageResult TForm1::MessageBoxUtf8(std::string_view message, std::string_view caption,
                                     MessageButtons buttons, MessageIcon icon) {
  return platform.ShowMessageBox(platform::Utf8ToCp932Lossy(message),
                                 platform::Utf8ToCp932Lossy(caption), buttons, icon);
}

void TForm1::FormCreate() {
  flags.fatal_stop = 0;
  // The settings hold CP932 text, the program folder's name is UTF-8.
  shell::ReadFolderSettings(settings, platform::Utf8ToCp932Lossy(program_folder.string()), config);
  // No early return: InitEngine still runs, and StartPlay closes the form on the first script tick
  // because fatal_stop is set.
  if (config.game_dir == "NULL") {
    MessageBoxUtf8(shell::kSetupFirstText, shell::kSetupFirstCaption, MessageButtons::Ok,
                   MessageIcon::Stop);
    flags.fatal_stop = 1;
  }
  InitEngine();
  platform.SetTitle(platform::Utf8ToCp932Lossy(shell::kApplicationTitle));
}

// Order matters here: system values are cleared before the configuration is copied into them, and
// flags and unlocks before LoadGlobalData, so that no clear wipes what was loaded. Unusable game
// data doesn't end the method; it runs through and leaves fatal_stop for the first tick.
void TForm1::InitEngine() {
  // The pixel routines pick their processor paths themselves.
  random.Seed(platform.RandomSeed());
  values.table.ClearSystemValues();
  // Archives and data files are resolved against the program folder rather
  // than by changing the process's current folder.
  flags.sound_output_present = platform.HasSoundOutput();
  if (!platform::IsFolder(program_folder)) {
    StopForUnusableGameData("the game folder " + program_folder.string() + " does not exist");
  } else if (!platform::IsRegularFile(program_folder / archive::kScenarioArchive)) {
    StopForUnusableGameData("the game folder " + program_folder.string() +
                            " holds no scenario archive (" + archive::kScenarioArchive + ")");
  }

  const platform::ScreenSize screen_size = platform.GetScreenSize();
  shell::LoadConfiguration(settings, screen_size.width, screen_size.height, config);
  values.table.S(sys::kDatePanel) = config.date_panel;
  values.table.S(sys::kWindowStyle) = config.txw_style;
  // Only the position comes from the settings: the window's size is the one
  // the player gave it last time, which the platform brings back itself.
  platform.SetWindowRect({config.left, config.top, 0, 0});
  ui::ApplyWindowScaling(*this);
  platform.SetGameControllers(config.game_pad != 0);
  flags.screen_mode = config.smode;
  if (flags.screen_mode == shell::kScreenWindowed && screen_size.width <= 600) {
    flags.screen_mode = shell::kScreenBorderless;
  }

  text::CreateTextFont(*this);
  render::AllocateScreenPictures(screen);
  screen.pb.Fill(0, 0, 0);

  archive::BuildScenarioIndexes(archives, program_folder);
  // A scenario archive with nothing readable in it would leave a black window
  // for ever; its damage has been told already.
  if (!game_data_unusable_ && archives.scenario.empty() && !archives.scenario.damage.empty()) {
    StopForUnusableGameData((program_folder / archive::kScenarioArchive).string() +
                            " is damaged; the game cannot start");
  }
  archive::BuildMediaIndexes(archives, program_folder, platform::PathFromCp932(config.cd_dir));

  render::CreateSystemPictures(*this);

  script.AllocateBuffers();
  ResetScriptState();

  values.f_flags.ClearAll();
  values.e_flags.ClearAll();
  values.gallery_unlocks.ClearAll();
  values.recollection_unlocks.ClearAll();
  values.table.ClearGameValues();
  values.save_side_block.fill(0);

  values.table.S(sys::kClearCount) = config.clear_count;
  persist::LoadGlobalData(*this);
  text::ClearBacklog(*this);

  auto& s = values.table;
  s.S(sys::kGameState) = sys::kStateTitle;
  s.S(sys::kMusicPlaying) = 0;
  s.S(sys::kFullTextDarkness) = 8;
  ui::RefreshButtonPanel(*this);
  s.S(sys::kLeftSlotX) = 250;
  s.S(sys::kRightSlotX) = 550;
  s.S(sys::kRememberedAutoSpeed) = 5;
  flags.text_window_shown = 0;
  flags.confirm_pending = shell::kConfirmNone;
  flags.backlog_open = 0;
  flags.effect_busy = 0;
  flags.abort_request = shell::kAbortNone;
  s.S(sys::kFullScreenText) = 0;
  s.S(sys::kChoiceRecordState) = sys::kRecordOff;
  s.S(sys::kRecordedChoices) = s.S(sys::kReplayPosition) = 0;

  values.names.ClearAll();
  values.names.Set(0, config.player_name);
  values.names.Set(1, config.player_name2);
  s.S(sys::kStartupScratch) = 0;

  flags.start_pending = 1;
  render::ClearObjectSlots(*this);
  modes::InitGallery(*this);
  modes::InitScenarioTree(*this);
  modes::InitRecollection(*this);
  modes::InitMap(*this);
}

void TForm1::ResetScriptState() {
  text::ResetTextPosition(*this);
  flags.wait_kind = shell::kWaitNone;
  flags.text_delay_ticks = 0;
  flags.choice_wait = shell::kChoiceNone;
}

void TForm1::StartPlay() {
  if (flags.fatal_stop) {
    Close();
    return;
  }
  screen.pb.Fill(0, 0, 0);
  screen.display_buffer = screen.pb;
  render::PresentPB(*this);
  if (flags.screen_mode != shell::kScreenWindowed) ApplyScreenMode();
  text::ApplyTextFont(*this);
  script.call_depth = 0;
  script.script_name = "main";
  if (!script::LoadScript(*this, "main", script::ScriptTarget::Running)) {
    const std::string scenario = (program_folder / archive::kScenarioArchive).string();
    // FindEntry gives a negative number for a name it doesn't find. A main that is listed but
    // won't load, or damage in either archive, ends the program; an archive that just lacks main
    // is reported and play goes on without a script.
    const bool main_listed = archive::FindEntry(archives.scenario, "main") >= 0 ||
                             archive::FindEntry(archives.scenario_override, "main") >= 0;
    if (main_listed || !archives.scenario.damage.empty() ||
        !archives.scenario_override.damage.empty()) {
      StopForUnusableGameData("the first script (MAIN) cannot be loaded from " + scenario +
                              "; the game cannot start");
      Close();
      return;
    }
    // A sound archive without the script leaves play stopped on a black screen,
    // as it always has; whoever made the game hears why.
    platform::ReportProblemOnce("no-main:" + scenario,
                                scenario + " holds no script MAIN; there is nothing to play");
  }
  sound::StartSoundSystem(*this);
}

// Reports the exact reason, shows the player the general text, then marks the form.
// game_data_unusable_ keeps InitEngine from showing a second box when it later looks at the
// archive's damage.
void TForm1::StopForUnusableGameData(const std::string& why) {
  platform::ReportProblemOnce("game-data:" + program_folder.string(), why);
  MessageBoxUtf8(shell::kNoGameDataText, shell::kNoGameDataCaption, MessageButtons::Ok,
                 MessageIcon::Stop);
  flags.fatal_stop = 1;
  game_data_unusable_ = true;
}

namespace {

// In auto play a script step takes 5 ms per speed step plus 15 ms. A fast
// enough (negative) speed puts the end of the step before its start: no sleep
// then, yet the step still lasts a millisecond, so a script looping without
// waits lets the clock move (a headless run's clock moves only by sleeping)
// instead of spinning the processor.
std::uint32_t AutoStepPeriodMs(std::int32_t auto_speed) {
  constexpr std::int64_t kMsPerSpeed = 5;
  constexpr std::int64_t kBaseMs = 15;
  constexpr std::int64_t kShortestMs = 1;
  // Worked in 64 bits so the product can't overflow. A timed speed of 3 gives 30 ms; -4 gives -5,
  // which is raised to 1.
  const std::int64_t period = std::int64_t{sys::TimedAutoSpeed(auto_speed)} * kMsPerSpeed + kBaseMs;
  return static_cast<std::uint32_t>(std::max(period, kShortestMs));
}

}  // namespace

// Does at most one step of the current mode, then sleeps off the rest of the period, 30 ms or the
// auto-play one. An open backlog or a pending confirmation suspends the mode but not the pacing.
void TForm1::AppIdle() {
  const std::uint32_t t0 = platform.TickCount();
  if (flags.click_guard > 0) --flags.click_guard;

  // Work already done counts toward the period: after 12 ms of a 30 ms tick it sleeps 18, after 30
  // or more not at all.
  auto pace = [&](std::uint32_t period) {
    const std::uint32_t elapsed = platform.TickCount() - t0;
    if (elapsed < period) platform.Sleep(period - elapsed);
  };

  if (!flags.backlog_open && flags.confirm_pending == shell::kConfirmNone) {
    switch (flags.run_mode) {
      case shell::kModeMap:
        modes::MapTick(*this);
        break;
      case shell::kModeViewer:
        modes::ViewerTick(*this);
        break;
      case shell::kModeScript: {
        if (flags.start_pending) {
          StartPlay();
          flags.start_pending = 0;
          break;
        }
        if (flags.modal_busy) break;
        random.Next();  // the sequence advances once per script tick
        if (flags.fatal_stop) {
          Close();
          if (closed_) return;
        }
        // Skipping clears the wait before the tests below, so the script can step in this same
        // tick. Choices, text delays and voice waits still hold it.
        if (flags.skip_state != shell::kSkipOff) {
          if (shell::WaitEndsPage(flags.wait_kind)) text::StartNewTextPage(*this);
          flags.wait_kind = shell::kWaitNone;
        }
        if (flags.choice_wait != shell::kChoiceNone || flags.text_delay_ticks != 0 ||
            flags.wait_kind != shell::kWaitNone || flags.voice_wait != 0) {
          break;
        }
        // A negative count isn't lowered, so it holds the script until other code changes it.
        if (flags.sleep_ticks != 0) {
          if (flags.sleep_ticks > 0) --flags.sleep_ticks;
          break;
        }
        if (script.running == 1) script::StepScript(*this);
        if (closed_) return;
        const std::int32_t auto_speed = values.table.S(sys::kAutoSpeed);
        if (auto_speed != 0) {
          pace(AutoStepPeriodMs(auto_speed));
          return;
        }
        break;
      }
      default:
        break;
    }
  }
  pace(30);
}

// Music is refilled before the early returns, so it keeps going in whatever mode the form is in.
// The rest lets a voice wait, a text delay or a page wait run out, after which AppIdle finds the
// script free to step.
void TForm1::Timer1Timer() {
  ++flags.timer_ticks;
  sound::RefillMusic(*this);
  if (flags.run_mode == shell::kModeYaki) {
    modes::JealousyTimerTick(*this);
    return;
  }
  if (flags.backlog_open || flags.modal_busy || flags.run_mode != shell::kModeScript) return;
  if (flags.choice_wait != shell::kChoiceNone && flags.confirm_pending == shell::kConfirmNone) {
    return;
  }
  // Lifted before the returns below, since a text delay or the absence of a wait would otherwise
  // keep voice_wait set after the voice has ended.
  if (!sound::IsVoicePlaying(*this)) flags.voice_wait = 0;
  if (flags.text_delay_ticks > 0) {
    --flags.text_delay_ticks;
    return;
  }
  if (flags.wait_kind == shell::kWaitNone) return;
  if (values.table.S(sys::kAutoSpeed) == 0) {
    if (flags.wait_kind != shell::kWaitPageNoMarker) text::AnimateClickWait(*this);
    return;
  }
  const bool voice_playing = sound::IsVoicePlaying(*this);
  // A playing voice holds auto_wait at 1: it goes to 0 and back to 1 within each tick. Once the
  // voice stops, the next tick takes it to 0 and the wait ends. Without a voice, a count of 3 ends
  // the wait on the third tick.
  if (flags.auto_wait == 0 && voice_playing) flags.auto_wait = 1;
  if (flags.auto_wait > 0) {
    --flags.auto_wait;
    if (flags.auto_wait == 0 && voice_playing) flags.auto_wait = 1;
  }
  if (flags.auto_wait != 0) return;
  if (shell::WaitEndsPage(flags.wait_kind)) {
    if (flags.text_window_shown || values.table.S(sys::kFullScreenText) != 0) {
      text::StartNewTextPage(*this);
    }
  }
  flags.wait_kind = shell::kWaitNone;
}

// True lets the form close. Global data is saved before the question, so it is kept even if the
// player then cancels.
bool TForm1::FormCloseQuery() {
  if (flags.fatal_stop) return true;
  persist::SaveGlobalData(*this);
  // The question is put off: HandleAbortAfterPicture finds the request and asks it there.
  if (flags.effect_busy) {
    flags.abort_request = shell::kAbortAskQuit;
    return false;
  }
  if (flags.modal_busy) return false;
  script.running = 0;
  modes::HoldEndRoll(*this, true);
  const bool confirmed =
      MessageBoxUtf8(shell::kQuitQuestion, shell::kConfirmCaption, MessageButtons::OkCancel,
                     MessageIcon::Question) == MessageResult::Ok;
  if (confirmed) {
    flags.abort_request = shell::kAbortCutShort;
    modes::StopEndRoll(*this);
  }
  modes::HoldEndRoll(*this, false);
  if (flags.run_mode == shell::kModeScrollRoll) modes::StopScrollingRoll(*this);
  script.running = 1;
  return confirmed;
}

void TForm1::FormDestroy() {
  sound::StopMusic(*this);
  if (flags.full_screen_active != shell::kScreenWindowed) RestoreWindowMode();
}

// May leave the form open: a cancel, a running effect or a busy dialog makes FormCloseQuery return
// false before anything is torn down. Callers look at Closed() or closed_ afterwards.
void TForm1::Close() {
  if (closed_) return;
  if (!FormCloseQuery()) return;
  persist::AutoSave(*this);
  FormDestroy();
  closed_ = true;
}

// Like Close, but without the question and without regard to a running effect or dialog. With
// kAbortCutShort set, HandleAbortAfterPicture returns true without asking.
void TForm1::CloseWithoutAsking() {
  if (closed_) return;
  // As FormCloseQuery: a program told to stop (FatalStop) saves nothing.
  if (!flags.fatal_stop) {
    persist::SaveGlobalData(*this);
    persist::AutoSave(*this);
  }
  flags.abort_request = shell::kAbortCutShort;
  FormDestroy();
  closed_ = true;
}

// True means a request was pending, not that the player agreed. On Ok fatal_stop is set, so the
// next script tick closes the form with no second question.
bool TForm1::HandleAbortAfterPicture() {
  if (flags.abort_request == shell::kAbortNone) return false;
  if (flags.abort_request == shell::kAbortAskQuit) {
    script.running = 0;
    screen.previous_screen = screen.display_buffer;
    if (MessageBoxUtf8(shell::kQuitQuestion, shell::kConfirmCaption, MessageButtons::OkCancel,
                       MessageIcon::Question) == MessageResult::Ok) {
      flags.fatal_stop = 1;
    }
    screen.display_buffer = screen.previous_screen;
    render::PresentDisplay(*this);
    script.running = 1;
  }
  flags.abort_request = shell::kAbortNone;
  return true;
}

// Enters the wanted mode once. The guard on full_screen_active also protects saved_window_: a
// second call would store the full-screen rectangle over the window's.
void TForm1::ApplyScreenMode() {
  if (flags.full_screen_active != shell::kScreenWindowed ||
      flags.screen_mode == shell::kScreenWindowed) {
    return;
  }
  saved_window_ = platform.GetWindowRect();
  const auto mode = flags.screen_mode == shell::kScreenFull ? platform::ScreenMode::FullScreen
                                                            : platform::ScreenMode::Borderless;
  if (!platform.EnterScreenMode(mode)) {
    // The switch failed: the window stays as it was.
    return;
  }
  // Both modes are undone by RestoreWindowMode; the borderless one is undone
  // without a display-mode change.
  flags.full_screen_active =
      flags.screen_mode == shell::kScreenFull ? shell::kScreenFull : shell::kScreenBorderless;
}

// Leaves the screen mode before setting the rectangle, so that the saved position applies to the
// ordinary window.
void TForm1::RestoreWindowMode() {
  if (flags.full_screen_active == shell::kScreenWindowed) return;
  platform.LeaveScreenMode();
  flags.full_screen_active = shell::kScreenWindowed;
  platform.SetWindowRect(saved_window_);
}

}  // namespace vrd
