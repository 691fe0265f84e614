// Entering a script from a mode's choice the way "call " does, so that the
// script's "return " comes back after the mode's command line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/script/script_state.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

// Pushes the current position, loads `name` as the running script and, when
// it loaded, deepens the call stack and jumps to `label` if one is given.
// True when the script loaded.
bool CallFromMode(TForm1& form, std::string_view name, std::string_view label = {});

// Where play stood when a mode replayed a scene, to come back to it.
struct ReturnPoint {
  std::string script_name;
  std::int32_t script_pos = 0;
  int call_depth = 0;
  std::array<script::CallFrame, script::kCallStackDepth> call_stack{};
};
ReturnPoint TakeReturnPoint(const TForm1& form);
// Resets the per-script state, reloads the script and puts the position and
// the call stack back.
void RestoreReturnPoint(TForm1& form, const ReturnPoint& point);

// Where a replayed scene came from (`ScriptState::replay_origin`).
inline constexpr int kReplayNone = 0;
inline constexpr int kReplayFromGallery = 1;
inline constexpr int kReplayFromRecollection = 2;

// Starts a replayed scene as the running script at call depth 0.
void StartReplayScript(TForm1& form, std::string_view name, int origin);

// The pop-up menu items that only a replay shows; the menu reads them.
struct ReplayMenu {
  bool scene_skip = false;  // "シーンスキップ"
  bool end_replay = false;  // "回想モード終了"
};

}  // namespace vrd::modes
