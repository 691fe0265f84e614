/*
 * Keeps one shared record of the problem keys already told and writes each new problem to standard
 * error and a size-limited log file, as the settings allow. The functions that touch the record
 * take its lock first, so calls from different threads run one after another. A report checks and
 * records its key, prints, settles the log path if none was chosen, then appends.
 */
#include "platform/problem_log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/file_io.h"

namespace vrd::platform {
namespace {

// The log is for a person to read, not an archive: once it passes this size
// the old half is dropped by starting the file anew.
constexpr std::uintmax_t kProblemLogMaxBytes = 256 * 1024;

struct ProblemLog {
  std::mutex lock;
  std::set<std::string, std::less<>> told;
  std::filesystem::path path;
  bool path_chosen = false;
  bool on_standard_error = true;
};

ProblemLog& Log() {
  static ProblemLog log;
  return log;
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

void AppendToLog(const std::filesystem::path& path, std::string_view message) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  const auto size = std::filesystem::file_size(path, error);
  // file_size overwrites any error left by create_directories, so a missing file shows as an error
  // and is created in append mode. A file of exactly 262144 bytes is still appended to; one byte
  // more and it is truncated.
  const char* mode = (!error && size > kProblemLogMaxBytes) ? "w" : "a";
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) return;  // the message already went to standard error
  const std::string line = NowText() + "  " + std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

}  // namespace

std::filesystem::path DefaultProblemLogPath() {
  // An empty or relative value is passed over like an unset one.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    return std::filesystem::path(state) / "vrd" / "vrd.log";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "state" / "vrd" /
         "vrd.log";
}

void SetProblemLogPath(std::filesystem::path path) {
  ProblemLog& log = Log();
  const std::scoped_lock hold(log.lock);
  log.path = std::move(path);
  log.path_chosen = true;
}

bool ReportProblemOnce(std::string_view key, std::string_view message, ProblemOutput output) {
  ProblemLog& log = Log();
  const std::scoped_lock hold(log.lock);
  if (log.told.contains(key)) return false;
  // Recorded before any output, so a log that cannot be opened is not tried again for this key.
  log.told.emplace(key);
  if (log.on_standard_error && output == ProblemOutput::StandardErrorAndLog) {
    std::fprintf(stderr, "vrd: %.*s\n", static_cast<int>(message.size()), message.data());
  }
  // The flag is needed because an empty path is itself a choice: no log file.
  if (!log.path_chosen) {
    log.path = DefaultProblemLogPath();
    log.path_chosen = true;
  }
  if (!log.path.empty()) AppendToLog(log.path, message);
  return true;
}

void ResetReportedProblems() {
  ProblemLog& log = Log();
  const std::scoped_lock hold(log.lock);
  log.told.clear();
}

void SetProblemsOnStandardError(bool on) {
  ProblemLog& log = Log();
  const std::scoped_lock hold(log.lock);
  log.on_standard_error = on;
}

}  // namespace vrd::platform
