#include "engine/shell/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"
#include "tests/platform/file_size_limit.h"

namespace vrd::shell {
namespace {

const std::string kGroup = "[Software\\QOR\\MIRUNE]\n";

int Occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A stored number outside what its dialog or its use allows is brought into
// range; the engine uses the clamped number and the file holds it afterwards.
TEST(ConfigurationTest, EveryNumberIsClampedToItsRangeAndWrittenBackSo) {
  struct Case {
    const char* name;
    const char* stored;
    std::function<int(const Configuration&)> used;
    int expected;
    const char* written;  // nullptr: the file is left as it was
  };
  const Case cases[] = {
      {"FONTSIZE", "99999", [](const Configuration& c) { return c.font_size; }, 24, "24"},
      {"FONTSIZE", "10", [](const Configuration& c) { return c.font_size; }, 16, "16"},
      {"FONTSIZE", "20", [](const Configuration& c) { return c.font_size; }, 20, nullptr},
      {"FONTSIZE", "huge", [](const Configuration& c) { return c.font_size; }, 24, nullptr},
      {"Vol1", "-5000", [](const Configuration& c) { return c.vol1; }, -3000, "-3000"},
      {"Vol3", "500", [](const Configuration& c) { return c.vol3; }, 0, "0"},
      {"Vol4", "-20000", [](const Configuration& c) { return c.vol4; }, -3000, "-3000"},
      {"TXBG_A", "300", [](const Configuration& c) { return c.txbg_a; }, 255, "255"},
      {"TXBG_G", "-4", [](const Configuration& c) { return c.txbg_g; }, 0, "0"},
      {"SMode", "5", [](const Configuration& c) { return c.smode; }, 2, "2"},
      {"SkipMode", "9", [](const Configuration& c) { return c.skip_mode; }, 2, "2"},
      {"LastSaveSlot", "75", [](const Configuration& c) { return c.last_save_slot; }, 60, "60"},
      {"SE_LVL2", "12", [](const Configuration& c) { return c.se_levels[2]; }, 9, "9"},
      {"TXWStyle", "-1", [](const Configuration& c) { return c.txw_style; }, 0, "0"},
      {"Clear", "-3", [](const Configuration& c) { return c.clear_count; }, 0, "0"},
      // The window stays on the 1920×1080 screen.
      {"Left", "99999", [](const Configuration& c) { return c.left; }, 1920 - 808, "1112"},
      {"Top", "-500", [](const Configuration& c) { return c.top; }, 0, "0"},
      // A switch is on for any number but 0, as the engine reads it.
      {"BGM_ENA", "7", [](const Configuration& c) { return c.bgm_enabled; }, 1, "1"},
      {"Delay", "-1", [](const Configuration& c) { return c.delay; }, 1, "1"},
      {"SE3", "0", [](const Configuration& c) { return c.se_categories[3]; }, 0, nullptr},
      {"AutoSave", "2", [](const Configuration& c) { return c.auto_save; }, 1, "1"},
      // Global values are the scripts' own numbers: any one is kept.
      {"GV05", "-123456", [](const Configuration& c) { return c.global_values[5]; }, -123456,
       nullptr},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    const std::filesystem::path file = folder / "settings.ini";
    const std::string text = kGroup + c.name + "=" + c.stored + "\n";
    std::ofstream(file) << text;
    platform::SettingsStore store(file);
    Configuration config;
    LoadConfiguration(store, 1920, 1080, config);
    EXPECT_EQ(c.used(config), c.expected) << c.name << "=" << c.stored;
    const std::string expected_text =
        c.written == nullptr ? text : kGroup + c.name + "=" + c.written + "\n";
    EXPECT_EQ(platform::ReadTextFile(file), expected_text) << c.name << "=" << c.stored;
  }
}

// A settings file the engine cannot use or write is told once in the window
// and once on standard error, where a headless run prints the message box it
// answers; the game starts all the same.
TEST(ConfigurationTest, SettingsThatCannotBeKeptAreToldOnceInTheWindow) {
  platform::SetProblemLogPath({});
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> arrange;
    bool full_disk;
    std::string_view text;
  };
  const Case cases[] = {
      {"a folder in its place",
       [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }, false,
       kSettingsUnreadableText},
      {"read-only",
       [](const std::filesystem::path& file) {
         std::filesystem::create_directories(file.parent_path());
         std::ofstream(file) << kGroup << "FONTSIZE=20\n";
         ::chmod(file.c_str(), 0444);
       },
       false, kSettingsReadOnlyText},
      {"a full disk", [](const std::filesystem::path&) {}, true, kSettingsNotSavedText},
  };
  for (const Case& c : cases) {
    platform::ResetReportedProblems();
    vrd::testing::EngineFixture engine({{"MAIN", "!G1=5\n*tw_set 1"}});
    engine.platform.SetTellMessageBoxes(true);
    c.arrange(engine.settings.path());
    ::testing::internal::CaptureStderr();
    {
      std::unique_ptr<platform::FileSizeLimit> limit;
      if (c.full_disk) limit = std::make_unique<platform::FileSizeLimit>(16);
      TForm1& form = engine.Start();
      engine.Run(1000);
      EXPECT_FALSE(form.Closed()) << c.what;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Standard error, captured into a file, is cut short by the file size
    // limit that stands for the full disk.
    if (!c.full_disk) {
      EXPECT_EQ(Occurrences(said, engine.settings.path().string()), 1) << c.what << "\n" << said;
    }
    int told = 0;
    for (const auto& box : engine.platform.MessageBoxes()) {
      if (box.text.starts_with(platform::Utf8ToCp932Lossy(c.text))) ++told;
    }
    EXPECT_EQ(told, 1) << c.what;
    // A full disk also stops the player-wide data, which is told in a box of its own.
    EXPECT_EQ(engine.platform.MessageBoxes().size(), c.full_disk ? 2u : 1u) << c.what;
  }
}

}  // namespace
}  // namespace vrd::shell
