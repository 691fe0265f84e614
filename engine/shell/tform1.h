// The engine object: the main window's handlers and all engine state, one
// member per subsystem.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/archive/archive_set.h"
#include "engine/modes/modes.h"
#include "engine/persist/persist.h"
#include "engine/render/screen.h"
#include "engine/script/script_state.h"
#include "engine/script/value_table.h"
#include "engine/shell/configuration.h"
#include "engine/shell/engine_flags.h"
#include "engine/shell/engine_random.h"
#include "engine/shell/input_state.h"
#include "engine/sound/sound.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"
#include "platform/platform.h"
#include "platform/settings_store.h"

namespace vrd {

class TForm1 : public platform::EventSink {
 public:
  // `program_folder` is where the archives and data files live.
  TForm1(platform::Platform& platform, platform::SettingsStore& settings,
         std::filesystem::path program_folder);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Lifecycle
  void FormCreate();
  void InitEngine();
  void StartPlay();
  void ResetScriptState();
  void AppIdle();
  bool FormCloseQuery();
  void FormDestroy();
  // Runs the closing sequence; the window closes when FormCloseQuery lets it.
  void Close();
  // Closes with what closing saves and without the quit question: a running
  // effect is cut short and nothing refuses.
  void CloseWithoutAsking() override;
  bool Closed() const { return closed_; }
  // The game folder is missing, holds no scenario archive, or the scenario
  // cannot be read: the engine said so and stopped instead of playing.
  bool GameDataUnusable() const { return game_data_unusable_; }
  void ApplyScreenMode();
  void RestoreWindowMode();
  // After a picture command: a close requested during its effect asks the
  // quit question now. Returns true when the command must end the step.
  bool HandleAbortAfterPicture();

  // The window-off view: the picture without the message window until a
  // click or "W". These two and the window events below, except the timer,
  // are defined in input_routing.cpp.
  void WindowOffView();
  void WindowOnAgain();

  // Window events
  void PBMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y) override;
  void PBMouseMove(platform::ShiftState shift, int x, int y) override;
  void PBMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y) override;
  void FormKeyDown(platform::Key key, platform::ShiftState shift) override;
  void FormKeyUp(platform::Key key, platform::ShiftState shift) override;
  void FormKeyPress(char ch) override;
  void FormMouseWheel(platform::ShiftState shift, int delta, int x, int y) override;
  void StripButtonClick(int id) override;
  // A controller: A and B click at the pointer, the directions move between
  // what it can light up (or scroll a backlog), Start is the system menu's
  // key, the shoulders skip and auto play. Nothing with "GamePad" off.
  void PadButtonDown(platform::PadButton button) override;
  void CloseRequested() override { Close(); }
  void Timer1Timer() override;

  // Shows a message box with texts given in UTF-8 (converted for the platform).
  platform::MessageResult MessageBoxUtf8(std::string_view message, std::string_view caption,
                                         platform::MessageButtons buttons,
                                         platform::MessageIcon icon);

  platform::Platform& platform;
  platform::SettingsStore& settings;
  const std::filesystem::path program_folder;

  shell::EngineFlags flags;
  shell::InputState input;
  shell::Configuration config;
  shell::EngineRandom random;
  archive::ArchiveSet archives;
  script::ScriptState script;
  script::ScriptValues values;
  render::Screen screen;
  text::TextState text;
  sound::SoundState sound;
  ui::UiState ui;
  persist::PersistState persist;
  modes::ModesState modes;

 private:
  // Tells `why` (UTF-8) on standard error and in the problem log, shows the
  // engine's own message box and stops.
  void StopForUnusableGameData(const std::string& why);

  bool closed_ = false;
  bool game_data_unusable_ = false;
  platform::WindowRect saved_window_{};
};

}  // namespace vrd
