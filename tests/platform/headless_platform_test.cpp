/*
 * Runs the headless platform on a virtual clock: Sleep moves the time forward, and the next
 * ProcessMessages hands the sink what fell due meanwhile. The tests alternate the two calls and
 * compare the sink's records with exact times. The sink reads the clock on delivery, so a recorded
 * time says when the loop pumped, not when the event was due. Message boxes need no sink; their
 * answers come from a queue.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrd::platform {
namespace {

// Logs an event as name@time:a,b, for example "down@109:10,20", so one comparison checks kind,
// order, time and arguments. Timer firings go to a separate list and cannot disturb those
// comparisons. The platform pointer must be set before events arrive, since logging reads the
// clock through it.
class RecordingSink : public EventSink {
 public:
  void PBMouseDown(MouseButton, ShiftState, int x, int y) override { Log("down", x, y); }
  void PBMouseMove(ShiftState, int x, int y) override { Log("move", x, y); }
  void PBMouseUp(MouseButton, ShiftState, int x, int y) override { Log("up", x, y); }
  void FormKeyDown(Key key, ShiftState) override { Log("key", static_cast<int>(key), 0); }
  void FormKeyUp(Key, ShiftState) override {}
  void FormKeyPress(char) override {}
  void FormMouseWheel(ShiftState, int delta, int, int) override { Log("wheel", delta, 0); }
  void StripButtonClick(int) override {}
  void CloseRequested() override { Log("close", 0, 0); }
  void CloseWithoutAsking() override { Log("end", 0, 0); }
  void Timer1Timer() override { timer_times.push_back(now()); }

  void Log(const char* what, int a, int b) {
    events.push_back(std::string(what) + "@" + std::to_string(now()) + ":" + std::to_string(a) +
                     "," + std::to_string(b));
  }
  std::uint32_t now() const { return platform->TickCount(); }

  HeadlessPlatform* platform = nullptr;
  std::vector<std::string> events;
  std::vector<std::uint32_t> timer_times;
};

TEST(HeadlessPlatformTest, TimerFiresOnThe55MsGridAndFoldsMissedPeriods) {
  HeadlessPlatform platform;
  RecordingSink sink;
  sink.platform = &platform;
  platform.SetEventSink(&sink);
  platform.ProcessMessages();  // starts the timer at 0
  for (int i = 0; i < 40; ++i) {
    platform.Sleep(10);
    platform.ProcessMessages();
  }
  // Firings are due at multiples of 55 and are seen at the next 10 ms pump: 55 at 60, 110 at 110,
  // 165 at 170.
  EXPECT_EQ(sink.timer_times, (std::vector<std::uint32_t>{60, 110, 170, 220, 280, 330, 390}));
  // A long effect loop that pumps late gets one firing, and the grid holds.
  sink.timer_times.clear();
  platform.Sleep(200);  // now 600
  platform.ProcessMessages();
  platform.Sleep(15);
  platform.ProcessMessages();
  // The periods due at 440, 495 and 550 merge into the firing at 600. The next is due at 605 and
  // seen at 615; counting 55 from the late firing would give 655 and no second entry.
  EXPECT_EQ(sink.timer_times, (std::vector<std::uint32_t>{600, 615}));
}

TEST(HeadlessPlatformTest, ScriptedEventsArriveInTimeOrderNotBefore) {
  HeadlessPlatform platform;
  RecordingSink sink;
  sink.platform = &platform;
  platform.SetEventSink(&sink);
  platform.ScheduleClick(100, 10, 20);
  ScriptedEvent close;
  close.at_ms = 50;
  close.kind = ScriptedEvent::Kind::Close;
  platform.Schedule(close);
  platform.Sleep(49);
  platform.ProcessMessages();
  EXPECT_TRUE(sink.events.empty());
  platform.Sleep(60);
  platform.ProcessMessages();
  // The close was scheduled second but was due at 50, so it precedes the click due at 100.
  EXPECT_EQ(sink.events,
            (std::vector<std::string>{"close@109:0,0", "down@109:10,20", "up@109:10,20"}));
  EXPECT_FALSE(platform.HasPendingEvents());
  // Repeated clicks join the queue at their own times: a loop that pumps late
  // gets every one that fell due, in order with the other events.
  sink.events.clear();
  platform.RepeatClick(150, 50, 7, 8);
  platform.ScheduleClick(220, 1, 2);
  // The repeated click has fallen due at 150 and 200, and the single one at 220; the next repeat
  // waits for 250.
  platform.Sleep(131);  // 240
  platform.ProcessMessages();
  EXPECT_EQ(sink.events, (std::vector<std::string>{"down@240:7,8", "up@240:7,8", "down@240:7,8",
                                                   "up@240:7,8", "down@240:1,2", "up@240:1,2"}));
  // The clicks to come are not pending: a run may end while they go on.
  EXPECT_FALSE(platform.HasPendingEvents());
  sink.events.clear();
  platform.Sleep(10);
  platform.ProcessMessages();
  EXPECT_EQ(sink.events, (std::vector<std::string>{"down@250:7,8", "up@250:7,8"}));
  sink.events.clear();
  // A period of zero ends the repetition, so the clicks at 300, 350 and later do not come.
  platform.RepeatClick(0, 0, 7, 8);
  platform.Sleep(500);
  platform.ProcessMessages();
  EXPECT_TRUE(sink.events.empty());
}

TEST(HeadlessPlatformTest, MessageBoxesTakeQueuedAnswersThenTheFirstButton) {
  HeadlessPlatform platform;
  platform.QueueMessageBoxAnswer(MessageResult::Cancel);
  EXPECT_EQ(platform.ShowMessageBox("q", "c", MessageButtons::OkCancel, MessageIcon::Question),
            MessageResult::Cancel);
  EXPECT_EQ(platform.ShowMessageBox("q", "c", MessageButtons::OkCancel, MessageIcon::Question),
            MessageResult::Ok);
  EXPECT_EQ(platform.ShowMessageBox("q", "c", MessageButtons::YesNo, MessageIcon::Question),
            MessageResult::Yes);
  // Boxes answered from the queue and by default are both recorded.
  ASSERT_EQ(platform.MessageBoxes().size(), 3u);
  EXPECT_EQ(platform.MessageBoxes()[0].caption, "c");
}

}  // namespace
}  // namespace vrd::platform
