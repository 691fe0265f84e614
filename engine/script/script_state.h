// The running script, the data script and where the interpreter stands.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/script/choice_table.h"

namespace vrd::script {

inline constexpr int kScriptCapacity = 0x40000;  // 256 KiB per script buffer
inline constexpr int kLineCapacity = 2048;       // a line holds at most 2047 bytes and its NUL
inline constexpr int kScriptNameCapacity = 30;   // name field of the call stack, NUL included
inline constexpr int kCallStackDepth = 9;

struct CallFrame {
  std::string script_name;
  std::int32_t return_pos = 0;
};

struct ScriptState {
  // Both buffers are allocated once at start-up and reused for every load.
  std::vector<std::uint8_t> script_buffer;
  std::int32_t script_size = 0;
  std::int32_t script_pos = 0;
  std::int32_t line_start = 0;
  std::array<char, kLineCapacity> line_buffer{};
  std::int32_t line_column = 0;
  std::uint8_t need_line = 0;
  std::uint8_t running = 0;  // the tick may step the script
  std::string script_name;
  std::string last_script_name;

  std::vector<std::uint8_t> data_buffer;
  std::int32_t data_size = 0;
  std::int32_t data_pos = 0;

  std::array<CallFrame, kCallStackDepth> call_stack{};
  int call_depth = 0;
  std::int32_t replay_origin = 0;  // 0 play, 1 replayed from the viewer, 2 from recollection

  ChoiceTable choices;
  ChoiceRecord choice_record;

  // Lines one step may run before it yields to the next tick.
  int max_lines_per_step = 10000;
  // Told of every line the interpreter fetches, just before it runs (traces
  // of a run); Line() and line_start describe it then.
  std::function<void(const ScriptState&)> line_observer;

  void AllocateBuffers() {
    script_buffer.assign(kScriptCapacity, 0);
    data_buffer.assign(kScriptCapacity, 0);
  }
  std::span<const std::uint8_t> Script() const {
    return std::span<const std::uint8_t>(script_buffer.data(),
                                         static_cast<std::size_t>(script_size));
  }
  std::span<const std::uint8_t> Data() const {
    return std::span<const std::uint8_t>(data_buffer.data(), static_cast<std::size_t>(data_size));
  }
  // The current line without its NUL.
  std::string_view Line() const;
};

}  // namespace vrd::script
