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
// "anim" is followed by one separator and its arguments; "animq" by "q",
// the separator and the arguments.
struct AnimationCommandText {
  bool quick = false;
  std::string_view arguments;  // NAME[,X[,Y[,INTERRUPTIBLE]]]
};
AnimationCommandText SplitAnimationCommand(std::string_view text_after_word);
// The names the commands below read: an animation (its text up to the first
// ","), the picture "scroll " pans across, the picture "obj_load " loads
// (empty for the other object sub-commands).
std::string_view AnimationName(std::string_view arguments);
std::string_view ScrollPictureName(std::string_view arguments);
std::string_view ObjectPictureName(std::string_view arguments);

void CommandAnim(TForm1& form, std::string_view arguments, bool quick);
void CommandObject(TForm1& form, std::string_view arguments);
void CommandScroll(TForm1& form, std::string_view arguments);
void CommandEffect(TForm1& form, std::string_view arguments);

}  // namespace vrd::render
