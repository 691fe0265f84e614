// The command table: every command word, matched in table order, with where
// its arguments begin, what it does and how the step goes on after it. A
// command's index in the table is its number.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::script {

// How the interpreter step goes on after a command.
enum class StepResult {
  kContinueStep = 0,   // with the next line, in the same step
  kEndStep = 1,        // no further; the next tick goes on from the script position
  kLineRewritten = 2,  // the command rewrote the line buffer: dispatch it again at once
};

// A command's work. `arguments` is the line from the end of its word on.
using CommandEffect = void (*)(TForm1& form, std::string_view arguments);
// The work of a command whose result depends on what happened while it ran.
using CommandDecision = StepResult (*)(TForm1& form, std::string_view arguments);

struct Command {
  // A command that always leaves the step the same way.
  constexpr Command(std::string_view command_word, CommandEffect work, StepResult after)
      : word(command_word),
        argument_offset(ArgumentOffset(command_word)),
        effect(work),
        result(after) {}
  // A command that tells the step itself how to go on.
  constexpr Command(std::string_view command_word, CommandDecision work)
      : word(command_word), argument_offset(ArgumentOffset(command_word)), decision(work) {}

  // Lower case, with its trailing blank when arguments follow ("gra ", "select").
  std::string_view word;
  // The arguments follow the word right after the line's "*" or "@".
  std::size_t argument_offset;
  CommandEffect effect = nullptr;
  StepResult result = StepResult::kContinueStep;  // after `effect`
  CommandDecision decision = nullptr;             // instead of `effect` and `result`

 private:
  static constexpr std::size_t ArgumentOffset(std::string_view command_word) {
    return 1 + command_word.size();
  }
};

inline constexpr std::size_t kCommandCount = 61;

extern const std::array<Command, kCommandCount> kCommands;
// The words alone, in table order.
extern const std::array<std::string_view, kCommandCount> kCommandWords;

// The command number of a command line's text after its "*" or "@": the first
// word in table order that the text begins with (ASCII case ignored, trailing
// blank included), or -1.
int MatchCommand(std::string_view text_after_marker);

}  // namespace vrd::script
