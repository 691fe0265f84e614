/*
 * Runs the launcher that copies the installer from the disc to the temporary folder, starts it,
 * and later deletes the copy again. The first test covers only the parsing of its command line;
 * the others call RunLauncher with a command, an environment of scratch folders and a settings
 * store, then look at the temporary folder and the launcher's settings key. That key carries the
 * disc path and the last start error from one run to the next, and a lock shared with the
 * installer keeps the launcher from acting while one is running.
 */
#include "installer/trapper/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "installer/common/install_lists.h"
#include "platform/instance_lock.h"
#include "platform/text_codec.h"
#include "tests/tools/vrdtool/test_files.h"

namespace vrd::installer {
namespace {

namespace fs = std::filesystem;
using Kind = LauncherCommand::Kind;

TEST(LauncherCommandLine, PlainDeleteAndRunForms) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<Kind> kind;
  };
  // Flags are matched exactly, including case, and the number of arguments has to fit the form.
  // Anything else gives no command instead of falling back to Plain.
  const Case cases[] = {
      {{}, Kind::Plain},
      {{"-DelReq"}, Kind::DeleteCopy},
      {{"-RunReq", "/games/MIRUNE", "/games/MIRUNE/MIRUNE.EXE"}, Kind::DeleteCopyAndRun},
      {{"-RunReq", "/games/MIRUNE"}, std::nullopt},
      {{"-DelReq", "extra"}, std::nullopt},
      {{"-delreq"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto command = ParseLauncherCommand(c.arguments);
    // Must be an ASSERT: if only c.kind were empty, the dereference below would be undefined.
    ASSERT_EQ(command.has_value(), c.kind.has_value());
    if (command) {
      EXPECT_EQ(command->kind, *c.kind);
    }
  }
  const auto run = ParseLauncherCommand({"-RunReq", "/games/MIRUNE", "MIRUNE.EXE"});
  EXPECT_EQ(run->folder, "/games/MIRUNE");
  EXPECT_EQ(run->program, "MIRUNE.EXE");
}

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "disc");
    fs::create_directories(root_ / "tmp-real");
    fs::create_directories(root_ / "run");
    // The temporary folder as the system names it: through a link.
    fs::create_directory_symlink(root_ / "tmp-real", root_ / "tmp");
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    settings_ = std::make_unique<platform::SettingsStore>(root_ / "settings.ini");
    // Waiting for the child is what lets a test check its traces right after RunLauncher;
    // otherwise the script further down might not have written its file yet.
    environment_ = {root_ / "disc", root_ / "tmp", /*wait_for_children=*/true};
  }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }
  // The setting holds CP932 bytes, so it is converted before comparison. "(none)" is the default
  // for a missing value and tells "no error stored" from an empty one.
  std::string Err() {
    return platform::Cp932ToUtf8Lossy(
        settings_->ReadString(platform::kLauncherKey, "Err", "(none)"));
  }

  tool::testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
  std::unique_ptr<platform::SettingsStore> settings_;
  LauncherEnvironment environment_;
};

TEST_F(LauncherTest, PlainStartCopiesTheInstallerAndRecordsTheDisc) {
  // The expected path goes through tmp-real, so the link has to be resolved.
  EXPECT_EQ(TemporaryCopy(root_ / "tmp"), root_ / "tmp-real" / "SUVRDTMP.EXE");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make_installer;
    std::string err;
  };
  // /bin/true is a real program that ends at once. The tab in the second error is part of the
  // stored value.
  const Case cases[] = {
      {"a program", [](const fs::path& p) { fs::copy_file("/bin/true", p); }, "(none)"},
      {"no installer on the disc", [](const fs::path&) {}, "ERROR_FILE_NOT_FOUND\t"},
      {"not a program", [](const fs::path& p) { std::ofstream(p) << "not a program"; },
       "ERROR_BAD_FORMAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder and one key: copy_file fails on an existing target, and an old
    // Err value would pass for the result of the next case.
    fs::remove(root_ / "disc" / kDiscInstaller);
    fs::remove(root_ / "tmp-real" / kTemporaryInstaller);
    settings_->DeleteKey(platform::kLauncherKey);
    c.make_installer(root_ / "disc" / kDiscInstaller);
    RunLauncher({}, environment_, *settings_);
    // The disc path is recorded even when the installer cannot be started.
    EXPECT_EQ(settings_->Read(platform::kLauncherKey, "CDPath"), (root_ / "disc").string());
    EXPECT_EQ(Err(), c.err);
  }

  // -DelReq deletes the copy and the whole key, and does so again with nothing left.
  for (int run = 0; run < 2; ++run) {
    RunLauncher({Kind::DeleteCopy, {}, {}}, environment_, *settings_);
    EXPECT_FALSE(fs::exists(root_ / "tmp-real" / kTemporaryInstaller));
    EXPECT_EQ(settings_->Read(platform::kLauncherKey, "CDPath"), std::nullopt);
  }
}

TEST_F(LauncherTest, DoesNothingWhileAnInstallerRuns) {
  fs::copy_file("/bin/true", root_ / "disc" / kDiscInstaller);
  // The lock is held for as long as this object lives, so it has to outlast the RunLauncher call.
  const auto installer = platform::InstanceLock::Acquire(kSetupLock);
  ASSERT_TRUE(installer.has_value());
  RunLauncher({}, environment_, *settings_);
  EXPECT_FALSE(fs::exists(root_ / "tmp-real" / kTemporaryInstaller));
  EXPECT_EQ(settings_->Read(platform::kLauncherKey, "CDPath"), std::nullopt);
}

TEST_F(LauncherTest, RunRequestStartsTheProgramInItsFolder) {
  std::ofstream(root_ / "tmp-real" / kTemporaryInstaller) << "left over";
  // The program proves where it ran by the file it leaves there.
  const fs::path program = root_ / "leave-mark";
  // The script writes to a relative name, so the file appears in whatever folder it was started
  // in. That folder is disc, not the one the script lies in, which proves that the requested
  // folder is used.
  std::ofstream(program) << "#!/bin/sh\n: > ran-here\n";
  fs::permissions(program, fs::perms::owner_all);
  RunLauncher({Kind::DeleteCopyAndRun, root_ / "disc", program}, environment_, *settings_);
  EXPECT_FALSE(fs::exists(root_ / "tmp-real" / kTemporaryInstaller));
  EXPECT_TRUE(fs::exists(root_ / "disc" / "ran-here"));
  // An error number without a name of its own gets this general text.
  EXPECT_EQ(StartErrorName(EACCES), "不明");
}

}  // namespace
}  // namespace vrd::installer
