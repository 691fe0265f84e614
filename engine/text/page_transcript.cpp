/*
 * Gathers a page's typed text in two forms and passes them on to speech and the clipboard. The
 * page form puts a ruby in brackets after its base, while the spoken form says the ruby in place
 * of the base. AddCharacter, AddRuby and EndLine fill both; TellPage, TellChoices and
 * ReadPageAloud hand them out, with spoken_taken_ marking how far speech has got. An ended page is
 * kept until new text arrives, so it can still be read aloud.
 */
#include "engine/text/page_transcript.h"

#include <cstdint>

#include "engine/shell/tform1.h"
#include "engine/text/inline_codes.h"

namespace vrd::text {
namespace {

// Brackets around a ruby in the page's text: "（" and "）".
constexpr std::string_view kRubyOpen = "\x81\x69";
constexpr std::string_view kRubyClose = "\x81\x6a";

enum CharacterKind : int { kOtherKind, kKanji, kKatakana, kLatin };

bool Within(std::uint16_t code, std::uint16_t low, std::uint16_t high) {
  return code >= low && code <= high;
}

// The kind of writing a character belongs to, for the run a ruby stands over.
int KindOf(std::string_view character) {
  const std::uint16_t code = CharacterCode(character);
  if (character.size() == 1) {
    const auto byte = static_cast<std::uint8_t>(code);
    if (Within(byte, 0xA6, 0xDF)) return kKatakana;  // half-width
    if (Within(byte, '0', '9') || Within(byte, 'A', 'Z') || Within(byte, 'a', 'z')) return kLatin;
    return kOtherKind;
  }
  // The two levels of kanji and the extensions, and 々 〆 〇.
  if (Within(code, 0x889F, 0x9FFC) || Within(code, 0xE040, 0xEAA4) ||
      Within(code, 0xED40, 0xEEFC) || Within(code, 0xFA40, 0xFC4B) ||
      Within(code, 0x8158, 0x815A)) {
    return kKanji;
  }
  if (Within(code, 0x8340, 0x8396) || code == 0x815B) return kKatakana;  // and ー
  if (Within(code, 0x824F, 0x829A)) return kLatin;                       // full-width
  // Hiragana and punctuation end up here.
  return kOtherKind;
}

// Blanks and line breaks alone do not count, so an empty page is neither spoken nor offered.
bool HasWords(std::string_view text) {
  return text.find_first_not_of(" \n") != std::string_view::npos;
}

std::string WithoutTrailingBreaks(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool Skipping(const TForm1& form) {
  return form.flags.skip_state != shell::kSkipOff;
}

void SayIfOn(TForm1& form, std::string_view words, bool interrupt) {
  if (form.config.speech != 0 && !Skipping(form) && HasWords(words)) {
    form.platform.Speak(words, interrupt);
  }
}

void OfferIfOn(TForm1& form, const std::string& page) {
  if (form.config.text_hook != 0 && !Skipping(form) && HasWords(page)) {
    form.platform.OfferClipboardText(page);
  }
}

}  // namespace

void PageTranscript::StartIfEnded() {
  // The clearing waits for the next text instead of happening when the page ends, which keeps
  // Spoken usable in between.
  if (!ended_) return;
  *this = PageTranscript{};
}

void PageTranscript::AddCharacter(std::string_view character) {
  StartIfEnded();
  // While a ruby is pending, characters of one kind collect in base_. With ruby とうきょう, 東 and 京
  // join as kanji and は ends the run: the page gets 東京（とうきょう）, speech gets とうきょう, then は goes to
  // both.
  if (!ruby_.empty()) {
    const int kind = KindOf(character);
    if (base_.empty()) {
      base_ = character;
      base_kind_ = kind;
      // A base of no particular kind is one character long, so a ruby over hiragana does not
      // swallow the text after it.
      if (kind == kOtherKind) SettleRuby();
      return;
    }
    if (kind == base_kind_) {
      base_ += character;
      return;
    }
    SettleRuby();
  }
  page_ += character;
  spoken_ += character;
}

void PageTranscript::AddRuby(std::string_view ruby) {
  StartIfEnded();
  // An earlier ruby still waiting is written out before the new one replaces it.
  SettleRuby();
  ruby_ = ruby;
}

void PageTranscript::EndLine() {
  StartIfEnded();
  SettleRuby();
  page_ += '\n';
  spoken_ += '\n';
}

void PageTranscript::SettleRuby() {
  if (ruby_.empty()) return;
  page_ += base_;
  page_ += kRubyOpen;
  page_ += ruby_;
  page_ += kRubyClose;
  spoken_ += ruby_;
  // An empty ruby_ is what tells AddCharacter that no run is open.
  ruby_.clear();
  base_.clear();
}

std::string PageTranscript::Page() {
  if (ended_) return {};
  SettleRuby();
  return WithoutTrailingBreaks(page_);
}

std::string PageTranscript::Spoken() {
  SettleRuby();
  return spoken_;
}

std::string PageTranscript::TakeUnspoken(bool& first) {
  first = spoken_taken_ == 0 || ended_;
  if (ended_) return {};
  // Settled before the cut, or a base still collecting would be missing from this piece. With 6 of
  // 10 bytes taken, the last 4 are returned and the mark moves to 10.
  SettleRuby();
  std::string rest = spoken_.substr(spoken_taken_);
  spoken_taken_ = spoken_.size();
  return rest;
}

void TellPage(TForm1& form, bool page_ends) {
  PageTranscript& transcript = form.text.transcript;
  bool first = false;
  // Taken even when speech is off or skipped, so words passed over are not spoken later in the
  // page. Only a page's first piece interrupts earlier speech.
  const std::string words = transcript.TakeUnspoken(first);
  SayIfOn(form, words, first);
  if (!page_ends) return;
  // Page returns nothing for an ended page, so the offer has to come before EndPage.
  OfferIfOn(form, transcript.Page());
  transcript.EndPage();
}

void TellChoices(TForm1& form) {
  PageTranscript& transcript = form.text.transcript;
  bool first = false;
  const std::string rest = transcript.TakeUnspoken(first);
  std::string captions;
  const script::ChoiceTable& table = form.script.choices;
  for (int i = 0; i < table.count; ++i) {
    const script::ChoiceOption& option = table.options[static_cast<std::size_t>(i)];
    // Options that cannot be chosen are neither spoken nor offered.
    if (!option.enabled) continue;
    captions += option.caption;
    captions += '\n';
  }
  SayIfOn(form, rest, first);
  // Interrupts only when no words of this page went before; otherwise the captions would cut off
  // the text just sent.
  SayIfOn(form, captions, first && !HasWords(rest));
  std::string page = transcript.Page();
  // Page drops its trailing breaks, so one is put back to keep the first caption off the last
  // line.
  if (HasWords(page)) page += '\n';
  OfferIfOn(form, WithoutTrailingBreaks(page + captions));
  transcript.EndPage();
}

void ReadPageAloud(TForm1& form) {
  PageTranscript& transcript = form.text.transcript;
  bool first = false;
  // Marks the whole page as spoken, so a later TellPage does not repeat what is read here.
  transcript.TakeUnspoken(first);
  SayIfOn(form, transcript.Spoken(), true);
}

}  // namespace vrd::text
