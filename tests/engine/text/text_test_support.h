// Helpers for the text tests: CP932 scripts and the page as readable text.
#pragma once

#include <string>
#include <string_view>

#include "engine/shell/message_loop.h"
#include "engine/shell/tform1.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::testing {

inline std::string Sjis(std::string_view utf8) {
  return platform::Utf8ToCp932Lossy(utf8);
}

// A grid row as UTF-8, each empty byte shown as "_" (so an indent is "__").
inline std::string GridRow(const TForm1& form, int row) {
  const auto& bytes = form.text.char_grid[static_cast<std::size_t>(row)];
  std::string out;
  std::string pending;
  int last = text::kGridBytes;
  while (last > 0 && bytes[static_cast<std::size_t>(last - 1)] == 0) --last;
  for (int i = 0; i < last; ++i) {
    const auto byte = bytes[static_cast<std::size_t>(i)];
    if (byte == 0) {
      out += '_';
    } else if (platform::Cp932CharLength(byte) == 2 && i + 1 < last) {
      out += platform::Cp932ToUtf8Lossy(
          std::string{static_cast<char>(byte), static_cast<char>(bytes[i + 1u])});
      ++i;
    } else {
      out += platform::Cp932ToUtf8Lossy(std::string(1, static_cast<char>(byte)));
    }
  }
  return out;
}

// An engine playing `script` (UTF-8 lines), started and past its first tick.
// `fast` types whole lines in one step ("Delay" = 1).
inline TForm1& StartScript(EngineFixture& engine, bool fast = true) {
  TForm1& form = engine.Start();
  form.config.delay = fast ? 1 : 0;
  shell::RunOnePass(form);  // the first tick loads "main"
  return form;
}

}  // namespace vrd::testing
