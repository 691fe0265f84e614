// Runs the engine on the headless platform's virtual clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/shell/launch_options.h"
#include "platform/dialog.h"
#include "platform/input.h"

namespace vrd {
class TForm1;
}
namespace vrd::platform {
class HeadlessPlatform;
}

namespace vrd::shell {

// Passes messages and ticks until `run_ms` virtual milliseconds have passed,
// the window closed, or play stands still. With `click_every_ms`, a left click
// on the play area arrives every that many milliseconds. Pending choices are
// answered from `choices` in order (1-based among the options shown), then
// with the first option.
struct HeadlessRun {
  std::uint32_t run_ms = 600000;
  std::uint32_t click_every_ms = 0;
  std::vector<int> choices;
  int load_slot = 0;  // loaded quietly once start-up has run, when not 0
  int load_auto = 0;  // the automatic save this far from the newest, likewise
};
void RunHeadless(TForm1& form, platform::HeadlessPlatform& platform, const HeadlessRun& run);

// Schedules key presses (down, the character typed, up) at virtual times,
// and a game controller's presses by the names PadA, PadB, PadStart, PadL,
// PadR (the shoulders), PadUp, PadDown, PadLeft and PadRight.
// False, with a message, for a key name that names nothing.
bool ScheduleKeys(platform::HeadlessPlatform& platform,
                  const std::vector<std::pair<std::uint32_t, std::string>>& keys,
                  std::string& error);

// A controller's button by the name --keys and --virtual-pad give it.
std::optional<platform::PadButton> PadButtonByName(std::string_view name);

// A key by the name --keys and --dialog give it: a character, or Enter,
// Escape, Space, Backspace, Tab, Ctrl, Up, Down, Left, Right.
std::optional<platform::Key> KeyByName(std::string_view name);

// A --dialog action ("press:LABEL", "row:LABEL:N", ...; labels and text in
// UTF-8); nullopt with a message when it names no action.
std::optional<platform::DialogAction> ParseDialogAction(std::string_view text, std::string& error);

// The whole headless program on `platform`: engine, run, dump and screenshot.
// Returns the process exit code.
int RunHeadlessProgram(platform::HeadlessPlatform& platform, const LaunchOptions& options,
                       const std::filesystem::path& program_folder,
                       const std::filesystem::path& settings_file);

}  // namespace vrd::shell
