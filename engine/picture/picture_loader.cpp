#include "engine/picture/picture_loader.h"

#include <optional>

#include "engine/picture/jpeg_decoder.h"
#include "engine/picture/picture_decoder.h"

namespace vrd::archive {
namespace {

std::optional<render::Picture> DecodeCompressed(std::span<const std::uint8_t> entry) {
  auto decoded = DecodePicture(entry);
  if (!decoded) return std::nullopt;
  return std::move(decoded->picture);
}

}  // namespace

bool LoadPicture(const ArchiveSet& archives, std::string_view name, render::Picture& target) {
  struct Source {
    const ArchiveIndex& index;
    std::optional<render::Picture> (*decode)(std::span<const std::uint8_t>);
  };
  // A JPEG hides a compressed picture of the same name; a later volume hides
  // an earlier one.
  const Source sources[] = {
      {archives.jpeg_pictures, [](std::span<const std::uint8_t> data) { return DecodeJpeg(data); }},
      {archives.pictures[2], DecodeCompressed},
      {archives.pictures[1], DecodeCompressed},
      {archives.pictures[0], DecodeCompressed},
  };
  for (const Source& source : sources) {
    const int entry = FindEntry(source.index, name);
    if (entry < 0) continue;
    const auto data = ReadEntry(source.index, entry, kMaxPictureEntryBytes);
    if (!data) return false;
    auto picture = source.decode(*data);
    if (!picture) return false;
    target = std::move(*picture);
    return true;
  }
  return false;
}

}  // namespace vrd::archive
