/*
 * Checks that archive indexes are parsed, searched and read within the bounds of the file, and
 * that media indexes come from the right folder. The tests build small archives with ArchiveBytes;
 * those about damage then overwrite single fields or cut the bytes short. The read test also
 * watches allocations through the address sanitizer's hooks, where those exist, with the
 * `watching` flag and the largest size shared between test and hook.
 */
#include "engine/archive/archive_index.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/archive/archive_set.h"
#include "tests/engine/game_fixture.h"

namespace vrd::archive {
namespace {

using testing::ArchiveBytes;
using testing::Bytes;
using testing::TempFolder;
using testing::WriteFile;

Bytes Data(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(ArchiveIndexTest, LookupIgnoresAsciiCaseAndTheFirstEqualNameWins) {
  // Both layouts must behave alike; the name field is 16 bytes in the fixed one and 12 here in the
  // variable one.
  for (bool fixed : {true, false}) {
    const Bytes archive = ArchiveBytes(
        {{"SYS_SW", Data("first")}, {"sys_sw", Data("second")}, {"\x83\x41x", Data("kana")}}, fixed,
        fixed ? 16 : 12);
    const ArchiveIndex index =
        ParseIndex(archive, fixed ? IndexLayout::Fixed : IndexLayout::Variable);
    ASSERT_EQ(index.count(), 3);
    // Spelled exactly like entry 1, yet entry 0 wins: order counts, not the closer spelling.
    EXPECT_EQ(FindEntry(index, "sys_sw"), 0);
    EXPECT_EQ(FindEntry(index, "Sys_Sw"), 0);
    // Shift-JIS bytes are left alone; only a-z fold.
    EXPECT_EQ(FindEntry(index, "\x83\x41X"), 2);
    // 0x61 is the letter a as a single byte; folding the trail byte would turn it into 0x41 and
    // wrongly match entry 2.
    EXPECT_EQ(FindEntry(index, "\x83\x61X"), -1);
    EXPECT_EQ(FindEntry(index, "missing"), -1);
  }
}

TEST(ArchiveIndexTest, DamagedIndexesStayInsideTheBuffer) {
  const Bytes good = ArchiveBytes({{"A", Data("aa")}, {"B", Data("bbb")}}, false, 8);
  auto with = [&](std::size_t at, std::uint32_t value, std::size_t keep = SIZE_MAX) {
    Bytes damaged = good;
    WriteLe32(damaged.data() + at, value);
    damaged.resize(std::min(keep, damaged.size()));
    return damaged;
  };
  // With 8-byte names a record takes 16 bytes after an 8-byte header, which holds the count at
  // offset 0 and the name width at offset 4. An oversized count is cut to the two whole records;
  // the cut at 8 + 16 + 5 leaves one.
  const struct {
    const char* what;
    Bytes data;
    int expected_count;
  } cases[] = {
      {"empty file", {}, 0},
      {"header cut short", Bytes{2, 0, 0}, 0},
      {"negative count", with(0, 0xFFFFFFFF), 0},
      {"count past the file", with(0, 0x7FFFFFFF), 2},
      {"zero width", with(4, 0), 0},
      {"huge width", with(4, 0x40000000), 0},
      {"intact", good, 2},
      {"record cut mid-name", Bytes(good.begin(), good.begin() + 8 + 16 + 5), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseIndex(c.data, IndexLayout::Variable).count(), c.expected_count) << c.what;
  }
  // A name field with no NUL ends at the field's end.
  Bytes unterminated = ArchiveBytes({{"ABCDEFGHIJKLMNOP", Data("x")}}, true);
  EXPECT_EQ(ParseIndex(unterminated, IndexLayout::Fixed).names.at(0), "ABCDEFGHIJKLMNOP");
}

// The address sanitizer reports every allocation to these hooks; other builds
// have no such function, and the test of what is allocated is left out there.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*,
                                                                  std::size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

// The largest single allocation made while `watching` is set.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest_allocation{0};

void WatchAllocation(const volatile void*, std::size_t size) {
  if (!watching) return;
  std::size_t seen = largest_allocation;
  // A failed exchange reloads `seen`, so the loop ends once this size is stored or one at least as
  // large is found there.
  while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
  }
}
void IgnoreFree(const volatile void*) {}

TEST(ArchiveIndexTest, EntriesReachingPastTheFileCannotBeRead) {
  TempFolder folder;
  Bytes archive = ArchiveBytes({{"OK", Data("hello")}, {"LONG", Data("x")}}, false);
  // Claim the second entry is far longer than the file.
  constexpr std::uint32_t kClaimed = 200u << 20;
  // Byte 52 is the header's 8, the first record's 24, the second's 16-byte name and the 4-byte
  // field before its length.
  WriteLe32(archive.data() + 8 + 24 + 16 + 4, kClaimed);
  WriteFile(folder / "mg_gjp.vrd", archive);
  const ArchiveIndex index = ReadIndexFile(folder / "mg_gjp.vrd", IndexLayout::Variable);
  EXPECT_EQ(ReadEntry(index, 0), Data("hello"));
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks != nullptr &&
      __sanitizer_install_malloc_and_free_hooks(WatchAllocation, IgnoreFree) != 0;
  // Set only around the read, so the fixture's own allocations are not counted.
  watching = true;
  // The limit passed equals the claimed length, so it is the file's size that must refuse the
  // read.
  EXPECT_FALSE(ReadEntry(index, 1, kClaimed).has_value());
  watching = false;
  // What the damaged index claims is never allocated.
  if (hooked) {
    EXPECT_LT(largest_allocation.load(), std::size_t{1} << 20);
  }
  EXPECT_FALSE(ReadEntry(index, 2).has_value());
  EXPECT_FALSE(ReadEntry(index, 0, 4).has_value());  // over the caller's limit
}

TEST(ArchiveIndexTest, DiscFolderFallbackFollowsEachFamily) {
  TempFolder folder;
  const auto program = folder / "game";
  const auto disc = folder / "disc";
  const Bytes archive = ArchiveBytes({{"X", Data("x")}}, false);
  for (const char* name : {"mg_gra.vrd", "mg_gra2.vrd", "mg_gjp.vrd", "mg_wav1.vrd", "mg_se2.vrd",
                           "mg_ogg2.vrd", "mg_ogg3.vrd", "mg_bgm.vrd", "mg_anim2.vrd"}) {
    // Some archives lie here that the cases expect not to be found, so those cases show a disc
    // copy being passed over.
    WriteFile(disc / name, archive);
  }
  WriteFile(program / "mg_se0.vrd", archive);
  std::filesystem::create_directories(program);
  ArchiveSet set;
  BuildMediaIndexes(set, program, disc);
  const struct {
    const char* what;
    const ArchiveIndex& index;
    bool found;
  } cases[] = {
      {"picture volume 1 falls back", set.pictures[0], true},
      {"picture volume 2 does not", set.pictures[1], false},
      {"JPEG pictures fall back", set.jpeg_pictures, true},
      {"waves never fall back", set.waves[0], false},
      {"effect volume 0 from the program folder", set.effects[0], true},
      {"effect volume 2 falls back", set.effects[2], true},
      {"voice volume 2 falls back", set.voices[1], true},
      {"voice volume 3 does not", set.voices[2], false},
      {"music falls back", set.music, true},
      {"animation 2 falls back", set.animation2, true},
      {"animation absent everywhere", set.animation, false},
  };
  for (const auto& c : cases) {
    // A missing archive leaves an index with no entries and an empty path; a found one holds the
    // single entry X.
    EXPECT_EQ(c.index.count(), c.found ? 1 : 0) << c.what;
    EXPECT_EQ(c.index.path.empty(), !c.found) << c.what;
  }
  EXPECT_EQ(set.effects[0].path, program / "mg_se0.vrd");
}

}  // namespace
}  // namespace vrd::archive
