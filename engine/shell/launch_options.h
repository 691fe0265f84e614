// The command line of the game program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vrd::shell {

struct LaunchOptions {
  bool help = false;     // print the usage and leave
  bool version = false;  // print the version and leave
  bool headless = false;
  std::filesystem::path game_dir;     // empty: the program's own folder
  std::filesystem::path config_file;  // empty: the user's settings file
  std::uint32_t run_ms = 600000;
  std::uint32_t click_every_ms = 0;
  std::optional<std::uint32_t> seed;  // none: the platform's own
  std::vector<int> choices;           // 1-based answers to the pending choices, in order
  // Key presses at virtual times: "MS:KEY" items; KEY is a character, or
  // Enter, Escape, Space, Backspace, Tab, Ctrl, Up, Down, Left, Right, or a
  // controller's PadA, PadB, PadStart, PadL, PadR, PadUp, PadDown, PadLeft,
  // PadRight.
  std::vector<std::pair<std::uint32_t, std::string>> keys;
  std::filesystem::path dump_state;
  std::filesystem::path screenshot;
  std::uint32_t screenshots_every_ms = 0;
  std::filesystem::path screenshots_dir;
  // One line per script line run: virtual time, script, offset, the line.
  std::filesystem::path trace;
  // Actions for the dialogs a headless run opens, in order: "press:LABEL",
  // "check:LABEL:0|1", "number:LABEL:N", "text:LABEL:UTF8", "row:LABEL:N",
  // "activate:LABEL:N", "column:LABEL:N", "tab:LABEL", "key:KEY", "close".
  std::vector<std::string> dialog_actions;
  // Loads this slot (1-99) right after start-up, as the load dialog does.
  int load_slot = 0;
  // Or the automatic save this far from the newest ("auto" is 1, "auto2" the
  // one before it).
  int load_auto = 0;
  // Where saves and the player-wide files go; empty: the usual place.
  std::filesystem::path save_dir;
  bool integer_scaling = false;
  // For trying a game controller without one, in a window: "MS:BUTTON"
  // items (PadA ... PadRight, as --keys names them) a virtual controller
  // presses at those times after the window opened.
  std::vector<std::pair<std::uint32_t, std::string>> virtual_pad;
  // Print how long start-up took until the first frame reached the window.
  bool report_startup = false;
};

// Parses argv; on a usage error returns nullopt and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv,
                                                std::string& error);

inline constexpr const char* kUsage =
    "usage: vrd [--game-dir DIR] [--config FILE] [--save-dir DIR] [--integer-scale]\n"
    "           [--report-startup] [--virtual-pad MS:BUTTON,...]\n"
    "       vrd --headless [--game-dir DIR] [--config FILE] [--run-ms N] [--click-every MS]\n"
    "                      [--choose 1,2,...] [--keys MS:KEY,MS:KEY,...] [--seed N]\n"
    "                      [--dump-state FILE.json] [--screenshot FILE.png]\n"
    "                      [--screenshots-every MS DIR] [--trace FILE]\n"
    "                      [--load-slot N] [--save-dir DIR] [--dialog ACTION;ACTION...]\n"
    "       vrd --help | --version\n"
    "  --save-dir DIR  saves, save0.dat and kaiso.dat go to DIR (also in a window)\n"
    "  --keys ...      KEY: a character, Enter, Escape, Space, Backspace, Tab, Ctrl,\n"
    "                  Up, Down, Left, Right, F12, PrintScreen; a controller's PadA,\n"
    "                  PadB, PadStart, PadL, PadR, PadUp, PadDown, PadLeft, PadRight\n"
    "  --virtual-pad   plugs in a virtual controller that presses PadA ... PadRight at\n"
    "                  those milliseconds after the window opened (to try one without one)\n"
    "  --load-slot N   loads slot N (1-99) right after start-up, quietly; \"auto\" loads the\n"
    "                  newest automatic save, \"autoN\" the N-th newest (1-5)\n"
    "  --dialog ...    what the run does in the dialogs it opens, in order (labels as shown):\n"
    "                  press:LABEL  check:LABEL:0|1  number:LABEL:N  text:LABEL:TEXT\n"
    "                  row:LABEL:N  activate:LABEL:N  column:LABEL:N  tab:LABEL  key:KEY  close\n";

}  // namespace vrd::shell
