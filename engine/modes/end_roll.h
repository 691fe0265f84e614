// The credits: "roll " (a credit script), "sroll" (a scrolling list) and the
// ending credits of "special " 5. Each runs to its end inside its command.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::modes {

struct CreditsState {
  bool paused = false;  // the close question is up
  bool ended = false;   // the player chose to quit, or a click ended "sroll"
};

// E flag set once the game has been completed.
inline constexpr int kGameCompletedFlag = 999;

void RunCreditScript(TForm1& form, std::string_view name);
void RunScrollingCredits(TForm1& form);
void RunEndingCredits(TForm1& form);

}  // namespace vrd::modes
