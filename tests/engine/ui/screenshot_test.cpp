/*
 * Starts a game whose desktop configuration points into the test's own folder, plays two scheduled
 * key presses, then reads the written files back and compares them with the screen byte for byte.
 * The environment variable belongs to the whole process, so it is set before the engine starts and
 * put back after both presses. The comparison uses the final screen, so the picture must not
 * change in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/png_file.h"
#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

// F12 and Print Screen, pressed as a player would, each save the picture on
// screen into the pictures folder user-dirs.dirs names, under its own name.
TEST(ScreenshotTest, TheKeysSaveThePictureOnScreenAsPng) {
  testing::EngineFixture engine({{"MAIN", "*gra S835 5\n*sleep 0"}});
  const std::filesystem::path config = engine.folder / "xdg-config";
  const std::filesystem::path pictures = engine.folder / "ピクチャ";
  std::filesystem::create_directories(config);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // engine runs.
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string kept = old != nullptr ? old : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  TForm1& form = engine.Start();
  std::string error;
  ASSERT_TRUE(shell::ScheduleKeys(engine.platform, {{3000, "F12"}, {5000, "PrintScreen"}}, error));
  engine.RunUntil(7000);
  if (old != nullptr) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }

  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
    names.insert(entry.path().filename().string());
    const auto png = platform::ReadPng(entry.path());
    ASSERT_TRUE(png.has_value()) << entry.path();
    ASSERT_EQ(png->width, 800);
    ASSERT_EQ(png->height, 600);
    const platform::FrameView screen = form.screen.pb.View();
    std::vector<std::uint8_t> on_screen;
    for (int y = 0; y < screen.height; ++y) {
      const std::uint8_t* row = screen.pixels + static_cast<std::size_t>(y) * screen.stride;
      // Rows are copied by width, not stride, because the PNG's pixels have no padding.
      on_screen.insert(on_screen.end(), row, row + screen.width * 3);
    }
    EXPECT_TRUE(png->pixels == on_screen) << entry.path();
    // An all-black screen would match an all-black file and prove nothing.
    EXPECT_NE(static_cast<std::size_t>(std::count(on_screen.begin(), on_screen.end(), 0)),
              on_screen.size());
  }
  ASSERT_EQ(names.size(), 2u);
  // vrd_YYYY-MM-DD_hh-mm-ss.png, a second one in the same second with "_2".
  for (const std::string& name : names) {
    EXPECT_TRUE(name.starts_with("vrd_") && name.ends_with(".png")) << name;
    EXPECT_GE(name.size(), std::string("vrd_2026-12-16_21-05-09.png").size()) << name;
  }
}

}  // namespace
}  // namespace vrd
