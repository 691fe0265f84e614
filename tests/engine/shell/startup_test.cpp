#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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
  EXPECT_EQ(form.flags.start_pending, 1);
  EXPECT_EQ(engine.platform.Title(), "MIRUNE");
  EXPECT_TRUE(engine.platform.MessageBoxes().empty());
  engine.Run(1000);
  EXPECT_EQ(form.script.script_name, "main");
  EXPECT_EQ(form.flags.text_window_shown, 1);
  EXPECT_FALSE(form.Closed());
}

TEST(StartupTest, NotInstalledWarnsOnceAndClosesWithoutTheQuitQuestion) {
  testing::EngineFixture engine({{"MAIN", "*tw_set 1"}});
  engine.settings.Write(platform::kGameKey, "GameDir", "NULL");
  TForm1& form = engine.Start();
  engine.Run(1000);
  EXPECT_TRUE(form.Closed());
  ASSERT_EQ(engine.platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(engine.platform.MessageBoxes()[0].text, Utf8ToCp932Lossy(shell::kSetupFirstText));
  EXPECT_EQ(engine.platform.MessageBoxes()[0].caption, "Warning");
  EXPECT_EQ(engine.platform.MessageBoxes()[0].icon, platform::MessageIcon::Stop);
}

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

TEST(StartupTest, MissingMainLeavesTheScriptStoppedAndTheScreenBlack) {
  testing::EngineFixture engine({{"OTHER", "*tw_set 1"}});
  TForm1& form = engine.Start();
  engine.Run(1000);
  EXPECT_EQ(form.script.running, 0);
  EXPECT_FALSE(form.Closed());
  ASSERT_GE(engine.platform.FrameCount(), 1u);
  for (std::uint8_t byte : engine.platform.LastFrame()) ASSERT_EQ(byte, 0);
}

TEST(StartupTest, CloseAsksTheQuitQuestionUnlessBusy) {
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
    engine.RunUntil(100);
    form.flags.effect_busy = c.effect_busy;
    form.flags.modal_busy = c.modal_busy;
    engine.platform.QueueMessageBoxAnswer(c.answer);
    platform::ScriptedEvent close;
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
    testing::EngineFixture engine({{"MAIN", std::string(command) + "\n*sleep 0"}});
    TForm1& form = engine.Start();
    engine.Run(1000);
    EXPECT_EQ(form.Closed(), std::string(command) == "*exitgame") << command;
  }
}

TEST(StartupTest, GlobalValuesSurviveARestart) {
  testing::EngineFixture engine({{"MAIN", "!G3=7\n*gameclr\n*exitgame"}});
  engine.settings.WriteInteger(platform::kGameKey, "Clear", 2);
  engine.Start();
  engine.Run(1000);
  ASSERT_TRUE(engine.form->Closed());
  EXPECT_EQ(engine.form->values.table.S(100), 3);
  EXPECT_TRUE(engine.form->values.e_flags.Test(999));
  engine.form.reset();
  TForm1& again = engine.Start();
  EXPECT_EQ(again.values.table.G(3), 7);
  EXPECT_EQ(again.values.table.S(100), 3);
  EXPECT_EQ(engine.settings.ReadInteger(platform::kGameKey, "GV03", 0), 7);
}

TEST(StartupTest, DumpHoldsTheStateAsJson) {
  testing::EngineFixture engine({{"MAIN", "*tw_set 1\n*rec\n*select\n{One\n{Two\n}\n="}});
  TForm1& form = engine.Start();
  engine.Run(1000, 0, {2});
  form.values.names.Set(2, Utf8ToCp932Lossy("\"名\""));
  form.values.f_flags.Set(7);
  form.values.t_flags.Set(9999);
  const std::string json = shell::DumpStateJson(form, 1234);
  for (const char* part :
       {"\"virtual_time_ms\":1234", "\"ScriptName\":\"main\"", "\"WaitKind\":2", "\"F\":[7]",
        "\"T\":[9999]", "\"\\\"名\\\"\"", "\"CallStack\":[]", "\"ScriptRunning\":1",
        "\"G\":[0,0,0,0,0,0,0,0,0,0]", "{\"caption\":\"Two\",\"enabled\":true",
        "\"ChoiceRecord\":{\"state\":1,\"start_script\":\"main\",\"chosen\":[2]}"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json.substr(0, 200);
  }
  for (const char* malformed : {"{,", "[,", ",,", ",]", ",}", "::"}) {
    EXPECT_EQ(json.find(malformed), std::string::npos) << malformed;
  }
}

// The program itself: a second copy leaves at once with code 1; a headless run
// writes its dump.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = std::make_unique<testing::TempFolder>();
    setenv("XDG_RUNTIME_DIR", runtime_->path().c_str(), 1);
  }
  int RunVrd(const std::string& arguments) {
    const std::string command = std::string(VRD_BINARY) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::unique_ptr<testing::TempFolder> runtime_;
};

TEST_F(ProgramTest, SecondInstanceExitsWithCodeOne) {
  testing::EngineFixture engine({{"MAIN", "*tw_set 1"}});
  const std::string args = "--headless --game-dir " + engine.folder.path().string() + " --config " +
                           (engine.folder / "settings.ini").string() + " --dump-state " +
                           (engine.folder / "dump.json").string();
  {
    auto held = platform::InstanceLock::Acquire("VRD_ENGINE");
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(RunVrd(args), 1);
    EXPECT_FALSE(std::filesystem::exists(engine.folder / "dump.json"));
  }
  EXPECT_EQ(RunVrd(args), 0);
  std::ifstream dump(engine.folder / "dump.json");
  std::stringstream text;
  text << dump.rdbuf();
  EXPECT_NE(text.str().find("\"ScriptName\":\"main\""), std::string::npos);
  EXPECT_EQ(RunVrd("--headless --no-such-option"), 2);
}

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
