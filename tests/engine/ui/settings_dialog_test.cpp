/*
 * Drives the settings dialogs through queued actions on the test platform and checks where each
 * value ends up. Actions are queued first and played when the dialog runs, with a press of the
 * close button last so that the dialog returns. Results are looked for in the settings file, in
 * the form's live config, in the mark that says text or colours changed, or in the script's V
 * values. The size and font name rules are tested directly, without a dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/text.h"
#include "engine/ui/scene_preference_dialog.h"
#include "engine/ui/settings_dialog.h"
#include "engine/ui/ui.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/text/text_test_support.h"

namespace vrd {
namespace {

using platform::DialogAction;
using Kind = DialogAction::Kind;
using testing::EngineFixture;

// Labels are written here in UTF-8 and handed over in CP932. The number carries the new value for
// SetNumber and 0 or 1 for SetChecked.
DialogAction Action(Kind kind, std::string_view label_utf8, int number = 0) {
  DialogAction action;
  action.kind = kind;
  action.label = platform::Utf8ToCp932Lossy(label_utf8);
  action.number = number;
  return action;
}

DialogAction Close() {
  return Action(Kind::Press, "閉じる");
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() : engine({{"MAIN", "*sleep 100000"}}) { form = &engine.Start(); }

  // What the settings file holds now, read by a store of its own.
  int Stored(std::string_view name) {
    // A second store opened on the same path sees only what has reached the file, so a value still
    // held in the engine's store would fail. The default of -99999 is expected by no case and so
    // marks a missing entry.
    return platform::SettingsStore(engine.settings.path())
        .ReadInteger(platform::kGameKey, name, -99999);
  }

  void Run(const std::vector<DialogAction>& actions) {
    for (const DialogAction& action : actions) engine.platform.QueueDialogAction(action);
    engine.platform.QueueDialogAction(Close());
    ui::OpenSettings(*form);
  }
  // The dialog alone, without the hand-over that reads and clears the changed mark.
  void RunDialogOnly(const std::vector<DialogAction>& actions) {
    // Running the dialog directly leaves settings_changed as the controls set it. Through
    // OpenSettings it would already be cleared when the test looked.
    for (const DialogAction& action : actions) engine.platform.QueueDialogAction(action);
    engine.platform.QueueDialogAction(Close());
    engine.platform.RunDialog(*ui::MakeSettingsDialog(*form));
  }

  EngineFixture engine;
  TForm1* form = nullptr;
};

// Several controls share their visible text, and the part after ## tells them apart, as with the
// two 高速 buttons for GMode and Delay. Two rows also check limits: a volume of -5000 is stored as
// -3000 and a font size of 30 as 24. One engine serves all rows, so earlier settings stay in
// force.
TEST_F(SettingsDialogTest, EveryControlWritesItsValueAtOnce) {
  const struct Case {
    const char* tab;
    Kind kind;
    const char* label;
    int number;
    const char* name;
    int stored;
  } cases[] = {
      {"システム設定", Kind::Press, "全画面##SMode", 0, "SMode", 1},
      {"システム設定", Kind::Press, "高速##GMode", 0, "GMode", 1},
      {"システム設定", Kind::Press, "高速##Delay", 0, "Delay", 1},
      {"システム設定", Kind::SetChecked, "未読でスキップ等を止める", 0, "Seen", 0},
      {"システム設定", Kind::SetChecked, "選択時にスキップ等を解除", 0, "BreakonSelect", 0},
      {"システム設定", Kind::SetChecked, "メモリ使用量を節約する", 1, "MemorySaveMode", 1},
      {"システム設定", Kind::SetChecked, "選択肢と終了時にオートセーブする", 0, "AutoSave", 0},
      {"音設定", Kind::SetChecked, "BGM##music_switch", 0, "BGM_ENA", 0},
      {"音設定", Kind::SetChecked, "ボイス##voice_switch", 0, "CV1", 0},
      {"音設定", Kind::SetChecked, "効果音##effects_switch", 0, "SE_ENA", 0},
      {"音設定", Kind::SetChecked, "クリックで音声再生を止めない", 1, "CV_THROUGH", 1},
      {"音設定", Kind::SetNumber, "BGM##music_volume", -2500, "Vol3", -2500},
      {"音設定", Kind::SetNumber, "ボイス##voice_volume", -100, "Vol1", -100},
      {"音設定", Kind::SetNumber, "その他", -5000, "Vol2", -3000},
      {"音設定", Kind::SetChecked, "3##effect_category", 0, "SE2", 0},
      {"音設定", Kind::SetChecked, "音量を変えたときに試聴する", 0, "VolumePreview", 0},
      {"テキスト設定", Kind::SetChecked, "太字", 1, "FONTBOLD", 1},
      {"テキスト設定", Kind::Press, "アンチ処理あり（※）##FONTAA", 0, "FONTAA", 1},
      {"テキスト設定", Kind::SetNumber, "フォントサイズ", 30, "FONTSIZE", 24},
      {"テキスト設定", Kind::SetNumber, "R", 40, "TXBG_R", 40},
      {"テキスト設定", Kind::SetNumber, "G", 50, "TXBG_G", 50},
      {"テキスト設定", Kind::SetNumber, "B", 60, "TXBG_B", 60},
      {"テキスト設定", Kind::SetNumber, "透過", 200, "TXBG_A", 200},
      {"画面表示", Kind::Press, "整数倍##WindowScale", 0, "WindowScale", 1},
      {"画面表示", Kind::Press, "ニアレスト（くっきり）##ScaleFilter", 0, "ScaleFilter", 0},
  };
  for (const Case& c : cases) {
    engine.platform.QueueDialogAction(Action(Kind::ShowTab, c.tab));
    engine.platform.QueueDialogAction(Action(c.kind, c.label, c.number));
    // The tab and the control are already queued, so the empty list adds just the closing press.
    Run({});
    EXPECT_EQ(Stored(c.name), c.stored) << c.name;
  }
  EXPECT_EQ(form->config.font_size, 24);
  EXPECT_EQ(form->config.vol2, -3000);
  // The box labelled 3 is category 2, because the labels count from one and the array from zero.
  EXPECT_EQ(form->config.se_categories[2], 0);
  EXPECT_EQ(form->config.smode, 1);
}

TEST_F(SettingsDialogTest, DefaultButtonRestoresTheWindowColour) {
  // Both values are moved away from their defaults of 0 and 100 first, otherwise a button that did
  // nothing would pass.
  ui::SetWindowColour(*form, ui::WindowColour::Red, 99);
  ui::SetWindowColour(*form, ui::WindowColour::Opacity, 9);
  Run({Action(Kind::ShowTab, "テキスト設定"), Action(Kind::Press, "Default")});
  EXPECT_EQ(Stored("TXBG_R"), 0);
  EXPECT_EQ(Stored("TXBG_A"), 100);
  EXPECT_EQ(form->config.txbg_a, 100);
}

TEST_F(SettingsDialogTest, OnlyTextAndColourControlsSetTheChangedMark) {
  const struct {
    const char* tab;
    Kind kind;
    const char* label;
    int number;
    bool changed;
  } cases[] = {
      {"音設定", Kind::SetNumber, "BGM##music_volume", -100, false},
      {"システム設定", Kind::Press, "高速##Delay", 0, false},
      {"テキスト設定", Kind::SetNumber, "フォントサイズ", 18, true},
      {"テキスト設定", Kind::SetChecked, "太字", 1, true},
      {"テキスト設定", Kind::SetNumber, "透過", 20, true},
      {"テキスト設定", Kind::SetNumber, "G", 7, true},
  };
  for (const auto& c : cases) {
    // The mark stays set once a control has raised it, so each case starts by clearing it.
    form->ui.settings_changed = false;
    RunDialogOnly({Action(Kind::ShowTab, c.tab), Action(c.kind, c.label, c.number)});
    EXPECT_EQ(form->ui.settings_changed, c.changed) << c.label;
  }
}

// After a new window colour, the click-wait marker is blended over the screen
// as it now is, so no box of the old colour stays around it.
TEST(ApplySettingsTest, ClickWaitMarkerTakesTheNewWindowColour) {
  EngineFixture engine({{"MAIN", platform::Utf8ToCp932Lossy("あ\n=")}});
  TForm1& form = testing::StartScript(engine);
  engine.RunUntil(200);
  ASSERT_EQ(form.flags.wait_kind, 2);
  ui::SetWindowColour(form, ui::WindowColour::Red, 200);
  ui::ApplySettings(form);
  // The strip is copied after the settings are applied, then prepared once more from the present
  // screen. Equal pixels mean the first one already used the new colour; a strip left from the old
  // colour would differ.
  const render::Picture strip = form.text.click_strip;
  text::PrepareClickWait(form);
  EXPECT_EQ(strip.pixels, form.text.click_strip.pixels);
}

// Sizes are held to 16 through 24, both ends included, so 10 and -5 become 16 and 30 becomes 24.
// The face list keeps names with Japanese characters in their given order and drops Latin-only
// names, empty names and those starting with "@", the Windows mark for vertical faces.
TEST(SettingsDialogRulesTest, FontSizeAndFaceListRules) {
  const struct {
    int typed;
    int kept;
  } sizes[] = {{30, 24}, {10, 16}, {16, 16}, {24, 24}, {20, 20}, {-5, 16}};
  for (const auto& s : sizes) EXPECT_EQ(ui::ClampFontSize(s.typed), s.kept) << s.typed;

  const std::vector<std::string> faces = {"DejaVu Sans", platform::Utf8ToCp932Lossy("IPA明朝"),
                                          "@" + platform::Utf8ToCp932Lossy("ＭＳ 明朝"),
                                          platform::Utf8ToCp932Lossy("ＭＳ ゴシック"), ""};
  const std::vector<std::string> kept = {platform::Utf8ToCp932Lossy("IPA明朝"),
                                         platform::Utf8ToCp932Lossy("ＭＳ ゴシック")};
  EXPECT_EQ(ui::FacesWithJapaneseNames(faces), kept);
}

// The number after ## names the group and the text names the choice: the first choice in group 1
// gives V200 = 1, the second in group 3 gives V202 = 2. V201 staying 0 shows that the untouched
// group between them is not written.
TEST(ScenePreferenceDialogTest, EachGroupWritesItsScriptValueAtOnce) {
  EngineFixture engine({{"MAIN", "*sleep 100000"}});
  TForm1& form = engine.Start();
  engine.platform.QueueDialogAction(Action(Kind::Press, "一つ目を選ぶ##1"));
  engine.platform.QueueDialogAction(Action(Kind::Press, "二つ目を選ぶ##3"));
  engine.platform.QueueDialogAction(Close());
  ui::ShowScenePreferences(form);
  EXPECT_EQ(form.values.table.V(200), 1);
  EXPECT_EQ(form.values.table.V(201), 0);
  EXPECT_EQ(form.values.table.V(202), 2);
}

}  // namespace
}  // namespace vrd
