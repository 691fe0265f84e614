/*
 * Tests how the headless platform plays scripted input into dialogs and popup menus, with no
 * screen and no real time. A test queues actions or menu answers first, then runs the dialog or
 * menu, and reads both the dialog's own fields and the platform's record of what happened.
 * SampleDialog is drawn once per frame and takes its input through the DialogUi calls, so an
 * action arrives as the result of the control whose label it names. Dialogs end through their own
 * controls or, when the script offers nothing they can use, by the platform.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace vrd::platform {
namespace {

// A small form: a name field, a check box, a spin box, a list and two tabs.
class SampleDialog final : public Dialog {
 public:
  std::string Title() const override { return "sample"; }
  int Width() const override { return 300; }
  int Height() const override { return 200; }
  // Returning false closes the dialog. The controls come before the two returns, so a change made
  // in the closing frame is still stored in the fields.
  bool Draw(DialogUi& ui) override {
    ++frames;
    ui.TextInput("name", name, 6);
    ui.Checkbox("loud", loud);
    ui.SpinBox("size", size, 16, 24);
    const ListColumn columns[] = {{"slot", 40}, {"text", 0}};
    const std::vector<std::vector<std::string>> rows = {{"1", "a"}, {"2", "b"}};
    const ListEvents events = ui.ListView("slots", columns, rows, row, 2);
    // The list only reports events; the selection is held here and passed back in on the next
    // frame.
    if (events.clicked_row) row = *events.clicked_row;
    if (events.activated_row) activated = *events.activated_row;
    if (ui.BeginTabBar("tabs")) {
      // BeginTab is true only for the tab on show, so shown_tab names the one drawn last.
      if (ui.BeginTab("first")) {
        shown_tab = "first";
        ui.EndTab();
      }
      if (ui.BeginTab("second")) {
        shown_tab = "second";
        ui.EndTab();
      }
      ui.EndTabBar();
    }
    if (ui.KeyPressed(Key::Escape) || ui.CloseRequested()) return false;
    // Only the part before ## is the label, and the script below presses it as "OK".
    return !ui.Button("OK##sample");
  }
  int frames = 0;
  std::string name;
  bool loud = false;
  int size = 18;
  int row = 0;
  int activated = -1;
  std::string shown_tab;
};

DialogAction Action(DialogAction::Kind kind, std::string label, int number = 0,
                    std::string text = {}) {
  DialogAction action;
  action.kind = kind;
  action.label = std::move(label);
  action.number = number;
  action.text = std::move(text);
  return action;
}

TEST(HeadlessDialogTest, TakesScriptedActionsInOrderOnTheVirtualClock) {
  HeadlessPlatform platform;
  using Kind = DialogAction::Kind;
  // "\x82\xa0" is one two-byte character: the 6-byte limit keeps "ab" plus two of them.
  platform.QueueDialogAction(Action(Kind::SetText, "name", 0, "ab\x82\xa0\x82\xa0\x82\xa0"));
  platform.QueueDialogAction(Action(Kind::SetChecked, "loud", 1));
  // 99 lies outside the range of 16 to 24 and must end up as 24.
  platform.QueueDialogAction(Action(Kind::SetNumber, "size", 99));
  platform.QueueDialogAction(Action(Kind::ActivateRow, "slots", 1));
  platform.QueueDialogAction(Action(Kind::ShowTab, "second"));
  platform.QueueDialogAction(Action(Kind::Press, "OK"));
  SampleDialog dialog;
  platform.RunDialog(dialog);

  EXPECT_EQ(dialog.name, "ab\x82\xa0\x82\xa0");
  EXPECT_TRUE(dialog.loud);
  EXPECT_EQ(dialog.size, 24);  // kept within the spin box's range
  // No action clicks the row, so activating a row also has to report it as clicked.
  EXPECT_EQ(dialog.row, 1);
  EXPECT_EQ(dialog.activated, 1);
  EXPECT_EQ(dialog.shown_tab, "second");
  ASSERT_EQ(platform.Dialogs().size(), 1u);
  EXPECT_EQ(platform.Dialogs()[0].taken.size(), 6u);
  EXPECT_FALSE(platform.Dialogs()[0].closed_by_platform);
  // The clock advances between frames and not after the last one, hence one step fewer than the
  // frames drawn.
  EXPECT_EQ(platform.TickCount(), HeadlessPlatform::kDialogFrameMs * (dialog.frames - 1));
}

TEST(HeadlessDialogTest, ClosesADialogWithNothingLeftToDoAndLeavesLaterActionsQueued) {
  HeadlessPlatform platform;
  // No control of SampleDialog has this label, so the action can never be taken and has to stay in
  // the queue for a later dialog.
  platform.QueueDialogAction(Action(DialogAction::Kind::Press, "a button of another dialog"));
  SampleDialog dialog;
  platform.RunDialog(dialog);
  // The dialog's own code never asks to close here. It is drawn for the allowed idle frames and
  // once more, in which CloseRequested ends it.
  EXPECT_EQ(dialog.frames, HeadlessPlatform::kDialogIdleFrames + 1);
  ASSERT_EQ(platform.Dialogs().size(), 1u);
  EXPECT_TRUE(platform.Dialogs()[0].closed_by_platform);
  EXPECT_TRUE(platform.HasPendingDialogActions());
}

TEST(HeadlessDialogTest, MenusTakeQueuedAnswersButNeverADisabledItem) {
  HeadlessPlatform platform;
  const MenuItem items[] = {
      {1, "save", true, false}, {kMenuSeparator, "", true, false}, {2, "load", false, false}};
  // Each menu shown uses up one answer. The first picks "save"; the second names the disabled
  // "load", which counts as no choice and is not kept for the third menu.
  platform.QueueMenuAnswer(1);
  platform.QueueMenuAnswer(2);
  EXPECT_EQ(platform.ShowPopupMenu(items, 10, 20), std::optional<int>(1));
  EXPECT_EQ(platform.ShowPopupMenu(items, 10, 20), std::nullopt);
  EXPECT_EQ(platform.ShowPopupMenu(items, 10, 20), std::nullopt);  // nothing queued
  // A menu is recorded even when it ends without a choice.
  ASSERT_EQ(platform.Menus().size(), 3u);
  EXPECT_EQ(platform.Menus()[0].x, 10);
  EXPECT_EQ(platform.Menus()[0].items.size(), 3u);
}

}  // namespace
}  // namespace vrd::platform
