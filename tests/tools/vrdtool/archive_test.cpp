/*
 * Packs entries into archive bytes in both index layouts, reads them back through the engine's
 * ParseIndex and the tool's OpenArchive, and checks what each side refuses. The writer tests
 * compare exact bytes first, then offsets, sizes and names as the engine sees them. The reader
 * tests start from one good archive and damage a single field at a time. The layout is not marked
 * in the bytes, so writer and reader must be given the same one, which LayoutForArchive derives
 * from the file name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tests/tools/vrdtool/test_files.h"
#include "tools/vrdtool/archive_reader.h"
#include "tools/vrdtool/archive_writer.h"

namespace vrd::tool {
namespace {

using archive::IndexLayout;
using Bytes = std::vector<std::uint8_t>;
using testing::ScratchFolder;

TEST(ArchiveWriterTest, WritesTheDocumentedLayoutsByteForByte) {
  const std::vector<PackEntry> entries = {{"Ab", {0x01, 0x02}}};
  // Numbers are little-endian. The count takes 4 bytes, the NUL-padded name 16, the offset 4 and
  // the size 4, so the data of this one entry starts at 4 + 16 + 4 + 4 = 28.
  Bytes fixed = {1, 0, 0, 0, 'A', 'b', 0, 0, 0, 0, 0, 0, 0, 0,    0,
                 0, 0, 0, 0, 0,   28,  0, 0, 0, 2, 0, 0, 0, 0x01, 0x02};
  auto built = BuildArchive(entries, IndexLayout::Fixed);
  ASSERT_TRUE(built) << built.error();
  EXPECT_EQ(*built, fixed);

  // Here the name width follows the count as a number of its own. With a width of 4 the data
  // starts at 4 + 4 + 4 + 4 + 4 = 20.
  Bytes variable = {1, 0, 0, 0, 4, 0, 0, 0, 'A', 'b', 0, 0, 20, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x02};
  built = BuildArchive(entries, IndexLayout::Variable, 4);
  ASSERT_TRUE(built) << built.error();
  EXPECT_EQ(*built, variable);
}

TEST(ArchiveWriterTest, EngineReadsWhatWasPacked) {
  // FifteenCharName and its closing NUL fill a 16-byte name field exactly, and its empty data
  // checks that an entry of size 0 keeps its place in the index.
  const std::vector<PackEntry> entries = {
      {"Scene1", {'f', 'i', 'r', 's', 't'}},
      {"FifteenCharName", {}},
      {"scene1", {'s', 'e', 'c', 'o', 'n', 'd'}},  // the same name to the engine
      {"x", {0x00, 0xFF}},
  };
  const struct {
    IndexLayout layout;
    std::optional<int> width;
    int expected_width;
  } layouts[] = {
      {IndexLayout::Fixed, std::nullopt, 16},
      {IndexLayout::Variable, std::nullopt, 16},
      {IndexLayout::Variable, 40, 40},
  };
  for (const auto& l : layouts) {
    auto bytes = BuildArchive(entries, l.layout, l.width);
    ASSERT_TRUE(bytes) << bytes.error();
    const archive::ArchiveIndex index = archive::ParseIndex(*bytes, l.layout);
    EXPECT_EQ(index.name_width, l.expected_width);
    ASSERT_EQ(index.count(), 4);
    // ParseIndex turns names into upper case, so Scene1 and scene1 become equal. Both stay in the
    // index, in pack order.
    EXPECT_EQ(index.names, (std::vector<std::string>{"SCENE1", "FIFTEENCHARNAME", "SCENE1", "X"}));
    for (int i = 0; i < index.count(); ++i) {
      // Keeps the slice below inside the buffer; a wrong offset must fail here and not read past
      // the end.
      ASSERT_LE(index.offsets[i] + index.sizes[i], bytes->size());
      EXPECT_EQ(Bytes(bytes->begin() + index.offsets[i],
                      bytes->begin() + index.offsets[i] + index.sizes[i]),
                entries[i].data);
    }
    EXPECT_EQ(index.offsets[3] + index.sizes[3], bytes->size());  // data packed back to back
    EXPECT_EQ(archive::FindEntry(index, "scene1"), 0);            // the first equal name wins
    EXPECT_EQ(archive::FindEntry(index, "X"), 3);
  }
}

TEST(ArchiveWriterTest, DefaultWidthFitsTheLongestName) {
  // 16 is the smallest default, though "short" with its NUL would need 6 bytes.
  EXPECT_EQ(DefaultNameWidth(std::vector<PackEntry>{{"short", {}}}), 16);
  // 20 characters and the closing NUL make 21.
  EXPECT_EQ(DefaultNameWidth(std::vector<PackEntry>{{"a", {}}, {std::string(20, 'n'), {}}}), 21);
}

TEST(ArchiveWriterTest, RefusesWhatTheLayoutCannotHold) {
  // A name must leave room for its NUL: 16 characters do not fit a 16-byte field, nor 8 characters
  // a width of 8. The name with a NUL inside is built with an explicit length, since a plain
  // literal would end at "a".
  const struct {
    std::vector<PackEntry> entries;
    IndexLayout layout;
    std::optional<int> width;
    std::string message_part;
  } cases[] = {
      {{{"SixteenCharsName", {}}}, IndexLayout::Fixed, std::nullopt, "at most 15"},
      {{{"eightchr", {}}}, IndexLayout::Variable, 8, "at most 7"},
      {{{"", {}}}, IndexLayout::Variable, std::nullopt, "empty name"},
      {{{std::string("a\0b", 3), {}}}, IndexLayout::Variable, std::nullopt, "NUL"},
      {{{"a", {}}}, IndexLayout::Fixed, 20, "16-byte"},
      {{{"a", {}}}, IndexLayout::Variable, 2000, "outside"},
  };
  for (const auto& c : cases) {
    auto bytes = BuildArchive(c.entries, c.layout, c.width);
    ASSERT_FALSE(bytes) << c.message_part;
    EXPECT_NE(bytes.error().find(c.message_part), std::string::npos) << bytes.error();
  }
}

TEST(ArchiveWriterTest, FailedWriteLeavesTheTargetAlone) {
  ScratchFolder folder;
  const auto target = folder / "mg_gra.vrd";
  testing::WriteFile(target, "original");
  // A target that is a non-empty folder cannot be replaced by a rename.
  const auto blocked = folder / "blocked";
  std::filesystem::create_directories(blocked / "inside");
  const Bytes bytes = {1, 2, 3};
  EXPECT_FALSE(WriteFileAtomically(blocked, bytes));
  // The listing would show a temporary file left beside the target by the failed write.
  EXPECT_EQ(testing::FolderListing(folder.path()),
            (std::vector<std::string>{"blocked", "mg_gra.vrd"}));  // no temporary left
  // An existing file is replaced as a whole: nothing of the longer "original" may remain after the
  // three new bytes.
  ASSERT_TRUE(WriteFileAtomically(target, bytes));
  EXPECT_EQ(testing::ReadFile(target), "\x01\x02\x03");
}

// Folder and letter case do not count. The number does: mg_data2 is fixed but mg_data3 is
// variable, so matching on the start "mg_data" would choose wrongly.
TEST(ArchiveReaderTest, ChoosesTheLayoutByArchiveName) {
  EXPECT_EQ(LayoutForArchive("/games/x/MG_DATA.VRD"), IndexLayout::Fixed);
  EXPECT_EQ(LayoutForArchive("mg_data2.vrd"), IndexLayout::Fixed);
  EXPECT_EQ(LayoutForArchive("mg_data3.vrd"), IndexLayout::Variable);
  EXPECT_EQ(LayoutForArchive("mg_gra.vrd"), IndexLayout::Variable);
}

TEST(ArchiveReaderTest, KeepsStoredCase) {
  ScratchFolder folder;
  auto bytes = BuildArchive(std::vector<PackEntry>{{"MixedCase", {7}}}, IndexLayout::Variable);
  ASSERT_TRUE(bytes);
  testing::WriteFile(folder / "a.vrd", *bytes);
  auto opened = OpenArchive(folder / "a.vrd", IndexLayout::Variable);
  ASSERT_TRUE(opened) << opened.error();
  // The spelling in the archive is kept beside the engine's upper-case names, so a tool can show
  // or write a name as it was packed.
  EXPECT_EQ(opened->stored_names, std::vector<std::string>{"MixedCase"});
  EXPECT_EQ(opened->index.names, std::vector<std::string>{"MIXEDCASE"});
}

TEST(ArchiveReaderTest, RefusesDamagedArchives) {
  // One fixed entry "A" whose 2 data bytes sit at offset 28.
  const Bytes good_fixed = {1, 0, 0, 0, 'A', 0,  0, 0, 0, 0, 0, 0, 0, 0,    0,
                            0, 0, 0, 0, 0,   28, 0, 0, 0, 2, 0, 0, 0, 0xAA, 0xBB};
  Bytes count_too_large = good_fixed;
  // The count is little-endian, so E8 03 reads as 0x03E8.
  count_too_large[0] = 0xE8, count_too_large[1] = 0x03;  // 1000 entries
  Bytes entry_past_end = good_fixed;
  // Byte 24 is the low byte of the size: 28 + 3 = 31, while the file has 30 bytes.
  entry_past_end[24] = 3;  // size 3, one byte past the end
  Bytes offset_past_end = good_fixed;
  // Byte 23 is the high byte of the offset. The value is negative when taken as a signed 32-bit
  // number, so a signed comparison with the file size would let it through.
  offset_past_end[23] = 0x80;  // offset 0x8000001C
  Bytes negative_count = good_fixed;
  // The high byte of the count, which sets its sign bit.
  negative_count[3] = 0xFF;
  // Read as variable, the good archive has 'A', 0, 0, 0 where the name width belongs. That gives
  // 65, and an index with one name of 65 bytes cannot fit in 30 bytes.
  const struct {
    const char* label;
    Bytes bytes;
    IndexLayout layout;
    std::string message_part;
  } cases[] = {
      {"count larger than the file", count_too_large, IndexLayout::Fixed, "1000 entries"},
      {"entry past the end", entry_past_end, IndexLayout::Fixed, "past the end"},
      {"offset past the end", offset_past_end, IndexLayout::Fixed, "past the end"},
      {"negative count", negative_count, IndexLayout::Fixed, "entry count"},
      {"impossible name width", {1, 0, 0, 0, 0, 0, 0, 0}, IndexLayout::Variable, "name width 0"},
      {"fixed archive read as variable", good_fixed, IndexLayout::Variable, "damaged index"},
      {"too short", {1, 0}, IndexLayout::Fixed, "too short"},
  };
  ScratchFolder folder;
  testing::WriteFile(folder / "good.vrd", good_fixed);
  // The undamaged bytes must open, or the refusals below would prove nothing about the damage.
  ASSERT_TRUE(OpenArchive(folder / "good.vrd", IndexLayout::Fixed));
  for (const auto& c : cases) {
    const auto path = folder / "damaged.vrd";
    testing::WriteFile(path, c.bytes);
    auto opened = OpenArchive(path, c.layout);
    ASSERT_FALSE(opened) << c.label;
    EXPECT_NE(opened.error().find(c.message_part), std::string::npos)
        << c.label << ": " << opened.error();
    EXPECT_NE(opened.error().find("damaged.vrd"), std::string::npos) << opened.error();
  }
  auto missing = OpenArchive(folder / "missing.vrd", IndexLayout::Fixed);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("missing.vrd"), std::string::npos);
}

}  // namespace
}  // namespace vrd::tool
