/*
 * Opens font files with FreeType and turns single characters into metrics or coverage bytes.
 * OpenFace tries the files from FaceFileCandidates in order, and OpenFile admits only scalable
 * faces with a Unicode charmap, which the later lookups by code point depend on. Advance and
 * Rasterise both go through Load, which sets the size and fills the face's one glyph slot. Each
 * load overwrites the last, so results are copied out before returning.
 */
#include "platform/fonts/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>

#include "platform/fonts/font_lookup.h"
#include "platform/text_codec.h"

namespace vrd::platform::fonts {

// A null `library` marks a failed start. Copying is deleted because two destructors would release
// the same library.
struct FontLibrary::Handle {
  FT_Library library = nullptr;
  Handle() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Handle() {
    if (library) FT_Done_FreeType(library);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

struct Face::Impl {
  std::shared_ptr<FontLibrary::Handle> library;  // outlives the face
  FT_Face face = nullptr;
  int current_size = 0;

  // The body runs before the members are destroyed, so the face is released while `library` still
  // holds its reference. FT_Done_FreeType also destroys the faces left in a library, so the
  // opposite order would release this one twice.
  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  // Callers reject sizes of 0 or less, so the initial `current_size` of 0 makes the first request
  // reach FreeType. The size is remembered only after success, so a failed one is tried again.
  bool SetSize(int pixel_size) {
    if (pixel_size == current_size) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return false;
    current_size = pixel_size;
    return true;
  }
};

// Needs an `impl` whose face is already open. FreeType may report no family name, which becomes an
// empty string.
Face::Face(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  const char* name = impl_->face->family_name;
  family_ = name ? Utf8ToCp932Lossy(name) : std::string();
}
Face::~Face() = default;
Face::Face(Face&&) noexcept = default;
Face& Face::operator=(Face&&) noexcept = default;

bool Face::HasGlyph(char32_t code_point) const {
  return FT_Get_Char_Index(impl_->face, code_point) != 0;
}

int Face::Ascent(int pixel_size) {
  if (pixel_size <= 0 || !impl_->SetSize(pixel_size)) return 0;
  FT_Face face = impl_->face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Version 0xFFFF is how FreeType marks a missing OS/2 table. Adding half the divisor rounds to
  // nearest: an ascent of 880 in a 1000-unit em at 20 pixels is 17.6, computed as 36200 / 2000 =
  // 18.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent > 0 && face->units_per_EM > 0) {
    // Scaled and rounded to whole pixels, as Windows reports a font's ascent.
    return static_cast<int>((os2->usWinAscent * pixel_size * 2 + face->units_per_EM) /
                            (2 * face->units_per_EM));
  }
  // FreeType metrics count 64ths of a pixel. This fallback rounds up: 1793 (just over 28 pixels)
  // gives 29.
  return static_cast<int>((face->size->metrics.ascender + 63) / 64);
}

bool Face::Load(char32_t code_point, const RasterRequest& request) {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, code_point);
  // Index 0 is the font's missing-glyph shape, so it counts as failure instead of being drawn as a
  // placeholder box.
  if (index == 0 || request.pixel_size <= 0 || !impl_->SetSize(request.pixel_size)) return false;
  // Outlines only, never a font's embedded bitmaps, so every size looks alike.
  // Light hinting snaps only vertically: crisp horizontal strokes, shapes kept.
  const FT_Int32 flags =
      FT_LOAD_NO_BITMAP | (request.antialiased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(face, index, flags) != 0) return false;
  // The fonts have no bold cut: the outline is thickened by FreeType's usual
  // amount (about a 24th of the em), which also widens the advance.
  if (request.bold) FT_GlyphSlot_Embolden(face->glyph);
  return true;
}

std::optional<int> Face::Advance(char32_t code_point, const RasterRequest& request) {
  if (!Load(code_point, request)) return std::nullopt;
  // Rounds 64ths to the nearest pixel: 1056 is 16.5 and gives 17. The advance already includes any
  // widening by bold.
  return static_cast<int>((impl_->face->glyph->advance.x + 32) / 64);
}

std::optional<GlyphBitmap> Face::Rasterise(char32_t code_point, const RasterRequest& request) {
  if (!Load(code_point, request)) return std::nullopt;
  FT_GlyphSlot slot = impl_->face->glyph;
  const FT_Render_Mode mode = request.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  if (FT_Render_Glyph(slot, mode) != 0) return std::nullopt;

  const FT_Bitmap& bitmap = slot->bitmap;
  GlyphBitmap out;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = static_cast<int>((slot->advance.x + 32) / 64);
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
  // Bytes from one row to the next, which can exceed the bytes a row uses because of padding.
  // Source rows therefore step by pitch, while the output is packed at `width`.
  const int pitch = std::abs(bitmap.pitch);
  for (int r = 0; r < out.rows; ++r) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * pitch;
    std::uint8_t* dest = out.coverage.data() + static_cast<std::size_t>(r) * out.width;
    for (int c = 0; c < out.width; ++c) {
      // Monochrome rows hold eight pixels a byte, leftmost in the highest bit: column 10 is byte 1
      // with mask 0x20.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        dest[c] = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
        dest[c] = row[c];
      } else {
        return std::nullopt;  // a pixel format never asked for
      }
    }
  }
  return out;
}

FontLibrary::FontLibrary() : handle_(std::make_shared<Handle>()) {}
FontLibrary::~FontLibrary() = default;

bool FontLibrary::ok() const {
  return handle_->library != nullptr;
}

std::optional<Face> FontLibrary::OpenFile(const std::filesystem::path& path, int index) const {
  if (!ok()) return std::nullopt;
  auto impl = std::make_unique<Face::Impl>();
  impl->library = handle_;
  if (FT_New_Face(handle_->library, path.c_str(), index, &impl->face) != 0) {
    impl->face = nullptr;
    return std::nullopt;
  }
  // Returning here destroys `impl`, which closes the face just opened.
  if (!FT_IS_SCALABLE(impl->face) || FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
    return std::nullopt;
  }
  return Face(std::move(impl));
}

// A candidate that fails to open, or that OpenFile turns down, only moves the search on to the
// next.
std::optional<Face> FontLibrary::OpenFace(std::string_view cp932_name) const {
  for (const FontFile& file : FaceFileCandidates(cp932_name)) {
    if (auto face = OpenFile(file.path, file.index)) return face;
  }
  return std::nullopt;
}

}  // namespace vrd::platform::fonts
