// vrdtool lint over a small game seeded with one fault of each kind.
#include "tools/vrdtool/lint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/vrdtool/test_files.h"
#include "tools/vrdtool/archive_writer.h"

namespace vrd::tool {
namespace {

// Stored script bytes: every line ended by a NUL, every byte negated.
std::vector<std::uint8_t> StoredScript(const std::vector<std::string>& lines) {
  std::vector<std::uint8_t> stored;
  for (const std::string& line : lines) {
    // Adding '\0' makes the loop take in the line's end. Negation works modulo 256: 'a' is 97 and
    // becomes 159, while NUL gives 256, which is cut to 0, so line ends are still zero bytes in
    // the stored form.
    for (const char c : line + '\0') {
      stored.push_back(static_cast<std::uint8_t>(256 - static_cast<std::uint8_t>(c)));
    }
  }
  return stored;
}

void WriteArchive(const std::filesystem::path& path, const std::vector<PackEntry>& entries,
                  archive::IndexLayout layout = archive::IndexLayout::Variable) {
  auto bytes = BuildArchive(entries, layout);
  // ASSERT_TRUE needs a function that returns void. It leaves this helper only; the calling test
  // goes on.
  ASSERT_TRUE(bytes) << bytes.error();
  testing::WriteFile(path, *bytes);
}

// The lookups read names only, so the entries' contents do not matter.
PackEntry Named(std::string name) {
  // One byte of data is enough for an entry that is looked up and never opened.
  return PackEntry{std::move(name), {0}};
}

// A line of a script under test and what lint says of it.
struct Line {
  std::string text;
  std::string finding;  // empty: the line is clean
};

// The script's lines, and lint's report of them as "SCRIPT:LINE: finding" lines.
struct LintedScript {
  std::vector<std::string> texts;
  std::string expected;
};
LintedScript Linted(std::string_view script, const std::vector<Line>& lines) {
  LintedScript linted;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    linted.texts.push_back(lines[i].text);
    if (!lines[i].finding.empty()) {
      // Line numbers come from the position in the table, counted from 1, so a case can be added
      // anywhere without renumbering. The findings are joined in script order, which the report
      // must follow.
      linted.expected +=
          std::string(script) + ":" + std::to_string(i + 1) + ": " + lines[i].finding + "\n";
    }
  }
  return linted;
}

TEST(LintTest, ReportsEachFaultOnceAndTheCleanLinesNot) {
  const std::string bottom_overflow(130, 'a');  // rows 1-3 hold 40 each, then row 4
  // 609 characters, one more than the 16 * 38 = 608 that fit in mode 1. The same text would
  // overflow the smaller window of mode 0 long before, so the lines that switch the mode must stay
  // around it.
  const std::string full_screen_overflow(16 * 38 + 1, 'b');
  // Most faults stand next to a clean line of the same kind, so a check that reports too much
  // fails as well as one that reports too little. Order matters: labels, groups, page ends and the
  // mode carry over from line to line. The unclosed "{" has to come last, since a later "}" would
  // close it.
  const std::vector<Line> lines = {
      {":start", ""},
      {"*gra Abg 5", ""},
      {"*gra Bchr L 3", ""},
      {"*frobnicate 3", "unknown command \"frobnicate\""},
      {"*go start", ""},
      {"*go nowhere", "label \"nowhere\" not found"},
      {"*if (V001=1) missing", "label \"missing\" not found"},
      {"*call other:here", ""},
      {"*call other:gone", "label \"gone\" not found in script \"other\""},
      {"*chain absent", "script \"absent\" not found"},
      {"*switch", "\"switch\" has no alternatives"},
      {"}", ""},
      {"*select", "\"select\" has no alternatives"},
      {"}", ""},
      {"!V001=V01+1", "invalid assignment \"V001=V01+1\""},
      {"*calc V002=V001*2;F010=1", ""},
      {"*if (V001=1&V002=x) *calc V003=1", "invalid expression in condition \"(V001=1&V002=x)\""},
      {"*cjmp V001+", ""},
      {"Text[wait 5][col 2].", ""},
      {"Text[wait -5].", "negative number in inline code \"[wait -5]\""},
      {"Text[frob].", "unknown inline code \"[frob]\""},
      {"\\", ""},
      {"*gra Bhalf R", "mask \"Mhalf\" not found"},
      {"*gra Amissing 5", "picture \"Amissing\" not found"},
      {"*voice V001", ""},
      {"*voice V404", "voice \"V404\" not found"},
      {"*se SE01", ""},
      {"*se SE02", ""},  // only in the disc folder, where effects may live
      {"*se SE404", "sound effect \"SE404\" not found"},
      {"*music 1", ""},
      {"*music 7", "music track 7 (\"M07\") not found"},
      {"*roll credits", "data script \"credits\" not found"},
      {"*anim opening,0,0,1", ""},
      {"*animq late", ""},  // in the second animation archive
      {"*animq gone,100,0", "animation \"gone\" not found"},
      {"*effect flash", ""},
      {"*effect dark", "effect \"dark\" not found in data script \"effect\""},
      {"*scroll Atall,0,10,5", ""},
      {"*scroll Awide,1,10,5", "picture \"Awide\" not found"},
      {"*obj_load 0,Ostar", ""},
      {"*obj_load 1,Onone", "picture \"Onone\" not found"},
      {"*obj_set 0,10,10,50", ""},
      {"*clickmap town", ""},
      {"{", ""},
      {"}", ""},
      {"*clickmap nowhere", "areas \"nowhere\" not found in data script \"map\""},
      {"{", ""},
      {"}", ""},
      {bottom_overflow,
       "story text runs past the last row of the message window before the page ends"},
      {"\\", ""},
      {"*mode 1", ""},
      {full_screen_overflow,
       "story text runs past the last row of the message window before the page ends"},
      {"*mode 0", ""},
      {";" + std::string(2100, 'c'), "line is 2101 bytes long; only the first 2047 are read"},
      {"{", "\"{\" group has no closing \"}\""},
      {"text", ""},
  };
  const auto [texts, expected] = Linted("main", lines);

  testing::ScratchFolder game;
  // The scripts that lint looks into need real contents. Besides main, these hold a label for
  // *call, an area for *clickmap and an effect for *effect.
  WriteArchive(game / "mg_data.vrd",
               {{"main", StoredScript(texts)},
                {"other", StoredScript({"text", ":here", "\\"})},
                {"map", StoredScript({":town", "1", "A,0,0,10,10"})},
                {"effect", StoredScript({":FLASH", "Fggg,60"})}},
               archive::IndexLayout::Fixed);
  // Bchr comes with its mask Mchr, while Bhalf has no Mhalf, which gives the mask finding. Missing
  // names here and in the archives below are as much part of the test as the ones present.
  WriteArchive(game / "mg_gra.vrd", {Named("Abg"), Named("Bchr"), Named("Mchr"), Named("Bhalf"),
                                     Named("Atall"), Named("Ostar")});
  // Stored in upper case while the script writes "opening": lookups ignore case.
  WriteArchive(game / "mg_anim.vrd", {Named("OPENING")});
  WriteArchive(game / "mg_anim2.vrd", {Named("LATE")});
  WriteArchive(game / "mg_ogg1.vrd", {Named("V001")});
  WriteArchive(game / "mg_se0.vrd", {Named("SE01")});
  WriteArchive(game / "mg_bgm.vrd", {Named("M01")});
  std::filesystem::create_directory(game / "disc");
  // SE02 is in this archive alone, so "*se SE02" is clean only if the disc folder is searched.
  WriteArchive(game / "disc" / "mg_se1.vrd", {Named("SE02")});

  std::ostringstream out, err;
  // The return value is 1 because there are findings, even though lint itself ran without trouble.
  EXPECT_EQ(RunLint({game.path(), "disc"}, out, err), 1);
  // The whole report is compared, so an extra finding on a clean line, a repeated one or a changed
  // order fails too.
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(err.str(), "");

  // Without the disc folder the effect there is missing too.
  std::ostringstream out_without_disc;
  // The report goes to a new stream, apart from the first one.
  RunLint({game.path(), "elsewhere"}, out_without_disc, err);
  EXPECT_NE(out_without_disc.str().find("sound effect \"SE02\" not found"), std::string::npos);
}

TEST(LintTest, CreditScriptsAreCheckedByTheirOwnRules) {
  // Credit commands have their own words and start with "*" or "@". "*WIN 100,100,700,164" leaves
  // a text rectangle 64 high: the block of two lines before "*PUT 1" fits, the block of three
  // before "*PUT 0" does not, and the finding is placed on the *PUT line.
  const std::vector<Line> credits = {
      {"*MUSIC 1", ""},
      {"@music 7", "music track 7 (\"M07\") not found"},
      {"*GRA Abg,2", ""},
      {"*GRA Agone", "picture \"Agone\" not found"},
      {"*CENTER xy", ""},
      {"*CENTER q", "\"CENTER\" knows only the letters x, r and y"},
      {"*WIN 100,100,700,164", ""},
      {"Staff", ""},  // a text line: no command word to know
      {"Story", ""},
      {"*PUT 1", ""},
      {"One", ""},
      {"Two", ""},
      {"Three", ""},
      {"*PUT 0", "a block of 3 lines is taller than the text rectangle"},
      {"*WIN 0,0,0,0", "text rectangle \"0,0,0,0\" is empty; the old one stays"},
      {"*WIN 600,500,900,600", "text rectangle \"600,500,900,600\" reaches past the screen"},
      {"*ERA 2", "\"ERA\" takes 0 (at once) or 1 (fading)"},
      {"*RESET", ""},
      {"*WAIT 10", ""},
      {"*WAIT", "\"WAIT\" needs a number of tenths of a second"},
      {"*FROB 1", "unknown credit command \"FROB\""},
  };
  auto [texts, expected] = Linted("staff", credits);
  expected += "sroll:2: no \"}\" line ends the list\n";
  expected += "endroll:1: the first line is not the time of a scroll step in milliseconds\n";
  expected += "endroll:3: no \"*\" line ends the picture lines\n";

  testing::ScratchFolder game;
  // Main rolls staff twice, once with two spaces before the name, yet its findings are expected
  // once. No line of main names endroll, and it is checked all the same.
  WriteArchive(game / "mg_data.vrd",
               {{"main", StoredScript({"*roll staff", "*roll  staff", "*sroll"})},
                {"staff", StoredScript(texts)},
                {"sroll", StoredScript({"Staff", "Story"})},
                {"endroll", StoredScript({"fast", "Staff", "Story"})}},
               archive::IndexLayout::Fixed);
  WriteArchive(game / "mg_gra.vrd", {Named("Abg")});
  WriteArchive(game / "mg_bgm.vrd", {Named("M01")});
  std::ostringstream out, err;
  EXPECT_EQ(RunLint({game.path()}, out, err), 1);
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(err.str(), "");
}

TEST(LintTest, CleanGameExitsZeroAndMissingArchiveFails) {
  testing::ScratchFolder game;
  // The backslash ends the page, so the text is a complete page with nothing to report.
  WriteArchive(game / "mg_data.vrd", {{"main", StoredScript({"Hello.", "\\"})}},
               archive::IndexLayout::Fixed);
  std::ostringstream out, err;
  EXPECT_EQ(RunLint({game.path()}, out, err), 0);
  EXPECT_EQ(out.str(), "");

  testing::ScratchFolder empty;
  // Without mg_data.vrd there is nothing to check. The result is again 1, but the reason goes to
  // err and not into the report.
  EXPECT_EQ(RunLint({empty.path()}, out, err), 1);
  EXPECT_NE(err.str().find("no scenario archive"), std::string::npos);
}

}  // namespace
}  // namespace vrd::tool
