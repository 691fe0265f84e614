#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <functional>
#include <random>

#include "engine/archive/bytes.h"
#include "engine/persist/auto_save.h"
#include "engine/persist/slot_layout.h"
#include "engine/render/layers.h"
#include "engine/shell/state_dump.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"
#include "tests/engine/modes/pointer.h"
#include "tests/engine/persist/persist_fixture.h"
#include "tests/platform/file_size_limit.h"

namespace vrd::persist {
namespace {

using testing::Bytes;
using testing::kSaveDate;
using testing::SceneGame;

std::int32_t Word(const Bytes& file, std::size_t offset) {
  return ReadLe32s(file, offset);
}

TEST(SaveSlotTest, BlocksLandAtTheirOffsets) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_EQ(form.flags.wait_kind, shell::kWaitLine);
  form.values.table.V(999) = 0x01020304;
  form.values.table.S(199) = -5;
  form.values.f_flags.Set(1023);
  form.values.t_flags.Set(9999);
  form.values.read_marks[10239] = 0x80;
  form.values.save_side_block[1023] = 0x5A;
  form.sound.looping_effect = "SE_RAIN";
  form.text.page_voice_list = "V_MINA01 V_MINA02 ";
  text::FilePageInHistory(form);
  const Bytes file = EncodeSlot(form, kSaveDate);
  ASSERT_EQ(file.size(), kSlotFileSize);

  const std::string title = platform::Utf8ToCp932Lossy("第一章　星の丘");
  EXPECT_EQ(FieldText(file, 0, kSummaryLineSize), "2026/12/16 21:05:09  " + title);
  EXPECT_EQ(Word(file, kVariablesOffset + 999 * 4), 0x01020304);
  EXPECT_EQ(Word(file, kSystemValuesOffset + 199 * 4), -5);
  EXPECT_EQ(file[kFFlagsOffset + 127], 0x80);
  EXPECT_EQ(file[kTFlagsOffset + 1249], 0x80);  // T9999: byte 1249, bit 7
  EXPECT_EQ(file[kReadMarksOffset + 10239], 0x80);
  EXPECT_EQ(file[kSideBlockOffset + 1023], 0x5A);
  EXPECT_EQ(FieldText(file, kNameBlockOffset + kNameLastScript, 30), "main");
  EXPECT_EQ(FieldText(file, kNameBlockOffset + kNameBackground, 30), "Abg");
  EXPECT_EQ(FieldText(file, kNameBlockOffset + kNameCentreOrLeft, 30), "Bchr");
  EXPECT_EQ(FieldText(file, kNameBlockOffset + kNameLoopingEffect, 30), "SE_RAIN");
  EXPECT_EQ(FieldText(file, kNameSlotsOffset + 9 * 32, 64), title);
  const std::string line = FieldText(file, kCharGridOffset + 100, 100);
  EXPECT_NE(line.find(platform::Utf8ToCp932Lossy("流れ星")), std::string::npos) << line;
  EXPECT_EQ(Word(file, kStateRecordOffset + kWordResume * 4), form.script.script_pos);
  EXPECT_EQ(Word(file, kStateRecordOffset + kWordWaitKind * 4), shell::kWaitLine);
  EXPECT_EQ(Word(file, kStateRecordOffset + kWordScriptSize * 4), form.script.script_size);
  // The text log's lines and counts, and the page just filed in ring slot 0.
  const int log_lines = form.text.log.count();
  ASSERT_GT(log_lines, 0);
  EXPECT_EQ(FieldText(file, kTextLogOffset, 70), form.text.log.Line(0));
  EXPECT_FALSE(FieldText(file, kTextLogOffset, 70).empty());
  EXPECT_EQ(FieldText(file, kTextLogOffset + static_cast<std::size_t>(log_lines - 1) * 70, 70),
            form.text.log.Line(log_lines - 1));
  EXPECT_EQ(Word(file, kStateRecordOffset + kWordLogLines * 4), log_lines);
  EXPECT_EQ(Word(file, kStateRecordOffset + kWordLogWrite * 4), form.text.log.write_position());
  EXPECT_EQ(Word(file, kStateRecordOffset + kWordFiledPages * 4), 1);
  EXPECT_EQ(FieldText(file, kRingGridsOffset + 100, 100), line);
  EXPECT_EQ(Word(file, kRingLayersOffset), render::kLayerLeft);
  EXPECT_EQ(FieldText(file, kRingPicturesOffset, 128), "Abg,Bchr");
  EXPECT_EQ(FieldText(file, kRingVoicesOffset, 256), "V_MINA01 V_MINA02 ");
  EXPECT_EQ(Word(file, kRingTextLayoutsOffset), 0);
  EXPECT_EQ(FieldText(file, kRingPicturesOffset + 128, 128), "");  // ring slot 1: never filed
  // The thumbnail's top-left pixel is the mean of the background's first 5 x 5 block.
  int blue = 0;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) blue += form.screen.composite.Row(y)[x * 3];
  }
  EXPECT_EQ(file[kThumbnailOffset], blue / 25);
}

TEST(SaveSlotTest, SummaryLineKeepsNinetyFourBytesAndMarksMapMode) {
  const std::string long_title(120, 'x');
  const struct {
    std::string title;
    bool map_mode;
    std::string expected_tail;
    std::size_t expected_size;
  } cases[] = {
      {"Chapter", false, "  Chapter", 28},
      {"Chapter", true, "  Chapter(Map)", 33},
      {long_title, false, std::string(73, 'x'), 94},
      {long_title, true, std::string(73, 'x'), 94},
  };
  for (const auto& c : cases) {
    const std::string line = SummaryLine(kSaveDate, c.title, c.map_mode);
    EXPECT_EQ(line.size(), c.expected_size) << c.title.size() << c.map_mode;
    EXPECT_TRUE(line.ends_with(c.expected_tail)) << line;
  }
}

TEST(SaveSlotTest, WaitingChoiceResumesAtItsLineOrAtTheReturnPoint) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  game.platform.ScheduleClick(game.platform.TickCount() + 10, 400, 300);
  game.RunUntil(game.platform.TickCount() + 3000);
  ASSERT_NE(form.flags.choice_wait, shell::kChoiceNone);
  const Bytes at_choice = EncodeSlot(form, kSaveDate);
  EXPECT_EQ(Word(at_choice, kStateRecordOffset + kWordResume * 4), form.script.line_start);
  form.values.table.S(sys::kReturnPoint) = 3;
  const Bytes with_return = EncodeSlot(form, kSaveDate);
  EXPECT_EQ(Word(with_return, kStateRecordOffset + kWordResume * 4), 3);
  form.values.table.S(sys::kReturnPoint) = 0;
  form.flags.run_mode = shell::kModeMap;
  const Bytes in_map = EncodeSlot(form, kSaveDate);
  EXPECT_EQ(Word(in_map, kStateRecordOffset + kWordRunMode * 4), shell::kModeScript);
  EXPECT_TRUE(FieldText(in_map, 0, kSummaryLineSize).ends_with("(Map)"));
  form.flags.run_mode = shell::kModeScript;

  // Loaded in a fresh engine, the choice is offered again.
  ASSERT_TRUE(SaveSlot(form, 5, true));
  TForm1& fresh = game.Restart();
  game.Run(2000);
  ASSERT_EQ(LoadSlot(fresh, 5, true), LoadResult::Loaded);
  game.RunUntil(game.platform.TickCount() + 2000);
  EXPECT_NE(fresh.flags.choice_wait, shell::kChoiceNone);
  EXPECT_EQ(fresh.script.choices.count, 2);
}

// Play, save, load in a fresh engine: the state, the frame and the file made
// again from the loaded state are those of the save.
TEST(SaveSlotTest, RoundTripRestoresStateFrameAndFile) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_EQ(form.flags.wait_kind, shell::kWaitLine);
  form.values.table.V(1) = 41;
  form.values.t_flags.Set(77);
  // A load counts the current text as read when its mark is set, and a mark is
  // set when its text is first shown: the round trip starts from text read
  // before, so the skip button looks the same on both sides.
  form.text.current_text_read = true;
  ui::RedrawQuickButtons(form);
  // Two pages in the page backlog, one with its voice.
  text::FilePageInHistory(form);
  form.text.page_voice_list = "V_MINA01 ";
  text::FilePageInHistory(form);
  ASSERT_TRUE(SaveSlot(form, 7, true));
  const Bytes saved = EncodeSlot(form, kSaveDate);
  const std::vector<std::uint8_t> frame = form.screen.display_buffer.pixels;
  const std::string dump = shell::DumpStateJson(form, 0);
  EXPECT_EQ(form.config.last_save_slot, 7);
  // What the text backlog and the page backlog show.
  auto backlog_frames = [](TForm1& engine) {
    std::vector<std::vector<std::uint8_t>> frames;
    text::OpenBacklog(engine);
    frames.push_back(engine.screen.display_buffer.pixels);
    text::CloseBacklog(engine);
    text::OpenPageBacklog(engine);
    frames.push_back(engine.screen.display_buffer.pixels);
    text::ClosePageBacklog(engine);
    return frames;
  };
  const auto backlogs = backlog_frames(form);

  TForm1& fresh = game.Restart();
  game.Run(2000);  // the title's first steps; the load replaces them
  ASSERT_EQ(LoadSlot(fresh, 7, true), LoadResult::Loaded);
  EXPECT_EQ(EncodeSlot(fresh, kSaveDate), saved);
  EXPECT_TRUE(fresh.screen.display_buffer.pixels == frame);
  EXPECT_EQ(fresh.settings.ReadInteger(platform::kGameKey, "LastSaveSlot", 0), 7);
  auto without_clock = [](std::string text) {
    for (const char* key : {"\"TimerTicks\"", "\"RandomSeed\""}) {
      const auto at = text.find(key);
      if (at != std::string::npos) text.erase(at, text.find(',', at) - at);
    }
    return text;
  };
  EXPECT_TRUE(without_clock(shell::DumpStateJson(fresh, 0)) == without_clock(dump));
  EXPECT_TRUE(fresh.text.current_text_read);  // mark 17 was read before the save
  EXPECT_TRUE(backlog_frames(fresh) == backlogs);
}

// A town map shown after a click: one character at one place, who leads on to
// a called script.
class MapGame : public testing::EngineFixture {
 public:
  explicit MapGame(int memory_save_mode)
      : EngineFixture({{"MAIN",
                        "!S000=0\n*title Town\n*gra Abg\n*sleep 0\n*map towna\n!V002=1\n*sleep "
                        "0\n"},
                       {"MEET1", "!V003=1\n*end"},
                       {"MAPCTRL", ":POS\n1,300,200\n:TOWNA\n1,1,10,MEET1\n:END\n"}}) {
    Bytes background(800 * 600 * 3), map(800 * 600 * 3), icons(160 * 160 * 3);
    for (std::size_t i = 0; i < map.size(); ++i) {
      background[i] = static_cast<std::uint8_t>(i / 2400);
      map[i] = static_cast<std::uint8_t>(i * 11 / 7);
    }
    for (std::size_t i = 0; i < icons.size(); ++i)
      icons[i] = i % 480 < 240 ? 0x40 : 0xFF;  // colour, then an opaque mask
    testing::WriteFile(folder.path() / "mg_gra.vrd",
                       testing::ArchiveBytes({{"ABG", testing::StoredPicture(800, 600, background)},
                                              {"AMAPA", testing::StoredPicture(800, 600, map)},
                                              {"MAPCHAR", testing::StoredPicture(160, 160, icons)}},
                                             false));
    settings.WriteInteger(platform::kGameKey, "MemorySaveMode", memory_save_mode);
  }
  void StepTo(std::uint32_t after_ms) { RunUntil(platform.TickCount() + after_ms); }
};

// The save button works while the map waits: the file resumes at the "map"
// line in script play, and its load shows the same map again, ready to
// choose. Loading a save made elsewhere leaves the map behind.
TEST(SaveSlotTest, SaveOnTheMapLoadsBackOntoTheMap) {
  for (const int memory_save_mode : {0, 1}) {
    SCOPED_TRACE(memory_save_mode);
    MapGame game(memory_save_mode);
    TForm1& form = game.Start();
    game.StepTo(1000);
    ASSERT_TRUE(SaveSlot(form, 4, true));  // at the first sleep, before the map
    game.platform.ScheduleClick(game.platform.TickCount(), 10, 10);
    game.StepTo(1000);
    ASSERT_EQ(form.flags.run_mode, shell::kModeMap);
    const std::vector<std::uint8_t> map_frame = form.screen.display_buffer.pixels;
    const std::int32_t map_line = form.script.line_start;

    platform::DialogAction row;
    row.kind = platform::DialogAction::Kind::ClickRow;
    row.label = "##slots";
    row.number = 2;
    platform::DialogAction press;
    press.label = platform::Utf8ToCp932Lossy("セーブ");
    game.platform.QueueDialogAction(row);
    game.platform.QueueDialogAction(press);
    platform::ScriptedEvent save_button;
    save_button.at_ms = game.platform.TickCount();
    save_button.kind = platform::ScriptedEvent::Kind::Strip;
    save_button.strip_id = shell::kButtonSave;
    game.platform.Schedule(save_button);
    game.StepTo(500);
    const Bytes file = platform::ReadWholeFile(SlotPath(form, 3)).value_or(Bytes{});
    ASSERT_EQ(file.size(), kSlotFileSize);
    EXPECT_TRUE(FieldText(file, 0, kSummaryLineSize).ends_with("Town(Map)"));
    EXPECT_EQ(Word(file, kStateRecordOffset + kWordRunMode * 4), shell::kModeScript);
    EXPECT_EQ(Word(file, kStateRecordOffset + kWordResume * 4), map_line);
    EXPECT_EQ(form.flags.run_mode, shell::kModeMap);

    // A fresh engine waits at its first sleep; the load puts it on the map.
    game.form.reset();
    TForm1& fresh = game.Start();
    game.StepTo(1000);
    ASSERT_EQ(LoadSlot(fresh, 3, true), LoadResult::Loaded);
    game.StepTo(1000);
    ASSERT_EQ(fresh.flags.run_mode, shell::kModeMap);
    EXPECT_TRUE(fresh.screen.display_buffer.pixels == map_frame);
    EXPECT_TRUE(fresh.modes.map.jealousy_button_off);

    // A save from before the map, loaded on the map: play, with the map's
    // button back and its pictures gone when memory is saved.
    ASSERT_EQ(LoadSlot(fresh, 4, true), LoadResult::Loaded);
    EXPECT_EQ(fresh.flags.run_mode, shell::kModeScript);
    EXPECT_FALSE(fresh.modes.map.jealousy_button_off);
    EXPECT_EQ(fresh.modes.map.pictures_loaded, memory_save_mode == 0);

    // Back on the map from its save, the character is chosen and play goes on.
    ASSERT_EQ(LoadSlot(fresh, 3, true), LoadResult::Loaded);
    game.StepTo(1000);
    ASSERT_EQ(fresh.flags.run_mode, shell::kModeMap);
    testing::ScheduleMoveAndClick(game.platform, game.platform.TickCount(), 320, 220);
    game.StepTo(2000);
    EXPECT_EQ(fresh.flags.run_mode, shell::kModeScript);
    EXPECT_EQ(fresh.values.table.V(3), 1);
    EXPECT_EQ(fresh.values.table.V(2), 1);
  }
}

// "mark " leaves S025 to the script, which names there the mark of the text on
// screen; a load recomputes the read state from it.
TEST(SaveSlotTest, LoadFindsTheReadStateThroughTheMarkInS025) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_EQ(form.values.table.S(sys::kCurrentMark), 17);  // set by the scene's script
  const struct {
    std::int32_t mark;
    bool read;
  } cases[] = {{17, true}, {18, false}, {0, false}, {80001, false}, {-1, false}};
  for (const auto& c : cases) {
    form.values.table.S(sys::kCurrentMark) = c.mark;
    ASSERT_TRUE(SaveSlot(form, 6, true));
    form.text.current_text_read = !c.read;
    ASSERT_EQ(LoadSlot(form, 6, true), LoadResult::Loaded);
    EXPECT_EQ(form.text.current_text_read, c.read) << c.mark;
  }
}

// A save made on an extra screen, whose own state no slot holds, goes on from
// the script's line rather than reopening the screen empty.
TEST(SaveSlotTest, SaveFromAnExtraScreenResumesInTheScript) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_TRUE(SaveSlot(form, 7, true));
  Bytes file = game.SlotFile(7);
  const struct {
    std::int32_t saved;
    std::int32_t resumed;
  } cases[] = {{shell::kModeRoll, shell::kModeScript},
               {shell::kModeScrollRoll, shell::kModeScript},
               {shell::kModeViewer, shell::kModeScript},
               {shell::kModeScroll, shell::kModeScript},
               {shell::kModeRecollection, shell::kModeScript},
               {shell::kModeYaki, shell::kModeScript},
               {shell::kModeTextHidden, shell::kModeTextHidden},
               {shell::kModeScript, shell::kModeScript}};
  for (const auto& c : cases) {
    WriteLe32(file.data() + kStateRecordOffset + kWordRunMode * 4,
              static_cast<std::uint32_t>(c.saved));
    testing::WriteFile(SlotPath(form, 7), file);
    ASSERT_EQ(LoadSlot(form, 7, true), LoadResult::Loaded) << c.saved;
    EXPECT_EQ(form.flags.run_mode, c.resumed) << c.saved;
  }
}

TEST(SaveSlotTest, QuickSaveWritesSlot99WithItsCommentAndNotTheLastSlot) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  QuickSave(form);
  const Bytes file = game.SlotFile(kQuickSaveSlot);
  ASSERT_EQ(file.size(), kSlotFileSize);
  EXPECT_EQ(FieldText(file, kCommentOffset, kCommentSize), "Quick Save");
  EXPECT_EQ(form.config.last_save_slot, 0);
  ASSERT_TRUE(SaveSlot(form, 61, true));
  EXPECT_EQ(form.config.last_save_slot, 0);
}

TEST(SaveSlotTest, MissingSlotChangesNothing) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  const std::string before = shell::DumpStateJson(form, 0);
  EXPECT_EQ(LoadSlot(form, 12, false), LoadResult::Missing);
  EXPECT_TRUE(shell::DumpStateJson(form, 0) == before);
  EXPECT_TRUE(game.platform.MessageBoxes().empty());
}

// A file that is not exactly a save of this game is refused before anything
// changes, and the player is told.
TEST(SaveSlotTest, DamagedSlotIsRefusedWithoutChangingState) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_TRUE(SaveSlot(form, 2, true));
  const Bytes good = game.SlotFile(2);
  auto word = [](std::size_t word_index, std::int32_t value) {
    return [=](Bytes& file) {
      WriteLe32(file.data() + kStateRecordOffset + word_index * 4,
                static_cast<std::uint32_t>(value));
    };
  };
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"one byte short", [](Bytes& file) { file.pop_back(); }},
      {"one byte long", [](Bytes& file) { file.push_back(0); }},
      {"empty", [](Bytes& file) { file.clear(); }},
      {"call stack too deep", word(kWordCallDepth, 10)},
      {"negative call depth", word(kWordCallDepth, -1)},
      {"resume beyond the script", word(kWordResume, 0x7FFFFFFF)},
      {"script larger than a buffer", word(kWordScriptSize, 0x40001)},
      {"cursor off the page", word(kWordRow, 9999)},
      {"unknown mode", word(kWordRunMode, 2)},
      {"layer flags",
       [](Bytes& file) { WriteLe32(file.data() + kSystemValuesOffset + 23 * 4, 7); }},
      {"text log longer than it keeps", word(kWordLogLines, 201)},
      {"log write position off its line", word(kWordLogWrite, -1)},
      {"negative count of filed pages", word(kWordFiledPages, -1)},
      {"filed page's layer flags",
       [](Bytes& file) { WriteLe32(file.data() + kRingLayersOffset + 19 * 4, 5); }},
      {"script not in the game",
       [](Bytes& file) {
         std::copy_n("NOWHERE", 8, file.begin() + kNameBlockOffset + kNameLastScript);
       }},
  };
  const std::string before = shell::DumpStateJson(form, 0);
  std::size_t boxes = game.platform.MessageBoxes().size();
  for (const auto& c : cases) {
    Bytes damaged = good;
    c.damage(damaged);
    ASSERT_TRUE(platform::WriteWholeFile(SlotPath(form, 2), damaged));
    EXPECT_EQ(LoadSlot(form, 2, false), LoadResult::Refused) << c.what;
    EXPECT_TRUE(shell::DumpStateJson(form, 0) == before) << c.what;
    EXPECT_EQ(game.platform.MessageBoxes().size(), ++boxes) << c.what;
  }
}

TEST(SaveSlotTest, DiskFullKeepsTheOldSlotAndTellsThePlayer) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  ASSERT_TRUE(SaveSlot(form, 4, true));
  const Bytes old = game.SlotFile(4);
  form.values.table.V(3) = 99;
  for (rlim_t room :
       {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{kThumbnailOffset}, rlim_t{kSlotFileSize - 1}}) {
    const std::size_t boxes = game.platform.MessageBoxes().size();
    bool saved = true;
    {
      platform::FileSizeLimit limit(room);
      saved = SaveSlot(form, 4, false);
    }
    EXPECT_FALSE(saved) << room;
    EXPECT_EQ(game.SlotFile(4), old) << room;
    EXPECT_EQ(game.platform.MessageBoxes().size(), boxes + 1) << room;
    EXPECT_EQ(form.flags.modal_busy, 0) << room;
  }
  for (const auto& entry : std::filesystem::directory_iterator(form.persist.folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Runs `save` over and over in a child process and kills it at random
// moments; `check` looks at what it left after each kill.
void KillWhileSaving(const std::function<void(int round)>& save,
                     const std::function<void(int kill)>& check) {
  std::mt19937 random(12345);
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) save(i);
    }
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(200, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    check(kill);
  }
}

// Byte for byte from `from` on, so the time of saving (and the comment) can differ.
bool SameSave(const Bytes& a, const Bytes& b, std::size_t from) {
  return a.size() == b.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                                            b.begin() + static_cast<std::ptrdiff_t>(from));
}

// A process saving over and over is killed at random moments: the slot is
// always one whole save, the old one or the new one, never a mixture.
TEST(SaveSlotTest, KilledWhileSavingLeavesAWholeSlot) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  form.values.table.V(1) = 1;
  ASSERT_TRUE(SaveSlot(form, 9, true));
  const Bytes first = game.SlotFile(9);
  form.values.table.V(1) = 2;
  const Bytes second = EncodeSlot(form, kSaveDate);
  KillWhileSaving(
      [&](int i) {
        form.values.table.V(1) = 1 + i % 2;
        SaveSlot(form, 9, true);
      },
      [&](int kill) {
        const Bytes now = game.SlotFile(9);
        form.values.table.V(1) = 1;
        EXPECT_TRUE(SameSave(now, first, kDateTimeLength) || SameSave(now, second, kDateTimeLength))
            << "kill " << kill;
      });
}

// The same for the rotating automatic saves: every file there is one whole
// save, whichever one the kill interrupted.
TEST(SaveSlotTest, KilledWhileSavingAutomaticallyLeavesWholeSaves) {
  SceneGame game;
  TForm1& form = game.StartAtText();
  form.values.table.S(sys::kGameState) = sys::kStateInPlay;
  std::array<Bytes, 2> saves;
  for (int v = 0; v < 2; ++v) {
    form.values.table.V(1) = 1 + v;
    saves[static_cast<std::size_t>(v)] = EncodeSlot(form, kSaveDate);
  }
  ASSERT_TRUE(AutoSave(form));
  KillWhileSaving(
      [&](int i) {
        form.values.table.V(1) = 1 + i % 2;
        AutoSave(form);
      },
      [&](int kill) {
        for (const AutoSlotInfo& info : ListAutoSlots(form)) {
          const Bytes now = game.SlotFile(info.slot);
          EXPECT_TRUE(SameSave(now, saves[0], kSummarySize) ||
                      SameSave(now, saves[1], kSummarySize))
              << "kill " << kill << " slot " << info.slot;
        }
      });
  EXPECT_FALSE(ListAutoSlots(form).empty());
}

}  // namespace
}  // namespace vrd::persist
