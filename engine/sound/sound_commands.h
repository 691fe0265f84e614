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

// Starts a voice of the story, as the "voice " command and the inline
// [voice NAME] tag do: the name and a blank go to the page's voice list, the
// voice plays unless message skip is on, and it becomes the voice to replay.
void StartStoryVoice(TForm1& form, std::string_view name);

}  // namespace vrd::sound
