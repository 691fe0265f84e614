/*
 * Turns the running game into the fixed-size bytes of a save slot and back. EncodeSlot fills a
 * zeroed buffer block by block, and PutComment then sets the comment there or in a file read back.
 * For a load, RefuseSlot has to accept the bytes first, because the Take functions rely on the
 * ranges it checks. TakeScriptPosition stands apart from the other Take functions because it needs
 * the size of the script in memory, which none of them restores. ReadSummary needs just the
 * summary record, so a list of slots can be shown without decoding whole saves.
 */
#include "engine/persist/slot_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/archive/bytes.h"
#include "engine/persist/slot_layout.h"
#include "engine/persist/thumbnail.h"
#include "engine/render/layers.h"
#include "engine/shell/tform1.h"
#include "engine/text/inline_codes.h"
#include "engine/text/text_log.h"

namespace vrd::persist {

namespace {

// A slot holds the script's state, not the state of an extra screen (the
// recollection list, the gallery, the credits, the meter). A save made while
// one of those was shown goes on from the script's line: coming back into the
// screen without its pictures and lists would leave the player stuck there.
std::int32_t ResumedRunMode(std::int32_t saved) {
  switch (saved) {
    case shell::kModeRoll:
    case shell::kModeScrollRoll:
    case shell::kModeViewer:
    case shell::kModeScroll:
    case shell::kModeRecollection:
    case shell::kModeYaki:
      return shell::kModeScript;
    default:
      return saved;
  }
}

using script::kCallStackDepth;

// Cuts the text to leave room for a closing zero: "abcd" in a field of 4 is stored as "abc". The
// zero itself is not written, so the field has to be zeroed beforehand, and size must be at least
// 1.
void PutText(std::uint8_t* field, std::size_t size, std::string_view text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);  // the rest of the field stays zero
}

// The length comes from the array's type, so the block reserved at the offset has to be as large
// as the array; nothing here compares the two.
template <std::size_t N>
void PutBytes(std::vector<std::uint8_t>& out, std::size_t offset,
              const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

template <std::size_t N>
void TakeBytes(std::array<std::uint8_t, N>& into, SlotBytes bytes, std::size_t offset) {
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, into.begin());
}

// Writes the rows one after another without padding. TakeGrid walks the same way, so a change to
// the row size changes the file format for both.
void PutGrid(std::vector<std::uint8_t>& out, std::size_t offset, const text::TextGrid& grid) {
  for (const auto& row : grid) {
    std::copy(row.begin(), row.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += row.size();
  }
}

void TakeGrid(text::TextGrid& grid, SlotBytes bytes, std::size_t offset) {
  for (auto& row : grid) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), row.size(), row.begin());
    offset += row.size();
  }
}

std::size_t WordOffset(int index) {
  return kStateRecordOffset + static_cast<std::size_t>(index) * 4;
}

// Where play goes on after a load: the waiting command runs again when a
// choice waits (or the "backto" point, when one is set); map mode resumes at
// its line too.
std::int32_t ResumePosition(const TForm1& form) {
  // With line_start 1200 and script_pos 1260, a plain save resumes at 1260. A waiting choice
  // resumes at 1200, or at 800 when the return point holds 800; zero there means that none is set.
  // Map mode resumes at 1200 and ignores the return point.
  const bool map_mode = form.flags.run_mode == shell::kModeMap;
  if (form.flags.choice_wait != shell::kChoiceNone && !map_mode) {
    const std::int32_t back_to = form.values.table.S(sys::kReturnPoint);
    return back_to != 0 ? back_to : form.script.line_start;
  }
  return map_mode ? form.script.line_start : form.script.script_pos;
}

void PutStateRecord(const TForm1& form, std::vector<std::uint8_t>& out) {
  // Words that no line below sets are written as zero.
  std::array<std::int32_t, kStateRecordWords> words{};
  const auto& script = form.script;
  words[kWordCallDepth] = script.call_depth;
  // The whole stack is stored, whatever the depth; the depth word tells how many levels count.
  for (int level = 0; level < kCallStackDepth; ++level) {
    words[kWordFirstReturn + level] = script.call_stack[static_cast<std::size_t>(level)].return_pos;
  }
  words[kWordWindowShown] = form.flags.text_window_shown;
  words[kWordTextDelay] = form.flags.text_delay_ticks;
  words[kWordCharDelay] = form.text.per_char_delay;
  words[kWordWaitKind] = form.flags.wait_kind;
  // Map mode is stored as script mode. ResumePosition gives the start of the line for it, so the
  // load runs that line again.
  words[kWordRunMode] =
      form.flags.run_mode == shell::kModeMap ? shell::kModeScript : form.flags.run_mode;
  words[kWordDeferUpdate] = form.screen.defer_update ? 1 : 0;
  words[kWordColumn] = form.text.column;
  words[kWordRow] = form.text.row;
  words[kWordLargeText] = form.text.large_text ? 1 : 0;
  words[kWordColour] = form.text.colour_value;
  words[kWordLogLines] = form.text.log.count();
  words[kWordLogWrite] = form.text.log.write_position();
  words[kWordRunning] = script.running;
  words[kWordNeedLine] = script.need_line;
  words[kWordLineStart] = script.line_start;
  words[kWordResume] = ResumePosition(form);
  // Stored so that RefuseSlot can hold the two positions against it. TakeStateRecord does not put
  // it back into the form.
  words[kWordScriptSize] = script.script_size;
  words[kWordLineColumn] = script.line_column;
  // The same value also goes into the file with the S table, so the two copies in a slot written
  // here agree.
  words[kWordFullScreenText] = form.values.table.S(sys::kFullScreenText);
  words[kWordFiledPages] = form.text.filed_pages.filed;
  words[kWordPageCleared] = form.text.page_cleared ? 1 : 0;
  // The record is laid out word by word in little-endian order, independent of how the machine
  // stores integers.
  for (int i = 0; i < kStateRecordWords; ++i) {
    WriteLe32(out.data() + WordOffset(i),
              static_cast<std::uint32_t>(words[static_cast<std::size_t>(i)]));
  }
}

// Fills the fixed text fields of the block through PutText, so a name too long for its field is
// cut. The offsets have to match those in TakeTextAndNames, which reads the same fields back.
void PutNameBlock(const TForm1& form, std::vector<std::uint8_t>& out) {
  std::uint8_t* block = out.data() + kNameBlockOffset;
  const auto& script = form.script;
  for (int level = 0; level < kCallStackDepth; ++level) {
    PutText(block + kNameCallStack + static_cast<std::size_t>(level) * kNameFieldSize,
            kNameFieldSize, script.call_stack[static_cast<std::size_t>(level)].script_name);
  }
  const auto& pictures = form.screen.current_picture_names;
  const PersistState& persist = form.persist;
  PutText(block + kNameScript, kNameFieldSize, script.script_name);
  PutText(block + kNameLastScript, kNameFieldSize, script.last_script_name);
  PutText(block + kNameBackground, kNameFieldSize, pictures[render::kNameBackground]);
  PutText(block + kNameCentreOrLeft, kNameFieldSize, pictures[render::kNameCentreOrLeft]);
  PutText(block + kNamePageField, kNameFieldSize, persist.page_name_field);
  PutText(block + kNameRight, kNameFieldSize, pictures[render::kNameRight]);
  PutText(block + kNameRecScript, kNameFieldSize, persist.rec_script);
  PutText(block + kNameLoopingEffect, kNameFieldSize, form.sound.looping_effect);
  PutText(block + kNameLastVoice, kNameFieldSize, form.sound.last_voice);
  PutText(block + kNameSpeaker, kSpeakerFieldSize, persist.speaker_name);
}

// The file's sizes are fixed while the text engine has its own constants. If one side changes, the
// build stops here instead of producing slots whose blocks overlap or end early.
static_assert(kTextLogSize == text::kSavedLogBytes);
static_assert(kRingPages == text::kFiledPages);
static_assert(kRingPictureSize == text::kPictureDescriptionBytes);
static_assert(kRingVoiceSize == text::kVoiceListBytes);

// The ring keeps one array for each kind of data, not one record for each page: the word of page 3
// lies 12 bytes after the start of its part.
std::size_t RingWordOffset(std::size_t part, std::size_t page) {
  return part + page * 4;
}

// Writes each place of the ring, filled or not, so a page's offsets depend on its index alone. The
// count of filed pages is not here but in the state record, where TakePageRing fetches it.
void PutPageRing(const text::PageRing& ring, std::vector<std::uint8_t>& out) {
  for (std::size_t page = 0; page < ring.pages.size(); ++page) {
    const text::FiledPage& filed = ring.pages[page];
    PutGrid(out, kRingGridsOffset + page * kGridSize, filed.grid);
    WriteLe32(out.data() + RingWordOffset(kRingLayersOffset, page),
              static_cast<std::uint32_t>(filed.layer_flags));
    PutText(out.data() + kRingPicturesOffset + page * kRingPictureSize, kRingPictureSize,
            filed.pictures);
    PutText(out.data() + kRingVoicesOffset + page * kRingVoiceSize, kRingVoiceSize, filed.voices);
    WriteLe32(out.data() + RingWordOffset(kRingTextLayoutsOffset, page),
              static_cast<std::uint32_t>(filed.full_screen_text));
  }
}

void TakePageRing(text::PageRing& ring, SlotBytes bytes) {
  for (std::size_t page = 0; page < ring.pages.size(); ++page) {
    text::FiledPage& filed = ring.pages[page];
    TakeGrid(filed.grid, bytes, kRingGridsOffset + page * kGridSize);
    filed.layer_flags = ReadLe32s(bytes, RingWordOffset(kRingLayersOffset, page));
    filed.pictures =
        FieldText(bytes, kRingPicturesOffset + page * kRingPictureSize, kRingPictureSize);
    filed.voices = FieldText(bytes, kRingVoicesOffset + page * kRingVoiceSize, kRingVoiceSize);
    filed.full_screen_text = ReadLe32s(bytes, RingWordOffset(kRingTextLayoutsOffset, page));
  }
  ring.filed = StateWord(bytes, kWordFiledPages);
}

// Both ends belong to the range, which matters in RefuseSlot where a position may equal the size.
bool Within(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value >= low && value <= high;
}

}  // namespace

// The date and time take 19 characters and two blanks follow, so the title starts at byte 21 for a
// four-digit year. ReadSummary splits the line at fixed places, so a change to this format has to
// be made there too.
std::string SummaryLine(const platform::LocalDateTime& when, std::string_view title,
                        bool map_mode) {
  char line[kSummaryLineSize + 64] = {};
  // A string_view need not end in a zero, which %s requires, hence the copy.
  const std::string title_text(title);
  std::snprintf(line, sizeof line, "%04d/%02d/%02d %02d:%02d:%02d  %s", when.year, when.month,
                when.day, when.hour, when.minute, when.second, title_text.c_str());
  std::string text(line, strnlen(line, kSummaryLineKept));
  // The mark is added after the title was cut and the line is then cut again, so a title that
  // fills the line pushes out part or all of "(Map)".
  if (map_mode) text += "(Map)";
  if (text.size() > kSummaryLineKept) text.resize(kSummaryLineKept);
  return text;
}

std::vector<std::uint8_t> EncodeSlot(const TForm1& form, const platform::LocalDateTime& when) {
  // The zeros matter: PutText writes no closing zero, and bytes that no block covers keep a fixed
  // value. The comment field stays empty until PutComment is called on the result.
  std::vector<std::uint8_t> out(kSlotFileSize, 0);
  const auto& values = form.values;
  PutText(out.data() + kSummaryOffset, kSummaryLineSize,
          SummaryLine(when, values.names.Get(9), form.flags.run_mode == shell::kModeMap));
  PutBytes(out, kFFlagsOffset, values.f_flags.bytes());
  PutBytes(out, kSideBlockOffset, values.save_side_block);
  for (int i = 0; i < kVariableCount; ++i) {
    WriteLe32(out.data() + kVariablesOffset + static_cast<std::size_t>(i) * 4,
              static_cast<std::uint32_t>(values.table.V(i)));
  }
  for (int i = 0; i < kSystemValueCount; ++i) {
    WriteLe32(out.data() + kSystemValuesOffset + static_cast<std::size_t>(i) * 4,
              static_cast<std::uint32_t>(values.table.S(i)));
  }
  PutBytes(out, kReadMarksOffset, values.read_marks);
  PutBytes(out, kTFlagsOffset, values.t_flags.bytes());
  PutStateRecord(form, out);
  const auto log = form.text.log.SavedLines();
  std::copy(log.begin(), log.end(), out.begin() + static_cast<std::ptrdiff_t>(kTextLogOffset));
  std::copy(form.script.line_buffer.begin(), form.script.line_buffer.end(),
            out.begin() + static_cast<std::ptrdiff_t>(kLineBufferOffset));
  PutNameBlock(form, out);
  std::copy(values.names.area().begin(), values.names.area().end(),
            out.begin() + static_cast<std::ptrdiff_t>(kNameSlotsOffset));
  PutGrid(out, kCharGridOffset, form.text.char_grid);
  PutGrid(out, kColourGridOffset, form.text.colour_grid);
  PutPageRing(form.text.filed_pages, out);
  // The picture comes from the composite as it is at this moment, so whatever is drawn there when
  // the slot is encoded shows in the dialog's preview.
  ShrinkToThumbnail(form.screen.composite,
                    std::span<std::uint8_t>(out.data() + kThumbnailOffset, kThumbnailSize));
  return out;
}

std::int32_t StateWord(SlotBytes bytes, int index) {
  return ReadLe32s(bytes, WordOffset(index));
}

// Ends at the first zero, or at the end of the field when it holds none, so a field without a
// closing zero cannot run into the next one. The caller has to make sure that the field lies
// inside the bytes.
std::string FieldText(SlotBytes bytes, std::size_t offset, std::size_t size) {
  const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(start, strnlen(start, size));
}

std::optional<std::string> RefuseSlot(SlotBytes bytes) {
  // The size comes first because the reads below use fixed offsets and do not check them.
  if (bytes.size() != kSlotFileSize) {
    return "the file holds " + std::to_string(bytes.size()) + " bytes instead of " +
           std::to_string(kSlotFileSize);
  }
  const std::int32_t depth = StateWord(bytes, kWordCallDepth);
  if (!Within(depth, 0, kCallStackDepth)) return "the call stack is deeper than it can be";
  // The depth is known to fit the stack by now, so the loop stays inside the stored levels. Levels
  // above it are not in use and go unchecked.
  for (int level = 0; level < depth; ++level) {
    if (!Within(StateWord(bytes, kWordFirstReturn + level), 0, script::kScriptCapacity)) {
      return "a return position lies outside any script";
    }
  }
  const std::int32_t size = StateWord(bytes, kWordScriptSize);
  if (!Within(size, 0, script::kScriptCapacity)) return "the script size is out of range";
  // The end of the script is a valid position: with a size of 5000, 5000 passes and 5001 is
  // refused. A size of 0 leaves 0 as the one position.
  if (!Within(StateWord(bytes, kWordResume), 0, size) ||
      !Within(StateWord(bytes, kWordLineStart), 0, size)) {
    return "the script position lies beyond the script";
  }
  if (!Within(StateWord(bytes, kWordLineColumn), 0, script::kLineCapacity)) {
    return "the line column is out of range";
  }
  // The upper limits are included, so a cursor just after the last column or row passes.
  if (!Within(StateWord(bytes, kWordColumn), 0, text::kGridBytes) ||
      !Within(StateWord(bytes, kWordRow), 0, text::kGridRows)) {
    return "the text cursor is off the page";
  }
  if (!Within(StateWord(bytes, kWordWaitKind), shell::kWaitNone, shell::kWaitPageNoMarker)) {
    return "the click wait is of no known kind";
  }
  const std::int32_t mode = StateWord(bytes, kWordRunMode);
  // Mode 2 lies inside the range and still is refused.
  if (!Within(mode, shell::kModeScript, shell::kModeYaki) || mode == 2) {
    return "the mode is of no known kind";
  }
  if (StateWord(bytes, kWordTextDelay) < 0 || StateWord(bytes, kWordCharDelay) < 0) {
    return "a text delay is negative";
  }
  // The layer flags are one of the S values, so they are read from that block and not from the
  // state record.
  const std::int32_t layers =
      ReadLe32s(bytes, kSystemValuesOffset + static_cast<std::size_t>(sys::kLayerFlags) * 4);
  if (!Within(layers, render::kLayerNone, render::kLayerCentre))
    return "the layer flags are out of range";
  const std::int32_t log_lines = StateWord(bytes, kWordLogLines);
  if (!Within(log_lines, 0, text::kLogLines)) return "the text log holds too many lines";
  // The write position has to lie on the line after the full ones. With 3 lines held it may run
  // from 3 * kLogLineBytes to 4 * kLogLineBytes - 1.
  if (!Within(StateWord(bytes, kWordLogWrite) - log_lines * text::kLogLineBytes, 0,
              text::kLogLineBytes - 1)) {
    return "the text log's write position is off its line";
  }
  if (StateWord(bytes, kWordFiledPages) < 0) return "the count of filed pages is negative";
  for (std::size_t page = 0; page < kRingPages; ++page) {
    if (!Within(ReadLe32s(bytes, RingWordOffset(kRingLayersOffset, page)), render::kLayerNone,
                render::kLayerCentre)) {
      return "a filed page's layer flags are out of range";
    }
  }
  // It is the last script's field that has to be filled; an empty kNameScript field passes.
  if (FieldText(bytes, kNameBlockOffset + kNameLastScript, kNameFieldSize).empty()) {
    return "the file names no script";
  }
  return std::nullopt;
}

// The offsets count from the start of the record here, while PutComment uses the same
// kCommentOffset from the start of the file. Both fit as long as the record opens the file.
SlotSummary ReadSummary(SlotBytes summary_record) {
  SlotSummary summary;
  const std::string line = FieldText(summary_record, 0, kSummaryLineKept);
  // A line shorter than the date is taken as it is, and the detail stays empty unless the line
  // reaches past kDetailOffset; substr would throw for an offset beyond the end.
  summary.date_time = line.substr(0, std::min(line.size(), kDateTimeLength));
  if (line.size() > kDetailOffset) summary.detail = line.substr(kDetailOffset);
  summary.comment = FieldText(summary_record, kCommentOffset, kCommentSize);
  return summary;
}

// Cuts to whole characters, since half of a two-byte character would spoil the end of the text.
// With the limit of 30, a two-byte character after 29 single bytes would end at 31, so the result
// keeps 29 bytes.
std::string LimitComment(std::string_view comment) {
  comment = comment.substr(0, comment.find('\0'));
  std::size_t end = 0;
  while (end < comment.size()) {
    const std::size_t length = text::IsLeadByte(static_cast<std::uint8_t>(comment[end])) ? 2 : 1;
    if (end + length > kCommentLimit) break;
    end += length;
  }
  // A lead byte at the very end counts as two, which puts end one past the text: four single bytes
  // and a lead byte give 6 for a text of 5. The minimum brings it back.
  return std::string(comment.substr(0, std::min(end, comment.size())));
}

void PutComment(std::span<std::uint8_t> file, std::string_view comment) {
  // PutText adds no closing zero, so the old comment has to go first: "A" written over "Quick
  // Save" would otherwise read "Auick Save".
  std::fill_n(file.begin() + kCommentOffset, kCommentSize, 0);
  PutText(file.data() + kCommentOffset, kCommentSize, LimitComment(comment));
}

// Overwrites the values in place and keeps no copy, so the bytes must have been accepted before.
// The G values and e_flags are not in a slot, so a load leaves this player-wide data alone.
void TakeGameBlocks(TForm1& form, SlotBytes bytes) {
  auto& values = form.values;
  TakeBytes(values.f_flags.bytes(), bytes, kFFlagsOffset);
  TakeBytes(values.save_side_block, bytes, kSideBlockOffset);
  for (int i = 0; i < kVariableCount; ++i) {
    values.table.V(i) = ReadLe32s(bytes, kVariablesOffset + static_cast<std::size_t>(i) * 4);
  }
  for (int i = 0; i < kSystemValueCount; ++i) {
    values.table.S(i) = ReadLe32s(bytes, kSystemValuesOffset + static_cast<std::size_t>(i) * 4);
  }
  TakeBytes(values.read_marks, bytes, kReadMarksOffset);
  TakeBytes(values.t_flags.bytes(), bytes, kTFlagsOffset);
}

// Restores the counters and switches of the script, text and screen. The resume position,
// need_line and running wait for TakeScriptPosition; the log's words and the count of filed pages
// are read in TakeTextAndNames. Words used as switches are reduced to 0 or 1, whatever nonzero
// value the file holds.
void TakeStateRecord(TForm1& form, SlotBytes bytes) {
  auto word = [&](int index) { return StateWord(bytes, index); };
  auto& script = form.script;
  script.call_depth = word(kWordCallDepth);
  for (int level = 0; level < kCallStackDepth; ++level) {
    script.call_stack[static_cast<std::size_t>(level)].return_pos = word(kWordFirstReturn + level);
  }
  form.flags.text_window_shown = word(kWordWindowShown) != 0 ? 1 : 0;
  form.flags.text_delay_ticks = word(kWordTextDelay);
  form.text.per_char_delay = word(kWordCharDelay);
  form.flags.wait_kind = word(kWordWaitKind);
  form.flags.run_mode = ResumedRunMode(word(kWordRunMode));
  form.screen.defer_update = word(kWordDeferUpdate) != 0;
  form.text.column = word(kWordColumn);
  form.text.row = word(kWordRow);
  form.text.large_text = word(kWordLargeText) != 0;
  form.text.colour_value = word(kWordColour);
  script.line_start = word(kWordLineStart);
  script.line_column = word(kWordLineColumn);
  form.values.table.S(sys::kFullScreenText) = word(kWordFullScreenText);
  form.text.page_cleared = word(kWordPageCleared) != 0;
  // The slot does not store a waiting choice. ResumePosition points back to the waiting command or
  // the return point instead, so running the script from there brings the choice up again.
  form.flags.choice_wait = shell::kChoiceNone;
}

void TakeTextAndNames(TForm1& form, SlotBytes bytes) {
  auto& script = form.script;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(kLineBufferOffset), kLineBufferSize,
              script.line_buffer.begin());
  // Makes sure that the line ends inside its buffer, whatever the last byte in the file is.
  script.line_buffer.back() = '\0';
  const std::size_t block = kNameBlockOffset;
  for (int level = 0; level < kCallStackDepth; ++level) {
    script.call_stack[static_cast<std::size_t>(level)].script_name =
        FieldText(bytes, block + kNameCallStack + static_cast<std::size_t>(level) * kNameFieldSize,
                  kNameFieldSize);
  }
  script.script_name = FieldText(bytes, block + kNameScript, kNameFieldSize);
  script.last_script_name = FieldText(bytes, block + kNameLastScript, kNameFieldSize);
  auto& pictures = form.screen.current_picture_names;
  pictures[render::kNameBackground] = FieldText(bytes, block + kNameBackground, kNameFieldSize);
  pictures[render::kNameCentreOrLeft] = FieldText(bytes, block + kNameCentreOrLeft, kNameFieldSize);
  pictures[render::kNameRight] = FieldText(bytes, block + kNameRight, kNameFieldSize);
  PersistState& persist = form.persist;
  persist.page_name_field = FieldText(bytes, block + kNamePageField, kNameFieldSize);
  persist.rec_script = FieldText(bytes, block + kNameRecScript, kNameFieldSize);
  form.sound.looping_effect = FieldText(bytes, block + kNameLoopingEffect, kNameFieldSize);
  form.sound.last_voice = FieldText(bytes, block + kNameLastVoice, kNameFieldSize);
  persist.speaker_name = FieldText(bytes, block + kNameSpeaker, kSpeakerFieldSize);
  // The name slots are copied as one raw area, as EncodeSlot wrote them, without going through
  // FieldText.
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(kNameSlotsOffset), kNameSlotsSize,
              form.values.names.area().begin());
  TakeGrid(form.text.char_grid, bytes, kCharGridOffset);
  TakeGrid(form.text.colour_grid, bytes, kColourGridOffset);
  // The count and the write position belong together; RefuseSlot has checked that the position
  // lies on the line after the counted ones.
  form.text.log.Restore(bytes.subspan<kTextLogOffset, kTextLogSize>(),
                        StateWord(bytes, kWordLogLines), StateWord(bytes, kWordLogWrite));
  TakePageRing(form.text.filed_pages, bytes);
  // The voices of the page on screen before the load belong to no saved page.
  form.text.page_voice_list.clear();
}

// Call this once the saved script is in memory, because script_size has to be that of the loaded
// script.
void TakeScriptPosition(TForm1& form, SlotBytes bytes) {
  form.script.need_line = StateWord(bytes, kWordNeedLine) != 0 ? 1 : 0;
  form.script.running = StateWord(bytes, kWordRunning) != 0 ? 1 : 0;
  // RefuseSlot compared the position with the size stored in the file, but the script in memory
  // may be shorter. A position of 5200 in a script of 5000 becomes 5000, its end.
  form.script.script_pos = std::min(StateWord(bytes, kWordResume), form.script.script_size);
}

}  // namespace vrd::persist
