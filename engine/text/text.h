// Text typing, the message window and the backlog: the state, and the routines
// the spine calls that have no header of their own (typing is in text_step.h,
// the message window in message_window.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/text/backlog_view.h"
#include "engine/text/glyphs.h"
#include "engine/text/page_transcript.h"
#include "engine/text/text_grid.h"
#include "engine/text/text_log.h"

namespace vrd {
class TForm1;
}

namespace vrd::text {

// WindowLayout: what the text is written into.
inline constexpr std::int32_t kLayoutHidden = 0;
inline constexpr std::int32_t kLayoutBottomWindow = 1;
inline constexpr std::int32_t kLayoutFullScreen = 2;

struct TextState {
  // Timer1 ticks per typed character (inline tag [delay n]); 0 types at once.
  std::int32_t per_char_delay = 1;
  // A click during typing: the rest of the line comes without pauses.
  bool show_rest_at_once = false;
  // The text cursor: column in bytes, row of the grid.
  std::int32_t column = 0;
  std::int32_t row = 0;
  // The page as laid out: CP932 bytes and one colour index per byte.
  TextGrid char_grid{};
  TextGrid colour_grid{};
  std::int32_t chars_on_page = 0;
  // Set when the page is emptied or the window hidden; a redraw then draws no
  // text until the next character is typed.
  bool page_cleared = true;
  std::int32_t colour_value = 0;  // inline tag [col n]; kept and saved only
  std::int32_t window_layout = kLayoutHidden;
  bool speaker_line = false;  // the line began with ">": no pauses, no row-0 rule
  // Text inserted by a name mark or a [?] / [$] tag, typed before the line goes on.
  std::string pending_insert;
  std::size_t pending_insert_pos = 0;
  // Whether the passage of the last "mark " was read before. Text before
  // any mark counts as read: only a mark can say it is new.
  bool current_text_read = true;
  render::Picture window_picture;  // the message window, pasted at y 400
  // 800 x 400: window colour in the top half, its opacity as grey below.
  render::Picture window_template;
  render::Picture window_cache;
  bool window_cache_valid = false;
  render::Picture quick_button_backing;  // 48 x 125 behind the quick buttons
  // 16 frames of 24 x 24 side by side, colour above, opacity below.
  render::Picture click_marker;
  // The marker's frames blended over the screen at its place, built per wait.
  render::Picture click_strip;
  int click_x = 0;
  int click_y = 0;
  std::uint32_t click_frame = 0;
  // Large text (inline tag [2]): wider spacing and a larger canvas font.
  bool large_text = false;
  GlyphState glyphs;
  // Names of the voices started on the current page, each followed by a blank
  // (CP932); kept for the page backlog's voice replay.
  std::string page_voice_list;
  TextLog log;
  // The page's words for reading aloud and for the clipboard.
  PageTranscript transcript;
  PageRing filed_pages;
  BacklogView backlog;
  PageBacklogView page_backlog;
};

// The per-script part of the text state, cleared when a script is entered.
void ResetTextPosition(TForm1& form);

// A blank line moves the text row down by one.
void AdvanceBlankRow(TForm1& form);
// Lays out and draws one character (1 or 2 bytes) and advances the cursor.
void OutputTextChar(TForm1& form, std::string_view character, int advance);
// Builds the click-wait marker's frames over the screen at its place.
void PrepareClickWait(TForm1& form);
// Timer1: the next frame of the marker onto the window.
void AnimateClickWait(TForm1& form);
// Ticks before auto play passes the wait, from the characters on the page.
void StartAutoWait(TForm1& form);
void ClearPendingInsertText(TForm1& form);
// The glyph renderer of start-up: face, working pictures, cache, colour.
void CreateTextFont(TForm1& form);
// Where the text font is given to the canvases (a page starts, large text
// switches, a game starts, a transition ends). Nothing is kept: every text
// drawn outside the glyph cells names its height, and glyphs keep the
// settings' size in every layout.
void ApplyTextFont(TForm1& form);

// Ends the text log's line and starts the next (at every wrap, line end and wait).
void CloseBacklogLine(TForm1& form);
// Appends a voice name and a blank to the current page's voice list.
void AddToPageVoiceList(TForm1& form, std::string_view name);
// The text log gets the line "@" + name, which is then closed.
void AddVoiceMarkerToLog(TForm1& form, std::string_view name);
// Typed characters as they go into the text log.
void AppendBacklogText(TForm1& form, std::string_view bytes);
// A page wait: the page, its pictures and voices go into the ring of filed pages.
void FilePageInHistory(TForm1& form);
// Empties the text log and the ring when play starts.
void ClearBacklog(TForm1& form);

// The text backlog (a scrolling list of the log over the darkened picture).
void OpenBacklog(TForm1& form);
void CloseBacklog(TForm1& form);
void BacklogClick(TForm1& form, int x, int y);
void BacklogHover(TForm1& form, int x, int y);
void BacklogEndDrag(TForm1& form, int x, int y);
void BacklogScroll(TForm1& form, int delta);
void DrawBacklog(TForm1& form);
// The page backlog (earlier filed pages as they looked). Opening needs two
// filed pages, since the first page it shows is the second newest.
void OpenPageBacklog(TForm1& form);
void ClosePageBacklog(TForm1& form);
void PageBacklogStep(TForm1& form, bool older);
// Draws the filed page in `slot` and plays its first voice.
void ShowPage(TForm1& form, int slot);

// The text layer.
void ClearTextPage(TForm1& form);
void RedrawTextGrid(TForm1& form);

// Width in pixels of a caption drawn at the given height.
int CaptionWidth(TForm1& form, std::string_view caption, int height);
// Script commands of the text.
// "subtitle" TITLE,SUBTITLE: `line` is the whole command line.
void CommandSubtitle(TForm1& form, std::string_view line);
struct SubtitleTexts {
  std::string_view title;
  std::string_view subtitle;
};
// The title from offset 10 of the line to the first comma from offset 11 up
// to offset 49 (the rest of the line when there is none), the subtitle after it.
SubtitleTexts SplitSubtitle(std::string_view line);

}  // namespace vrd::text
