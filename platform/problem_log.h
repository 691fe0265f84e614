// Problems the player or the author should hear about: a damaged archive entry,
// a settings file that cannot be written, a save that failed. Each one is told
// once per run (by its key), on standard error and in a short log file the
// player can find and attach to a report. Play goes on; this only tells.
#pragma once

#include <filesystem>
#include <string_view>

namespace vrd::platform {

// $XDG_STATE_HOME/vrd/vrd.log, with ~/.local/state when the variable is unset.
std::filesystem::path DefaultProblemLogPath();

// Where the log goes; an empty path keeps problems on standard error only
// (tests, fuzzing). Before the first call the default path is used.
void SetProblemLogPath(std::filesystem::path path);

// Where a report goes: LogOnly is for a caller that has it written to
// standard error another way (a headless run prints every message box).
enum class ProblemOutput { StandardErrorAndLog, LogOnly };

// Tells `message` (UTF-8) once per `key` for the life of the program: the
// first report of a key is written to standard error as "vrd: message" and
// appended to the log with the date and time; later ones with the same key are
// dropped. Returns true when this call told it (so a caller can also show it
// in the window only the first time). Safe to call from any thread.
bool ReportProblemOnce(std::string_view key, std::string_view message,
                       ProblemOutput output = ProblemOutput::StandardErrorAndLog);

// Forgets which keys were told, so a test can see the next report again.
void ResetReportedProblems();

// Whether reports go to standard error (on until turned off). Fuzz targets
// turn it off and forget the keys after every input: there each input may
// meet damage of its own, and telling it would only slow the run.
void SetProblemsOnStandardError(bool on);

}  // namespace vrd::platform
