// The words of a message page as a listener or a reader's tool takes them:
// the characters as typed (names and values filled in), the codes left out,
// each ruby once. The text step feeds it from the tokens it reads, so the
// page is never parsed a second time.
#pragma once

#include <string>
#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::text {

class PageTranscript {
 public:
  // One character as typed (CP932, one or two bytes).
  void AddCharacter(std::string_view character);
  // Ruby for the characters that follow: their run of one kind of writing
  // (kanji, katakana, Latin letters and digits), or the one next character.
  void AddRuby(std::string_view ruby);
  void EndLine();
  // The page is over (told, or cleared from the screen): the next character
  // starts a new one, and until then there is nothing left to tell. A ruby
  // still waiting for its base stays, as it belongs to the page to come.
  void EndPage() {
    if (!page_.empty() || !base_.empty()) ended_ = true;
  }

  // The page for reading: each ruby after its base, in brackets ("星（ほし）").
  // Empty once the page is over.
  std::string Page();
  // The page for speaking: each ruby in place of its base, as the writer
  // wants it said. Kept after the page is over, until the next one starts.
  std::string Spoken();
  // What Spoken() holds beyond what an earlier call took (nothing once the
  // page is over); `first` tells whether nothing of the page was taken before.
  std::string TakeUnspoken(bool& first);

 private:
  void StartIfEnded();
  // Ends the ruby's base and writes both forms.
  void SettleRuby();

  std::string page_;
  std::string spoken_;
  std::size_t spoken_taken_ = 0;
  std::string ruby_;  // waiting for its base, or over the base being read
  std::string base_;
  int base_kind_ = 0;
  bool ended_ = false;
};

// A wait began: what the page says beyond what was read out is read aloud
// (unless skipping, or reading aloud is off). At the page's end, with the
// text hook on, the whole page goes to the clipboard.
void TellPage(TForm1& form, bool page_ends);
// A choice is up: the rest of the page and then the captions are read, and
// the page with its captions offered, as at a page's end.
void TellChoices(TForm1& form);
// Reading aloud was switched on: the page on screen is read from its start.
void ReadPageAloud(TForm1& form);

}  // namespace vrd::text
