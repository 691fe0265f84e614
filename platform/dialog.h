// Modal dialogs and pop-up menus that the engine describes and the platform
// draws. A dialog is described again on every frame, immediate-mode: its Draw
// asks DialogUi for each control in turn and learns from the answers what the
// player did since the last frame. The window draws it with ImGui over the
// picture; the headless platform answers it from scripted actions, so every
// dialog runs in tests and automated playthroughs.
//
// Every string here is in the engine's own encoding (CP932), as elsewhere on
// the platform interface. A control's label is also its name in scripted
// actions; text after "##" in a label is not shown but keeps two labels apart.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace vrd::platform {

struct FrameView;

struct MenuItem {
  // Returned when the item is chosen; kMenuSeparator draws a dividing line.
  int id = 0;
  std::string caption;
  bool enabled = true;
  bool checked = false;  // a check mark before the caption
};
inline constexpr int kMenuSeparator = -1;

struct ListColumn {
  std::string caption;
  int width = 0;  // pixels; 0 shares the room left
};

// What the player did to a list view during one frame.
struct ListEvents {
  std::optional<int> clicked_row;     // a row was clicked (it becomes the selected one)
  std::optional<int> activated_row;   // a row was double-clicked
  std::optional<int> clicked_column;  // a column header was clicked
};

// Picks a colour as blue, green, red bytes like the engine's pictures.
struct Colour {
  unsigned char blue = 0;
  unsigned char green = 0;
  unsigned char red = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

class DialogUi {
 public:
  virtual ~DialogUi() = default;

  // Layout. Positions are in dialog pixels from the top left of its client area.
  virtual void MoveTo(int x, int y) = 0;
  virtual void SameLine() = 0;
  virtual void Separator() = 0;
  // Width of the next control, in pixels.
  virtual void NextWidth(int width) = 0;
  virtual void Text(std::string_view text) = 0;
  // A picture shown at `width` x `height` (scaled when the frame differs).
  virtual void Picture(const FrameView& picture, int width, int height) = 0;

  // Controls: each returns true in the frame in which the player changed it.
  virtual bool Button(std::string_view label, bool enabled = true) = 0;
  virtual bool Checkbox(std::string_view label, bool& value) = 0;
  virtual bool RadioButton(std::string_view label, bool selected) = 0;
  virtual bool Slider(std::string_view label, int& value, int min, int max) = 0;
  // A number field with up/down arrows, kept within [min, max].
  virtual bool SpinBox(std::string_view label, int& value, int min, int max) = 0;
  // One line of text typed through the platform's text input (with an input
  // method where there is one). `text` stays within `max_bytes` of CP932;
  // characters that CP932 lacks are not taken.
  virtual bool TextInput(std::string_view label, std::string& text, std::size_t max_bytes) = 0;
  virtual bool Combo(std::string_view label, int& selected, std::span<const std::string> items) = 0;
  virtual bool ColourPicker(std::string_view label, Colour& colour) = 0;
  // A report-style list: a header row of columns and `visible_rows` rows of
  // cells; `selected_row` is drawn highlighted and kept in view.
  virtual ListEvents ListView(std::string_view label, std::span<const ListColumn> columns,
                              std::span<const std::vector<std::string>> rows, int selected_row,
                              int visible_rows) = 0;

  // Tabs: BeginTab returns true for the tab that is shown; only then its
  // content follows and EndTab closes it.
  virtual bool BeginTabBar(std::string_view label) = 0;
  virtual bool BeginTab(std::string_view label) = 0;
  virtual void EndTab() = 0;
  virtual void EndTabBar() = 0;

  // A key pressed while the dialog has the focus and no text field takes it.
  virtual bool KeyPressed(Key key) = 0;
  // The player closed the dialog with its close box.
  virtual bool CloseRequested() = 0;
};

class Dialog {
 public:
  virtual ~Dialog() = default;
  virtual std::string Title() const = 0;
  // Client size in play-area pixels; the dialog is centred over the play area.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Describes one frame. Returns false once the dialog is to close.
  virtual bool Draw(DialogUi& ui) = 0;
};

// What headless runs do in a dialog: a queue of these is taken in order, each
// at the first frame in which a control with its label is drawn.
struct DialogAction {
  enum class Kind {
    Press,        // a button (or a radio button)
    SetChecked,   // a check box to `number` != 0
    SetNumber,    // a slider, spin box or combo to `number`
    SetText,      // a text field to `text` (CP932)
    SetColour,    // a colour picker to `colour`
    ClickRow,     // a list view's row `number`
    ActivateRow,  // a double click on row `number`
    ClickColumn,  // a list view's column header `number`
    ShowTab,      // the tab with this label
    PressKey,     // `key`, with no label
    Close,        // the close box, with no label
  };
  Kind kind = Kind::Press;
  std::string label;
  int number = 0;
  std::string text;
  Colour colour;
  Key key = Key::None;
};

}  // namespace vrd::platform
