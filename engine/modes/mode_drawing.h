// Drawing helpers the extra modes share: rectangle copies between pictures
// and putting a picture on the window.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

// Copies the w x h block at (sx, sy) of `from` to (dx, dy) of `to`, clipped to
// both pictures.
void CopyRect(const render::Picture& from, int sx, int sy, int w, int h, render::Picture& to,
              int dx, int dy);

// Copies the w x h block at (x, y) of `from` to the same place of `to`: the
// modes' screens take a lit or pressed look of an element from a twin picture
// of the same layout.
inline void CopyInPlace(const render::Picture& from, int x, int y, int w, int h,
                        render::Picture& to) {
  CopyRect(from, x, y, w, h, to, x, y);
}

// Shows `picture` (screen-sized) on the window.
void ShowOnWindow(TForm1& form, const render::Picture& picture);

// Loads a data script and splits it into its lines (empty lines kept). Empty
// when the script does not exist.
std::vector<std::string> LoadDataLines(TForm1& form, std::string_view name);

// Locks or unlocks the button panel for a mode that runs inside a command.
void SetPanelLocked(TForm1& form, bool locked);

}  // namespace vrd::modes
