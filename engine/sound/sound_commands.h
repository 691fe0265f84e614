// The script's voice and effect commands.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::sound {

// Arguments are the text from the command's argument offset.
void CommandVoice(TForm1& form, std::string_view arguments);
void CommandSe(TForm1& form, std::string_view arguments);
void CommandSeLoop(TForm1& form, std::string_view arguments);

}  // namespace vrd::sound
