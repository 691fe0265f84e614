// The SDL platform under SDL's dummy video driver (no display needed): the
// letterbox arithmetic, the picture's way to the screen, input routing, the
// modal message box, dialogs and menus, and the remembered window size.
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/sdl/canvas_layout.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "platform/sdl/virtual_controller.h"
#include "platform/sdl/window_size_file.h"
#include "platform/settings_store.h"

namespace vrd::platform {
namespace {

namespace hooks = sdl_testing;

// Without a display SDL would pick an invisible driver and the game would run
// unseen; a driver the caller asked for (the tests' "dummy") is meant.
TEST(NoDisplayReasonTest, OnlyAWindowThatCanBeSeenOrAskedForPasses) {
  struct Case {
    const char* requested;
    const char* display;
    const char* wayland;
    const char* chosen;
    const char* reason_has;  // nullptr: the window may open
  };
  for (const Case& c : {
           Case{nullptr, nullptr, nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are unset"},
           Case{nullptr, "", "", nullptr, "DISPLAY and WAYLAND_DISPLAY are unset"},
           Case{nullptr, ":0", nullptr, nullptr, nullptr},
           Case{nullptr, nullptr, "wayland-0", nullptr, nullptr},
           Case{nullptr, nullptr, nullptr, "x11", nullptr},
           Case{nullptr, nullptr, nullptr, "offscreen", "invisible \"offscreen\" video driver"},
           Case{nullptr, nullptr, nullptr, "dummy", "invisible \"dummy\" video driver"},
           Case{"dummy", nullptr, nullptr, nullptr, nullptr},
           Case{"dummy", nullptr, nullptr, "dummy", nullptr},
           Case{"offscreen", nullptr, nullptr, "offscreen", nullptr},
       }) {
    const std::string reason = NoDisplayReason(c.requested, c.display, c.wayland, c.chosen);
    SCOPED_TRACE(std::string(c.requested ? c.requested : "-") + " " +
                 (c.display ? c.display : "-") + " " + (c.chosen ? c.chosen : "-"));
    if (c.reason_has == nullptr) {
      EXPECT_EQ(reason, "");
    } else {
      EXPECT_NE(reason.find(c.reason_has), std::string::npos) << reason;
      EXPECT_NE(reason.find("--headless"), std::string::npos) << reason;
    }
  }
}

TEST(CanvasLayoutTest, WindowPixelsMapBackThroughTheLetterbox) {
  struct Case {
    const char* what;
    CanvasLayout layout;
    int window_x, window_y;
    PlayAreaPoint expected;
  };
  const Case cases[] = {
      {"unscaled, strip row", {800, 624, true, false}, 400, 10, {400, -14, PointerRegion::Strip}},
      {"unscaled, play area",
       {800, 624, true, false},
       400,
       124,
       {400, 100, PointerRegion::PlayArea}},
      // 2x: both window pixels of a canvas pixel land on it.
      {"2x, first play row", {1600, 1248, true, false}, 801, 49, {400, 0, PointerRegion::PlayArea}},
      {"2x, last strip row", {1600, 1248, true, false}, 801, 47, {400, -1, PointerRegion::Strip}},
      // 1920x1080 fits 1.73x: 1385x1080 at x=267, bars left and right.
      {"wide, bottom-left pixel",
       {1920, 1080, true, false},
       267,
       1079,
       {0, 599, PointerRegion::PlayArea}},
      {"wide, left bar", {1920, 1080, true, false}, 266, 500, {-1, 265, PointerRegion::Outside}},
      // Integer-only keeps 1x in the same window: 800x624 at (560, 228).
      {"integer, play origin", {1920, 1080, true, true}, 560, 252, {0, 0, PointerRegion::PlayArea}},
      {"integer, above canvas",
       {1920, 1080, true, true},
       560,
       227,
       {0, -25, PointerRegion::Outside}},
      {"no strip, 2x corner",
       {1600, 1200, false, false},
       1599,
       1199,
       {799, 599, PointerRegion::PlayArea}},
      // Smaller than the canvas: integer-only still shrinks to fit.
      {"integer, half size", {400, 312, true, true}, 200, 162, {401, 301, PointerRegion::PlayArea}},
      // In the screen modes the strip lies over the play area's top rows: the
      // picture keeps its place and scale whether the strip shows or not.
      {"strip over, last strip row",
       {1600, 1200, true, false, true},
       801,
       47,
       {400, 23, PointerRegion::Strip}},
      {"strip over, first row below it",
       {1600, 1200, true, false, true},
       801,
       48,
       {400, 24, PointerRegion::PlayArea}},
      {"strip over but hidden, top row",
       {1600, 1200, false, false, true},
       801,
       1,
       {400, 0, PointerRegion::PlayArea}},
  };
  for (const Case& c : cases) {
    const PlayAreaPoint point = WindowToPlayArea(c.layout, c.window_x, c.window_y);
    EXPECT_EQ(point.x, c.expected.x) << c.what;
    EXPECT_EQ(point.y, c.expected.y) << c.what;
    EXPECT_EQ(point.region, c.expected.region) << c.what;
    // The canvas is placed as without the strip whenever the strip lies over it.
    if (c.layout.strip_over_play_area) {
      CanvasLayout without_strip = c.layout;
      without_strip.strip_visible = false;
      const CanvasPlacement over = PlaceCanvas(c.layout);
      const CanvasPlacement plain = PlaceCanvas(without_strip);
      EXPECT_EQ(over.y, plain.y) << c.what;
      EXPECT_EQ(over.height, plain.height) << c.what;
    }
    // A play-area pixel's window pixel leads back to it (the pointer a
    // controller moves lands where it was sent).
    if (c.expected.region == PointerRegion::PlayArea) {
      const WindowPoint there = PlayAreaToWindow(c.layout, c.expected.x, c.expected.y);
      const PlayAreaPoint back = WindowToPlayArea(c.layout, there.x, there.y);
      EXPECT_EQ(back.x, c.expected.x) << c.what;
      EXPECT_EQ(back.y, c.expected.y) << c.what;
    }
  }
}

TEST(WindowSizeFileTest, RoundTripsAndRejectsDamagedFiles) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("vrd_size_" + std::to_string(::getpid()));
  const std::filesystem::path file = directory / "nested" / "window.state";
  ASSERT_TRUE(SaveWindowSize(file, WindowSize{1024, 700}));
  EXPECT_EQ(LoadWindowSize(file), (WindowSize{1024, 700}));
  // The temporary file of the atomic replace must not be left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
  for (const char* damaged : {"", "width=1024\n", "width=1024\nheight=7x0\n",
                              "width=10\nheight=700\n", "height=700\nwidth=1024\n"}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_EQ(LoadWindowSize(file), std::nullopt) << damaged;
  }
  EXPECT_EQ(LoadWindowSize(directory / "missing"), std::nullopt);
  std::filesystem::remove_all(directory);
}

// Records what reaches the engine, one line per call; the timer is counted
// apart because its firings depend on wall-clock time.
class RecordingSink : public EventSink {
 public:
  std::vector<std::string> calls;
  int timer_firings = 0;
  std::function<void()> on_timer;

  static std::string Held(ShiftState s) {
    std::string held;
    if (s.left) held += 'L';
    if (s.right) held += 'R';
    if (s.middle) held += 'M';
    if (s.alt) held += 'A';
    return held.empty() ? "" : " " + held;
  }
  static const char* Name(MouseButton b) {
    return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M";
  }
  void PBMouseDown(MouseButton b, ShiftState s, int x, int y) override {
    calls.push_back(std::string("down ") + Name(b) + " " + Point(x, y) + Held(s));
  }
  void PBMouseMove(ShiftState s, int x, int y) override {
    calls.push_back("move " + Point(x, y) + Held(s));
  }
  void PBMouseUp(MouseButton b, ShiftState s, int x, int y) override {
    calls.push_back(std::string("up ") + Name(b) + " " + Point(x, y) + Held(s));
  }
  void FormKeyDown(Key key, ShiftState s) override {
    calls.push_back("keydown " + std::to_string(static_cast<int>(key)) + Held(s));
  }
  void FormKeyUp(Key key, ShiftState /*s*/) override {
    calls.push_back("keyup " + std::to_string(static_cast<int>(key)));
  }
  void FormKeyPress(char ch) override { calls.push_back("press " + std::to_string(ch)); }
  void FormMouseWheel(ShiftState /*s*/, int delta, int x, int y) override {
    calls.push_back("wheel " + std::to_string(delta) + " " + Point(x, y));
  }
  void StripButtonClick(int id) override { calls.push_back("strip " + std::to_string(id)); }
  void PadButtonDown(PadButton b) override {
    calls.push_back("pad " + std::to_string(static_cast<int>(b)));
  }
  void CloseRequested() override { calls.push_back("close"); }
  void CloseWithoutAsking() override { calls.push_back("end"); }
  void Timer1Timer() override {
    ++timer_firings;
    if (on_timer) on_timer();
  }

 private:
  static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before the platform starts SDL: no display is needed or touched.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    state_file_ = std::filesystem::temp_directory_path() /
                  ("vrd_sdl_test_" + std::to_string(::getpid()) + ".state");
    std::filesystem::remove(state_file_);
    platform_ = Create();
    ASSERT_NE(platform_, nullptr) << "the dummy driver should always give a window";
    platform_->SetEventSink(&sink_);
  }
  void TearDown() override {
    platform_.reset();
    std::filesystem::remove(state_file_);
  }

  std::unique_ptr<Platform> Create() {
    SdlPlatformOptions options;
    options.initial_rect = WindowRect{10, 20, 800, 624};
    options.window_state_file = state_file_;
    return CreateSdlPlatform(options);
  }

  std::filesystem::path state_file_;
  RecordingSink sink_;
  std::unique_ptr<Platform> platform_;
};

TEST_F(SdlPlatformTest, PresentedFrameReachesThePlayAreaInBgrOrder) {
  // A padded stride, and every channel different so a swap or shift shows.
  constexpr std::size_t kStride = 800 * 3 + 16;
  std::vector<std::uint8_t> pixels(kStride * 600, 0xEE);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      std::uint8_t* p = pixels.data() + kStride * y + x * 3;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x / 4 + 7);
    }
  }
  platform_->Present(FrameView{pixels.data(), 800, 600, kStride});
  const std::vector<std::uint8_t> shown = hooks::ReadBackPlayArea(*platform_);
  ASSERT_EQ(shown.size(), 800u * 600u * 3u);
  // Every pixel counts: a strip spilling over the top rows of the play area
  // spoils only those.
  int mismatches = 0;
  std::string first_mismatch;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const std::uint8_t* want = pixels.data() + kStride * y + x * 3;
      const std::uint8_t* got = shown.data() + (y * 800 + x) * 3;
      if (want[0] == got[0] && want[1] == got[1] && want[2] == got[2]) continue;
      if (mismatches++ == 0) first_mismatch = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(mismatches, 0) << "first at " << first_mismatch;
}

TEST_F(SdlPlatformTest, ControllersPluggedInAndOutDuringPlayReachTheEngine) {
  const std::string a = "pad " + std::to_string(static_cast<int>(PadButton::A));
  const std::string up = "pad " + std::to_string(static_cast<int>(PadButton::Up));
  const std::string right = "pad " + std::to_string(static_cast<int>(PadButton::Right));
  // The dummy display gives the window no focus, without which SDL keeps a
  // controller's input back.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  platform_.reset();
  platform_ = Create();
  platform_->SetEventSink(&sink_);
  // Plugged in, out, and in again; the second time switched off in between.
  for (const bool on : {true, false, true}) {
    auto pad = std::make_unique<VirtualController>();
    ASSERT_TRUE(pad->ok());
    platform_->SetGameControllers(on);
    platform_->ProcessMessages();  // it is announced and opened
    sink_.calls.clear();
    const std::function<void()> steps[] = {
        [&] { pad->SetButton(PadButton::A, true); },
        [&] { pad->SetButton(PadButton::A, false); },
        [&] { pad->SetStick(0, -30000); },  // pushed up: one press
        [&] { pad->SetStick(0, -12000); },  // still out of the middle: none
        [&] { pad->SetStick(0, 0); },
        [&] { pad->SetStick(30000, 0); },
    };
    for (const auto& step : steps) {
      step();
      platform_->ProcessMessages();
    }
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{a, up, right} : std::vector<std::string>{};
    EXPECT_EQ(sink_.calls, expected);
    pad.reset();
    platform_->ProcessMessages();  // unplugged: closed
  }
}

TEST_F(SdlPlatformTest, InputReachesTheEngineInPlayAreaCoordinates) {
  // 1700x1248: the canvas at 2x (1600x1248) with 50-pixel bars left and right;
  // play-area pixel (x, y) covers window pixels from (50 + 2x, 48 + 2y).
  platform_->SetWindowRect(WindowRect{10, 20, 1700, 1248});
  platform_->ProcessMessages();
  sink_.calls.clear();

  struct Step {
    const char* what;
    std::function<void()> push;
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {"press and release on the strip stay off the play area",
       [] {
         hooks::PushMouseButton(850, 20, MouseButton::Left, true);
         hooks::PushMouseButton(850, 20, MouseButton::Left, false);
       },
       {}},
      {"click on the play area",
       [] {
         hooks::PushMouseButton(851, 49, MouseButton::Left, true);
         hooks::PushMouseButton(851, 49, MouseButton::Left, false);
       },
       {"down L 400,0 L", "up L 400,0"}},
      {"moving over the bar without a press is not reported",
       [] { hooks::PushMouseMotion(10, 649); },
       {}},
      {"a drag from the play area follows the pointer past its edge",
       [] {
         hooks::PushMouseButton(851, 649, MouseButton::Right, true);
         hooks::PushMouseMotion(10, 649);
         hooks::PushMouseButton(10, 649, MouseButton::Right, false);
       },
       {"down R 400,300 R", "move -20,300 R", "up R -20,300"}},
      {"wheel towards the user",
       [] { hooks::PushMouseWheel(851, 649, -1); },
       {"wheel -120 400,300"}},
      {"Enter is a key and a key-press character",
       [] {
         hooks::PushKey("Return", true);
         hooks::PushKey("Return", false);
       },
       {"keydown 13", "press 13", "keyup 13"}},
      {"letters are upper-case codes; typed text is ASCII only",
       [] {
         hooks::PushKey("A", true);
         hooks::PushTextInput("a");
         hooks::PushTextInput("\xC3\xA9");  // e-acute
       },
       {"keydown 65", "press 97"}},
      {"F11 and Alt+Enter belong to the window",
       [] {
         hooks::PushKey("F11", true);
         hooks::PushKey("F11", false);
         hooks::PushKey("Return", true, /*alt_held=*/true);
         hooks::PushKey("Return", false, /*alt_held=*/true);
       },
       {}},
      {"closing asks the engine", [] { hooks::PushQuit(); }, {"close"}},
  };
  for (const Step& step : steps) {
    step.push();
    platform_->ProcessMessages();
    EXPECT_EQ(sink_.calls, step.expected) << step.what;
    sink_.calls.clear();
  }
}

TEST_F(SdlPlatformTest, StripButtonClickReachesTheEngine) {
  const StripButton buttons[] = {{7, "Save", true}, {8, "Load", false}};
  platform_->SetStripButtons(buttons);
  platform_->ProcessMessages();
  // The disabled button is clicked too, and must stay silent.
  for (const int x : {20, 70}) {
    hooks::PushMouseButton(x, 12, MouseButton::Left, true);
    hooks::PushMouseButton(x, 12, MouseButton::Left, false);
    for (int frame = 0; frame < 6; ++frame) {
      platform_->ProcessMessages();
      platform_->Sleep(20);
    }
  }
  EXPECT_EQ(sink_.calls, std::vector<std::string>{"strip 7"});
}

TEST_F(SdlPlatformTest, MessageBoxIsModalAndKeepsTheTimerRunning) {
  struct Case {
    MessageButtons buttons;
    std::function<void()> answer;  // pushed from the engine's timer while the box is up
    MessageResult expected;
  };
  const Case cases[] = {
      {MessageButtons::YesNo, [] { hooks::PushKey("Return", true); }, MessageResult::Yes},
      {MessageButtons::OkCancel, [] { hooks::PushKey("Escape", true); }, MessageResult::Cancel},
      {MessageButtons::YesNo, [] { hooks::PushQuit(); }, MessageResult::No},
      {MessageButtons::Ok, [] { hooks::PushQuit(); }, MessageResult::Ok},
  };
  platform_->ProcessMessages();  // starts the timer
  platform_->SetTitle("MIRUNE");
  for (const Case& c : cases) {
    sink_.calls.clear();
    sink_.timer_firings = 0;
    std::string title_with_box;
    sink_.on_timer = [&] {
      title_with_box = hooks::WindowTitle(*platform_);
      // Also input that would reach the engine if the box let it through.
      hooks::PushMouseButton(400, 300, MouseButton::Left, true);
      c.answer();
      sink_.on_timer = nullptr;
    };
    const MessageResult result =
        platform_->ShowMessageBox("\x8A\x6D\x94\x46", "vrd", c.buttons, MessageIcon::Question);
    EXPECT_EQ(result, c.expected);
    // The window is named by the box's caption while it is up, as the box's
    // own window would be.
    EXPECT_EQ(title_with_box, "vrd");
    EXPECT_EQ(hooks::WindowTitle(*platform_), "MIRUNE");
    EXPECT_GE(sink_.timer_firings, 1);
    EXPECT_TRUE(sink_.calls.empty()) << sink_.calls.front();
  }
}

// A dialog with a text field, a button that opens a message box and a list. It
// plays `steps` (each pushes input) a few frames apart, as the player would,
// and logs what its controls report.
class SampleDialog : public Dialog {
 public:
  // The client area centred over the play area below the strip, at 1:1.
  static constexpr int kLeft = (800 - 300) / 2;
  static constexpr int kTop = kStripHeight + (600 - 200) / 2;

  SampleDialog(Platform& platform, std::vector<std::function<void()>> steps)
      : platform_(platform), steps_(std::move(steps)) {}

  std::vector<std::string> log;
  std::string name;

  std::string Title() const override { return "\x90\xDD\x92\xE8"; }
  int Width() const override { return 300; }
  int Height() const override { return 200; }
  bool Draw(DialogUi& ui) override {
    // The first frames let the popup appear before anything is clicked.
    constexpr int kFramesPerStep = 4;
    if (++frame_ % kFramesPerStep == 0 && next_step_ < steps_.size()) steps_[next_step_++]();
    ui.MoveTo(10, 10);
    ui.NextWidth(150);
    ui.TextInput("name", name, 8);
    ui.MoveTo(10, 50);
    if (ui.Button("OK")) {
      hooks::PushKey("Return", true);  // answers the box, which must take the keyboard
      const MessageResult result =
          platform_.ShowMessageBox("?", "vrd", MessageButtons::OkCancel, MessageIcon::None);
      log.push_back(result == MessageResult::Ok ? "box ok" : "box other");
    }
    ui.MoveTo(10, 90);
    ui.NextWidth(280);
    const ListColumn columns[] = {{"A", 60}, {"B", 0}};
    const std::vector<std::string> rows[] = {{"1", "one"}, {"2", "two"}, {"3", "three"}};
    const ListEvents events = ui.ListView("list", columns, rows, selected_, 3);
    if (events.clicked_column) log.push_back("column " + std::to_string(*events.clicked_column));
    if (events.clicked_row) log.push_back("row " + std::to_string(*events.clicked_row));
    if (events.activated_row) log.push_back("activated " + std::to_string(*events.activated_row));
    if (events.clicked_row) selected_ = *events.clicked_row;
    if (ui.KeyPressed(Key::Escape)) log.push_back("escape");
    if (ui.CloseRequested()) {
      log.push_back("close");
      return false;
    }
    return frame_ < 500;  // a script that went wrong ends instead of hanging
  }

 private:
  Platform& platform_;
  std::vector<std::function<void()>> steps_;
  std::size_t next_step_ = 0;
  int frame_ = 0;
  int selected_ = -1;
};

void Click(int x, int y) {
  hooks::PushMouseButton(x, y, MouseButton::Left, true);
  hooks::PushMouseButton(x, y, MouseButton::Left, false);
}

TEST_F(SdlPlatformTest, DialogTakesThePlayersInputAndKeepsItFromTheEngine) {
  platform_->ProcessMessages();  // starts the timer
  constexpr int kLeft = SampleDialog::kLeft;
  constexpr int kTop = SampleDialog::kTop;
  SampleDialog dialog(*platform_,
                      {
                          [] { Click(kLeft + 30, kTop + 18); },  // into the text field
                          [] {
                            hooks::PushTextInput("ab");
                            hooks::PushTextInput("\xE3\x81\x82");  // hiragana a: two bytes
                            hooks::PushTextInput("\xC3\xA9");      // e-acute: not in CP932
                            hooks::PushTextInput("cdefgh");        // "gh" past the 8 bytes
                          },
                          [] { Click(kLeft + 20, kTop + 59); },   // OK
                          [] { Click(kLeft + 20, kTop + 98); },   // the first column's header
                          [] { Click(kLeft + 20, kTop + 117); },  // the first row, twice
                          [] { Click(kLeft + 20, kTop + 117); },
                          [] {
                            // Two presses before one frame: each is taken.
                            for (int press = 0; press < 2; ++press) {
                              hooks::PushKey("Escape", true);
                              hooks::PushKey("Escape", false);
                            }
                          },
                          [] { hooks::PushQuit(); },  // the window's close box
                      });
  platform_->RunDialog(dialog);
  EXPECT_EQ(dialog.name,
            "ab\x82\xA0"
            "cdef");
  const std::vector<std::string> expected = {"box ok",      "column 0", "row 0",  "row 0",
                                             "activated 0", "escape",   "escape", "close"};
  EXPECT_EQ(dialog.log, expected);
  EXPECT_GE(sink_.timer_firings, 1);
  EXPECT_TRUE(sink_.calls.empty()) << sink_.calls.front();
}

// Three tabs, each with its own content; it notes the tab whose content it
// was asked to draw, and clicks a tab's header when told to.
class TabDialog : public Dialog {
 public:
  std::vector<std::function<void()>> steps;
  std::vector<std::string> shown;  // the tab drawn, each time it changed

  std::string Title() const override { return "tabs"; }
  int Width() const override { return 300; }
  int Height() const override { return 200; }
  bool Draw(DialogUi& ui) override {
    constexpr int kFramesPerStep = 6;
    if (++frame_ % kFramesPerStep == 0 && next_step_ < steps.size()) steps[next_step_++]();
    if (ui.BeginTabBar("##tabs")) {
      for (const char* tab : {"one", "two", "three"}) {
        if (!ui.BeginTab(tab)) continue;
        ui.Text(tab);
        if (shown.empty() || shown.back() != tab) shown.push_back(tab);
        ui.EndTab();
      }
      ui.EndTabBar();
    }
    return frame_ < 8 * kFramesPerStep;
  }

 private:
  int frame_ = 0;
  std::size_t next_step_ = 0;
};

TEST_F(SdlPlatformTest, AClickOnATabShowsItsContent) {
  platform_->ProcessMessages();  // starts the timer
  // The tab headers run from 8 px into the client area, "three" third.
  constexpr int kLeft = (800 - 300) / 2;
  constexpr int kTop = kStripHeight + (600 - 200) / 2;
  TabDialog dialog;
  // The pointer comes to a header before it clicks, as a mouse does: a tab
  // takes a click only where the pointer already rested.
  dialog.steps = {
      [] { hooks::PushMouseMotion(kLeft + 95, kTop + 18); }, [] { Click(kLeft + 95, kTop + 18); },
      [] { hooks::PushMouseMotion(kLeft + 55, kTop + 18); }, [] { Click(kLeft + 55, kTop + 18); }};
  // The engine presents frames of its own while the dialog is up.
  std::vector<std::uint8_t> black(800 * 600 * 3, 0);
  sink_.on_timer = [&] { platform_->Present(FrameView{black.data(), 800, 600, 800 * 3}); };
  platform_->RunDialog(dialog);
  sink_.on_timer = nullptr;
  EXPECT_EQ(dialog.shown, (std::vector<std::string>{"one", "three", "two"}));
}

TEST_F(SdlPlatformTest, PopupMenuReturnsTheChosenItemOrNothing) {
  const MenuItem items[] = {{1, "\x8A\x4A\x82\xAD"},
                            {kMenuSeparator, ""},
                            {2, "\x95\xC2\x82\xB6\x82\xE9", /*enabled=*/false},
                            {3, "three", true, /*checked=*/true}};
  struct Case {
    const char* what;
    int x, y;  // where the menu is asked for, in the play area
    std::function<void()> push;
    std::optional<int> expected;
  };
  // The strip puts play-area (100, 100) at window (100, 124).
  const Case cases[] = {
      {"a click on an item chooses it", 100, 100, [] { Click(140, 138); }, 1},
      {"Escape closes it", 100, 100, [] { hooks::PushKey("Escape", true); }, std::nullopt},
      {"a click outside closes it", 100, 100, [] { Click(700, 550); }, std::nullopt},
      // Asked for at the bottom right corner, it opens up and to the left, so
      // its last entry lies just above and left of the point.
      {"a menu at the corner stays in the window", 796, 596, [] { Click(780, 606); }, 3},
  };
  platform_->ProcessMessages();  // starts the timer
  for (const Case& c : cases) {
    sink_.calls.clear();
    // Pushed once the menu is up and drawn; Escape later ends a case whose
    // input went astray instead of leaving the menu up.
    int firings = 0;
    sink_.on_timer = [&] {
      if (++firings == 2) c.push();
      if (firings == 40) hooks::PushKey("Escape", true);
    };
    EXPECT_EQ(platform_->ShowPopupMenu(items, c.x, c.y), c.expected) << c.what;
    EXPECT_TRUE(sink_.calls.empty()) << c.what << ": " << sink_.calls.front();
  }
  sink_.on_timer = nullptr;
}

TEST_F(SdlPlatformTest, RemembersTheWindowSizeAndRestoresGeometryAfterBorderless) {
  platform_->SetWindowRect(WindowRect{30, 40, 1000, 700});
  platform_->ProcessMessages();

  ASSERT_TRUE(platform_->EnterScreenMode(ScreenMode::Borderless));
  const WindowRect borderless = platform_->GetWindowRect();
  EXPECT_EQ(borderless.left, 0);
  EXPECT_EQ(borderless.top, 0);
  EXPECT_EQ(borderless.width, 800);
  EXPECT_EQ(borderless.height, 600);
  platform_->LeaveScreenMode();
  const WindowRect restored = platform_->GetWindowRect();
  EXPECT_EQ(restored.left, 30);
  EXPECT_EQ(restored.top, 40);
  EXPECT_EQ(restored.width, 1000);
  EXPECT_EQ(restored.height, 700);

  platform_.reset();  // writes the state file
  platform_ = Create();
  ASSERT_NE(platform_, nullptr);
  const WindowRect reopened = platform_->GetWindowRect();
  EXPECT_EQ(reopened.width, 1000);
  EXPECT_EQ(reopened.height, 700);
}

TEST_F(SdlPlatformTest, WindowGeometryMovesFromTheOldFileIntoTheSettings) {
  platform_.reset();
  const std::filesystem::path settings_file =
      std::filesystem::temp_directory_path() /
      ("vrd_sdl_settings_" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(settings_file);
  ASSERT_TRUE(SaveWindowSize(state_file_, WindowSize{900, 650}));
  SdlPlatformOptions options;
  options.initial_rect = WindowRect{10, 20, 800, 624};
  options.settings_file = settings_file;
  options.window_state_file = state_file_;

  platform_ = CreateSdlPlatform(options);
  ASSERT_NE(platform_, nullptr);
  EXPECT_EQ(platform_->GetWindowRect().width, 900);  // the player keeps the old size
  EXPECT_FALSE(std::filesystem::exists(state_file_));
  platform_->SetWindowRect(WindowRect{50, 60, 1000, 700});
  platform_->ProcessMessages();
  platform_.reset();  // writes what settled

  const SettingsStore settings(settings_file);
  EXPECT_EQ(settings.ReadInteger(kGameKey, "WindowWidth", 0), 1000);
  EXPECT_EQ(settings.ReadInteger(kGameKey, "WindowHeight", 0), 700);
  EXPECT_EQ(settings.ReadInteger(kGameKey, "Left", 0), 50);
  EXPECT_EQ(settings.ReadInteger(kGameKey, "Top", 0), 60);
  platform_ = CreateSdlPlatform(options);
  ASSERT_NE(platform_, nullptr);
  EXPECT_EQ(platform_->GetWindowRect().width, 1000);
  EXPECT_EQ(platform_->GetWindowRect().height, 700);
  std::filesystem::remove(settings_file);
}

TEST_F(SdlPlatformTest, StripInAScreenModeLiesOverThePictureWithoutMovingIt) {
  ASSERT_TRUE(platform_->EnterScreenMode(ScreenMode::Borderless));  // an 800x600 window
  std::vector<std::uint8_t> pixels(800 * 600 * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 251);
  platform_->Present(FrameView{pixels.data(), 800, 600, 800 * 3});
  const StripButton buttons[] = {{7, "Save", true}};
  platform_->SetStripButtons(buttons);
  platform_->SetStripVisible(true);
  platform_->ProcessMessages();
  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> shown = hooks::ReadBackWindow(*platform_, width, height);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  // Below the strip every pixel is where it was, unscaled.
  int mismatches = 0;
  for (std::size_t i = 800 * kStripHeight * 3; i < pixels.size(); ++i) {
    if (shown[i] != pixels[i]) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);

  // Presses on the strip go to its buttons; just below it, to the engine.
  for (const int y : {10, 40}) {
    hooks::PushMouseButton(20, y, MouseButton::Left, true);
    hooks::PushMouseButton(20, y, MouseButton::Left, false);
    for (int frame = 0; frame < 6; ++frame) {
      platform_->ProcessMessages();
      platform_->Sleep(20);
    }
  }
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"strip 7", "down L 20,40 L", "up L 20,40"}));
}

TEST_F(SdlPlatformTest, FullScreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
  // A bare X server answers nobody's full-screen request; the window is then
  // laid over the display by hand and put back by hand.
  hooks::AssumeNoWindowManager(*platform_);
  const ScreenSize screen = platform_->GetScreenSize();
  const struct {
    const char* what;
    std::function<void()> enter;
    std::function<void()> leave;
  } cases[] = {
      {"F11 twice",
       [] {
         hooks::PushKey("F11", true);
         hooks::PushKey("F11", false);
       },
       [] {
         hooks::PushKey("F11", true);
         hooks::PushKey("F11", false);
       }},
      {"the engine's full screen",
       [&] { ASSERT_TRUE(platform_->EnterScreenMode(ScreenMode::FullScreen)); },
       [&] { platform_->LeaveScreenMode(); }},
  };
  for (const auto& c : cases) {
    platform_->SetWindowRect(WindowRect{30, 40, 1000, 700});
    platform_->ProcessMessages();
    c.enter();
    platform_->ProcessMessages();
    const WindowRect covering = platform_->GetWindowRect();
    EXPECT_EQ(covering.left, 0) << c.what;
    EXPECT_EQ(covering.top, 0) << c.what;
    EXPECT_EQ(covering.width, screen.width) << c.what;
    EXPECT_EQ(covering.height, screen.height) << c.what;
    c.leave();
    platform_->ProcessMessages();
    const WindowRect back = platform_->GetWindowRect();
    EXPECT_EQ(back.left, 30) << c.what;
    EXPECT_EQ(back.top, 40) << c.what;
    EXPECT_EQ(back.width, 1000) << c.what;
    EXPECT_EQ(back.height, 700) << c.what;
  }
}

TEST_F(SdlPlatformTest, TerminationSignalsEndTheSessionAndInterruptAsks) {
  const struct {
    int signal_number;
    const char* expected;
  } cases[] = {{SIGTERM, "end"}, {SIGHUP, "end"}, {SIGINT, "close"}};
  for (const auto& c : cases) {
    sink_.calls.clear();
    raise(c.signal_number);
    platform_->ProcessMessages();
    EXPECT_EQ(sink_.calls, std::vector<std::string>{c.expected}) << c.signal_number;
  }
  // A message box up when the session ends is answered first, then the engine ends.
  sink_.calls.clear();
  sink_.on_timer = [&] {
    raise(SIGTERM);
    sink_.on_timer = nullptr;
  };
  EXPECT_EQ(platform_->ShowMessageBox("?", "vrd", MessageButtons::OkCancel, MessageIcon::Question),
            MessageResult::Cancel);
  EXPECT_TRUE(sink_.calls.empty());
  platform_->ProcessMessages();
  EXPECT_EQ(sink_.calls, std::vector<std::string>{"end"});
}

}  // namespace
}  // namespace vrd::platform
