/*
 * Scans a fixed table for a UTF-8 face name and returns the paired IPA family as a view of a
 * string literal, valid for the whole run.
 */
#include "platform/fonts/face_substitution.h"

#include <array>
#include <utility>

namespace vrd::platform::fonts {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kSubstitutes{{
    {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},
}};

// Only A to Z are folded, and no byte of a multi-byte UTF-8 character falls in that range, so "ms
// gothic" matches while the Japanese spellings must agree byte for byte.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> SubstituteFamily(std::string_view utf8_name) {
  for (const auto& [windows_name, family] : kSubstitutes) {
    if (EqualIgnoringAsciiCase(utf8_name, windows_name)) return family;
  }
  return std::nullopt;
}

}  // namespace vrd::platform::fonts
