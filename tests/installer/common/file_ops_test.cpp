/*
 * Exercises the copying and deleting of game files in real folders, and checks the name lists
 * those operations work from. The file tests build a tree with Make inside a scratch folder, run
 * one operation, and then look at the disk; where leftovers matter they compare the whole sorted
 * listing from Names, so a stray part file shows up as clearly as a missing one. CountingProgress
 * is handed to each copy to count its pieces and, on request, to ask for an abort between two of
 * them. The last test touches no disk and holds the lists of installed, saved and removed names
 * against each other.
 */
#include "installer/common/file_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/archive/ascii.h"
#include "engine/persist/slot_layout.h"
#include "installer/common/install_lists.h"
#include "installer/common/install_progress.h"
#include "platform/file_io.h"
#include "tests/tools/vrdtool/test_files.h"

namespace vrd::installer {
namespace {

namespace fs = std::filesystem;

class FileOpsTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so it is flushed and closed by the end of its statement and the
  // file has its full size when Make returns. Different fill letters let a test tell an old file
  // from a new one.
  void Make(const fs::path& path, std::size_t bytes, char fill = 'x') {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, fill);
  }
  // Folders are listed as well as files. Sorting is by byte value, so upper-case names come before
  // lower-case ones in the expected lists.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      names.push_back(fs::relative(entry.path(), folder_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Must stay above folder_, whose initializer reads it: members are initialized in the order they
  // are declared.
  tool::testing::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

class CountingProgress : public CopyProgress {
 public:
  explicit CountingProgress(int abort_after = 0) : abort_after_(abort_after) {}
  void Step(bool refresh) override {
    ++steps;
    if (refresh) ++refreshes;
  }
  // An abort_after_ of zero means no abort. With 1, the answer turns true once the first Step has
  // been counted.
  bool AbortRequested() override { return abort_after_ > 0 && steps >= abort_after_; }
  int steps = 0;
  int refreshes = 0;

 private:
  int abort_after_;
};

TEST_F(FileOpsTest, NineMebibytesMoveTheBarByThreeAndArriveWhole) {
  const fs::path source = folder_ / "disc" / "mg_gra.vrd";
  // With pieces of 4 MiB this makes two full pieces and a rest of 1 MiB and 5 bytes, so three
  // steps. The odd 5 bytes show that the rest is not rounded to a block size.
  Make(source, 9 * 1024 * 1024 + 5, 'p');
  // Read-only, as on a disc.
  fs::permissions(source, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // The copy does not create the destination folder: the next test gets DestinationUnwritable when
  // it is missing.
  fs::create_directories(folder_ / "install");
  CountingProgress progress;
  ASSERT_EQ(CopyInPieces(source, folder_ / "install" / "mg_gra.vrd", progress), CopyResult::Copied);
  EXPECT_EQ(progress.steps, 3);
  EXPECT_EQ(progress.refreshes, 1);  // the first piece
  EXPECT_EQ(platform::ReadWholeFile(folder_ / "install" / "mg_gra.vrd"),
            platform::ReadWholeFile(source));
  // The source's bits, writable by the owner.
  EXPECT_EQ(fs::status(folder_ / "install" / "mg_gra.vrd").permissions(),
            fs::status(source).permissions() | fs::perms::owner_write);
}

TEST_F(FileOpsTest, AnAbortedOrFailedCopyLeavesTheRealNameAsItWas) {
  const fs::path source = folder_ / "disc" / "mg_bgm.vrd";
  Make(source, 9 * 1024 * 1024, 'n');
  const fs::path destination = folder_ / "install" / "mg_bgm.vrd";
  Make(destination, 10, 'o');
  CountingProgress progress(/*abort_after=*/1);
  EXPECT_EQ(CopyInPieces(source, destination, progress), CopyResult::Aborted);
  EXPECT_EQ(progress.steps, 1);  // stops after the piece it was in
  EXPECT_EQ(platform::ReadTextFile(destination), std::string(10, 'o'));

  CountingProgress untouched;
  EXPECT_EQ(CopyInPieces(folder_ / "disc" / "missing.vrd", destination, untouched),
            CopyResult::SourceUnreadable);
  EXPECT_EQ(CopyInPieces(source, folder_ / "nowhere" / "mg_bgm.vrd", untouched),
            CopyResult::DestinationUnwritable);
  // The exact listing rules out a partial file beside either name and a newly created "nowhere"
  // folder.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"disc", "disc/mg_bgm.vrd", "install", "install/mg_bgm.vrd"}));
}

TEST_F(FileOpsTest, RemovalDeletesOnlyListedNamesInAnyCaseAndKeepsTheRunningProgram) {
  for (const char* name : {"MIRUNE.EXE", "REMOVER.EXE", "README.TXT", "mg_data.vrd", "save0.dat",
                           "notes.txt", "mg_data.vrd.bak", "save/save01.dat", "save/save99.dat",
                           "save/save0.bak", "save/save100.dat", "save/mine.txt"}) {
    Make(folder_ / name, 1);
  }
  // The four are MIRUNE.EXE, README.TXT, mg_data.vrd and save0.dat. REMOVER.EXE stays because it
  // is passed as the running program, and mg_data.vrd.bak stays because a name has to match as a
  // whole.
  EXPECT_EQ(DeleteNamed(folder_, RemovalList(), folder_ / "REMOVER.EXE"), 4);
  // Deletes save01.dat, save99.dat and save0.bak. save100.dat lies beyond the 99 slots, so it
  // stays and, with mine.txt, keeps the folder from being removed below.
  EXPECT_EQ(DeleteRelative(folder_, SaveFileNames()), 3);
  EXPECT_FALSE(RemoveFolderIfEmpty(folder_ / "save"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"REMOVER.EXE", "mg_data.vrd.bak", "notes.txt",
                                               "save", "save/mine.txt", "save/save100.dat"}));
  EXPECT_EQ(FindNoCase(folder_, "remover.exe"), folder_ / "REMOVER.EXE");
  EXPECT_EQ(FindNoCase(folder_, "absent"), std::nullopt);
}

TEST(InstallLists, ListsHoldWhatTheProgramsRelyOn) {
  // The 99 slots, the player-wide data and its copy, then the automatic saves,
  // the run marker and a set-aside damaged playlist file.
  static_assert(kAutoSaveSlots == persist::kAutoSlotCount);
  // The indexes follow from that order: 0 to 98 are the slots, 102 to 106 the five automatic
  // saves, and 108 is the last entry.
  EXPECT_EQ(SaveFileNames().size(), 109u);
  EXPECT_EQ(SaveFileNames().front(), "save/save01.dat");
  EXPECT_EQ(SaveFileNames()[98], "save/save99.dat");
  EXPECT_EQ(SaveFileNames()[101], "save/kaiso.dat");
  EXPECT_EQ(SaveFileNames()[102], "save/auto01.dat");
  EXPECT_EQ(SaveFileNames()[106], "save/auto05.dat");
  EXPECT_EQ(SaveFileNames().back(), "save/kaiso.dat.bad");
  // Everything an installation copies is deleted by a removal, under its installed name.
  std::vector<std::string_view> installed;
  for (const Category& category : Categories()) {
    installed.insert(installed.end(), category.files.begin(), category.files.end());
  }
  for (std::string_view name : AlwaysCopied()) {
    if (name == kDiscGame) name = kInstalledGame;
    if (name == kDiscRemover) name = kInstalledRemover;
    installed.push_back(name);
  }
  for (std::string_view name : installed) {
    // The two iterators come from separate calls, so they form one range only as long as
    // RemovalList returns the same storage each time.
    const bool listed = std::any_of(
        RemovalList().begin(), RemovalList().end(),
        [&](std::string_view removed) { return EqualsIgnoringAsciiCase(removed, name); });
    EXPECT_TRUE(listed) << name;
  }
  const auto aborted = AbortDeletionList();
  // Save data must not be in the list used after an aborted installation, while the game is in it
  // exactly once, under the name it has on the disc.
  EXPECT_EQ(std::count(aborted.begin(), aborted.end(), "save0.dat"), 0);
  EXPECT_EQ(std::count(aborted.begin(), aborted.end(), "kaiso.dat"), 0);
  EXPECT_EQ(std::count(aborted.begin(), aborted.end(), kDiscGame), 1);
}

}  // namespace
}  // namespace vrd::installer
