// Arbitrary "kaiso.dat" through its check. The input is either a whole file or
// patches over a real one (so that most runs reach the checks past the size).
// A file the check takes decodes into playlists of scene numbers in range
// without gaps, and writes back as a file the check takes with the same slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/modes/recollection_list.h"
#include "engine/persist/recollection_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::vector<std::uint8_t>& Base() {
  static const std::vector<std::uint8_t> base = [] {
    vrd::modes::RecordSlots slots;
    for (int i = 0; i < vrd::modes::kPlaylistPlaces; ++i) slots.playlists[0][i] = 1 + i;
    slots.playlists[4][0] = 1999;
    slots.names[0] = "Record Slot 1";
    slots.names[9] = std::string(36, 'n');
    return vrd::persist::EncodeRecollectionFile(slots);
  }();
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::vector<std::uint8_t> file;
  if ((data[0] & 1) != 0) {
    file.assign(data + 1, data + size);
  } else {
    // Patches: a 2-byte offset, a length byte, then that many bytes.
    file = Base();
    std::size_t at = 1;
    while (at + 3 <= size) {
      const std::size_t offset = (data[at] | data[at + 1] << 8) % file.size();
      const std::size_t length = data[at + 2];
      at += 3;
      for (std::size_t i = 0; i < length && at < size && offset + i < file.size(); ++i)
        file[offset + i] = data[at++];
    }
  }
  if (vrd::persist::RefuseRecollectionFile(file)) return 0;
  const vrd::modes::RecordSlots slots = vrd::persist::DecodeRecollectionFile(file);
  for (const vrd::modes::Playlist& list : slots.playlists) {
    const int length = vrd::modes::PlaylistLength(list);
    for (int i = 0; i < vrd::modes::kPlaylistWords; ++i) {
      const std::int32_t scene = list[static_cast<std::size_t>(i)];
      Check(i < length ? scene > 0 && scene < vrd::modes::UnlockSet::kBits : scene == 0);
    }
  }
  for (const std::string& name : slots.names) {
    Check(name.size() < vrd::persist::kSlotNameField);
  }
  const std::vector<std::uint8_t> again = vrd::persist::EncodeRecollectionFile(slots);
  Check(!vrd::persist::RefuseRecollectionFile(again));
  const vrd::modes::RecordSlots back = vrd::persist::DecodeRecollectionFile(again);
  Check(back.playlists == slots.playlists && back.names == slots.names);
  return 0;
}
