// A saved game's bytes from the engine state and back: building the blocks,
// checking a file before any of it is taken, and handing out its parts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_time.h"

namespace vrd {
class TForm1;
}

namespace vrd::persist {

using SlotBytes = std::span<const std::uint8_t>;

// The whole file of the running game, stamped with `when`; the comment field
// is left empty (the comment writer fills it).
std::vector<std::uint8_t> EncodeSlot(const TForm1& form, const platform::LocalDateTime& when);

// The summary line: date, time and chapter title, "(Map)" in map mode, kept
// within its first 94 bytes.
std::string SummaryLine(const platform::LocalDateTime& when, std::string_view title, bool map_mode);

// Why a file cannot be loaded (English, for the log), or nullopt when every
// field the load trusts is within range: the size, the call stack, the script
// positions, the text cursor, the layer flags and the modes.
std::optional<std::string> RefuseSlot(SlotBytes bytes);

// The engine state record word `index`.
std::int32_t StateWord(SlotBytes bytes, int index);
// A NUL-terminated text in a fixed field.
std::string FieldText(SlotBytes bytes, std::size_t offset, std::size_t size);

// What the slot list shows of a file's summary record.
struct SlotSummary {
  std::string date_time;  // bytes 0-18
  std::string detail;     // from byte 20 to the terminator
  std::string comment;
};
SlotSummary ReadSummary(SlotBytes summary_record);

// The comment as it is stored: cut to 30 bytes at a character boundary.
std::string LimitComment(std::string_view comment);
// Writes the comment and its NUL into the 32-byte field of a whole file.
void PutComment(std::span<std::uint8_t> file, std::string_view comment);

// Steps of a load that take the file's blocks into the engine (the caller
// runs them in the load's order between its merges and restarts).
// F flags, side block, V and S values, read marks and T flags.
void TakeGameBlocks(TForm1& form, SlotBytes bytes);
// The engine state record except the script position (taken after the
// script is loaded again by TakeScriptPosition).
void TakeStateRecord(TForm1& form, SlotBytes bytes);
// Text log, line buffer, name block, name slots, the page grids.
void TakeTextAndNames(TForm1& form, SlotBytes bytes);
void TakeScriptPosition(TForm1& form, SlotBytes bytes);

}  // namespace vrd::persist
