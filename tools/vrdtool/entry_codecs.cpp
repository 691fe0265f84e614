#include "tools/vrdtool/entry_codecs.h"

#include "engine/archive/ascii.h"
#include "engine/archive/picture_decoder.h"
#include "tools/vrdtool/picture_encoder.h"
#include "tools/vrdtool/picture_mask.h"
#include "tools/vrdtool/png_file.h"
#include "tools/vrdtool/script_text.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<EncodedEntry>;

Result<Bytes> ScriptToText(std::span<const std::uint8_t> stored, std::string_view label) {
  auto text = DecodeScript(stored, label);
  if (!text) return Error{text.error()};
  return Bytes(text->begin(), text->end());
}

Result<Entries> TextToScript(std::string_view name, std::span<const std::uint8_t> contents,
                             std::string_view label) {
  auto script = EncodeScript(
      std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()), label);
  if (!script) return Error{script.error()};
  return Entries{{std::string(name), std::move(*script)}};
}

// Damaged pictures are refused rather than written half black, so that an
// author learns about them.
Result<Bytes> PictureToPng(std::span<const std::uint8_t> stored, std::string_view label) {
  const auto decoded = archive::DecodePicture(stored);
  if (!decoded) return Error{std::string(label) + ": not a picture the engine can decode"};
  if (!decoded->complete) return Error{std::string(label) + ": the picture data is damaged"};
  return WritePng(decoded->picture, label);
}

Result<Bytes> JpegAsIs(std::span<const std::uint8_t> stored, std::string_view) {
  return Bytes(stored.begin(), stored.end());
}

Result<Entries> PngToPicture(std::string_view name, std::span<const std::uint8_t> contents,
                             std::string_view label) {
  auto png = ReadPng(contents, label);
  if (!png) return Error{png.error()};
  // The engine blends the last few pixels of each row of a slot picture as if
  // its colour were already multiplied by the mask, so colour where the
  // picture is fully transparent must be black or it would shine through.
  if (!png->alpha.empty()) ClearTransparentColour(png->colour, png->alpha);
  Entries entries;
  auto encoded = EncodePicture(png->colour);
  if (!encoded) return Error{std::string(label) + ": the picture is too large to encode"};
  entries.push_back({std::string(name), std::move(*encoded)});
  if (png->alpha.empty()) return entries;
  const auto mask_name = MaskNameFor(name);
  if (!mask_name) {
    if (IsOpaque(png->alpha)) return entries;
    return Error{std::string(label) +
                 ": has transparent pixels, but only slot pictures (names starting with B) "
                 "get a mask; flatten it or rename it"};
  }
  auto mask = EncodePicture(MaskFromAlpha(png->colour.width, png->colour.height, png->alpha));
  if (!mask) return Error{std::string(label) + ": the mask is too large to encode"};
  entries.push_back({*mask_name, std::move(*mask)});
  return entries;
}

struct Decoder {
  EntryKind kind;
  std::string_view extension;
  Result<Bytes> (*decode)(std::span<const std::uint8_t>, std::string_view);
};

struct Encoder {
  std::string_view extension;
  Result<Entries> (*encode)(std::string_view, std::span<const std::uint8_t>, std::string_view);
};

constexpr Decoder kDecoders[] = {
    {EntryKind::Scenario, ".txt", ScriptToText},
    {EntryKind::Picture, ".png", PictureToPng},
    {EntryKind::JpegPicture, ".jpg", JpegAsIs},
};

// JPEG files have no row: they are stored as they are.
constexpr Encoder kEncoders[] = {
    {".txt", TextToScript},
    {".png", PngToPicture},
};

bool IsPictureVolume(std::string_view file_name) {
  return StartsWithIgnoringAsciiCase(file_name, "mg_gra") && file_name.size() >= 10 &&
         EqualsIgnoringAsciiCase(file_name.substr(file_name.size() - 4), ".vrd");
}

}  // namespace

EntryKind KindForArchive(const std::filesystem::path& archive, archive::IndexLayout layout) {
  if (layout == archive::IndexLayout::Fixed) return EntryKind::Scenario;
  const std::string file_name = archive.filename().string();
  if (EqualsIgnoringAsciiCase(file_name, "mg_gjp.vrd")) return EntryKind::JpegPicture;
  if (IsPictureVolume(file_name)) return EntryKind::Picture;
  return EntryKind::Other;
}

std::optional<Result<DecodedEntry>> DecodeEntry(EntryKind kind,
                                                std::span<const std::uint8_t> stored,
                                                std::string_view label) {
  for (const Decoder& decoder : kDecoders) {
    if (decoder.kind != kind) continue;
    auto bytes = decoder.decode(stored, label);
    if (!bytes) return Result<DecodedEntry>(Error{bytes.error()});
    return Result<DecodedEntry>(DecodedEntry{std::string(decoder.extension), std::move(*bytes)});
  }
  return std::nullopt;
}

std::optional<Result<std::vector<EncodedEntry>>> EncodeFile(std::string_view extension,
                                                            std::string_view entry_name,
                                                            std::span<const std::uint8_t> contents,
                                                            std::string_view label) {
  for (const Encoder& encoder : kEncoders) {
    if (EqualsIgnoringAsciiCase(encoder.extension, extension)) {
      return encoder.encode(entry_name, contents, label);
    }
  }
  return std::nullopt;
}

}  // namespace vrd::tool
