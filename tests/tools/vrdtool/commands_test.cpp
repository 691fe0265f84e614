/*
 * Runs the pack, list and extract commands as functions, with their options filled in directly and
 * their output caught in strings. The round trip passes files through pack, list and extract, then
 * packs again from the entry list that extract wrote, and expects the same archive bytes. The
 * other tests check that a refused request leaves the disk as it should be: no output folder for
 * an unknown name, no file outside the output folder, no change to an existing archive. Paths lie
 * in scratch folders, so the tests share no files.
 */
#include "tools/vrdtool/commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/archive/archive_index.h"
#include "tests/tools/vrdtool/test_files.h"
#include "tools/vrdtool/archive_reader.h"
#include "tools/vrdtool/archive_writer.h"

namespace vrd::tool {
namespace {

namespace fs = std::filesystem;
using archive::IndexLayout;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Works for any command that takes its options and two streams and returns an exit code. The text
// is read from the streams after the command has returned.
template <typename Options, typename Run>
Outcome Call(Run run, const Options& options) {
  std::ostringstream out, err;
  const int code = run(options, out, err);
  return {code, out.str(), err.str()};
}

struct RoundTripCase {
  const char* archive_name;
  bool scripts;                                            // --encode / --decode
  std::vector<std::pair<std::string, std::string>> files;  // name, contents, in pack order
  std::string expected_listing;                            // names as stored, case kept
  std::vector<std::string> extracted;                      // file names after extract, sorted
};

// pack, list, extract everything, pack again from the entry list: the second
// archive is byte-identical, so the engine reads it exactly as the first.
TEST(CommandsTest, PackListExtractPackRoundTrips) {
  // An entry's name is its file name without the last extension, so Pic.1.bin becomes Pic.1. Each
  // case holds two names that differ only in case; on extraction the later one gets "~2", which
  // keeps the files apart where file names ignore case. Decoded scripts get ".txt" back, while raw
  // entries are written under the bare name.
  const RoundTripCase cases[] = {
      {"mg_data.vrd",
       true,
       {{"Scene1.txt", "*start\n「こんにちは」\r\n"},
        {"menu.txt", "選択肢"},
        {"SCENE1.txt", "second\n"}},
       "Scene1\tmenu\tSCENE1",
       {".vrdtool-list", "SCENE1~2.txt", "Scene1.txt", "menu.txt"}},
      {"mg_gra.vrd",
       false,
       {{"Pic.1.bin", std::string("\x00\xFF\x10", 3)}, {"tone", "RIFF"}, {"pic.1.wav", ""}},
       "Pic.1\ttone\tpic.1",
       {".vrdtool-list", "Pic.1", "pic.1~2", "tone"}},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.archive_name);
    ScratchFolder folder;
    fs::create_directories(folder / "src");
    PackOptions pack{.archive = folder / c.archive_name, .encode = c.scripts};
    for (const auto& [name, contents] : c.files) {
      WriteFile(folder / "src" / name, contents);
      pack.files.push_back(folder / "src" / name);
    }
    const Outcome packed = Call(RunPack, pack);
    ASSERT_EQ(packed.code, kExitOk) << packed.err;
    // Equal names bring a warning, not a failure: the exit code above is still kExitOk.
    EXPECT_NE(packed.err.find("more than once"), std::string::npos);  // the duplicate name

    const Outcome listed = Call(RunList, ListOptions{.archive = pack.archive});
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    std::string names;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      // The name is the part of a listed line before its first tab.
      names += (names.empty() ? "" : "\t") + line.substr(0, line.find('\t'));
    }
    EXPECT_EQ(names, c.expected_listing);

    // Neither folder exists yet, so extract has to create both levels.
    const fs::path out_dir = folder / "out" / "nested";
    const Outcome extracted =
        Call(RunExtract,
             ExtractOptions{.archive = pack.archive, .output_dir = out_dir, .decode = c.scripts});
    ASSERT_EQ(extracted.code, kExitOk) << extracted.err;
    EXPECT_EQ(testing::FolderListing(out_dir), c.extracted);
    if (c.scripts) {
      // The source ended this line with CRLF. It comes back with LF, so the carriage return is not
      // stored as part of the text.
      EXPECT_EQ(ReadFile(out_dir / "Scene1.txt"), "*start\n「こんにちは」\n");
    }

    // The archive keeps its file name in another folder, because no layout is given here and the
    // name decides it.
    const fs::path repacked_path = folder / "again" / c.archive_name;
    fs::create_directories(repacked_path.parent_path());
    // The list carries what the extracted files cannot: the pack order and the stored names,
    // including the equal ones behind the "~2" files.
    const Outcome repacked = Call(RunPack, PackOptions{.archive = repacked_path,
                                                       .encode = c.scripts,
                                                       .list_file = out_dir / ".vrdtool-list"});
    ASSERT_EQ(repacked.code, kExitOk) << repacked.err;
    EXPECT_EQ(ReadFile(repacked_path), ReadFile(pack.archive));
  }
}

TEST(CommandsTest, ExtractsNamedEntriesIgnoringCase) {
  ScratchFolder folder;
  auto bytes =
      BuildArchive(std::vector<PackEntry>{{"One", {'1'}}, {"Two", {'2'}}}, IndexLayout::Variable);
  ASSERT_TRUE(bytes);
  WriteFile(folder / "a.vrd", *bytes);

  // "two" exists and "three" does not. One unknown name stops the whole request before the output
  // folder is created.
  const Outcome unknown = Call(RunExtract, ExtractOptions{.archive = folder / "a.vrd",
                                                          .output_dir = folder / "none",
                                                          .names = {"two", "three"}});
  EXPECT_EQ(unknown.code, kExitFailure);
  EXPECT_NE(unknown.err.find("\"three\""), std::string::npos) << unknown.err;
  EXPECT_FALSE(fs::exists(folder / "none"));

  const Outcome named = Call(
      RunExtract,
      ExtractOptions{.archive = folder / "a.vrd", .output_dir = folder / "some", .names = {"two"}});
  ASSERT_EQ(named.code, kExitOk) << named.err;
  // The file takes the stored spelling, not the one that was asked for.
  EXPECT_EQ(testing::FolderListing(folder / "some"), std::vector<std::string>{"Two"});
}

TEST(CommandsTest, ExtractRefusesUnsafeNames) {
  ScratchFolder folder;
  // Names that would leave the output folder, hide a file, or hold a separator, a colon or a
  // control character.
  const std::vector<std::string> unsafe = {"../escape", "/abs", "a/b", ".hidden",
                                           "..",        "a\\b", "c:d", "\x01x"};
  std::vector<PackEntry> entries = {{"safe", {'s'}}};
  for (const std::string& name : unsafe) entries.push_back({name, {'x'}});
  auto bytes = BuildArchive(entries, IndexLayout::Variable);
  // The writer accepts these names, so refusing them is up to extract.
  ASSERT_TRUE(bytes) << bytes.error();
  // The output folder sits two levels down, so "../escape" would land in "deep", still inside the
  // scratch folder, where the listings below would show it.
  fs::create_directories(folder / "deep" / "out");
  WriteFile(folder / "deep" / "a.vrd", *bytes);

  const Outcome extracted = Call(RunExtract, ExtractOptions{.archive = folder / "deep" / "a.vrd",
                                                            .output_dir = folder / "deep" / "out"});
  EXPECT_EQ(extracted.code, kExitFailure);
  // Refused names do not stop the rest: "safe" is written although the command reports failure.
  EXPECT_EQ(testing::FolderListing(folder / "deep" / "out"), std::vector<std::string>{"safe"});
  EXPECT_EQ(testing::FolderListing(folder / "deep"), (std::vector<std::string>{"a.vrd", "out"}));
  EXPECT_EQ(testing::FolderListing(folder.path()), std::vector<std::string>{"deep"});
  for (const std::string name : {"../escape", "a/b", ".hidden"}) {
    EXPECT_NE(extracted.err.find("\"" + name + "\""), std::string::npos) << extracted.err;
  }
}

// Bad input never touches an existing archive, and leaves no temporary behind.
TEST(CommandsTest, FailedPackLeavesTheArchiveUnchanged) {
  const struct {
    const char* label;
    std::string file_name;
    std::string contents;
    bool encode;
    std::string message_part;
  } cases[] = {
      {"name too long", "SixteenCharsName.bin", "x", false, "at most 15"},
      {"bad UTF-8", "s.txt", "ok\n\xFF\n", true, "line 2"},
      {"no CP932 form", "s.txt", "😀\n", true, "U+1F600"},
      {"line too long", "s.txt", std::string(3000, 'a'), true, "2047"},
      {"missing file", "", "", false, "missing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    const fs::path archive_path = folder / "mg_data.vrd";
    WriteFile(archive_path, "previous archive");
    WriteFile(folder / "good.txt", "fine\n");
    PackOptions pack{.archive = archive_path, .encode = c.encode};
    // A good file goes first, so the failure comes after an entry that could have been packed.
    pack.files = {folder / "good.txt"};
    if (c.file_name.empty()) {
      pack.files.push_back(folder / "missing.txt");
    } else {
      WriteFile(folder / c.file_name, c.contents);
      pack.files.push_back(folder / c.file_name);
    }
    const Outcome packed = Call(RunPack, pack);
    EXPECT_EQ(packed.code, kExitFailure);
    EXPECT_NE(packed.err.find(c.message_part), std::string::npos) << packed.err;
    EXPECT_EQ(ReadFile(archive_path), "previous archive");
    // The write goes through a temporary file, and the listing would show one that was left over.
    for (const std::string& name : testing::FolderListing(folder.path())) {
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace vrd::tool
