// The screen update: layers into the composite, the colour filter, the
// message window, and the frame onto the window.
#pragma once

#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::render {

// Recomposes the screen from the layer state and shows it with transition
// `transition` (negative: none).
void UpdateScreen(TForm1& form, int transition);

// Applies the colour filter of S011 (and S013) to the composite in place.
void ApplyColourFilter(TForm1& form);

// Multiplies every byte of rows [first_row, end_row) by level / 16 (levels
// outside 0-16 count as the nearest); rows outside the picture are left out.
void DarkenRows(Picture& picture, int first_row, int end_row, int level);
// Grey (a = the mean of the three bytes) or sepia (blue a/4, green 3a/4, red a).
void ToneGrey(Picture& picture, bool sepia);

// The display buffer from the composite plus the text layer.
void ComposeWindow(TForm1& form);

// The message window picture onto the display buffer, when it is shown.
void PasteWindowImage(TForm1& form);

// Repaints the window from the buffers: the composite while the player has
// hidden the message window, else the display buffer.
void PBPaint(TForm1& form);

}  // namespace vrd::render
