// A game with damaged archives plays on, and each damaged index or entry is
// told once on standard error, however often the script uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/archive/bytes.h"
#include "platform/problem_log.h"
#include "tests/engine/engine_fixture.h"

namespace vrd {
namespace {

using testing::ArchiveBytes;
using testing::Bytes;

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// is found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(DamagedGameTest, EachDamagedIndexAndEntryIsToldOnceAndPlayGoesOn) {
  const std::string twice =
      "*gra BADPIC\n*gra BADJPG\n*se BADSE\n*voice BADVO\n*music 1\n*music 0\n*call CUT\n";
  // Passing false keeps the fixture from writing its own mg_data.vrd. The scripts the engine reads
  // are the ones stored in the damaged archive built below.
  testing::EngineFixture engine({{"MAIN", twice + twice + "!V001=1"}}, false);
  const auto& folder = engine.folder;
  // The scenario archive is cut inside its last script.
  Bytes scenario = ArchiveBytes({{"MAIN", testing::StoredScript(twice + twice + "!V001=1")},
                                 {"CUT", testing::StoredScript("!V002=1\n!V003=1")}},
                                true);
  // Entry data follows the index in entry order, so the 4 lost bytes belong to CUT and MAIN stays
  // whole. The index still gives the old size of CUT, hence "1 of 2 entries".
  scenario.resize(scenario.size() - 4);
  testing::WriteFile(folder / "mg_data.vrd", scenario);
  // The 48 colour bytes are stored as 6 groups of 9, which makes 54 bytes after the 16-byte
  // header. Cutting 10 leaves a 60-byte entry whose header still announces 54. The archive index
  // records the shortened size, so the damage shows only when the picture is decoded.
  Bytes cut_picture = testing::StoredPicture(4, 4, Bytes(4 * 4 * 3, 200));
  cut_picture.resize(cut_picture.size() - 10);
  testing::WriteFile(folder / "mg_gra.vrd", ArchiveBytes({{"BADPIC", cut_picture}}, false));
  testing::WriteFile(folder / "mg_gjp.vrd",
                     ArchiveBytes({{"BADJPG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}}}, false));
  testing::WriteFile(folder / "mg_se0.vrd", ArchiveBytes({{"BADSE", Bytes(60, 7)}}, false));
  testing::WriteFile(folder / "mg_ogg1.vrd", ArchiveBytes({{"BADVO", {'O', 'g', 'g'}}}, false));
  testing::WriteFile(folder / "mg_bgm.vrd", ArchiveBytes({{"M01", Bytes(100, 1)}}, false));
  // An index that announces more entries than it holds.
  Bytes announced = ArchiveBytes({{"ONE", Bytes(4, 0)}}, false);
  // The entry count is the first field of the archive, so this turns 1 into 9 and leaves the
  // single record as it was.
  WriteLe32(announced.data(), 9);
  testing::WriteFile(folder / "mg_gra2.vrd", announced);

  platform::SetProblemLogPath({});
  // Problems reported by an earlier test in the same process would otherwise count as already told
  // and be absent from the captured text.
  platform::ResetReportedProblems();
  engine.platform.SetSoundOutput(true);
  ::testing::internal::CaptureStderr();
  TForm1& form = engine.Start();
  engine.Run(60000);
  const std::string told = ::testing::internal::GetCapturedStderr();

  const std::string at = folder.path().string() + "/";
  for (const std::string& line : {
           at + "mg_data.vrd: damaged archive index (cut short: 1 of 2 entries reach past the end "
                "of the file)",
           at + "mg_gra2.vrd: damaged archive index (cut short: 9 entries announced, 1 present)",
           at + "mg_gra.vrd: picture BADPIC is damaged; shown as far as it could be decoded",
           at + "mg_gjp.vrd: picture BADJPG cannot be decoded",
           at + "mg_se0.vrd: sound effect BADSE cannot be decoded",
           at + "mg_ogg1.vrd: voice BADVO cannot be decoded",
           at + "mg_bgm.vrd: music track M01 cannot be decoded (no WADY header)",
           at + "mg_data.vrd: script CUT cannot be read",
       }) {
    // The "vrd: " prefix and the newline pin the whole line, so a message with extra words at its
    // end does not match. The count must be 1 although the script issues each command twice.
    EXPECT_EQ(Occurrences(told, "vrd: " + line + "\n"), 1u) << line << "\n" << told;
  }
  // V001 is set by the last line of MAIN, after both rounds of damaged commands.
  EXPECT_EQ(form.values.table.V(1), 1) << "play stopped";
  EXPECT_FALSE(form.GameDataUnusable());
  platform::ResetReportedProblems();
}

}  // namespace
}  // namespace vrd
