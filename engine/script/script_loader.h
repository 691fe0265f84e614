// Loading scripts from the scenario archives and fetching their lines.
#pragma once

#include <string_view>

#include "engine/archive/archive_set.h"
#include "engine/script/script_state.h"

namespace vrd {
class TForm1;
}

namespace vrd::script {

enum class ScriptTarget { Running = 1, Data = 2 };

// Finds `name` in the override archive, else the main scenario archive, reads
// and decodes it into the target buffer. False (and nothing changed) when the
// name is in neither, the entry cannot be read, or it is larger than a buffer.
bool LoadScriptBytes(ScriptState& state, const archive::ArchiveSet& archives, std::string_view name,
                     ScriptTarget target);

// The engine's load: the above plus what a load tells the text and
// recollection bookkeeping.
bool LoadScript(TForm1& form, std::string_view name, ScriptTarget target);

// Copies the line at `script_pos` into the line buffer and moves past it.
// Returns false at the end of the script. A line longer than the buffer keeps
// its first 2047 bytes; the rest of it is skipped.
bool FetchLine(ScriptState& state);

// At the end of a called script: back to the caller's script and position.
// Returns false when the call stack is empty.
bool ReturnToCaller(TForm1& form);

}  // namespace vrd::script
