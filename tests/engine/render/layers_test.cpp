#include "engine/render/layers.h"

#include <gtest/gtest.h>

#include "engine/render/pacing.h"
#include "engine/render/picture_commands.h"
#include "engine/render/screen_update.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/render/golden.h"

namespace vrd::render {
namespace {

struct Scene : testing::EngineFixture {
  Scene() : testing::EngineFixture({{"MAIN", "*sleep 0"}}) {
    Start();
    RunUntil(1);  // start-up tick
  }
  Screen& screen() { return form->screen; }
  std::int32_t& S(int n) { return form->values.table.S(n); }
};

Picture Solid(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  Picture picture;
  picture.Resize(width, height);
  picture.Fill(b, g, r);
  return picture;
}

const std::uint8_t* PixelAt(const Picture& picture, int x, int y) {
  return picture.Row(y) + static_cast<std::size_t>(x) * 3;
}

TEST(LayersTest, SolidColourNamesFillTheBackgroundAndRemoveSlots) {
  const struct {
    const char* name;
    std::uint8_t b, g, r;
  } cases[] = {{"S80g", 128, 0, 255},
               {"Sggg", 255, 255, 255},
               {"s000", 0, 0, 0},
               {"SaF9", 160, 240, 144},
               {"Sx", 0, 0, 0}};
  for (const auto& c : cases) {
    Scene scene;
    scene.S(23) = 3;
    CommandGra(*scene.form, c.name);
    EXPECT_EQ(scene.S(23), 0) << c.name;
    const std::uint8_t* pixel = PixelAt(scene.screen().pb, 10, 10);
    EXPECT_EQ(pixel[0], c.b) << c.name;
    EXPECT_EQ(pixel[1], c.g) << c.name;
    EXPECT_EQ(pixel[2], c.r) << c.name;
    EXPECT_EQ(scene.screen().current_picture_names[kNameBackground], c.name);
  }
}

// In the fastest skip state nothing loads, so the flags show how each
// picture command changes the layer state.
TEST(LayersTest, PictureCommandsSetTheLayerFlags) {
  const struct {
    int before;
    const char* arguments;
    int after;
  } cases[] = {
      {3, "Bchr01", 4},   {4, "Bchr02 R", 2}, {4, "Bchr02,5,L", 1}, {1, "Bchr02 5r", 3},
      {2, "bchr02 l", 3}, {3, "Abg01", 3},    {3, "Xname L", 3},    {0, "", 0},
  };
  for (const auto& c : cases) {
    Scene scene;
    scene.form->flags.skip_state = 3;
    scene.S(23) = c.before;
    CommandGra(*scene.form, c.arguments);
    EXPECT_EQ(scene.S(23), c.after) << c.arguments;
  }
  Scene scene;
  scene.form->flags.skip_state = 3;
  CommandGra(*scene.form, "Bchr01 L");
  CommandGra(*scene.form, "Bchr02 R");
  CommandGra(*scene.form, "Abg03");
  const auto& names = scene.screen().current_picture_names;
  EXPECT_EQ(names[kNameBackground], "Abg03");
  EXPECT_EQ(names[kNameCentreOrLeft], "Bchr01");
  EXPECT_EQ(names[kNameRight], "Bchr02");
}

TEST(LayersTest, ClrbRemovesSlotsKeepingNamesForOneSide) {
  const struct {
    int before;
    const char* arguments;
    int after;
    bool names_kept;
  } cases[] = {{1, "L", 0, true}, {3, "5 r", 1, true}, {3, "", 0, false}, {4, "L", 0, false}};
  for (const auto& c : cases) {
    Scene scene;
    scene.screen().current_picture_names = {"Abg", "Bleft", "Bright"};
    scene.S(23) = c.before;
    CommandClrb(*scene.form, c.arguments);
    EXPECT_EQ(scene.S(23), c.after) << c.arguments;
    EXPECT_EQ(scene.screen().current_picture_names[kNameCentreOrLeft].empty(), !c.names_kept)
        << c.arguments;
  }
}

TEST(LayersTest, CentrePictureIsPlacedAroundTheScreenCentre) {
  for (const auto& [offset, left_edge] : {std::pair{0, 100}, {-100, 0}, {150, 250}}) {
    Scene scene;
    Screen& screen = scene.screen();
    screen.background_layer = Solid(800, 600, 0, 0, 0);
    screen.centre_layer = Solid(600, 600, 200, 200, 200);
    screen.centre_mask = Solid(600, 600, 255, 255, 255);
    scene.S(23) = kLayerCentre;
    scene.S(32) = offset;
    ComposeLayers(*scene.form);
    EXPECT_EQ(PixelAt(screen.composite, left_edge, 300)[0], 199) << offset;
    if (left_edge > 0) {
      EXPECT_EQ(PixelAt(screen.composite, left_edge - 1, 300)[0], 0) << offset;
    }
  }
}

TEST(LayersTest, ColourFilters) {
  const struct {
    int filter;
    int level;
    std::uint8_t in[3];
    std::uint8_t out[3];
  } cases[] = {
      {2, 0, {255, 255, 255}, {63, 191, 255}},  // sepia of white
      {3, 0, {10, 20, 60}, {30, 30, 30}},      {1, 16, {10, 20, 250}, {10, 20, 250}},
      {1, 0, {10, 20, 250}, {0, 0, 0}},        {1, 8, {10, 21, 250}, {5, 10, 125}},
      {1, 99, {10, 21, 250}, {10, 21, 250}},  // levels above 16 count as 16
      {7, 0, {10, 20, 30}, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    Scene scene;
    scene.screen().composite = Solid(800, 600, c.in[0], c.in[1], c.in[2]);
    scene.S(11) = c.filter;
    scene.S(13) = c.level;
    ApplyColourFilter(*scene.form);
    const std::uint8_t* pixel = PixelAt(scene.screen().composite, 799, 599);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixel[i], c.out[i]) << c.filter << "/" << c.level;
  }
}

TEST(LayersTest, FullScreenTextDarkensTheBackground) {
  Scene scene;
  scene.screen().composite = Solid(800, 600, 255, 100, 1);
  scene.S(150) = 1;
  scene.S(8) = 8;
  ComposeWindow(*scene.form);
  const std::uint8_t* pixel = PixelAt(scene.screen().display_buffer, 400, 300);
  EXPECT_EQ(pixel[0], 127);
  EXPECT_EQ(pixel[1], 50);
  EXPECT_EQ(pixel[2], 0);
}

TEST(LayersTest, PtsetDrawsAPartOnTheWindowLeavingCyanOut) {
  Scene scene;
  Screen& screen = scene.screen();
  screen.parts_sheet = Solid(200, 100, 10, 20, 30);
  std::uint8_t* cyan = screen.parts_sheet.Row(5) + 5 * 3;
  cyan[0] = 255, cyan[1] = 255, cyan[2] = 0;
  screen.pb.Fill(1, 2, 3);
  CommandPtset(*scene.form, "0,0,100,50,350,275");
  EXPECT_EQ(PixelAt(screen.pb, 350, 275)[0], 10);
  EXPECT_EQ(PixelAt(screen.pb, 449, 324)[0], 10);
  EXPECT_EQ(PixelAt(screen.pb, 450, 324)[0], 1);              // right edge excluded
  EXPECT_EQ(PixelAt(screen.pb, 355, 280)[0], 1);              // the key colour is not drawn
  EXPECT_EQ(PixelAt(screen.display_buffer, 350, 275)[0], 0);  // the window only
  // Parts reaching past the window or the sheet are clipped, never a fault.
  CommandPtset(*scene.form, "150,80,300,300,790,590");
  CommandPtset(*scene.form, "0,0,100,50,-90,-40");
  EXPECT_EQ(PixelAt(screen.pb, 0, 0)[0], 10);
}

TEST(LayersTest, PaceFrameAndWaitUntilKeepTheirPeriods) {
  Scene scene;
  auto& platform = scene.platform;
  StartPacing(*scene.form);
  const std::uint32_t base = platform.TickCount();
  platform.Sleep(100);
  EXPECT_EQ(PaceFrame(*scene.form, 40), 3);
  EXPECT_EQ(platform.TickCount() - base, 120u);
  platform.Sleep(10);
  EXPECT_EQ(PaceFrame(*scene.form, 40), 1);
  EXPECT_EQ(platform.TickCount() - base, 160u);
  const std::uint32_t before = platform.TickCount();
  WaitUntil(*scene.form, before - 5);
  EXPECT_EQ(platform.TickCount(), before);
  WaitUntil(*scene.form, before + 25);
  EXPECT_EQ(platform.TickCount(), before + 25);
}

// Scenes composed from generated pictures; their frames are compared with expected pictures
// (see golden.h for how to look at a mismatch and how to take a new baseline).
TEST(LayersTest, GoldenScenes) {
  auto gradient = [](int width, int height, int seed) {
    Picture picture;
    picture.Resize(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = picture.Row(y) + x * 3;
        p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
        p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
        p[2] = static_cast<std::uint8_t>((x ^ y) * seed);
      }
    }
    return picture;
  };
  auto disc_mask = [](int width, int height) {
    Picture mask;
    mask.Resize(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int dx = x - width / 2, dy = y - height / 3;
        const int d2 = dx * dx + dy * dy;
        const int r = width / 2;
        const std::uint8_t m = d2 < (r - 8) * (r - 8) ? 255 : d2 < r * r ? 128 : 0;
        std::fill_n(mask.Row(y) + x * 3, 3, m);
      }
    }
    return mask;
  };
  // Like real character art, a picture is black where its mask is 0.
  auto cut_out = [](Picture picture, const Picture& mask) {
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      if (mask.pixels[i] == 0) picture.pixels[i] = 0;
    }
    return picture;
  };
  const struct {
    const char* name;
    int flags;
    int filter;
  } cases[] = {{"two_sides", 3, 0}, {"centre_sepia", 4, 2}, {"left_grey", 1, 3}};
  for (const auto& c : cases) {
    Scene scene;
    Screen& screen = scene.screen();
    screen.background_layer = gradient(800, 600, 3);
    screen.left_mask = disc_mask(301, 600);
    screen.left_layer = cut_out(gradient(301, 600, 7), screen.left_mask);
    screen.right_mask = disc_mask(300, 600);
    screen.right_layer = cut_out(gradient(300, 600, 11), screen.right_mask);
    screen.centre_mask = disc_mask(500, 600);
    screen.centre_layer = cut_out(gradient(500, 600, 5), screen.centre_mask);
    scene.S(23) = c.flags;
    scene.S(11) = c.filter;
    UpdateScreen(*scene.form, -1);
    EXPECT_EQ(screen.pb.pixels, screen.display_buffer.pixels);
    testing::ExpectGoldenFrame(c.name, screen.pb);
  }
}

}  // namespace
}  // namespace vrd::render

namespace vrd::render {
namespace {

// A scene played from a script over pictures stored in a picture archive.
TEST(LayersTest, ScriptedSceneFromTheArchives) {
  auto pattern = [](int width, int height, int seed, bool cut_to_disc) {
    testing::Bytes bgr(static_cast<std::size_t>(width) * height * 3);
    testing::Bytes mask(bgr.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        const int dx = x - width / 2, dy = y - height / 3;
        const bool inside = !cut_to_disc || dx * dx + dy * dy < (width / 2) * (width / 2);
        for (int c = 0; c < 3; ++c) {
          bgr[at + c] = inside ? static_cast<std::uint8_t>((x * (c + 1) + y * seed) & 0xFF) : 0;
          mask[at + c] = inside ? 255 : 0;
        }
      }
    }
    return std::pair{bgr, mask};
  };
  const auto [background, unused] = pattern(800, 600, 1, false);
  const auto [character, character_mask] = pattern(200, 600, 3, true);
  testing::EngineFixture engine({{"MAIN", "*gra Abg\n*grb S00g\n*gra Bchr L\n*gra Bchr R 5\n=\n"}});
  testing::WriteFile(
      engine.folder / "mg_gra.vrd",
      testing::ArchiveBytes({{"ABG", testing::StoredPicture(800, 600, background)},
                             {"BCHR", testing::StoredPicture(200, 600, character)},
                             {"MCHR", testing::StoredPicture(200, 600, character_mask)}},
                            false));
  TForm1& form = engine.Start();
  engine.Run(5000);
  ASSERT_EQ(form.flags.wait_kind, 2);
  EXPECT_EQ(form.values.table.S(23), kLayerLeft | kLayerRight);
  EXPECT_EQ(form.screen.current_picture_names[kNameBackground], "S00g");
  // The deferred solid background shows under both characters.
  EXPECT_EQ(form.screen.pb.Row(590)[2], 255);
  // The composed layers, without what the text layer draws over them.
  testing::ExpectGoldenFrame("scripted_two_characters_on_red", form.screen.composite);

  // The picture restore rebuilds the same scene from the recorded names alone.
  for (Picture* layer :
       {&form.screen.background_layer, &form.screen.left_layer, &form.screen.right_layer,
        &form.screen.left_mask, &form.screen.right_mask, &form.screen.composite}) {
    layer->Fill(0, 255, 0);
  }
  RestorePictures(form);
  testing::ExpectGoldenFrame("scripted_two_characters_on_red", form.screen.composite);
  // With the right slot gone from the flags, its name is dropped too.
  form.values.table.S(23) = kLayerLeft;
  RestorePictures(form);
  EXPECT_TRUE(form.screen.current_picture_names[kNameRight].empty());
  EXPECT_EQ(form.screen.current_picture_names[kNameCentreOrLeft], "Bchr");
}

}  // namespace
}  // namespace vrd::render

namespace vrd::render {
namespace {

// A picture whose every pixel tells where it came from: blue = x, green = y,
// red = the seed.
testing::Bytes Traceable(int width, int height, std::uint8_t seed) {
  testing::Bytes bgr;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bgr.insert(bgr.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), seed});
    }
  }
  return bgr;
}

// A game whose picture archive holds a 4 x 300 character B4 with its mask, a
// parts sheet PARTS of 20 x 10 and a background ABIG of 1000 x 600.
struct PictureGame : testing::EngineFixture {
  explicit PictureGame(const std::string& script)
      : testing::EngineFixture({{"MAIN", script + "\n!V001=1\n*sleep 0"}}) {
    testing::WriteFile(folder / "mg_gra.vrd",
                       testing::ArchiveBytes(
                           {{"B4", testing::StoredPicture(4, 300, Traceable(4, 300, 1))},
                            {"M4", testing::StoredPicture(4, 300, Traceable(4, 300, 2))},
                            {"PARTS", testing::StoredPicture(20, 10, Traceable(20, 10, 3))},
                            {"ABIG", testing::StoredPicture(1000, 600, Traceable(1000, 600, 4))}},
                           false));
    Start();
    while (form->values.table.V(1) == 0 && platform.TickCount() < 20000) {
      shell::RunOnePass(*form);
    }
    EXPECT_EQ(form->values.table.V(1), 1) << "the script did not run to its end";
  }
  const std::uint8_t* Pixel(const Picture& picture, int x, int y) {
    return picture.Row(y) + static_cast<std::size_t>(x) * 3;
  }
};

TEST(LayersTest, PictureCommandsFromTheScript) {
  {
    // The centre mirror turns the picture and stretches its rows to 600: row
    // y shows source row y / 2, so a picture 300 high shows its top half.
    PictureGame game("!S012=1\n*gra B4");
    const Picture& centre = game.form->screen.centre_layer;
    ASSERT_EQ(centre.width, 4);
    ASSERT_EQ(centre.height, 300);
    for (const auto& [x, y] : {std::pair{0, 0}, {0, 10}, {3, 299}, {1, 151}}) {
      const std::uint8_t* pixel = game.Pixel(centre, x, y);
      EXPECT_EQ(pixel[0], 3 - x) << x << ',' << y;
      EXPECT_EQ(pixel[1], y / 2) << x << ',' << y;
      EXPECT_EQ(pixel[2], 1);
      EXPECT_EQ(game.Pixel(game.form->screen.centre_mask, x, y)[1], y / 2);
    }
  }
  {
    // "direct " with a picture that is not there draws the parts sheet it has.
    PictureGame game("*partsload PARTS\n*direct NONE,0,30,40");
    const std::uint8_t* pixel = game.Pixel(game.form->screen.pb, 30 + 7, 40 + 5);
    EXPECT_EQ(pixel[0], 7);
    EXPECT_EQ(pixel[1], 5);
    EXPECT_EQ(pixel[2], 3);
  }
  {
    // A solid colour fills the background at the size it has.
    PictureGame game("*gra ABIG\n*gra S00g");
    const Picture& background = game.form->screen.background_layer;
    EXPECT_EQ(background.width, 1000);
    EXPECT_EQ(background.height, 600);
    EXPECT_EQ(game.Pixel(background, 999, 599)[2], 255);
    EXPECT_EQ(game.Pixel(background, 999, 599)[1], 0);
  }
}

// Script values at the ends of the int range reach every position built from
// them; under the sanitizers an overflow or a draw outside a picture fails
// the test, and nothing of the off-screen pictures may show.
TEST(LayersTest, ExtremeScriptValuesNeitherOverflowNorDrawOutside) {
  const struct {
    const char* value;   // as the script writes it
    const char* number;  // as "direct " reads it
  } cases[] = {{"2147483647", "2147483647"},
               {"0-2147483647-1", "-2147483648"},
               {"2147483647-1", "2147483646"},
               {"0-2147483647", "-2147483647"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string v = c.value;
    const std::string n = c.number;
    PictureGame game("*gra S000\n!S020=" + v + "\n!S021=" + v + "\n!S032=" + v +
                     "\n*gra B4 L\n*gra B4 R\n*gra B4 4\n*direct PARTS,0," + n + "," + n +
                     "\n*ptset " + v + "," + v + ",0-" + v + ",0-" + v + "," + v + "," + v +
                     "\n*ptset 0,0,20,10," + v + "," + v);
    const auto& s = game.form->values.table;
    EXPECT_EQ(s.S(20), s.S(32));
    // Every picture lies off the screen: the composite is the black background.
    const auto& composite = game.form->screen.composite.pixels;
    EXPECT_TRUE(std::all_of(composite.begin(), composite.end(), [](auto b) { return b == 0; }));
  }
  // Clickable areas from the map data at the ends of the range: labels,
  // highlights and the hover all stay inside the window.
  testing::EngineFixture engine(
      {{"MAIN", "*string 7,NONE\n*clickmap edge\n{\n!V001=1\n{\n!V001=2\n{\n!V001=3\n}"},
       {"MAP",
        ":EDGE\n3\nWide,-2147483648,-2147483648,2147483647,2147483647\n"
        "*Far,2147483647,0,2147483646,600\n@Low,0,-2147483647,800,-2147483648\n:EDGEX\n0"}});
  TForm1& form = engine.Start();
  engine.RunUntil(300);
  ASSERT_EQ(form.flags.choice_wait, 4);
  for (const auto& [x, y] : {std::pair{400, 300}, {0, 0}, {799, 599}, {-5, 700}}) {
    form.PBMouseMove({}, x, y);
  }
  form.PBMouseMove({}, 400, 300);
  EXPECT_EQ(form.script.choices.hovered, 1);
  engine.Run(2000, 0, {1});
  EXPECT_EQ(form.values.table.V(1), 1);
}

}  // namespace
}  // namespace vrd::render
