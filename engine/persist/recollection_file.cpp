/*
 * Converts the ten record slots to and from the bytes of one fixed-size file. The playlists come
 * first as little-endian words, and the names follow in fixed fields. Decoding checks nothing
 * itself, so bytes have to pass RefuseRecollectionFile before DecodeRecollectionFile reads them.
 * Encoding starts from a zeroed buffer, which ends short lists and names without further writes.
 */
#include "engine/persist/recollection_file.h"

#include <algorithm>
#include <cstring>

#include "engine/archive/bytes.h"

namespace vrd::persist {

namespace {

using modes::kPlaylistPlaces;
using modes::kPlaylistWords;
using modes::kSlotCount;

constexpr std::size_t kWordBytes = 4;
// Scene numbers index the recollection list and its unlock set.
constexpr std::int32_t kSceneLimit = modes::UnlockSet::kBits;

// Ten slots of 50 words of 4 bytes give 10 * 50 * 4 = 2000, where the names begin, and ten names
// of 64 bytes end the file at 2640.
static_assert(kSlotNamesOffset == std::size_t{kSlotCount} * kPlaylistWords * kWordBytes);
static_assert(kSlotNamesOffset + kSlotCount * kSlotNameField == kRecollectionFileSize);
static_assert(modes::kSlotNameBytes < kSlotNameField);

std::size_t WordOffset(std::size_t slot, std::size_t word) {
  return (slot * kPlaylistWords + word) * kWordBytes;
}

std::size_t NameOffset(std::size_t slot) {
  return kSlotNamesOffset + slot * kSlotNameField;
}

}  // namespace

std::vector<std::uint8_t> EncodeRecollectionFile(const modes::RecordSlots& slots) {
  std::vector<std::uint8_t> out(kRecollectionFileSize, 0);
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const modes::Playlist& list = slots.playlists[slot];
    // Just the places that can hold a scene are written; the other words of the record stay zero,
    // as the check on reading demands.
    for (std::size_t word = 0; word < kPlaylistPlaces; ++word) {
      WriteLe32(out.data() + WordOffset(slot, word), static_cast<std::uint32_t>(list[word]));
    }
    const std::string& name = slots.names[slot];
    // At most 63 of the 64 bytes are copied, so a zero ends even the longest name.
    std::copy_n(name.begin(), std::min(name.size(), kSlotNameField - 1),
                out.begin() + static_cast<std::ptrdiff_t>(NameOffset(slot)));
  }
  return out;
}

std::optional<std::string> RefuseRecollectionFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kRecollectionFileSize) {
    return "the file holds " + std::to_string(bytes.size()) + " bytes instead of " +
           std::to_string(kRecollectionFileSize);
  }
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const std::string which = "record slot " + std::to_string(slot + 1);
    bool ended = false;
    for (std::size_t word = 0; word < kPlaylistWords; ++word) {
      const std::int32_t scene = ReadLe32s(bytes, WordOffset(slot, word));
      if (scene < 0 || scene >= kSceneLimit) return which + " names no scene";
      // Zero ends a playlist, so 5, 7, 0, 0 passes while 5, 0, 7 is refused at its third word.
      // Words from kPlaylistPlaces on have to be zero too.
      if (scene != 0 && (ended || word >= kPlaylistPlaces)) {
        return which + " has a gap or more than 30 scenes";
      }
      ended = ended || scene == 0;
    }
    const auto* name = bytes.data() + NameOffset(slot);
    if (std::find(name, name + kSlotNameField, 0) == name + kSlotNameField) {
      return which + "'s name does not end inside its field";
    }
  }
  return std::nullopt;
}

modes::RecordSlots DecodeRecollectionFile(std::span<const std::uint8_t> bytes) {
  modes::RecordSlots slots;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    for (std::size_t word = 0; word < kPlaylistPlaces; ++word) {
      slots.playlists[slot][word] = ReadLe32s(bytes, WordOffset(slot, word));
    }
    const char* name = reinterpret_cast<const char*>(bytes.data() + NameOffset(slot));
    slots.names[slot] = std::string(name, strnlen(name, kSlotNameField));
  }
  return slots;
}

}  // namespace vrd::persist
