// The two interactive choices: the caption list ("select") and the clickable
// areas of a picture ("clickmap "), their hover and confirmation, and the
// replay of recorded choices.
#pragma once

#include <optional>
#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::script {

void CommandSelect(TForm1& form);
// `arguments`: the command line from the end of the word on.
void CommandClickmap(TForm1& form, std::string_view arguments);

// Updates the hovered option for a pointer position.
void HoverChoice(TForm1& form, int x, int y);
// Chooses the hovered option; `right_button` matters only for the scenario tree.
void ConfirmChoice(TForm1& form, bool right_button);

struct ChoicePoint {
  int x = 0;
  int y = 0;
};
// Where a pointer rests on option `shown_number` (1-based among the options
// shown; out-of-range numbers take the first) of the pending choice.
std::optional<ChoicePoint> PointOnOption(const TForm1& form, int shown_number);

// Chooses option `shown_number` (1-based among the options shown) as a click
// would; out-of-range numbers take the first. For automated playthroughs.
void ChooseOption(TForm1& form, int shown_number);

}  // namespace vrd::script
