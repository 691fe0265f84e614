/*
 * Checks which player names are accepted and how the name dialog stores them. Names are written in
 * UTF-8 and converted to CP932 before use, because the limits count bytes of that encoding. The
 * dialog runs inside CommandSetName, so typing and button presses have to be queued before the
 * call, and results are read after it returns. An accepted first name reaches the name slots, the
 * configuration and the stored settings, and the changed flag follows from comparing with the
 * defaults.
 */
#include "engine/text/name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/script/system_values.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::text {
namespace {

std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToCp932Lossy(utf8);
}

// A full-width character takes two bytes in CP932, so the limits lie at 12 bytes for the first
// name and 8 for the second. One single-byte character anywhere fails the whole name, and so does
// an empty string.
TEST(NameEntryTest, OnlyFullWidthNamesWithinTheLimitPass) {
  const struct {
    const char* name;  // UTF-8
    std::size_t max_bytes;
    bool passes;
  } cases[] = {
      {"ソラト", kFirstNameMaxBytes, true},
      {"ミナトハルカ", kFirstNameMaxBytes, true},     // six characters, 12 bytes
      {"ミナトハルカゼ", kFirstNameMaxBytes, false},  // seven
      {"", kFirstNameMaxBytes, false},
      {"Sora", kFirstNameMaxBytes, false},
      {"ソラa", kFirstNameMaxBytes, false},
      {"ｿﾗﾄ", kFirstNameMaxBytes, false},  // half-width katakana are one byte each
      {"空人", kFirstNameMaxBytes, true},
      {"ベール", kSecondNameMaxBytes, true},
      {"ベールン", kSecondNameMaxBytes, true},  // four characters, 8 bytes
      {"ベールンヌ", kSecondNameMaxBytes, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFullWidthName(Sjis(c.name), c.max_bytes), c.passes) << c.name;
  }
}

// The flag compares both names with the defaults ソラト and ベール, and a difference in either one sets
// it.
TEST(NameEntryTest, TheChangeFlagAndTheStoredValues) {
  const struct {
    const char* first;
    const char* second;
    std::int32_t changed;
  } cases[] = {
      {"ソラト", "ベール", 0},
      {"ミナト", "ベール", 1},
      {"ソラト", "ベル", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesChangedValue(Sjis(c.first), Sjis(c.second)), c.changed) << c.first << c.second;
  }
  const auto settings = NameSettings("A", "B");
  EXPECT_EQ(settings[0], (NameSetting{"PlayerName", "A"}));
  EXPECT_EQ(settings[1], (NameSetting{"PlayerName2", "B"}));
}

platform::DialogAction Type(std::string_view utf8) {
  platform::DialogAction action;
  action.kind = platform::DialogAction::Kind::SetText;
  // Fixed to the first name's field, which is why the dialog test expects the second name to stay
  // ベール.
  action.label = NameDialog::kFirstNameField;
  action.text = Sjis(utf8);
  return action;
}

platform::DialogAction Press(std::string_view utf8) {
  platform::DialogAction action;
  action.kind = platform::DialogAction::Kind::Press;
  // The button is named by its caption, which is converted like the title compared in the test
  // below.
  action.label = Sjis(utf8);
  return action;
}

TEST(NameEntryTest, TheDialogRefusesABadNameAndStoresAGoodOne) {
  testing::EngineFixture engine({{"MAIN", "*sleep 0"}});
  TForm1& form = engine.Start();
  engine.RunUntil(300);
  // A half-width name is refused and the field shows the old name again, so
  // pressing OK once more accepts that.
  engine.platform.QueueDialogAction(Type("Sora"));
  engine.platform.QueueDialogAction(Press("ＯＫ"));
  engine.platform.QueueDialogAction(Press("ＯＫ"));
  CommandSetName(form);
  EXPECT_EQ(form.values.names.Get(0), Sjis("ソラト"));
  EXPECT_EQ(form.values.table.S(sys::kNamesChanged), 0);
  ASSERT_EQ(engine.platform.Dialogs().size(), 1u);
  EXPECT_EQ(engine.platform.Dialogs()[0].title, Sjis("名前の変更"));
  // Three actions taken by a single dialog show that the refusal kept it open for the second
  // press.
  EXPECT_EQ(engine.platform.Dialogs()[0].taken.size(), 3u);
  EXPECT_FALSE(engine.platform.Dialogs()[0].closed_by_platform);

  engine.platform.QueueDialogAction(Type("ミナト"));
  engine.platform.QueueDialogAction(Press("ＯＫ"));
  CommandSetName(form);
  EXPECT_EQ(form.values.names.Get(0), Sjis("ミナト"));
  EXPECT_EQ(form.config.player_name, Sjis("ミナト"));
  EXPECT_EQ(engine.settings.ReadString(platform::kGameKey, "PlayerName", ""), Sjis("ミナト"));
  // OK stores both names, including the one that was not edited.
  EXPECT_EQ(engine.settings.ReadString(platform::kGameKey, "PlayerName2", ""), Sjis("ベール"));
  EXPECT_EQ(form.values.table.S(sys::kNamesChanged), 1);
  EXPECT_EQ(form.flags.modal_busy, 0);

  // "デフォルト" puts the defaults back; nothing is stored before "ＯＫ".
  engine.platform.QueueDialogAction(Press("デフォルト"));
  engine.platform.QueueDialogAction(Press("ＯＫ"));
  CommandSetName(form);
  EXPECT_EQ(form.values.names.Get(0), Sjis("ソラト"));
  EXPECT_EQ(form.values.table.S(sys::kNamesChanged), 0);
}

}  // namespace
}  // namespace vrd::text
