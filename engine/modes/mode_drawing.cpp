/*
 * Holds the helpers the modes share for copying picture blocks, showing a picture, reading data
 * scripts and locking the panel. ShowOnWindow replaces only the window's picture, not the display
 * buffer.
 */
#include "engine/modes/mode_drawing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/screen.h"
#include "engine/script/script_loader.h"
#include "engine/shell/tform1.h"
#include "engine/ui/ui.h"

namespace vrd::modes {

void CopyRect(const render::Picture& from, int sx, int sy, int w, int h, render::Picture& to,
              int dx, int dy) {
  // Clip against the source, then the destination, moving both corners alike.
  auto clip = [&](int& s, int& d, int& extent, int s_limit, int d_limit) {
    // A negative source start moves the destination by the same amount: s = -5, d = 10, extent =
    // 20 becomes s = 0, d = 15, extent = 15.
    if (s < 0) {
      d -= s;
      extent += s;
      s = 0;
    }
    if (d < 0) {
      s -= d;
      extent += d;
      d = 0;
    }
    extent = std::min({extent, s_limit - s, d_limit - d});
  };
  clip(sx, dx, w, from.width, to.width);
  clip(sy, dy, h, from.height, to.height);
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    // Pixels take 3 bytes. memcpy requires that the two blocks do not overlap in memory.
    std::memcpy(to.Row(dy + row) + 3 * static_cast<std::size_t>(dx),
                from.Row(sy + row) + 3 * static_cast<std::size_t>(sx),
                3 * static_cast<std::size_t>(w));
  }
}

void ShowOnWindow(TForm1& form, const render::Picture& picture) {
  form.screen.pb = picture;
  render::PresentPB(form);
}

std::vector<std::string> LoadDataLines(TForm1& form, std::string_view name) {
  std::vector<std::string> lines;
  if (!script::LoadScript(form, name, script::ScriptTarget::Data)) return lines;
  const auto data = form.script.Data();
  std::string line;
  for (const std::uint8_t byte : data) {
    // A zero byte ends a line, so two in a row yield an empty line; a last line without one is
    // still kept below.
    if (byte == 0) {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(byte));
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void SetPanelLocked(TForm1& form, bool locked) {
  form.input.panel_locked = locked;
  ui::RefreshButtonPanel(form);
}

}  // namespace vrd::modes
