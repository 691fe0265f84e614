#include "platform/sdl/japanese_font.h"

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace vrd::platform {
namespace {

bool IsReadableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::filesystem::path> AskFontconfig() {
  struct PipeCloser {
    void operator()(std::FILE* pipe) const { ::pclose(pipe); }
  };
  std::unique_ptr<std::FILE, PipeCloser> pipe(
      ::popen("fc-match -f '%{file}' ':lang=ja:style=Regular' 2>/dev/null", "r"));
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[512];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
    output.append(buffer, count);
  if (output.empty()) return std::nullopt;
  std::filesystem::path path(output);
  // ImGui's rasteriser reads TrueType outlines only; fontconfig may well offer
  // a bitmap or CFF font when no IPA font is installed.
  const std::string extension = path.extension().string();
  if (extension != ".ttf" && extension != ".ttc" && extension != ".TTF") return std::nullopt;
  if (!IsReadableFile(path)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::filesystem::path> FindJapaneseFontFile() {
  static const char* const kKnownPaths[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
  };
  for (const char* known : kKnownPaths) {
    if (IsReadableFile(known)) return std::filesystem::path(known);
  }
  return AskFontconfig();
}

}  // namespace vrd::platform
