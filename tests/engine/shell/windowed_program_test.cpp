// The game program in its window, run as a child process under SDL's dummy
// video driver (no display needed): how it ends when the system tells it to,
// and the window size it brings back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings_store.h"
#include "tests/engine/engine_fixture.h"

extern char** environ;

namespace vrd {
namespace {

using namespace std::chrono_literals;

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of `vrd` in its window over a game folder, its standard error in a file.
class WindowedRun {
 public:
  WindowedRun(const testing::EngineFixture& game, const std::filesystem::path& log) : log_(log) {
    const std::vector<std::string> arguments = {VRD_BINARY,
                                                "--game-dir",
                                                game.folder.path().string(),
                                                "--config",
                                                (game.folder / "config" / "settings.ini").string(),
                                                "--report-startup"};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~WindowedRun() {
    if (pid_ <= 0 || exit_code_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  WindowedRun(const WindowedRun&) = delete;
  WindowedRun& operator=(const WindowedRun&) = delete;

  bool Started() const { return pid_ > 0; }
  // Until the first frame is on the window (the sanitizers make start-up slow).
  bool WaitForFirstFrame() {
    for (auto waited = 0ms; waited < 30s; waited += 20ms) {
      if (ReadWhole(log_).find("first frame") != std::string::npos) return true;
      if (Ended(0ms)) return false;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  void Signal(int signal_number) const { kill(pid_, signal_number); }
  // The exit code once the program ended within `limit`; -1 when it died of a
  // signal.
  std::optional<int> Ended(std::chrono::milliseconds limit) {
    if (exit_code_) return exit_code_;
    for (auto waited = 0ms;; waited += 10ms) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_code_;
      }
      if (waited >= limit) return std::nullopt;
      std::this_thread::sleep_for(10ms);
    }
  }
  std::string Log() const { return ReadWhole(log_); }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

class WindowedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = std::make_unique<testing::TempFolder>();
    setenv("XDG_RUNTIME_DIR", runtime_->path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Starts the program and waits for its first frame; nullptr when the
  // program was built without its window.
  std::unique_ptr<WindowedRun> StartPlaying(const testing::EngineFixture& game) {
    auto run = std::make_unique<WindowedRun>(game, game.folder / "stderr.txt");
    EXPECT_TRUE(run->Started());
    if (run->WaitForFirstFrame()) return run;
    EXPECT_NE(run->Log().find("built without a window"), std::string::npos) << "no first frame\n"
                                                                            << run->Log();
    return nullptr;
  }
  std::unique_ptr<testing::TempFolder> runtime_;
};

TEST_F(WindowedProgramTest, TerminationSignalsCloseAtOnceAndSaveTheGlobalData) {
  const struct {
    const char* what;
    std::vector<int> signals;
  } cases[] = {
      {"SIGTERM (kill, timeout, service managers)", {SIGTERM}},
      {"SIGHUP (the session ends)", {SIGHUP}},
      {"SIGINT asks; SIGTERM then ends the question", {SIGINT, SIGTERM}},
  };
  for (const auto& c : cases) {
    testing::EngineFixture game({{"MAIN", "!G3=7\n*sleep 0"}});
    const auto run = StartPlaying(game);
    if (!run) GTEST_SKIP() << "built without the window";
    for (std::size_t i = 0; i < c.signals.size(); ++i) {
      const bool last = i + 1 == c.signals.size();
      run->Signal(c.signals[i]);
      if (!last) {
        // The quit question is up and waits for an answer.
        EXPECT_EQ(run->Ended(500ms), std::nullopt) << c.what;
      }
    }
    EXPECT_EQ(run->Ended(5s), 0) << c.what << "\n" << run->Log();
    platform::SettingsStore settings(game.folder / "config" / "settings.ini");
    EXPECT_EQ(settings.ReadInteger(platform::kGameKey, "GV03", 0), 7) << c.what;
  }
}

// Closing on SIGTERM saves the game automatically and ends the run cleanly;
// a kill leaves the run's marker, by which the next start knows to offer
// the automatic save.
TEST_F(WindowedProgramTest, SigtermSavesAutomaticallyAndAKillLeavesTheRunMarked) {
  testing::EngineFixture game({{"MAIN", "!S000=0\n!V001=5\n*sleep 0"}});
  const std::filesystem::path saves = game.folder / "save";
  for (const int signal_number : {SIGTERM, SIGKILL}) {
    const auto run = StartPlaying(game);
    if (!run) GTEST_SKIP() << "built without the window";
    EXPECT_TRUE(std::filesystem::exists(saves / "running.lock"));
    std::this_thread::sleep_for(300ms);  // the script puts the game in play
    run->Signal(signal_number);
    const bool killed = signal_number == SIGKILL;
    EXPECT_EQ(run->Ended(5s), killed ? -1 : 0) << run->Log();
    EXPECT_EQ(std::filesystem::exists(saves / "running.lock"), killed);
    EXPECT_EQ(std::filesystem::file_size(saves / "auto01.dat"), 144978u);
  }
}

TEST_F(WindowedProgramTest, TheWindowKeepsTheSizeItHadLastTime) {
  testing::EngineFixture game({{"MAIN", "*sleep 0"}});
  // The size an older version kept in a file of its own beside the settings:
  // taken over into the settings once.
  const std::filesystem::path size_file = game.folder / "config" / "window.ini";
  std::filesystem::create_directories(size_file.parent_path());
  std::ofstream(size_file) << "width=1000\nheight=700\n";
  for (int round = 1; round <= 2; ++round) {
    const auto run = StartPlaying(game);
    if (!run) GTEST_SKIP() << "built without the window";
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Ended(5s), 0) << run->Log();
    // Start-up used to put the window back to 800x624, and that size was saved.
    const platform::SettingsStore settings(game.settings.path());
    EXPECT_EQ(settings.ReadInteger(platform::kGameKey, "WindowWidth", 0), 1000) << round;
    EXPECT_EQ(settings.ReadInteger(platform::kGameKey, "WindowHeight", 0), 700) << round;
    EXPECT_FALSE(std::filesystem::exists(size_file)) << round;
  }
}

}  // namespace
}  // namespace vrd
