/*
 * Checks the searches over a loaded script and the loader that fills its buffers. A script is a
 * byte buffer whose lines end in NUL, and positions are byte offsets into it. The search tests use
 * a hand-built buffer, the fetch test fills a ScriptState directly, and the last test loads from
 * two archives through an engine.
 */
#include "engine/script/script_search.h"

#include <gtest/gtest.h>

#include "engine/script/script_loader.h"
#include "engine/script/script_state.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::script {
namespace {

// Turns readable text into the buffer form, each newline becoming a NUL. The last line gets one
// too, so the text should not end in a newline unless an empty line is wanted.
std::vector<std::uint8_t> Lines(std::string_view text) {
  std::vector<std::uint8_t> out;
  for (char c : text) out.push_back(c == '\n' ? 0 : static_cast<std::uint8_t>(c));
  out.push_back(0);
  return out;
}

TEST(ScriptSearchTest, BlockAndLabelSearches) {
  // Lines start at 0, 6, 15, 20, 28, 34 and 41.
  const auto script = Lines("{A(x)\n{:Grp(1)\nbody\n}:grp(y\n}:GRP\n:START\n{");
  const auto size = static_cast<std::int32_t>(script.size());
  EXPECT_EQ(FindLineStart(script, 0, '{'), 0);
  // A search from inside a line skips to the next line start, so offset 1 finds 6, not 0. A failed
  // search gives the script size.
  EXPECT_EQ(FindLineStart(script, 1, '{'), 6);
  EXPECT_EQ(FindLineStart(script, 7, '{'), 41);
  EXPECT_EQ(FindLineStart(script, 0, '#'), size);
  // The name is taken up to its "(" and must match the whole closing line.
  EXPECT_EQ(FindNamedEnd(script, 0, "grp(1)"), 28);
  EXPECT_EQ(FindNamedEnd(script, 29, "grp"), size);
  EXPECT_EQ(FindNamedStart(script, 0, "GRP"), 6);
  EXPECT_EQ(FindNamedStart(script, 7, "GRP"), size);
  // The result is the line after the label: ":START" stands at 34, and execution goes on at 41.
  EXPECT_EQ(FindLabel(script, "start"), 41);
  EXPECT_FALSE(FindLabel(script, "STAR").has_value());
  EXPECT_EQ(FindByte(script, 0, '('), 2);
  // The search begins behind the given position, which itself holds a parenthesis here. When none
  // follows, as from 30, the given position comes back unchanged.
  EXPECT_EQ(FindByte(script, 2, '('), 11);
  EXPECT_EQ(FindByte(script, 30, '('), 30);
}

TEST(ScriptLoaderTest, FetchKeepsLinesInsideTheBufferAndFindsTheEnd) {
  ScriptState state;
  state.AllocateBuffers();
  const std::string long_line(5000, 'x');
  const auto bytes = Lines(long_line + "\nnext\nlast");
  std::copy(bytes.begin(), bytes.end(), state.script_buffer.begin());
  state.script_size = static_cast<std::int32_t>(bytes.size()) - 1;  // last line without its NUL
  ASSERT_TRUE(FetchLine(state));
  // The long line is cut to one less than the capacity, and its remainder is dropped: the next
  // fetch starts at 5001, behind all 5000 characters and their NUL.
  EXPECT_EQ(state.Line().size(), static_cast<std::size_t>(kLineCapacity - 1));
  ASSERT_TRUE(FetchLine(state));
  EXPECT_EQ(state.Line(), "next");
  EXPECT_EQ(state.line_start, 5001);
  ASSERT_TRUE(FetchLine(state));
  EXPECT_EQ(state.Line(), "last");
  EXPECT_FALSE(FetchLine(state));
}

TEST(ScriptLoaderTest, OverrideArchiveFirstAndOversizedScriptsRefused) {
  testing::EngineFixture engine({{"MAIN", "from main"}, {"ONLY", "only main"}});
  testing::WriteScenario(engine.folder.path(), {{"main", "from override"}}, "mg_data2.vrd");
  // Stored 0xBC 0x00 is "D" and a line end.
  // "CUT" is the last entry and loses its end: its read fails.
  testing::Bytes override_archive =
      testing::ArchiveBytes({{"MAIN", testing::Bytes{0xBC, 0x00}},
                             {"BIG", testing::Bytes(kScriptCapacity + 1, 0xBC)},
                             {"CUT", testing::Bytes(10, 0xBC)}},
                            true);
  // CUT has 10 stored bytes and loses 5 of them, while its entry still promises all 10.
  override_archive.resize(override_archive.size() - 5);
  testing::WriteFile(engine.folder / "mg_data2.vrd", override_archive);
  TForm1& form = engine.Start();
  ScriptState& state = form.script;
  ASSERT_TRUE(LoadScript(form, "Main", ScriptTarget::Running));
  // Two bytes prove that the override archive won, as "from main" would give more. The lookup
  // ignores case, and the name is kept as the caller spelled it.
  EXPECT_EQ(state.script_size, 2);
  EXPECT_EQ(state.script_buffer[0], 'D');
  EXPECT_EQ(state.last_script_name, "Main");
  EXPECT_EQ(state.running, 1);

  // A missing, oversized or unreadable script changes nothing: not the
  // running script, the "backto" mark nor the text still to be inserted.
  state.script_pos = 1;
  form.values.table.S(sys::kReturnPoint) = 7;
  form.text.pending_insert = "ab";
  form.text.pending_insert_pos = 1;
  for (const char* name : {"nothing", "big", "cut"}) {
    for (const ScriptTarget target : {ScriptTarget::Running, ScriptTarget::Data}) {
      EXPECT_FALSE(LoadScript(form, name, target)) << name;
      EXPECT_EQ(state.script_pos, 1) << name;
      EXPECT_EQ(state.script_size, 2) << name;
      EXPECT_EQ(state.data_size, 0) << name;
      EXPECT_EQ(state.last_script_name, "Main") << name;
      EXPECT_EQ(form.values.table.S(sys::kReturnPoint), 7) << name;
      EXPECT_EQ(form.text.pending_insert, "ab") << name;
      EXPECT_EQ(form.text.pending_insert_pos, 1u) << name;
    }
  }

  // The override archive has no such entry, so the search falls through to the main one.
  ASSERT_TRUE(LoadScript(form, "only", ScriptTarget::Data));
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(state.data_buffer.data()), 9),
            "only main");
  EXPECT_EQ(state.script_size, 2);  // the running script is untouched
}

}  // namespace
}  // namespace vrd::script
