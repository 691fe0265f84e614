// Scalable fonts through FreeType, without exposing it: the library, faces
// found by name, and one glyph at a time rendered to a coverage bitmap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::platform::fonts {

struct RasterRequest {
  int pixel_size = 32;  // the em in pixels
  bool bold = false;    // emboldened from the regular outline
  bool antialiased = true;
};

// One rendered glyph: `rows` rows of `width` coverage bytes, 0 (empty) to 255
// (fully covered), top row first. `left` is the distance from the pen position
// to the first column, `top` from the baseline up to the first row; both may
// be negative. An empty glyph (a space) has width or rows 0.
struct GlyphBitmap {
  int width = 0;
  int rows = 0;
  int left = 0;
  int top = 0;
  int advance = 0;  // pixels the pen moves on
  std::vector<std::uint8_t> coverage;
};

class FontLibrary;

// A face opened from a file. Keeps the library alive as long as it exists.
class Face {
 public:
  ~Face();
  Face(Face&&) noexcept;
  Face& operator=(Face&&) noexcept;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // The family name in the engine's encoding (CP932, '?' where it cannot say).
  const std::string& family() const { return family_; }

  bool HasGlyph(char32_t code_point) const;
  // The distance from the top of a line to the baseline at the size, as the
  // font's designer set it for Windows (its OS/2 table) where present.
  int Ascent(int pixel_size);
  // nullopt when the face has no glyph for the code point or FreeType fails.
  std::optional<GlyphBitmap> Rasterise(char32_t code_point, const RasterRequest& request);
  // The advance alone, without rendering; nullopt as for Rasterise.
  std::optional<int> Advance(char32_t code_point, const RasterRequest& request);

 private:
  // Loads the glyph's (emboldened) outline into the face's slot.
  bool Load(char32_t code_point, const RasterRequest& request);
  friend class FontLibrary;
  struct Impl;
  explicit Face(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::string family_;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = default;
  FontLibrary& operator=(const FontLibrary&) = default;

  // False when FreeType could not start; every open then fails.
  bool ok() const;

  // The face for a name (CP932): a Windows Japanese face name stands for its
  // IPA substitute, any other name for the installed family of that name;
  // failing both, IPAMincho or another Japanese face. nullopt only when no
  // Japanese face can be opened.
  std::optional<Face> OpenFace(std::string_view cp932_name) const;
  std::optional<Face> OpenFile(const std::filesystem::path& path, int index) const;

  struct Handle;  // opaque: the FreeType library, shared with the faces

 private:
  std::shared_ptr<Handle> handle_;
};

}  // namespace vrd::platform::fonts
