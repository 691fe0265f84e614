/*
 * Picks a conversion for an archive entry or an author's file and runs it. KindForArchive derives
 * the entry kind from the index layout and the archive's file name; DecodeEntry looks that kind up
 * in kDecoders, and EncodeFile looks up kind and extension together in kEncoders. The outer
 * optional says whether a row exists, the inner Result whether its conversion worked, so callers
 * must test both in that order. The small adapters above the tables give the script, picture and
 * sound codecs a common signature.
 */
#include "tools/vrdtool/entry_codecs.h"

#include "engine/archive/ascii.h"
#include "engine/picture/picture_decoder.h"
#include "tools/vrdtool/picture_encoder.h"
#include "tools/vrdtool/picture_mask.h"
#include "tools/vrdtool/png_file.h"
#include "tools/vrdtool/script_text.h"
#include "tools/vrdtool/sound_codecs.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<EncodedEntry>;

Result<DecodedEntry> ScriptToText(std::span<const std::uint8_t> stored, std::string_view label) {
  auto text = DecodeScript(stored, label);
  if (!text) return Error{text.error()};
  return DecodedEntry{".txt", Bytes(text->begin(), text->end()), {}};
}

// The bytes are viewed as characters without a copy, and the result is one entry under the name
// passed in. The source parameter is there only because all encoders share one signature.
Result<Entries> TextToScript(std::string_view name, std::span<const std::uint8_t> contents,
                             const EncodeSource&, std::string_view label) {
  auto script = EncodeScript(
      std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()), label);
  if (!script) return Error{script.error()};
  return Entries{{std::string(name), std::move(*script)}};
}

// Damaged pictures are refused rather than written half black, so that an
// author learns about them.
Result<DecodedEntry> PictureToPng(std::span<const std::uint8_t> stored, std::string_view label) {
  // Two separate failures: no result means the data is not a picture at all, while a result that
  // is not complete means decoding stopped short and the rest of the pixels cannot be relied on.
  const auto decoded = archive::DecodePicture(stored);
  if (!decoded) return Error{std::string(label) + ": not a picture the engine can decode"};
  if (!decoded->complete) return Error{std::string(label) + ": the picture data is damaged"};
  auto png = WritePng(decoded->picture, label);
  if (!png) return Error{png.error()};
  return DecodedEntry{".png", std::move(*png), {}};
}

// The extension is a template parameter so that each instance is a plain function that fits the
// decode pointer in the table.
template <const char* kExtension>
Result<DecodedEntry> AsIs(std::span<const std::uint8_t> stored, std::string_view) {
  return DecodedEntry{kExtension, Bytes(stored.begin(), stored.end()), {}};
}

// Named arrays are needed here because a string literal cannot be a template argument.
constexpr char kJpg[] = ".jpg";
constexpr char kOgg[] = ".ogg";
constexpr char kWav[] = ".wav";

// Gives one entry for a picture without alpha and two for a slot picture with alpha, the colour
// first and the mask second. An error at any step returns no entries, so a picture is not left
// without its mask.
Result<Entries> PngToPicture(std::string_view name, std::span<const std::uint8_t> contents,
                             const EncodeSource&, std::string_view label) {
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
  // An empty alpha means the PNG had no transparency, so there is nothing to make a mask from.
  if (png->alpha.empty()) return entries;
  const auto mask_name = MaskNameFor(name);
  if (!mask_name) {
    // Alpha that hides nothing can be dropped without changing the picture. A name that does take
    // a mask gets one even if the alpha is fully opaque.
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

// One row of the decoding table; a kind appears at most once, as DecodeEntry stops at the first
// match.
struct Decoder {
  EntryKind kind;
  Result<DecodedEntry> (*decode)(std::span<const std::uint8_t>, std::string_view);
};

struct Encoder {
  std::optional<EntryKind> kind;  // nullopt: into any archive
  std::string_view extension;
  Result<Entries> (*encode)(std::string_view, std::span<const std::uint8_t>, const EncodeSource&,
                            std::string_view);
};

constexpr Decoder kDecoders[] = {
    {EntryKind::Scenario, ScriptToText},  {EntryKind::Picture, PictureToPng},
    {EntryKind::JpegPicture, AsIs<kJpg>}, {EntryKind::Music, MusicToWav},
    {EntryKind::Effect, EffectToWav},     {EntryKind::Voice, AsIs<kOgg>},
    {EntryKind::Wave, AsIs<kWav>},
};

// JPEG and Ogg files have no row: they are stored as they are; so are WAV
// files for the wave archives, which the engine only checks names in.
constexpr Encoder kEncoders[] = {
    {std::nullopt, ".txt", TextToScript},       {std::nullopt, ".png", PngToPicture},
    {EntryKind::Music, ".wav", WavToMusic},     {EntryKind::Effect, ".wav", WavToEffect},
    {EntryKind::Voice, ".wav", RefuseWavVoice},
};

// "mg_gra.vrd", "mg_gra2.vrd", ...: the prefix, anything, ".vrd".
bool IsVolumeOf(std::string_view file_name, std::string_view prefix) {
  // The length test keeps prefix and extension from overlapping and makes the subtraction below it
  // sound: "mg_gra.vrd" has 10 characters, exactly 6 + 4, and "mg_gra2.vrd" has 11.
  return StartsWithIgnoringAsciiCase(file_name, prefix) && file_name.size() >= prefix.size() + 4 &&
         EqualsIgnoringAsciiCase(file_name.substr(file_name.size() - 4), ".vrd");
}

}  // namespace

EntryKind KindForArchive(const std::filesystem::path& archive, archive::IndexLayout layout) {
  // The layout decides before any name is looked at, so a fixed-layout archive holds scenarios
  // whatever it is called.
  if (layout == archive::IndexLayout::Fixed) return EntryKind::Scenario;
  const std::string file_name = archive.filename().string();
  // These two names are compared whole, without volume numbers: "mg_bgm2.vrd" falls through to
  // Other.
  if (EqualsIgnoringAsciiCase(file_name, "mg_gjp.vrd")) return EntryKind::JpegPicture;
  if (EqualsIgnoringAsciiCase(file_name, "mg_bgm.vrd")) return EntryKind::Music;
  if (IsVolumeOf(file_name, "mg_gra")) return EntryKind::Picture;
  if (IsVolumeOf(file_name, "mg_se")) return EntryKind::Effect;
  if (IsVolumeOf(file_name, "mg_ogg")) return EntryKind::Voice;
  if (IsVolumeOf(file_name, "mg_wav")) return EntryKind::Wave;
  return EntryKind::Other;
}

std::optional<Result<DecodedEntry>> DecodeEntry(EntryKind kind,
                                                std::span<const std::uint8_t> stored,
                                                std::string_view label) {
  for (const Decoder& decoder : kDecoders) {
    if (decoder.kind == kind) return decoder.decode(stored, label);
  }
  return std::nullopt;
}

std::optional<Result<std::vector<EncodedEntry>>> EncodeFile(std::string_view extension,
                                                            std::string_view entry_name,
                                                            std::span<const std::uint8_t> contents,
                                                            const EncodeSource& source,
                                                            std::string_view label) {
  for (const Encoder& encoder : kEncoders) {
    // A row with a kind applies only to archives of that kind, which lets ".wav" have several
    // rows; a row without one matches every archive, including Other.
    if (encoder.kind && *encoder.kind != source.kind) continue;
    if (EqualsIgnoringAsciiCase(encoder.extension, extension)) {
      return encoder.encode(entry_name, contents, source, label);
    }
  }
  return std::nullopt;
}

}  // namespace vrd::tool
