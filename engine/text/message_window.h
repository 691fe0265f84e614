// The message window: its background picture, showing and hiding it, new
// pages and the layout switch.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::text {

// The window template from the colour settings.
void BuildWindowTemplate(TForm1& form);
// The start-up pictures of the message window: template and marker, each
// made in code when the game has no picture for it.
void CreateMessageWindowPictures(TForm1& form);
void ShowMessageWindow(TForm1& form);
// Fades the window out (unless skipping) and marks it hidden.
void HideMessageWindow(TForm1& form);
// The message window picture (800x200): rebuilt from the screen behind it, the
// template and the text layer.
void ComposeMessageWindow(TForm1& form);
// The next update rebuilds the window picture from the new background.
void InvalidateWindowCache(TForm1& form);

// Empties the page and brings up the current layout's empty text area.
void NewTextPage(TForm1& form);
// The end of a page wait: same as NewTextPage.
void StartNewTextPage(TForm1& form);

// Repairs the screen after a run with drawing suppressed.
void CatchUpScreen(TForm1& form);

// Script commands of the message window.
void CommandMode(TForm1& form, std::string_view arguments);
void CommandWinOpen(TForm1& form);
void CommandWinClose(TForm1& form);

}  // namespace vrd::text
