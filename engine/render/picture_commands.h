// Script commands whose effect is drawing: pictures, parts, screen updates,
// special effects, animation, objects and scrolls. Arguments are the command
// line's text from the command's argument offset.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::render {

void CommandGra(TForm1& form, std::string_view arguments);
void CommandGrb(TForm1& form, std::string_view arguments);
void CommandClrb(TForm1& form, std::string_view arguments);
void CommandPtset(TForm1& form, std::string_view arguments);
void CommandPartsLoad(TForm1& form, std::string_view arguments);
void CommandDirect(TForm1& form, std::string_view arguments);
void CommandFix(TForm1& form);
void CommandUpdate(TForm1& form);
void CommandSpecial(TForm1& form, std::string_view arguments);
void CommandShake(TForm1& form, std::string_view arguments);
void CommandAnim(TForm1& form, std::string_view name, bool quick);
void CommandObject(TForm1& form, std::string_view arguments);
void CommandScroll(TForm1& form, std::string_view arguments);
void CommandEffect(TForm1& form, std::string_view arguments);

}  // namespace vrd::render
