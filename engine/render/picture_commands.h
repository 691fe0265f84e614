// Script commands whose effect is drawing: pictures, parts, screen updates,
// special effects, animation, objects and scrolls. Arguments are the command
// line's text from the command's argument offset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vrd {
class TForm1;
}

namespace vrd::render {

// The pictures "partsload " loads: one name, or two separated by ",".
std::vector<std::string_view> PartsSheetNames(std::string_view arguments);
// The picture "direct " draws: its text up to the first "," (at most 32 bytes).
std::string_view DirectPictureName(std::string_view arguments);
// The six comma-separated expressions of "ptset ", upper-cased, tabs made
// blanks, as the command evaluates them.
std::vector<std::string> PtsetExpressions(std::string_view arguments);

void CommandGra(TForm1& form, std::string_view arguments);
void CommandGrb(TForm1& form, std::string_view arguments);
void CommandClrb(TForm1& form, std::string_view arguments);
void CommandPtset(TForm1& form, std::string_view arguments);
void CommandPartsLoad(TForm1& form, std::string_view arguments);
void CommandDirect(TForm1& form, std::string_view arguments);
void CommandFix(TForm1& form);
void CommandUpdate(TForm1& form);
// "special " C: 0 white flash, 1 vertical window shake, 2 darkening outside a
// band of rows, 3 and 4 sepia fade (screen_effects.cpp).
void CommandSpecial(TForm1& form, std::string_view arguments);
// "shake" TYPE[,AMPLITUDE[,STEP]]: the window shake; in full screen the
// picture shakes inside the screen.
void CommandShake(TForm1& form, std::string_view arguments);
void CommandAnim(TForm1& form, std::string_view name, bool quick);
void CommandObject(TForm1& form, std::string_view arguments);
void CommandScroll(TForm1& form, std::string_view arguments);
void CommandEffect(TForm1& form, std::string_view arguments);

}  // namespace vrd::render
