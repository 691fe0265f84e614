/*
 * Drives the setup program's model without a window, from choosing a folder to installing,
 * aborting and uninstalling. The fixture lays out a disc folder, a settings file and two drives in
 * a scratch folder, and Started builds a model on them and calls Start, which reads the settings;
 * a test that needs other settings must write them first. FakeHost answers the model's questions
 * from a queue and can call back into the model from Pump, which is how an abort reaches a copy in
 * progress. After each action the tests read the model's state, the settings and the folders.
 */
#include "installer/setup/setup_model.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>

#include "installer/common/install_lists.h"
#include "tests/tools/vrdtool/test_files.h"

namespace vrd::installer {
namespace {

namespace fs = std::filesystem;
using platform::MessageResult;

constexpr std::uint64_t kMiB = 1024 * 1024;

// Answers questions from a queue and records them.
class FakeHost : public SetupHost {
 public:
  MessageResult Ask(std::string_view title, std::string_view text, platform::MessageButtons,
                    platform::MessageIcon) override {
    asked.push_back(std::string(title) + ": " + std::string(text));
    // With the queue empty the answer is No, so a question a test did not expect is declined but
    // still recorded in asked.
    const MessageResult answer = answers.empty() ? MessageResult::No : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  void Pump() override {
    ++pumps;
    // This re-enters InstallOrAbort while the outer call is still copying, and there it means
    // abort. pumps is raised before the comparison, so an abort_at_pump of 0 never matches.
    if (pumps == abort_at_pump && model != nullptr) model->InstallOrAbort();
  }
  bool ChooseFolder(fs::path& folder) override {
    folder = chosen;
    return !chosen.empty();
  }
  // Time stands still, so no result here can depend on how long a copy takes.
  std::uint64_t NowMs() override { return 0; }

  std::deque<MessageResult> answers;
  std::vector<std::string> asked;
  fs::path chosen;
  int pumps = 0;
  int abort_at_pump = 0;
  // Not owned. The test sets it after Started has returned, when the model has its final address.
  SetupModel* model = nullptr;
};

class SetupModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "disc");
    // Sparse files: sizes without the disc space.
    for (auto [name, size] : {std::pair{"mg_bgm.vrd", 5 * kMiB},
                              {"mg_ogg1.vrd", 3 * kMiB},
                              {"MG_GRA.VRD", 9 * kMiB},
                              {"mg_data.vrd", kMiB}}) {
      std::ofstream(root_ / "disc" / name).close();
      fs::resize_file(root_ / "disc" / name, size);
    }
    settings_ = std::make_unique<platform::SettingsStore>(root_ / "settings.ini");
    // The trailing slash is deliberate: the first test expects disc() and CDDir without it.
    settings_->Write(platform::kLauncherKey, "CDPath", (root_ / "disc").string() + "/");
    // The Start-menu entries go to the test's own folder.
    settings_->Write(kShellFoldersKey, "Programs", (root_ / "programs").string());
    environment_.home = root_ / "home" / "me";
    // Drive 1 is the scratch folder with the home as its base, so it is the closest match for the
    // home and gets selected at first. Drive 0 is the real root, for which only path strings are
    // compared.
    environment_.drives = {{"/", "/", "/"}, {root_, environment_.home, "home"}};
  }

  // The model is given host_, settings_ and environment_ from the fixture, which outlive it
  // because it is a local of the test body.
  SetupModel Started() {
    SetupModel model(host_, *settings_, environment_);
    model.Start();
    return model;
  }

  tool::testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
  std::unique_ptr<platform::SettingsStore> settings_;
  SetupEnvironment environment_;
  FakeHost host_;
};

TEST_F(SetupModelTest, PathRulesOfDriveModeAndPathMode) {
  SetupModel model = Started();
  EXPECT_EQ(model.disc(), root_ / "disc");
  EXPECT_EQ(settings_->Read(platform::kGameKey, "CDDir"), (root_ / "disc").string());
  // The home's drive is selected at first.
  EXPECT_EQ(model.drive(), 1u);
  EXPECT_EQ(model.path(), (root_ / "home/me/QOR/MIRUNE").string());

  struct Step {
    std::function<void(SetupModel&)> act;
    std::string path;
    bool drive_mode;
  };
  host_.chosen = root_ / "games/";
  // The steps run in order on one model, so each starts from the mode the previous one left. Drive
  // mode adds QOR/MIRUNE to the drive's base, while a chosen folder gets only MIRUNE, without a
  // doubled slash after "games/" or "/".
  const Step steps[] = {
      {[](SetupModel& m) { m.SelectDrive(0); }, "/QOR/MIRUNE", true},
      {[](SetupModel& m) { m.ChoosePathMode(); }, "", false},
      {[](SetupModel& m) { m.Browse(); }, (root_ / "games/MIRUNE").string(), false},
      {[](SetupModel& m) { m.SelectDrive(1); }, (root_ / "home/me/QOR/MIRUNE").string(), true},
      {[](SetupModel& m) { m.SetPathFromChooser("/"); }, "/MIRUNE", false},
  };
  for (const Step& step : steps) {
    step.act(model);
    EXPECT_EQ(model.path(), step.path);
    EXPECT_EQ(model.drive_mode(), step.drive_mode);
  }
  model.ChoosePathMode();
  EXPECT_FALSE(model.install_enabled());  // no path
}

TEST_F(SetupModelTest, CategoriesDecideTheRequiredSpaceAndFullInstallRemembersThem) {
  SetupModel model = Started();
  // 30 is the base, and the rest are the three categories. The 1 MiB of mg_data.vrd is not added,
  // since it belongs to no category.
  EXPECT_EQ(model.required_megabytes(), 30u + 5 + 3 + 9);
  model.SetCategory(0, false);  // ignored while everything is installed
  EXPECT_TRUE(model.category(0));
  model.SetFullInstall(false);
  model.SetCategory(0, false);  // BGM
  model.SetCategory(2, false);  // pictures
  EXPECT_EQ(model.required_megabytes(), 30u + 3);
  // Full installation only overrides the choices. Switching it off again brings back 30 + 3, with
  // categories 0 and 2 still off.
  model.SetFullInstall(true);
  EXPECT_EQ(model.required_megabytes(), 30u + 5 + 3 + 9);
  model.SetFullInstall(false);
  EXPECT_FALSE(model.category(0));
  EXPECT_TRUE(model.category(1));
  EXPECT_EQ(model.required_megabytes(), 30u + 3);
}

TEST_F(SetupModelTest, AbortStopsAfterThePieceAndDeletesWhatWasCopiedOnYes) {
  SetupModel model = Started();
  host_.model = &model;
  model.SetPathFromChooser(root_ / "games");
  fs::create_directories(root_ / "games");
  std::ofstream(root_ / "games" / "keep.txt") << "mine";
  // Overwrite? yes. The delete question after the abort: yes.
  host_.answers = {MessageResult::Yes, MessageResult::Yes};
  // mg_bgm.vrd has 5 MiB and so takes two pieces of 4 MiB at most, which puts the third pump into
  // the next file.
  host_.abort_at_pump = 3;  // during the second file, mg_ogg1.vrd
  model.InstallOrAbort();
  // Stops the test here if a question is missing, because the next lines index into asked.
  ASSERT_EQ(host_.asked.size(), 2u);
  EXPECT_NE(host_.asked[0].find("を作成します"), std::string::npos);
  EXPECT_NE(host_.asked[1].find("インストールを中断しました"), std::string::npos);
  EXPECT_FALSE(model.copying());
  EXPECT_FALSE(model.installed());
  EXPECT_EQ(model.bar_position(), 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "games")) {
    left.push_back(fs::relative(entry.path(), root_ / "games").string());
  }
  std::sort(left.begin(), left.end());
  // The copied files are gone, but the folders made for them stay, and so does the file that was
  // there before. GameDir is not recorded for an aborted installation.
  EXPECT_EQ(left, (std::vector<std::string>{"MIRUNE", "MIRUNE/save", "keep.txt"}));
  EXPECT_EQ(settings_->Read(platform::kGameKey, "GameDir"), std::nullopt);
}

TEST_F(SetupModelTest, AKnownInstallationIsShownAndRemovable) {
  const fs::path installed = root_ / "games" / "MIRUNE";
  fs::create_directories(installed / "save");
  for (const char* name : {"MIRUNE.EXE", "mg_data.vrd", "save/save07.dat"}) {
    std::ofstream(installed / name) << "x";
  }
  // Has to come before Started, as Start looks up the installation. The slash at the end is shown
  // unchanged in path().
  settings_->Write(platform::kGameKey, "GameDir", installed.string() + "/");
  SetupModel model = Started();
  EXPECT_TRUE(model.installed());
  EXPECT_EQ(model.path(), installed.string() + "/");
  host_.answers = {MessageResult::Ok, MessageResult::Ok};
  model.Uninstall();
  EXPECT_FALSE(fs::exists(root_ / "games"));  // the folder and its emptied parent
  EXPECT_EQ(settings_->Read(platform::kGameKey, "GameDir"), std::nullopt);
  EXPECT_TRUE(model.closed());
}

}  // namespace
}  // namespace vrd::installer
