// The transitions by number: the one entry to them from the screen update.
#pragma once

namespace vrd {
class TForm1;
}

namespace vrd::render {

// Shows the display buffer with transition `transition`; when it ends the
// engine is no longer busy.
void RunTransition(TForm1& form, int transition);

}  // namespace vrd::render
