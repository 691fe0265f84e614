/*
 * Checks how the engine starts, closes and answers its command line, at two levels. The
 * StartupTest cases run a TForm1 inside the test process, on a fixture whose settings, platform
 * and virtual clock they prepare and inspect directly. The ProgramTest cases launch the built
 * binary through the shell and judge it by its exit code, its captured output and the files it
 * writes. Both need settings and game files in place before the engine starts. In process, Start
 * performs the start-up sequence, while scripts advance only once Run or RunUntil moves the clock.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/shell/frame_recorder.h"
#include "engine/shell/launch_options.h"
#include "engine/shell/messages.h"
#include "engine/shell/state_dump.h"
#include "platform/instance_lock.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

using platform::MessageResult;
using platform::Utf8ToCp932Lossy;

TEST(StartupTest, StartValuesAndTheFirstTickLoadsMain) {
  testing::EngineFixture engine({{"MAIN", "*tw_set 1"}});
  engine.settings.WriteInteger(platform::kGameKey, "Clear", 4);
  engine.settings.Write(platform::kGameKey, "PlayerName", Utf8ToCp932Lossy("ミナ"));
  // Both settings are written before this call because Start is what reads them: "Clear" arrives
  // in S(100) and "PlayerName" in name 0. Name 1 was not written, so it shows a default.
  TForm1& form = engine.Start();
  const auto& s = form.values.table;
  EXPECT_EQ(s.S(0), 3);
  EXPECT_EQ(s.S(8), 8);
  EXPECT_EQ(s.S(20), 250);
  EXPECT_EQ(s.S(21), 550);
  EXPECT_EQ(s.S(27), 5);
  EXPECT_EQ(s.S(100), 4);
  EXPECT_EQ(form.values.names.Get(0), Utf8ToCp932Lossy("ミナ"));
  EXPECT_EQ(form.values.names.Get(1), Utf8ToCp932Lossy("ベール"));
  // Start only marks the script as pending. MAIN is loaded by the first passes inside Run, which
  // is why the script name is checked after it. The name is then in lower case although the
  // archive entry is "MAIN".
  EXPECT_EQ(form.flags.start_pending, 1);
  EXPECT_EQ(engine.platform.Title(), "MIRUNE");
  EXPECT_TRUE(engine.platform.MessageBoxes().empty());
  engine.Run(1000);
  EXPECT_EQ(form.script.script_name, "main");
  EXPECT_EQ(form.flags.text_window_shown, 1);
  EXPECT_FALSE(form.Closed());
}

// The script copies S050 and S051 into V001 and V002, so the test sees what a script reads and not
// just what start-up stored. With neither setting present both values are 1; "0" and "3" come
// through unchanged.
TEST(StartupTest, DatePanelAndWindowStyleSettingsReachTheScripts) {
  struct Case {
    const char* date_panel;  // nullptr: not in the settings
    const char* window_style;
    int s050;
    int s051;
  };
  for (const Case& c : {Case{nullptr, nullptr, 1, 1}, Case{"0", "3", 0, 3}}) {
    testing::EngineFixture engine({{"MAIN", "!V001=S050\n!V002=S051"}});
    // A null case leaves the key out altogether, which is not the same as writing an empty value:
    // it is the absent key that must give the default.
    if (c.date_panel != nullptr) {
      engine.settings.Write(platform::kGameKey, "DatePanel", c.date_panel);
    }
    if (c.window_style != nullptr) {
      engine.settings.Write(platform::kGameKey, "TXWStyle", c.window_style);
    }
    const TForm1& form = engine.Start();
    engine.Run(1000);
    EXPECT_EQ(form.values.table.V(1), c.s050);
    EXPECT_EQ(form.values.table.V(2), c.s051);
  }
}

// Covers an absolute folder with a trailing backslash, a relative one with a backslash inside, and
// a name whose second byte merely looks like a separator. Turning backslashes into slashes byte by
// byte would split 表示 in its first character, so the conversion has to step over whole CP932
// characters.
TEST(StartupTest, DiscFolderNamedInJapaneseIsFound) {
  struct Case {
    const char* cd_dir;  // UTF-8 here, CP932 in the engine; "@" is the game folder
    const char* folder;  // where the disc's archive lies, under the game folder
  };
  for (const Case& c :
       {Case{"@/ディスク\\", "ディスク"}, Case{"データ\\ディスク", "データ/ディスク"},
        Case{"表示", "表示"}}) {  // 表 is 0x95 0x5C: its trail byte is the backslash
    testing::EngineFixture engine({{"MAIN", "*tw_set 1"}});
    std::string cd_dir = c.cd_dir;
    // The game folder is a temporary one known only at run time, so it is filled in here, before
    // the whole path is converted to CP932.
    if (cd_dir.front() == '@') cd_dir.replace(0, 1, engine.folder.path().string());
    engine.settings.Write(platform::kGameKey, "CDDir", Utf8ToCp932Lossy(cd_dir));
    testing::WriteFile(engine.folder / c.folder / "mg_se0.vrd",
                       testing::ArchiveBytes({{"SE01", testing::Bytes(4, 0)}}, false));
    const TForm1& form = engine.Start();
    // No Run is needed: the effects archive is already open when Start returns. FindEntry gives an
    // index, so 0 is a valid hit for the archive's single entry.
    EXPECT_GE(archive::FindEntry(form.archives.effects[0], "SE01"), 0) << c.cd_dir;
  }
}

TEST(StartupTest, NotInstalledWarnsOnceAndClosesWithoutTheQuitQuestion) {
  testing::EngineFixture engine({{"MAIN", "*tw_set 1"}});
  engine.settings.Write(platform::kGameKey, "GameDir", "NULL");
  TForm1& form = engine.Start();
  engine.Run(1000);
  EXPECT_TRUE(form.Closed());
  // A count of exactly one proves two things: the warning is not repeated on later passes, and
  // closing did not add the quit question.
  ASSERT_EQ(engine.platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(engine.platform.MessageBoxes()[0].text, Utf8ToCp932Lossy(shell::kSetupFirstText));
  EXPECT_EQ(engine.platform.MessageBoxes()[0].caption, "Warning");
  EXPECT_EQ(engine.platform.MessageBoxes()[0].icon, platform::MessageIcon::Stop);
}

// The error box appears during Start, yet the form closes only in the Run that follows. S(27) is
// checked between the two because a start-up that returned early at the error would leave it
// unset. The second count shows that closing asks nothing more.
TEST(StartupTest, MissingScenarioArchiveIsReportedAndStartUpStillCompletes) {
  testing::EngineFixture engine({}, /*write_scenario=*/false);
  TForm1& form = engine.Start();
  ASSERT_EQ(engine.platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(engine.platform.MessageBoxes()[0].caption, "Error!");
  EXPECT_EQ(form.values.table.S(27), 5);  // the sequence ran to its end
  engine.Run(1000);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(engine.platform.MessageBoxes().size(), 1u);
}

// Here the archive exists but has no MAIN entry, and unlike with a missing archive the form stays
// open with its script stopped.
TEST(StartupTest, MissingMainLeavesTheScriptStoppedAndTheScreenBlack) {
  testing::EngineFixture engine({{"OTHER", "*tw_set 1"}});
  TForm1& form = engine.Start();
  engine.Run(1000);
  EXPECT_EQ(form.script.running, 0);
  EXPECT_FALSE(form.Closed());
  ASSERT_GE(engine.platform.FrameCount(), 1u);
  // ASSERT ends the test at the first byte that is not black; EXPECT could report a failure for
  // each byte of the frame.
  for (std::uint8_t byte : engine.platform.LastFrame()) ASSERT_EQ(byte, 0);
}

TEST(StartupTest, CloseAsksTheQuitQuestionUnlessBusy) {
  // The abort_request column tells the outcomes apart: 1 after a confirmed close, 2 when a close
  // arrives during an effect and has to wait, 0 when it was cancelled or refused. The questions
  // column counts the message boxes shown.
  const struct {
    const char* what;
    bool effect_busy;
    bool modal_busy;
    MessageResult answer;
    bool closed;
    int abort_request;
    std::size_t questions;
  } cases[] = {
      {"OK closes", false, false, MessageResult::Ok, true, 1, 1},
      {"Cancel keeps playing", false, false, MessageResult::Cancel, false, 0, 1},
      {"during an effect the question waits", true, false, MessageResult::Ok, false, 2, 0},
      {"during a dialog it is refused", false, true, MessageResult::Ok, false, 0, 0},
  };
  for (const auto& c : cases) {
    testing::EngineFixture engine({{"MAIN", "*sleep 0"}});
    TForm1& form = engine.Start();
    // The script is asleep by now, so the busy flags set by hand below are not tied to a real
    // effect or dialog, and no script line interferes before the clock reaches 200.
    engine.RunUntil(100);
    form.flags.effect_busy = c.effect_busy;
    form.flags.modal_busy = c.modal_busy;
    // An answer is queued even for the cases that must not ask. There it stays unused, and the
    // count of message boxes shows that no question took it.
    engine.platform.QueueMessageBoxAnswer(c.answer);
    platform::ScriptedEvent close;
    // The event is due at the current virtual time, so the next passes deliver it, well before 200
    // ms.
    close.at_ms = engine.platform.TickCount();
    close.kind = platform::ScriptedEvent::Kind::Close;
    engine.platform.Schedule(close);
    engine.RunUntil(200);
    EXPECT_EQ(form.Closed(), c.closed) << c.what;
    EXPECT_EQ(form.flags.abort_request, c.abort_request) << c.what;
    EXPECT_EQ(engine.platform.MessageBoxes().size(), c.questions) << c.what;
    if (c.questions > 0) {
      EXPECT_EQ(engine.platform.MessageBoxes()[0].text, Utf8ToCp932Lossy(shell::kQuitQuestion));
    }
    EXPECT_EQ(form.script.running, 1) << c.what;
  }
}

TEST(StartupTest, ExitgameClosesTheWindowButExitDoesNot) {
  for (const char* command : {"*exit", "*exitgame"}) {
    // The sleep gives a script that carries on after its first command a place to rest, so the
    // window closes only if the command itself closes it.
    testing::EngineFixture engine({{"MAIN", std::string(command) + "\n*sleep 0"}});
    TForm1& form = engine.Start();
    engine.Run(1000);
    EXPECT_EQ(form.Closed(), std::string(command) == "*exitgame") << command;
  }
}

// The first run raises "Clear" from 2 to 3 and sets G3 to 7. The second form is started but never
// run, so its 7 and 3 can come only from the settings, not from the script running again.
TEST(StartupTest, GlobalValuesSurviveARestart) {
  testing::EngineFixture engine({{"MAIN", "!G3=7\n*gameclr\n*exitgame"}});
  engine.settings.WriteInteger(platform::kGameKey, "Clear", 2);
  engine.Start();
  engine.Run(1000);
  ASSERT_TRUE(engine.form->Closed());
  EXPECT_EQ(engine.form->values.table.S(100), 3);
  EXPECT_TRUE(engine.form->values.e_flags.Test(999));
  // The first form is destroyed before the second starts; the fixture and its settings live on,
  // and they are what carries the values across.
  engine.form.reset();
  TForm1& again = engine.Start();
  EXPECT_EQ(again.values.table.G(3), 7);
  EXPECT_EQ(again.values.table.S(100), 3);
  EXPECT_EQ(engine.settings.ReadInteger(platform::kGameKey, "GV03", 0), 7);
}

TEST(StartupTest, DumpHoldsTheStateAsJson) {
  testing::EngineFixture engine({{"MAIN", "*tw_set 1\n*rec\n*select\n{One\n{Two\n}\n="}});
  TForm1& form = engine.Start();
  // The 2 picks the second option of the choice, which the dump later shows as "chosen":[2]. The
  // click interval of 0 sends no clicks, so the script is still at the "=" wait, kind 2, when the
  // dump is taken.
  engine.Run(1000, 0, {2});
  // The quotes check JSON escaping, and the kanji checks that CP932 text leaves the dump as UTF-8.
  form.values.names.Set(2, Utf8ToCp932Lossy("\"名\""));
  form.values.f_flags.Set(7);
  form.values.t_flags.Set(9999);
  const std::string json = shell::DumpStateJson(form, 1234);
  for (const char* part :
       {"\"virtual_time_ms\":1234", "\"ScriptName\":\"main\"", "\"WaitKind\":2", "\"F\":[7]",
        "\"T\":[9999]", "\"\\\"名\\\"\"", "\"CallStack\":[]", "\"ScriptRunning\":1",
        "\"G\":[0,0,0,0,0,0,0,0,0,0]", "{\"caption\":\"Two\",\"enabled\":true",
        "\"ChoiceRecord\":{\"state\":1,\"start_script\":\"main\",\"chosen\":[2]}",
        "\"AutoSaves\":[]"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json.substr(0, 200);
  }
  // A cheap check for misplaced commas and colons in place of a JSON parser. It works because no
  // text in this state contains any of these pairs; a caption or name holding ",," would fail it
  // as well.
  for (const char* malformed : {"{,", "[,", ",,", ",]", ",}", "::"}) {
    EXPECT_EQ(json.find(malformed), std::string::npos) << malformed;
  }
}

// The program itself: a second windowed copy leaves at once with code 1;
// headless runs take no lock, replay exactly and write their dumps and traces.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private runtime folder keeps the instance lock apart from a copy running on the same
    // machine. Child processes inherit the variable, so they look for the lock where this process
    // takes it.
    runtime_ = std::make_unique<testing::TempFolder>();
    setenv("XDG_RUNTIME_DIR", runtime_->path().c_str(), 1);
  }
  // With `output`, what the program wrote to standard output and error;
  // `environment` changes variables as env(1) would ("NAME=VALUE", "-u NAME").
  int RunVrd(const std::string& arguments, std::string* output = nullptr,
             const std::string& environment = "") {
    const std::filesystem::path captured = *runtime_ / "output";
    // The shell splits this line and nothing in it is quoted, so paths must not contain spaces.
    // Since `environment` stands directly after env, it can also end in a wrapper command, such as
    // "timeout 60", which then starts the binary. Standard error joins standard output in one
    // capture.
    const std::string command = "env " + environment + " " + std::string(VRD_BINARY) + " " +
                                arguments + " >" +
                                (output != nullptr ? captured.string() : "/dev/null") + " 2>&1";
    const int status = std::system(command.c_str());
    if (output != nullptr) *output = ReadText(captured);
    // std::system returns a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which matches none of the codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Binary mode keeps the bytes exact for comparing frames. A file that cannot be opened gives an
  // empty string, so a dump that was not written shows up as a failed search in the caller.
  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The game folder and settings file of `engine`, as options.
  static std::string GameOptions(const testing::EngineFixture& engine) {
    return "--game-dir " + engine.folder.path().string() + " --config " +
           (engine.folder / "settings.ini").string();
  }
  // Holds the lock file and the captured output; it is removed with the fixture after each test.
  std::unique_ptr<testing::TempFolder> runtime_;
};

TEST_F(ProgramTest, OnlyTheWindowedProgramRunsAloneAndASecondCopySaysWhy) {
  testing::EngineFixture engine({{"MAIN", "*sleep 0"}});
  // Held by the test process until the end of the test, so the windowed copy finds it taken and
  // the headless runs below prove that they do not need it.
  auto held = platform::InstanceLock::Acquire("VRD_ENGINE");
  ASSERT_TRUE(held.has_value());
  std::string output;
  EXPECT_EQ(RunVrd(GameOptions(engine), &output), 1);
  EXPECT_NE(output.find("already running"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  // Two headless runs at once, while the lock is held, both play to their end.
  const std::string run = std::string(VRD_BINARY) + " --headless " + GameOptions(engine) +
                          " --run-ms 60000 --dump-state ";
  // Starts one run in the background and one in the foreground, then folds both codes into one:
  // the first times 16 plus the second. If only the first fails with 1 the result is 16, if only
  // the second does it is 1, and 0 means both succeeded.
  const std::string both = run + (engine.folder / "1.json").string() + " & first=$!; " + run +
                           (engine.folder / "2.json").string() +
                           "; second=$?; wait $first; exit $(($? * 16 + second))";
  const int status = std::system(both.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* dump : {"1.json", "2.json"}) {
    EXPECT_NE(ReadText(engine.folder / dump).find("\"virtual_time_ms\":60000"), std::string::npos)
        << dump;
  }
  // A bad command line gives 2, distinct from the 1 of a program that could not start.
  EXPECT_EQ(RunVrd("--headless --no-such-option"), 2);
}

// A windowed copy that cannot start says why in one line and fails: another
// copy holds the lock (in the temporary folder when the runtime folder is
// gone), no lock file can be made, or there is no display to show it on.
TEST_F(ProgramTest, AWindowedCopyThatCannotStartSaysWhy) {
  testing::EngineFixture engine({{"MAIN", "*sleep 0"}});
  const std::filesystem::path temporary = *runtime_ / "tmp";
  std::filesystem::create_directories(temporary);
  // This path is never created, so neither a lock in it nor a fallback to it can succeed.
  const std::string missing = (*runtime_ / "missing").string();
  // The lock a copy without a runtime folder takes is the one a runtime folder
  // of `temporary` gives.
  setenv("XDG_RUNTIME_DIR", temporary.c_str(), 1);
  const auto held = platform::InstanceLock::Acquire("VRD_ENGINE");
  // Put back so that the last case, which sets no runtime folder of its own, inherits one where
  // the lock is free. It then gets past the lock and fails for want of a display.
  setenv("XDG_RUNTIME_DIR", runtime_->path().c_str(), 1);
  ASSERT_TRUE(held.has_value());
  const std::string lock_file =
      (temporary / ("vrd-" + std::to_string(::getuid()) + "-VRD_ENGINE.lock")).string();
  struct Case {
    std::string environment;
    std::string said;
  };
  for (const Case& c : {
           Case{"XDG_RUNTIME_DIR=" + missing + " TMPDIR=" + temporary.string(),
                "vrd: another copy is already running (it holds " + lock_file + ")\n"},
           Case{"XDG_RUNTIME_DIR=" + missing + " TMPDIR=" + missing,
                "vrd: cannot create the lock file " + missing + "/"},
           Case{"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                "vrd: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                "run with --headless to play without a window\n"},
       }) {
    std::string output;
    // A copy that wrongly starts is stopped after a while rather than hanging the test.
    EXPECT_EQ(RunVrd(GameOptions(engine), &output, c.environment + " timeout 60"), 1)
        << c.environment;
    // rfind with position 0 tests for a prefix, because the second case leaves out the lock file's
    // name. Where `said` ends in a newline, the prefix and the count of one line together fix the
    // whole output.
    EXPECT_EQ(output.rfind(c.said, 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
}

// A game that cannot start ends a headless run with exit code 1, after saying
// why and showing the message box a player would have seen.
TEST_F(ProgramTest, AHeadlessRunOnAGameThatCannotStartSaysWhyAndFails) {
  // One intact archive with a single script, cut to a different length for each case: 0 bytes
  // leave nothing, 2 end inside the header, and all but the last 3 keep the index readable while
  // MAIN's data runs past the end.
  const testing::Bytes scenario =
      testing::ArchiveBytes({{"MAIN", testing::StoredScript("*sleep 0")}}, true);
  struct Case {
    const char* folder;
    std::size_t kept;               // bytes of the scenario archive written; npos: none
    std::vector<std::string> said;  // "@" stands for the game folder
  };
  constexpr std::size_t kNone = std::string::npos;
  const Case cases[] = {
      {"missing", kNone, {"the game folder @ does not exist"}},
      {"no-scenario", kNone, {"the game folder @ holds no scenario archive (mg_data.vrd)"}},
      {"empty",
       0,
       {"@/mg_data.vrd: damaged archive index (empty)",
        "@/mg_data.vrd is damaged; the game cannot start"}},
      {"header-cut", 2, {"@/mg_data.vrd: damaged archive index (cut short in its header)"}},
      {"script-cut",
       scenario.size() - 3,
       {"@/mg_data.vrd: damaged archive index (cut short: 1 of 1 entries reach past the end of "
        "the file)",
        "@/mg_data.vrd: script MAIN cannot be read",
        "the first script (MAIN) cannot be loaded from @/mg_data.vrd; the game cannot start"}},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = *runtime_ / c.folder;
    // Both "missing" and "no-scenario" write no archive; they differ only in whether the folder
    // exists, so the folder is created for all cases but "missing".
    if (c.kept != kNone || std::string(c.folder) != "missing") {
      std::filesystem::create_directories(folder);
    }
    if (c.kept != kNone) {
      testing::WriteFile(folder / "mg_data.vrd",
                         testing::Bytes(scenario.begin(), scenario.begin() + c.kept));
    }
    std::string output;
    EXPECT_EQ(RunVrd("--headless --game-dir " + folder.string() + " --config " +
                         (*runtime_ / "settings.ini").string(),
                     &output),
              1)
        << c.folder;
    // Taken by value because each "@" is replaced in place and the table is const.
    for (std::string said : c.said) {
      for (std::size_t at = said.find('@'); at != std::string::npos; at = said.find('@')) {
        said.replace(at, 1, folder.string());
      }
      EXPECT_NE(output.find("vrd: " + said + "\n"), std::string::npos) << said << "\n" << output;
    }
    // A headless run has nobody to press a button, so it prints the box together with the answer
    // it gave. The text is compared as UTF-8, without the CP932 conversion the in-process tests
    // need.
    EXPECT_NE(output.find("vrd: message box \"Error!\": "
                          "ゲームデータを読み込めません。 -> OK\n"),
              std::string::npos)
        << output;
  }
}

// Neither call names a game folder, so both options must work without one. The comparison is exact
// and includes standard error, so a stray warning would fail it.
TEST_F(ProgramTest, HelpAndVersionPrintAndSucceed) {
  std::string output;
  EXPECT_EQ(RunVrd("--help", &output), 0);
  EXPECT_EQ(output, shell::kUsage);
  EXPECT_EQ(RunVrd("--version", &output), 0);
  EXPECT_EQ(output, "vrd " VRD_VERSION "\n");
}

// Random numbers and the tiles of transition 5 come from the seed: the same
// seed gives the same dump and the same frames, another seed other ones.
TEST_F(ProgramTest, ARunReplaysExactlyFromItsSeed) {
  testing::EngineFixture engine({{"MAIN", "!V001=R30000\n*gra S800 5\n!V002=R30000"}});
  auto run = [&](const std::string& name, const std::string& seed) {
    const std::filesystem::path folder = engine.folder / name;
    EXPECT_EQ(RunVrd("--headless " + GameOptions(engine) + seed + " --dump-state " +
                     (engine.folder / (name + ".json")).string() + " --screenshots-every 100 " +
                     folder.string()),
              0);
    std::vector<std::string> frames;
    // Frames are numbered from 0 without gaps, so the first missing file ends the list.
    for (int i = 0; std::filesystem::exists(folder / shell::FrameFileName(i)); ++i) {
      frames.push_back(ReadText(folder / shell::FrameFileName(i)));
    }
    return std::make_pair(ReadText(engine.folder / (name + ".json")), frames);
  };
  const auto first = run("first", "");
  const auto again = run("again", "");
  const auto seeded = run("seeded", " --seed 7");
  // The comma is part of the search so that seed 1 is not mistaken for 10 or 17. It also shows
  // that 1 is the seed when none is given.
  EXPECT_NE(first.first.find("\"RandomSeed\":1,"), std::string::npos);
  EXPECT_NE(seeded.first.find("\"RandomSeed\":7,"), std::string::npos);
  // Transition 5 lasts 2320 ms without clicks, about 23 frames at one per 100 ms. Without this
  // check, two empty frame lists would pass as equal.
  EXPECT_GT(first.second.size(), 20u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first.first, seeded.first);
  EXPECT_NE(first.second, seeded.second);
}

TEST_F(ProgramTest, TraceListsEveryScriptLineRunWithItsTimeAndPlace) {
  // The third column is the line's byte offset in the CP932 script. "!V001=1" and its newline take
  // 8 bytes; ";名前" takes 1 + 4 + 1 = 6, giving 14; the picture command takes 12, giving 26. In
  // UTF-8 the name would be 6 bytes long and the offsets would differ, although the trace itself
  // prints UTF-8.
  testing::EngineFixture engine(
      {{"MAIN", platform::Utf8ToCp932Lossy("!V001=1\n;名前\n*gra S800 6\n!V002=2")}});
  const std::filesystem::path trace = engine.folder / "trace.txt";
  ASSERT_EQ(RunVrd("--headless " + GameOptions(engine) + " --trace " + trace.string()), 0);
  // The quick fade of 130 ms lies between the picture command and the line after it.
  EXPECT_EQ(ReadText(trace),
            "30\tmain\t0\t!V001=1\n"
            "30\tmain\t8\t;名前\n"
            "30\tmain\t14\t*gra S800 6\n"
            "160\tmain\t26\t!V002=2\n");
  EXPECT_EQ(RunVrd("--headless " + GameOptions(engine) + " --trace " +
                   (engine.folder / "no-such-folder" / "trace.txt").string()),
            1);
}

// Every choice saves automatically; the dump lists those saves newest first
// and --load-slot auto, auto2 ... load them.
TEST_F(ProgramTest, TheDumpListsTheAutomaticSavesAndLoadSlotLoadsThem) {
  // V001 is 1 at the first choice and 2 at the second, so its value in a loaded state tells which
  // automatic save was read. The headless run makes both choices by itself.
  testing::EngineFixture engine({{"MAIN",
                                  "!S000=0\n!V001=1\n*select\n{a\n{b\n}\n!V001=2\n*select\n{"
                                  "a\n{b\n}\n!V001=3\n*sleep 0\n"}});
  const std::string run = "--headless " + GameOptions(engine) + " --save-dir " +
                          (engine.folder / "saves").string() + " --run-ms 5000 --dump-state " +
                          (engine.folder / "dump.json").string();
  ASSERT_EQ(RunVrd(run), 0);
  std::string dump = ReadText(engine.folder / "dump.json");
  EXPECT_NE(dump.find("\"AutoSaves\":[{\"file\":\"auto02.dat\",\"sequence\":2},"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("{\"file\":\"auto01.dat\",\"sequence\":1}]"), std::string::npos);
  const struct {
    const char* option;
    const char* v001;
  } loads[] = {{"auto", "[0,2,"}, {"auto2", "[0,1,"}};
  for (const auto& load : loads) {
    // The later --run-ms replaces the 5000 in `run`. One millisecond is too short for the script
    // to go on to its next assignment, so the dump still shows V001 as it was saved.
    ASSERT_EQ(RunVrd(run + " --run-ms 1 --load-slot " + load.option), 0) << load.option;
    dump = ReadText(engine.folder / "dump.json");
    EXPECT_NE(dump.find(std::string("\"V\":") + load.v001), std::string::npos) << load.option;
  }
  std::string output;
  // auto6 is refused as a bad option with 2, while auto3 is a valid name whose save does not
  // exist: that is reported, but the run still succeeds.
  EXPECT_EQ(RunVrd(run + " --load-slot auto6", &output), 2);
  EXPECT_EQ(RunVrd(run + " --run-ms 1 --load-slot auto3", &output), 0);
  EXPECT_NE(output.find("vrd: there is no automatic save 3"), std::string::npos) << output;
}

// Space starts auto play at the remembered speed, 5 from start-up, and auto play then passes the
// "=" wait. WaitKind 0 therefore shows that the key arrived, since nothing else in this run would
// end the wait.
TEST_F(ProgramTest, KeysArriveAtTheirTimesAndTheDumpShowsTheTextPage) {
  testing::EngineFixture engine({{"MAIN", "*win_open\nHello\n="}});
  const std::string args = "--headless --game-dir " + engine.folder.path().string() + " --config " +
                           (engine.folder / "settings.ini").string() +
                           " --run-ms 3000 --keys 1000:Space --dump-state " +
                           (engine.folder / "dump.json").string();
  ASSERT_EQ(RunVrd(args), 0);
  std::ifstream dump(engine.folder / "dump.json");
  std::stringstream text;
  text << dump.rdbuf();
  for (const char* part :
       {"\"AutoSpeed\":5",  // the remembered speed
        "\"TextPage\":[\"\",\"  Hello\"", "\"WaitKind\":0", "\"TextWindowShown\":1"}) {
    EXPECT_NE(text.str().find(part), std::string::npos) << part;
  }
  EXPECT_EQ(RunVrd(args + " --keys 10:NoSuchKey"), 2);
}

}  // namespace
}  // namespace vrd
