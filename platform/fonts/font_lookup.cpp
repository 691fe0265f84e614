#include "platform/fonts/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/fonts/face_substitution.h"
#include "platform/text_codec.h"

namespace vrd::platform::fonts {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

const FcChar8* AsFc(const char* text) {
  return reinterpret_cast<const FcChar8*>(text);
}

// A pattern asking for scalable Japanese faces, of `family` if given.
Pattern JapanesePattern(const std::string& family) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return pattern;
  if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family.c_str()));
  FcPatternAddString(pattern.get(), FC_LANG, AsFc("ja"));
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  return pattern;
}

bool CoversJapanese(FcPattern* font) {
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) return false;
  return FcLangSetHasLang(languages, AsFc("ja")) != FcLangDifferentLang;
}

// fontconfig knows a family by every name it carries (English and localised).
bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, AsFc(family.c_str())) == 0) return true;
  }
  return false;
}

std::optional<FontFile> FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(file), index};
}

// fontconfig's best match for the pattern; it always offers something, so the
// caller judges whether the match is acceptable.
Pattern BestMatch(const std::string& family) {
  Pattern pattern = JapanesePattern(family);
  if (!pattern) return pattern;
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

void AddUnique(std::vector<FontFile>& files, std::optional<FontFile> file) {
  if (!file) return;
  const bool known = std::any_of(files.begin(), files.end(), [&](const FontFile& f) {
    return f.path == file->path && f.index == file->index;
  });
  if (!known) files.push_back(*file);
}

}  // namespace

// GCC announces AddressSanitizer with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VRD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRD_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VRD_ADDRESS_SANITIZER)
// fontconfig (2.14) loses a few hundred bytes once per process while parsing
// its configuration files; the leak checker would fail every program that
// looks up a font. Defined here so that exactly those programs carry it; the
// name is the one the leak checker asks for.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

std::vector<FontFile> FaceFileCandidates(std::string_view cp932_name) {
  std::vector<FontFile> files;
  const std::string utf8_name = Cp932ToUtf8Lossy(cp932_name);
  const std::optional<std::string_view> substitute = SubstituteFamily(utf8_name);
  const std::string wanted = substitute ? std::string(*substitute) : utf8_name;
  if (!wanted.empty()) {
    if (Pattern match = BestMatch(wanted);
        match && HasFamily(match.get(), wanted) && CoversJapanese(match.get())) {
      AddUnique(files, FileOf(match.get()));
    }
  }
  const std::string fallback(kFallbackFamily);
  if (Pattern match = BestMatch(fallback); match && HasFamily(match.get(), fallback)) {
    AddUnique(files, FileOf(match.get()));
  }
  AddUnique(files, BestJapaneseFace());
  return files;
}

std::optional<FontFile> BestJapaneseFace() {
  Pattern match = BestMatch("");
  if (!match || !CoversJapanese(match.get())) return std::nullopt;
  return FileOf(match.get());
}

std::vector<std::string> ListJapaneseFaces() {
  std::vector<std::string> names;
  Pattern pattern = JapanesePattern("");
  ObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
  if (!pattern || !objects) return names;
  FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!fonts) return names;
  for (int f = 0; f < fonts->nfont; ++f) {
    FcPattern* font = fonts->fonts[f];
    FcChar8* chosen = nullptr;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      if (i == 0) chosen = family;
      FcChar8* language = nullptr;
      if (FcPatternGetString(font, FC_FAMILYLANG, i, &language) == FcResultMatch &&
          FcStrCmpIgnoreCase(language, AsFc("ja")) == 0) {
        chosen = family;
        break;
      }
    }
    if (!chosen) continue;
    // A name the engine's encoding cannot hold could not be stored in the
    // settings, so it is not offered.
    if (auto cp932 = Utf8ToCp932(reinterpret_cast<const char*>(chosen))) {
      names.push_back(std::move(*cp932));
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace vrd::platform::fonts
