// Typing a story line: its inline codes, the characters and the pace.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::text {

// Outputs characters of the current line from its column until the line
// ends, a wait or pause begins, or the typing pace asks for a pause.
void TextStep(TForm1& form);

}  // namespace vrd::text
