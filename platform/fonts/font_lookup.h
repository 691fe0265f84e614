// Finding installed font files through fontconfig.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::platform::fonts {

struct FontFile {
  std::filesystem::path path;
  int index = 0;  // the face inside a collection
};

// The files to try for a face name (CP932), best first: the substitute of a
// Windows name, else the installed family of that name if it covers Japanese,
// else IPAMincho, else whatever fontconfig offers for Japanese. Empty when no
// Japanese font is installed.
std::vector<FontFile> FaceFileCandidates(std::string_view cp932_name);

// fontconfig's best scalable face for Japanese text, whatever its family;
// nullopt when no installed face covers Japanese.
std::optional<FontFile> BestJapaneseFace();

// The installed scalable faces that cover Japanese, each by its family name in
// the Japanese locale where it has one (CP932), sorted, without repeats.
std::vector<std::string> ListJapaneseFaces();

}  // namespace vrd::platform::fonts
