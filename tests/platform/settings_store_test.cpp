#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/text_codec.h"

namespace vrd::platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vrd-settings-" + std::to_string(std::random_device{}()));
    file_ = folder_ / "nested" / "settings.ini";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void WriteRaw(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_) << text;
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

TEST_F(SettingsStoreTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  SettingsStore store(file_);
  EXPECT_EQ(store.ReadInteger(kGameKey, "Vol2", -1200), -1200);
  EXPECT_EQ(store.ReadString(kGameKey, "CDDir", "NULL"), "NULL");
  ASSERT_TRUE(store.WriteInteger(kGameKey, "Vol2", -600));
  EXPECT_EQ(store.ReadInteger(kGameKey, "Vol2", -1200), -600);
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Nothing but the file and its lock is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(SettingsStoreTest, IntegersThatAreNotValidReadAsTheDefault) {
  const struct {
    const char* stored;
    int expected;
  } cases[] = {{"-600", -600},     {"+5", 5},   {" 7 ", 7},          {"abc", 42},
               {"12x", 42},        {"", 42},    {"99999999999", 42}, {"-2147483648", INT32_MIN},
               {"2147483648", 42}, {"0x10", 42}};
  for (const auto& c : cases) {
    WriteRaw(std::string("[Software\\QOR\\MIRUNE]\nValue=") + c.stored + "\n");
    EXPECT_EQ(SettingsStore(file_).ReadInteger(kGameKey, "Value", 42), c.expected) << c.stored;
  }
}

TEST_F(SettingsStoreTest, KeysAndNamesIgnoreCaseAndTextIsCp932) {
  WriteRaw("[software\\qor\\mirune]\nFONTBold=1\nFontName=ＭＳ ゴシック\n");
  SettingsStore store(file_);
  EXPECT_EQ(store.ReadInteger(kGameKey, "FONTBOLD", 0), 1);
  EXPECT_EQ(store.ReadString(kGameKey, "fontname", ""), Utf8ToCp932Lossy("ＭＳ ゴシック"));
  // Writing under another spelling replaces the value rather than adding one.
  ASSERT_TRUE(store.WriteInteger(kGameKey, "FontBold", 0));
  std::ifstream in(file_);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("FONTBold=0"), std::string::npos);
  EXPECT_EQ(text.find("Bold="), text.rfind("Bold="));
}

TEST_F(SettingsStoreTest, ValuesRoundTripWhateverTheyHold) {
  SettingsStore store(file_);
  const std::string values[] = {
      Utf8ToCp932Lossy("ソラト"),
      "/home/player/game/",
      "C:\\Game\\",
      "  padded  ",
      "\"quoted\"",
      "line one\nline two",
      std::string("\x82\xA0\x81\x7F", 4),  // a CP932 pair without a Unicode form
      "",
  };
  int i = 0;
  for (const auto& value : values) {
    const std::string name = "Value" + std::to_string(i++);
    ASSERT_TRUE(store.Write(kGameKey, name, value));
    EXPECT_EQ(store.Read(kGameKey, name), value) << name;
  }
  ASSERT_TRUE(store.DeleteValue(kGameKey, "Value0"));
  EXPECT_FALSE(store.Read(kGameKey, "Value0").has_value());
  EXPECT_TRUE(store.Read(kGameKey, "Value1").has_value());
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  SettingsStore store(file_);
  ASSERT_TRUE(store.Write(kLauncherKey, "Start", "1"));
  constexpr int kWrites = 40;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const char* prefix = child == 0 ? "Child" : "Parent";
  for (int i = 0; i < kWrites; ++i) {
    store.WriteInteger(kGameKey, prefix + std::to_string(i), i);
  }
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(store.ReadInteger(kGameKey, "Child" + std::to_string(i), -1), i);
    EXPECT_EQ(store.ReadInteger(kGameKey, "Parent" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(store.ReadString(kLauncherKey, "Start", ""), "1");
}

}  // namespace
}  // namespace vrd::platform
