/*
 * Tests the platform layer's file access, line splitting, lookup of the pictures folder, and
 * threads. The file tests work in a fresh folder made by SetUp and deleted by TearDown, and use
 * Listing to prove that no temporary file is left behind. They cover the two promises callers
 * build on: a failed replacement keeps the old contents, and a failed read says which error
 * stopped it. The text tests are pure tables of input and result, and the thread test uses atomics
 * to hold a worker in a known state.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/text_lines.h"
#include "platform/thread.h"
#include "tests/platform/file_size_limit.h"

namespace vrd::platform {
namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name afterwards
    // and needs writable storage.
    std::string pattern = (std::filesystem::temp_directory_path() / "vrd-file-io-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t Permissions(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the nine permission bits.
    return info.st_mode & 0777;
  }

  std::filesystem::path folder_;
};

TEST_F(FileIoTest, FailedReplaceLeavesTheOldFileAndNoTemporaryFile) {
  const std::filesystem::path target = folder_ / "save.dat";
  ASSERT_TRUE(WriteWholeFile(target, std::string_view("old contents")));
  const std::string big(4096, 'n');
  // Each case makes ReplaceFile fail at a different step: while writing, at the final rename, and
  // before a temporary file exists at all.
  const struct {
    const char* what;
    std::function<FileStatus()> replace;
    FileStep failed;
  } cases[] = {
      {"the write runs out of room",
       [&] {
         // The limit lasts until the lambda returns, so it covers the replacement but not the
         // checks after it. Only 16 of the 4096 bytes fit.
         FileSizeLimit limit(16);
         return ReplaceFile(target, big);
       },
       FileStep::Write},
      {"the target is a folder with files in it",
       [&] {
         std::filesystem::create_directories(folder_ / "busy" / "inside");
         // A file cannot be renamed over a folder. The status is kept so that the folder can be
         // removed before the shared check, which expects save.dat alone in the listing.
         FileStatus status = ReplaceFile(folder_ / "busy", big);
         std::filesystem::remove_all(folder_ / "busy");
         return status;
       },
       FileStep::Rename},
      {"the folder is missing", [&] { return ReplaceFile(folder_ / "missing" / "save.dat", big); },
       FileStep::CreateTemporary},
  };
  for (const auto& c : cases) {
    const FileStatus status = c.replace();
    EXPECT_EQ(status.failed, c.failed) << c.what << ": " << status.Message();
    EXPECT_NE(status.error, 0) << c.what;
    EXPECT_EQ(ReadTextFile(target), "old contents") << c.what;
    EXPECT_EQ(Listing(), std::vector<std::string>{"save.dat"}) << c.what;
  }
}

TEST_F(FileIoTest, ReplaceWritesTheNewContentsAndKeepsPermissions) {
  const std::filesystem::path kept = folder_ / "kept.txt";
  ASSERT_TRUE(WriteWholeFile(kept, std::string_view("old")));
  // 0640 differs from the usual mode of a new file, so it can only survive if ReplaceFile carries
  // it over to the file that takes the old one's place.
  ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceFile(kept, std::string_view("new")));
  EXPECT_EQ(ReadTextFile(kept), "new");
  EXPECT_EQ(Permissions(kept), 0640u);

  const std::filesystem::path private_file = folder_ / "private.txt";
  // There is no old file here whose mode could be kept, so the access argument decides.
  ASSERT_TRUE(ReplaceFile(private_file, std::string_view("x"), NewFileAccess::OwnerOnly));
  EXPECT_EQ(Permissions(private_file), 0600u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"kept.txt", "private.txt"}));
}

TEST_F(FileIoTest, RangedReadsStopAtTheEndOfTheFile) {
  const std::filesystem::path file = folder_ / "data.bin";
  ASSERT_TRUE(WriteWholeFile(file, std::string_view("0123456789")));
  auto reader = FileReader::Open(file);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Size(), 10u);
  const struct {
    std::uint64_t offset;
    std::size_t wanted;
    std::string expected;
  } cases[] = {{0, 4, "0123"}, {6, 4, "6789"}, {8, 4, "89"}, {10, 4, ""}, {100, 4, ""}};
  // A read that crosses the end is short, not failed: 4 bytes from offset 8 give 2. At or past the
  // end the count is 0, and only the first got bytes of the buffer may be used.
  for (const auto& c : cases) {
    std::vector<std::uint8_t> buffer(c.wanted);
    const std::size_t got = reader->ReadAt(c.offset, buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got)),
              c.expected)
        << c.offset;
  }
}

TEST_F(FileIoTest, WholeFileReadsSayWhyTheyFailed) {
  FileStatus status;
  EXPECT_FALSE(ReadWholeFile(folder_ / "missing", &status));
  EXPECT_EQ(status.failed, FileStep::Open);
  EXPECT_EQ(status.error, ENOENT);
  // A folder must not pass for an empty file: the whole-file read reports EISDIR and FileReader
  // refuses to open it.
  EXPECT_FALSE(ReadWholeFile(folder_, &status));
  EXPECT_EQ(status.error, EISDIR);
  EXPECT_FALSE(FileReader::Open(folder_));
  ASSERT_TRUE(WriteWholeFile(folder_ / "empty", std::string_view()));
  // An empty file is a success with no bytes, which the optional keeps apart from a failure.
  // status still holds the previous error at this point, so ok() below shows that a good read
  // clears it.
  const auto empty = ReadWholeFile(folder_ / "empty", &status);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(status.ok());
}

TEST(TextLinesTest, SplitsAsLineByLineReadingDoes) {
  // A newline ends a line and does not begin another, so "a" and "a\n" give the same result. Empty
  // lines and carriage returns are kept, so callers with Windows text must strip the \r
  // themselves.
  const struct {
    std::string_view text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a\r", "b\r"}},
      {"\n\nc\n", {"", "", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// The pictures folder as xdg-user-dir reads it from user-dirs.dirs.
TEST(PathsTest, PicturesFolderFromUserDirs) {
  const std::filesystem::path home = "/home/mina";
  // The last valid entry wins, spaces may come before the name, and escaped quotes are undone. The
  // value has to be closed by a quote and be absolute or start with $HOME as a whole word, which
  // is why $HOMEX gives nothing.
  const struct {
    std::string_view text;
    std::optional<std::filesystem::path> folder;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"",
       "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", home / "My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", home / "b"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},  // switched off
      {"XDG_PICTURES_DIR=\"$HOMEX/a\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"relative\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/open\n", std::nullopt},
      {"#XDG_PICTURES_DIR=\"/x\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PicturesFolderFromUserDirs(c.text, home), c.folder) << c.text;
}

TEST(ThreadTest, RunsTheWorkAndRefusesASecondStartWhileRunning) {
  // Both atomics are declared outside the block so that they outlive the worker, which uses them
  // until the join.
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  {
    Thread thread;
    EXPECT_FALSE(thread.Running());
    // The worker spins until release is set, so Running and the second Start below are certain to
    // meet a thread that is still busy.
    ASSERT_TRUE(thread.Start([&] {
      while (!release.load()) Thread::YieldProcessor();
      ++runs;
    }));
    EXPECT_TRUE(thread.Running());
    EXPECT_FALSE(thread.Start([&] { ++runs; }));
    // Must come before the end of the block: the destructor waits for the worker, which would
    // otherwise never finish. The final count of 1 shows that the refused work was not run later
    // either.
    release = true;
  }  // joined here
  EXPECT_EQ(runs.load(), 1);
}

}  // namespace
}  // namespace vrd::platform
