// What the three installation programs share on their command lines and in
// their headless mode.
//
// Headless, a program opens no window: the controls are operated and every
// question is answered by the lines of an answers file, and each question is
// printed with the answer it got. The mode travels to the programs it starts
// through the environment, so a whole hand-over (launcher, installer, launcher
// again) runs headless from one command:
//   VRD_INSTALLER_HEADLESS=1         set by --headless
//   VRD_INSTALLER_ANSWERS=FILE       set by --answers FILE
//   VRD_MOUNTS=FILE                  set by --mounts FILE: the mount table read
//                                    in place of /proc/self/mounts
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/settings_store.h"

namespace vrd::installer {

struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::filesystem::path answers;
  std::vector<std::string> arguments;  // everything else, in order
};

// Reads the shared options and puts them into the environment for the
// programs this one starts. nullopt with `error` set on a bad option.
std::optional<ProgramOptions> ParseProgramOptions(int argc, char** argv, std::string& error);

// What each program says about itself.
struct ProgramText {
  std::string_view name;         // "setup"
  std::string_view usage;        // the top of --help, up to "Options:"
  std::string_view script_help;  // its part of the answers file, for --help
  bool takes_arguments = false;  // plain arguments besides the options
};

// The common start of the three programs: the options, --help and --version.
// Returns the options when the program goes on; else nullopt with `exit_code`
// set (0 after --help or --version, 2 after a bad option, having said why).
std::optional<ProgramOptions> StartProgram(int argc, char** argv, const ProgramText& text,
                                           int& exit_code);

// One line of a program's part of an answers file.
struct ScriptLine {
  std::string verb;
  std::string argument;  // the rest of the line, blanks trimmed
};

// The lines under "[program]" in the answers file ('#' starts a comment).
// nullopt when the file cannot be read.
std::optional<std::vector<ScriptLine>> LoadScript(const std::filesystem::path& file,
                                                  std::string_view program);
// The program's lines of the answers file its options name (none without
// one); nullopt, having said why, when the file cannot be read.
std::optional<std::vector<ScriptLine>> ProgramScript(const ProgramOptions& options,
                                                     std::string_view program);

// How the installer and the removal program go on once their environment is
// known: with the player's settings, in the window, or headless by the lines of
// the answers file (exit code 2, having said why, when it cannot be read).
// Headless, the programs they start are waited for.
template <typename Environment>
struct ProgramRun {
  int (*window)(Environment, platform::SettingsStore&);
  int (*script)(const std::vector<ScriptLine>&, Environment, platform::SettingsStore&);
};
template <typename Environment>
int RunWindowOrScript(const ProgramOptions& options, std::string_view program,
                      Environment environment, const ProgramRun<Environment>& run) {
  platform::SettingsStore settings(platform::SettingsStore::DefaultPath());
  environment.wait_for_children = options.headless;
  if (!options.headless) return run.window(std::move(environment), settings);
  const auto lines = ProgramScript(options, program);
  if (!lines) return 2;
  return run.script(*lines, std::move(environment), settings);
}

// Modal questions: the window's popups, or the answers file's "answer" lines.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual platform::MessageResult Ask(std::string_view title, std::string_view text,
                                      platform::MessageButtons buttons,
                                      platform::MessageIcon icon) = 0;
};

// Answers from a queue filled by "answer yes|no|ok|cancel" lines. A question
// with nothing queued gets the answer that cancels. Each question and its
// answer is printed on standard output as "PROGRAM: [TITLE] TEXT -> ANSWER".
class ScriptedDialogs : public Dialogs {
 public:
  explicit ScriptedDialogs(std::string program) : program_(std::move(program)) {}
  // False when `answer` is not one of the four words.
  bool Queue(std::string_view answer);
  platform::MessageResult Ask(std::string_view title, std::string_view text,
                              platform::MessageButtons buttons,
                              platform::MessageIcon icon) override;

 private:
  std::string program_;
  std::deque<bool> answers_;  // true: yes or ok
};

}  // namespace vrd::installer
