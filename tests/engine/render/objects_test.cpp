#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/picture_commands.h"
#include "engine/render/screen_update.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::render {
namespace {

using testing::Bytes;

// An object picture W x 2H: the image half is grey 200, the mask half 255
// except its left column, which is 0 (transparent).
Bytes ObjectPicture(int width, int height) {
  Bytes bgr(static_cast<std::size_t>(width) * 2 * height * 3, 200);
  for (int y = height; y < 2 * height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t mask = x == 0 ? 0 : 255;
      for (int c = 0; c < 3; ++c) bgr[(static_cast<std::size_t>(y) * width + x) * 3 + c] = mask;
    }
  }
  return testing::StoredPicture(width, 2 * height, bgr);
}

struct ObjectStage : testing::EngineFixture {
  explicit ObjectStage(const std::string& script = "*sleep 0")
      : testing::EngineFixture({{"MAIN", script}}) {
    testing::WriteFile(
        folder / "mg_gra.vrd",
        testing::ArchiveBytes({{"OBJ", ObjectPicture(100, 100)}, {"THIN", ObjectPicture(10, 4)}},
                              false));
    Start();
    RunUntil(300);
    form->screen.display_buffer.Fill(100, 100, 100);
    PresentDisplay(*form);
    platform.SetFrameObserver([this](const platform::FrameView& view, std::uint32_t at) {
      presents.push_back(at);
      frame.assign(view.pixels, view.pixels + view.stride * static_cast<std::size_t>(view.height));
    });
  }
  void Run(const std::string& command) { CommandObject(*form, command); }
  // The first byte of a pixel of the last frame shown.
  int Shown(int x, int y) const { return frame[(static_cast<std::size_t>(y) * 800 + x) * 3]; }
  int Display(int x, int y) const { return form->screen.display_buffer.Row(y)[x * 3]; }

  std::vector<std::uint32_t> presents;
  std::vector<std::uint8_t> frame;
};

// 200 over 100 under mask 255: 100 * 0 / 256 + 200 * 255 / 256 = 199.
constexpr int kBlended = 199;
constexpr int kScreen = 100;

TEST(ObjectTest, SetBlendsOverTheDisplayBufferWithoutChangingIt) {
  ObjectStage stage;
  stage.Run("load 0,OBJ");
  stage.Run("set 0,350,250");
  EXPECT_EQ(stage.Shown(400, 300), kBlended);
  EXPECT_EQ(stage.Shown(350, 300), 99);  // mask 0 keeps the screen, one level below
  EXPECT_EQ(stage.Shown(349, 300), kScreen);
  EXPECT_EQ(stage.Shown(400, 349), kBlended);  // the object is 100 high, not 200
  EXPECT_EQ(stage.Shown(400, 350), kScreen);
  EXPECT_EQ(stage.Display(400, 300), kScreen);
  // "fix" leaves it in the display buffer, so a repaint keeps it.
  stage.Run("fix 0,350,250");
  EXPECT_EQ(stage.Display(400, 300), kBlended);
  PBPaint(*stage.form);
  EXPECT_EQ(stage.Shown(400, 300), kBlended);
  // "era " draws the whole picture unmasked: the mask half shows below.
  stage.Run("era 0,0,0");
  EXPECT_EQ(stage.Shown(50, 50), 200);
  EXPECT_EQ(stage.Shown(50, 150), 255);
  EXPECT_EQ(stage.Shown(0, 150), 0);
  // A deleted slot and an unknown number draw nothing.
  const std::size_t before = stage.presents.size();
  stage.Run("del 0");
  stage.Run("set 0,0,0");
  stage.Run("set 40,0,0");
  stage.Run("nothing 0");
  EXPECT_EQ(stage.presents.size(), before);
}

TEST(ObjectTest, OnlyWholeEightByteGroupsOfARowAreBlended) {
  ObjectStage stage;
  stage.Run("load 1,THIN");
  stage.Run("set 1,0,0");
  // 10 pixels are 30 bytes: three groups of 8 blend 24 bytes, pixels 1 to 7.
  EXPECT_EQ(stage.Shown(7, 0), kBlended);
  EXPECT_EQ(stage.Shown(8, 0), kScreen);
  EXPECT_EQ(stage.Shown(9, 0), kScreen);
}

TEST(ObjectTest, TheObjectScreenShowsSeveralObjectsInOneCopy) {
  ObjectStage stage;
  stage.Run("load 0,OBJ");
  stage.Run("b_set 0,0,0");  // no object screen yet: nothing
  stage.Run("b_make");
  stage.Run("b_reset");
  stage.Run("b_set 0,0,0");
  stage.Run("B_SET 0,500,400");
  EXPECT_TRUE(stage.presents.empty());
  stage.Run("b_show");
  ASSERT_EQ(stage.presents.size(), 1u);
  EXPECT_EQ(stage.Shown(50, 50), kBlended);
  EXPECT_EQ(stage.Shown(550, 450), kBlended);
  EXPECT_EQ(stage.Shown(300, 300), kScreen);
  stage.Run("b_end");
  stage.Run("b_show");
  EXPECT_EQ(stage.presents.size(), 1u);
}

TEST(ObjectTest, FrameWaitsPaceASequenceOfPositions) {
  ObjectStage stage(
      "*sleep 0\n*obj_load 0,OBJ\n*obj_set 0,0,0,50\n*obj_set 0,10,0,50\n*obj_fix 0,20,0,50\n"
      "*obj_era 0,30,0,50\n!V001=1\n*sleep 0");
  stage.platform.ScheduleClick(stage.platform.TickCount(), 400, 300);
  while (stage.form->values.table.V(1) == 0) shell::RunOnePass(*stage.form);
  ASSERT_EQ(stage.presents.size(), 4u);
  for (std::size_t i = 1; i < stage.presents.size(); ++i) {
    EXPECT_EQ(stage.presents[i] - stage.presents[i - 1], 50u);
  }
}

}  // namespace
}  // namespace vrd::render
