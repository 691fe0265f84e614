/*
 * Reads a script out of the archives into one of two buffers and hands the running one out a line
 * at a time. LoadScript wraps LoadScriptBytes and does its bookkeeping once the bytes are in
 * place. A running load sets the position to 0, FetchLine moves it on, and Line views the
 * NUL-terminated copy that FetchLine leaves in the line buffer. ReturnToCaller goes through
 * LoadScript as well, then puts the saved position over the reset one.
 */
#include "engine/script/script_loader.h"

#include <algorithm>
#include <cstring>

#include "engine/archive/ascii.h"
#include "engine/modes/modes.h"
#include "engine/script/script_codec.h"
#include "engine/shell/tform1.h"
#include "engine/text/text.h"

namespace vrd::script {

std::string_view ScriptState::Line() const {
  return std::string_view(line_buffer.data(), strnlen(line_buffer.data(), line_buffer.size()));
}

bool LoadScriptBytes(ScriptState& state, const archive::ArchiveSet& archives, std::string_view name,
                     ScriptTarget target) {
  const archive::ArchiveIndex* index = &archives.scenario_override;
  int entry = archive::FindEntry(*index, name);
  if (entry < 0) {
    index = &archives.scenario;
    entry = archive::FindEntry(*index, name);
  }
  if (entry < 0) return false;
  // The archive is chosen by name alone: an override entry that cannot be read fails the load,
  // without a second try in the main archive.
  auto bytes = archive::ReadEntry(*index, entry, kScriptCapacity);
  if (!bytes) {
    archive::ReportDamagedEntry(*index, entry, "script",
                                index->sizes[static_cast<std::size_t>(entry)] > kScriptCapacity
                                    ? "is too large to load"
                                    : "cannot be read");
    return false;
  }
  NegateBytes(*bytes);
  auto& buffer = target == ScriptTarget::Running ? state.script_buffer : state.data_buffer;
  // The buffer stays at full capacity between loads, so a shorter script leaves bytes of an
  // earlier one behind it; the stored size marks where the script ends.
  if (buffer.size() < kScriptCapacity) buffer.assign(kScriptCapacity, 0);
  std::copy(bytes->begin(), bytes->end(), buffer.begin());
  const auto size = static_cast<std::int32_t>(bytes->size());
  if (target == ScriptTarget::Running) {
    state.last_script_name = std::string(name);
    state.script_size = size;
    state.script_pos = 0;
    state.need_line = 1;
    state.running = 1;
  } else {
    state.data_size = size;
    state.data_pos = 0;
  }
  return true;
}

bool LoadScript(TForm1& form, std::string_view name, ScriptTarget target) {
  // The load's side effects follow the read: a script that is missing, cannot
  // be read or does not fit changes nothing at all.
  if (!LoadScriptBytes(form.script, form.archives, name, target)) return false;
  text::ClearPendingInsertText(form);
  modes::NoteScriptLoaded(form, AsciiUpper(name));
  if (target == ScriptTarget::Running) form.values.table.S(sys::kReturnPoint) = 0;
  return true;
}

bool FetchLine(ScriptState& state) {
  state.line_start = state.script_pos;
  state.line_column = 0;
  if (state.script_pos >= state.script_size || state.script_pos < 0) return false;
  const std::uint8_t* begin = state.script_buffer.data() + state.script_pos;
  const std::uint8_t* end = state.script_buffer.data() + state.script_size;
  // With "ab", NUL, "cd" and a size of 5, the position goes from 0 to 3, then to 5, where the next
  // fetch returns false.
  const std::uint8_t* nul = std::find(begin, end, 0);
  const std::size_t length = static_cast<std::size_t>(nul - begin);
  const std::size_t kept = std::min<std::size_t>(length, kLineCapacity - 1);
  std::memcpy(state.line_buffer.data(), begin, kept);
  state.line_buffer[kept] = '\0';
  // Past the NUL, or to the end when the last line has none.
  state.script_pos = static_cast<std::int32_t>(std::min(nul + 1, end) - state.script_buffer.data());
  return true;
}

bool ReturnToCaller(TForm1& form) {
  ScriptState& state = form.script;
  if (state.call_depth <= 0) return false;
  --state.call_depth;
  const CallFrame frame = state.call_stack[state.call_depth];
  // Loading sets the position to 0, so the frame's return position has to be stored after this
  // call.
  LoadScript(form, frame.script_name, ScriptTarget::Running);
  state.script_name = frame.script_name;
  state.script_pos = frame.return_pos;
  state.need_line = 1;
  return true;
}

}  // namespace vrd::script
