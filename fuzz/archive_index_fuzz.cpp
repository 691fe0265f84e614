// Feeds arbitrary bytes to the index parser in both layouts. Every record the
// parser keeps must lie inside the input, and lookups on the result must stay
// in range; the sanitizers catch any read past the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/archive/archive_index.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Exercise(std::span<const std::uint8_t> data, vrd::archive::IndexLayout layout) {
  const vrd::archive::ArchiveIndex index = vrd::archive::ParseIndex(data, layout);
  const std::size_t header = layout == vrd::archive::IndexLayout::Fixed ? 4 : 8;
  Check(index.names.size() == index.offsets.size() && index.names.size() == index.sizes.size());
  Check(index.empty() ||
        header + index.names.size() * (static_cast<std::size_t>(index.name_width) + 8) <=
            data.size());
  // A name field without a NUL gives a name as wide as the field.
  for (const std::string& name : index.names) {
    Check(name.size() <= static_cast<std::size_t>(index.name_width));
  }
  for (const char* name : {"START", "start", ""}) {
    const int found = vrd::archive::FindEntry(index, name);
    Check(found >= -1 && found < index.count());
  }
  if (!index.empty()) {
    Check(vrd::archive::FindEntry(index, index.names.back()) >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Exercise(bytes, vrd::archive::IndexLayout::Fixed);
  Exercise(bytes, vrd::archive::IndexLayout::Variable);
  return 0;
}
