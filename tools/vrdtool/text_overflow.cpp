#include "tools/vrdtool/text_overflow.h"

#include "engine/text/inline_codes.h"

namespace vrd::tool {

const text::PageGeometry& TextOverflow::Geometry() const {
  return full_screen_ != 0 ? text::kFullScreenGeometry : text::kBottomWindowGeometry;
}

bool TextOverflow::TypeLine(std::string_view line) {
  const text::PageGeometry& geometry = Geometry();
  const bool speaker_line = !line.empty() && line.front() == '>';
  std::size_t pos = speaker_line ? 1 : 0;
  bool first_overflow = false;
  for (;;) {
    const text::TextToken token = text::ReadTextToken(line, pos);
    pos += token.length;
    switch (token.kind) {
      case text::TextTokenKind::kEndOfLine:
        state_.cursor.column = 0;
        ++state_.cursor.row;
        return first_overflow;
      case text::TextTokenKind::kPageWait:
      case text::TextTokenKind::kNewPage:
        // The rest of the line is never typed; the next text starts a page.
        NewPage();
        return first_overflow;
      case text::TextTokenKind::kLineWait:
        // The line ends here without moving to the next row.
        return first_overflow;
      case text::TextTokenKind::kTag: {
        const text::InlineTag tag = text::ParseInlineTag(token.text);
        if (tag.keyword == text::TagKeyword::kNormalText) state_.large_text = false;
        if (tag.keyword == text::TagKeyword::kLargeText) state_.large_text = true;
        continue;
      }
      case text::TextTokenKind::kCharacter: {
        const text::CharacterPlacement place =
            text::PlaceCharacter(geometry, state_.cursor, token.text, speaker_line);
        state_.cursor = place.at;
        if (state_.cursor.row >= geometry.rows_shown && !state_.overflowed) {
          state_.overflowed = true;
          first_overflow = true;
        }
        state_.cursor.column += text::CharacterAdvance(geometry, state_.large_text,
                                                       static_cast<int>(token.text.size()));
        continue;
      }
      default:
        // Pauses, ruby and the name mark take no room of their own; inserted
        // names and values are not known before play.
        continue;
    }
  }
}

void TextOverflow::BlankLine() {
  ++state_.cursor.row;
}

void TextOverflow::NewPage() {
  state_ = State{};
}

void TextOverflow::SwitchLayout(int requested_full_screen) {
  if (requested_full_screen == full_screen_) return;
  full_screen_ = full_screen_ == 0 ? 1 : 0;
  NewPage();
}

}  // namespace vrd::tool
