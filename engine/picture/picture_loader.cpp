/*
 * Turns a picture name into decoded pixels: LoadPicture finds the entry, reads its bytes and hands
 * them to the JPEG or the compressed-format decoder. DecodeCompressed reports damage but still
 * returns the partial picture, while a failed read or decode is reported and ends the search. A
 * name found nowhere gives false without a report.
 */
#include "engine/picture/picture_loader.h"

#include <optional>

#include "engine/picture/jpeg_decoder.h"
#include "engine/picture/picture_decoder.h"

namespace vrd::archive {
namespace {

constexpr std::string_view kPictureKind = "picture";

std::optional<render::Picture> DecodeCompressed(std::span<const std::uint8_t> entry,
                                                const ArchiveIndex& index, int at) {
  auto decoded = DecodePicture(entry);
  if (!decoded) return std::nullopt;
  if (!decoded->complete) {
    ReportDamagedEntry(index, at, kPictureKind, "is damaged; shown as far as it could be decoded");
  }
  return std::move(decoded->picture);
}

}  // namespace

bool LoadPicture(const ArchiveSet& archives, std::string_view name, render::Picture& target) {
  for (const ArchiveIndex* index : PictureSearchOrder(archives)) {
    const int entry = FindEntry(*index, name);
    if (entry < 0) continue;
    const auto data = ReadEntry(*index, entry, kMaxPictureEntryBytes);
    if (!data) {
      ReportDamagedEntry(*index, entry, kPictureKind, "cannot be read");
      return false;
    }
    // The index's address, not the entry's bytes, selects the decoder.
    auto picture = index == &archives.jpeg_pictures ? DecodeJpeg(*data)
                                                    : DecodeCompressed(*data, *index, entry);
    if (!picture) {
      ReportDamagedEntry(*index, entry, kPictureKind, "cannot be decoded");
      return false;
    }
    target = std::move(*picture);
    return true;
  }
  return false;
}

}  // namespace vrd::archive
