// Finding a picture by name in the picture archives and decoding it.
#pragma once

#include <string_view>

#include "engine/archive/archive_set.h"
#include "engine/render/picture.h"

namespace vrd::archive {

// Entries larger than this are refused rather than read (a 64 M pixel picture
// stored uncompressed is 192 MiB).
inline constexpr std::size_t kMaxPictureEntryBytes = std::size_t{256} << 20;

// Looks the name up (ignoring ASCII case) in the JPEG archive first, then in
// picture volumes 3, 2 and 1; the first index holding the name decides. True
// when that entry was read and decoded into `target`. False when no index
// holds the name, or when the entry found cannot be read or decoded (an entry
// reaching past the end of its file, a corrupt JPEG, a refused picture): then
// `target` is unchanged. Damaged compressed data that still gives a picture
// is delivered with what could be decoded.
bool LoadPicture(const ArchiveSet& archives, std::string_view name, render::Picture& target);

}  // namespace vrd::archive
