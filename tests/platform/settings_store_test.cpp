/*
 * Checks a settings store that keeps named values in groups of an INI file, by driving it against
 * real files in a temporary folder. A test either lets the store create the file or lays down
 * exact bytes first, then compares what the store returns with what is left on disk: contents,
 * mode, links and neighbouring files. Expected failures are judged by the return value and by the
 * lines captured from standard error. Problems are reported once until they are reset, so the
 * fixture clears that shared state before each test, and the table of arranged files clears it
 * again for each case.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>

#include "platform/file_io.h"
#include "platform/problem_log.h"
#include "platform/text_codec.h"
#include "tests/platform/cpu_time.h"
#include "tests/platform/file_size_limit.h"

namespace vrd::platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random number in the name keeps test processes running at the same time out of each
    // other's folder. Nothing is created here: the "nested" folder is missing until WriteRaw or
    // the store's first write makes it.
    folder_ = std::filesystem::temp_directory_path() /
              ("vrd-settings-" + std::to_string(std::random_device{}()));
    file_ = folder_ / "nested" / "settings.ini";
    // Problems go to standard error only, and each test hears them afresh.
    SetProblemLogPath({});
    ResetReportedProblems();
  }
  void TearDown() override {
    std::error_code error;
    // The error code takes the failure when a test left no file, where the throwing form would end
    // the test with an exception.
    std::filesystem::permissions(file_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(folder_);
  }
  // Puts the bytes down without going through the store, replacing any earlier contents. The
  // unnamed stream is closed at the end of its statement, so the text is in the file before the
  // caller's next line opens it.
  void WriteRaw(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_) << text;
  }
  // The names beside the settings file, its lock left out.
  std::vector<std::string> Beside() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name != "settings.ini.lock") names.push_back(name);
    }
    // Directory iteration has no specified order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

// Counts occurrences, overlapping ones too, since the search resumes one character after each
// match: "aa" is found twice in "aaa". With "\n" as the part it gives the number of complete
// lines.
std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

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
  // The two entries are settings.ini and settings.ini.lock; a temporary file left by the write
  // would make it three.
  for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(SettingsStoreTest, IntegersThatAreNotValidReadAsTheDefault) {
  // The whole text must be a number that fits 32 bits. "12x" gives the default 42 and not 12, and
  // 2147483648, one past the largest value, gives 42 instead of being clamped, while -2147483648
  // still fits.
  const struct {
    const char* stored;
    int expected;
  } cases[] = {{"-600", -600},     {"+5", 5},   {" 7 ", 7},          {"abc", 42},
               {"12x", 42},        {"", 42},    {"99999999999", 42}, {"-2147483648", INT32_MIN},
               {"2147483648", 42}, {"0x10", 42}};
  for (const auto& c : cases) {
    WriteRaw(std::string("[Software\\QOR\\MIRUNE]\nValue=") + c.stored + "\n");
    // A new store for each case reads the file just written, with nothing remembered from the case
    // before.
    EXPECT_EQ(SettingsStore(file_).ReadInteger(kGameKey, "Value", 42), c.expected) << c.stored;
  }
}

TEST_F(SettingsStoreTest, KeysAndNamesIgnoreCaseAndTextIsCp932) {
  WriteRaw("[software\\qor\\mirune]\nFONTBold=1\nFontName=ＭＳ ゴシック\n");
  SettingsStore store(file_);
  EXPECT_EQ(store.ReadInteger(kGameKey, "FONTBOLD", 0), 1);
  // The file holds UTF-8 while the store hands out CP932, so the expected text is converted before
  // comparing.
  EXPECT_EQ(store.ReadString(kGameKey, "fontname", ""), Utf8ToCp932Lossy("ＭＳ ゴシック"));
  // Writing under another spelling replaces the value rather than adding one.
  ASSERT_TRUE(store.WriteInteger(kGameKey, "FontBold", 0));
  std::ifstream in(file_);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The spelling already in the file stays, although the write asked for "FontBold".
  EXPECT_NE(text.find("FONTBold=0"), std::string::npos);
  // The first and last match are at the same place only if there is one such line; an added
  // "FontBold=0" would move the last one.
  EXPECT_EQ(text.find("Bold="), text.rfind("Bold="));
}

TEST_F(SettingsStoreTest, ValuesRoundTripWhateverTheyHold) {
  SettingsStore store(file_);
  // Each of these would be damaged by plain name=value text: outer spaces trimmed, quotes
  // stripped, a line break splitting the entry, or bytes lost in conversion to Unicode and back.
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
    // Read returns an optional, so the empty value must come back as present and empty; a missing
    // value would compare unequal to "".
    EXPECT_EQ(store.Read(kGameKey, name), value) << name;
  }
  ASSERT_TRUE(store.DeleteValue(kGameKey, "Value0"));
  EXPECT_FALSE(store.Read(kGameKey, "Value0").has_value());
  EXPECT_TRUE(store.Read(kGameKey, "Value1").has_value());
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  SettingsStore store(file_);
  // Written before the fork and in another group, this value has to survive all 80 rewrites by the
  // two processes.
  ASSERT_TRUE(store.Write(kLauncherKey, "Start", "1"));
  constexpr int kWrites = 40;
  // Each process goes on with its own copy of the store. A write that put back only what its own
  // copy remembered would drop the names the other process had added meanwhile.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const char* prefix = child == 0 ? "Child" : "Parent";
  for (int i = 0; i < kWrites; ++i) {
    store.WriteInteger(kGameKey, prefix + std::to_string(i), i);
  }
  // The child leaves without returning to the test runner; otherwise it would run the checks below
  // and TearDown, deleting the folder under the parent.
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child has ended by now, so its values are all in the file, and the parent's store must see
  // them although another process wrote them.
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(store.ReadInteger(kGameKey, "Child" + std::to_string(i), -1), i);
    EXPECT_EQ(store.ReadInteger(kGameKey, "Parent" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(store.ReadString(kLauncherKey, "Start", ""), "1");
}

// Settings files the player arranged, read at start-up and then written with
// one changed and one new value: what is read, whether the write happens, what
// the file holds afterwards and what the player is told.
TEST_F(SettingsStoreTest, FilesThePlayerArrangedAreKeptAsTheyAre) {
  const std::string game = "[Software\\QOR\\MIRUNE]\nPlayerName=ミナ\nFONTSIZE=18\n";
  const std::string game_written =
      "[Software\\QOR\\MIRUNE]\nPlayerName=ミナ\nFONTSIZE=20\nVol1=-600\n";
  const std::string commented =
      "; my own notes\r\n\r\n[Other\\Program]\r\nColour = blue ; kept\r\n"
      "[Software\\QOR\\MIRUNE]\r\n# the size I like\r\nFONTSIZE = 18\r\nUnknown=1\r\n"
      "not a value\r\n\r\n[Software\\QOR\\MIRUNE\\Sub]\r\nKey=2";
  // Only the number after "FONTSIZE = " changes, its spacing kept. Vol1 goes after Unknown=1, the
  // last value of its group, ahead of the line that is no value, and takes the file's CRLF ending.
  // The last line still has no line break.
  const std::string commented_written =
      "; my own notes\r\n\r\n[Other\\Program]\r\nColour = blue ; kept\r\n"
      "[Software\\QOR\\MIRUNE]\r\n# the size I like\r\nFONTSIZE = 20\r\nUnknown=1\r\n"
      "Vol1=-600\r\nnot a value\r\n\r\n[Software\\QOR\\MIRUNE\\Sub]\r\nKey=2";
  const std::filesystem::path target = folder_ / "synced" / "vrd.ini";
  // ASSERT_EQ returns from the lambda alone, so a failed chmod marks the test as failed but the
  // case carries on. On a link it changes the target's mode.
  const auto chmod = [&](mode_t mode) { ASSERT_EQ(::chmod(file_.c_str(), mode), 0); };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool held_back_by_permission_bits;  // root reads and writes past them
    const char* font_size_read;
    bool written;
    std::string holds;  // the file, or the target of the link; empty: a folder
    mode_t mode;        // 0: not checked
    const char* link;   // where the link points afterwards; nullptr: not a link
    const char* told;   // a part of what standard error says; empty: nothing
  };
  const Case cases[] = {
      {"unreadable",
       [&] {
         WriteRaw(game);
         chmod(0);
       },
       true, "24", false, game, 0, nullptr, "Permission denied"},
      {"read-only",
       [&] {
         WriteRaw(game);
         chmod(0444);
       },
       false, "18", false, game, 0444, nullptr, "read-only"},
      {"a folder in its place", [&] { std::filesystem::create_directories(file_); }, false, "24",
       false, "", 0, nullptr, "folder"},
      {"a link to a file elsewhere",
       [&] {
         std::filesystem::create_directories(target.parent_path());
         std::ofstream(target) << game;
         std::filesystem::create_directories(file_.parent_path());
         std::filesystem::create_symlink("../synced/vrd.ini", file_);
       },
       false, "18", true, game_written, 0, "../synced/vrd.ini", ""},
      {"comments, other groups and names, CRLF, mode 0640",
       [&] {
         WriteRaw(commented);
         chmod(0640);
       },
       false, "18", true, commented_written, 0640, nullptr, ""},
      {"temporary files of killed writes beside it",
       [&] {
         WriteRaw(game);
         std::ofstream(file_.parent_path() / ".settings.ini.tmp-Ab12Cd") << "half";
         std::ofstream(file_.parent_path() / ".settings.ini.tmp-x9Y8z7") << "";
       },
       false, "18", true, game_written, 0, nullptr, ""},
  };
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    if (c.held_back_by_permission_bits && root) {
      // Said plainly, not as a skipped test: the other cases did run.
      std::cout << "not checked: \"" << c.what
                << "\", as root, whom permission bits do not hold back\n";
      continue;
    }
    // SetUp runs once for the whole table, so each case removes the files of the one before and
    // lets problems already reported be told again.
    std::filesystem::remove_all(folder_);
    ResetReportedProblems();
    c.arrange();
    // Capturing starts before the store exists and ends after the second write, so it covers the
    // read and both writes.
    testing::internal::CaptureStderr();
    SettingsStore store(file_);
    EXPECT_EQ(store.ReadString(kGameKey, "FONTSIZE", "24"), c.font_size_read) << c.what;
    EXPECT_EQ(store.WriteMany(kGameKey, {{"FONTSIZE", "20"}, {"Vol1", "-600"}}), c.written)
        << c.what;
    // Writing what the file already holds does not replace it.
    struct stat before {};
    ::stat(file_.c_str(), &before);
    store.WriteMany(kGameKey, {{"FONTSIZE", "20"}, {"Vol1", "-600"}});
    struct stat after {};
    ::stat(file_.c_str(), &after);
    // A file renamed into place brings another inode number, so equal numbers show that the second
    // write left the file alone. For a link, stat looks at the target.
    EXPECT_EQ(before.st_ino, after.st_ino) << c.what;
    const std::string told = testing::internal::GetCapturedStderr();

    if (c.told[0] == '\0') {
      EXPECT_EQ(told, "") << c.what;
    } else {
      // One line for the whole case: the unreadable file fails a read and two writes and is still
      // reported once.
      EXPECT_EQ(Count(told, "\n"), 1u) << c.what << ": told " << told;
      EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": told " << told;
    }
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0) << c.what;
    // A folder has no text to compare, so the case ends once it is seen to be still a folder.
    if (c.holds.empty()) {
      EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
      continue;
    }
    if (c.mode != 0) {
      EXPECT_EQ(info.st_mode & 07777, c.mode) << c.what;
    }
    // Opens up the file of mode 0 for the read below. It has to follow the mode check, which it
    // would otherwise spoil.
    chmod(0600);
    EXPECT_EQ(ReadTextFile(file_), c.holds) << c.what;
    if (c.link != nullptr) {
      EXPECT_TRUE(std::filesystem::is_symlink(file_)) << c.what;
      std::error_code error;
      EXPECT_EQ(std::filesystem::read_symlink(file_, error), c.link) << c.what;
    }
    // Also shows that the successful write cleared away the temporary files of killed writes. The
    // link's target lies in another folder and is not listed.
    EXPECT_EQ(Beside(), std::vector<std::string>{"settings.ini"}) << c.what;
  }
}

TEST_F(SettingsStoreTest, AFullDiskKeepsTheOldFileAndIsToldOnce) {
  const std::string game = "[Software\\QOR\\MIRUNE]\nPlayerName=ミナ\n";
  WriteRaw(game);
  SettingsStore store(file_);
  const std::string long_name(4096, 'x');
  testing::internal::CaptureStderr();
  {
    // Room for what standard error says, not for the new settings.
    FileSizeLimit limit(1024);
    // The value alone is 4096 characters against a limit of 1024, so the new contents cannot fit.
    // The second failure concerns another name but has the same cause, and adds no second line.
    EXPECT_FALSE(store.Write(kGameKey, "PlayerName", long_name));
    EXPECT_FALSE(store.Write(kGameKey, "PlayerName2", long_name));
  }
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadTextFile(file_), game);
  EXPECT_EQ(Beside(), std::vector<std::string>{"settings.ini"});
  EXPECT_EQ(Count(told, "\n"), 1u) << told;
  EXPECT_NE(told.find("File too large"), std::string::npos) << told;
  EXPECT_NE(told.find(file_.string()), std::string::npos) << told;
  // With room again the next write goes through.
  EXPECT_TRUE(store.Write(kGameKey, "PlayerName", "a"));
  EXPECT_EQ(store.ReadString(kGameKey, "PlayerName", ""), "a");
}

// Start-up reads some sixty values; once the file is read, each further read
// costs the same whether the file holds a few lines or thousands.
TEST_F(SettingsStoreTest, ReadsAfterTheFirstDoNotDependOnTheFileSize) {
  // Times 62 reads of names the file does not hold, so each lookup has to establish that a name is
  // absent. The FONTSIZE read before them loads the file outside the measured part.
  const auto seconds_for_reads = [&](int other_values) {
    std::string text = "[Software\\QOR\\MIRUNE]\nFONTSIZE=20\n";
    for (int i = 0; i < other_values; ++i) {
      text += "Other" + std::to_string(i) + "=ソラトとベールの長い値 " + std::to_string(i) + "\n";
    }
    WriteRaw(text);
    SettingsStore store(file_);
    EXPECT_EQ(store.ReadInteger(kGameKey, "FONTSIZE", 24), 20);
    return BestCpuSeconds([&] {
      for (int i = 0; i < 62; ++i) {
        EXPECT_EQ(store.ReadInteger(kGameKey, "Value" + std::to_string(i), -1), -1);
      }
    });
  };
  const double small = seconds_for_reads(0);
  const double large = seconds_for_reads(2000);
  // The group holds 2001 values against one. Lookups that walked through the lines would grow with
  // that number, while a ratio of the two times allows for machines of different speed.
  EXPECT_LT(large / small, 4.0) << small << " s against " << large << " s";
}

}  // namespace
}  // namespace vrd::platform
