// Drawing of the two choices: the caption list in its box of buttons, the
// full-screen text captions, and the highlight of clickable areas.
// The choice table itself lives with the script.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::ui {

void DrawCaptionList(TForm1& form);
void DrawChoiceHover(TForm1& form, int previous_hovered);
void FlashChosenRow(TForm1& form, int times);
void RestoreAfterChoice(TForm1& form);

}  // namespace vrd::ui
