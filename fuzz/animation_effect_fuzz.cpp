// Arbitrary bytes as an animation entry's header and tables, and as the data
// script of effects (NUL-separated lines): both parsers must stay inside the
// bytes they are given whatever the counts, offsets and fields say.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/picture/animation_entry.h"
#include "engine/render/effects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto entry = vrd::archive::ParseAnimationEntry(bytes)) {
    for (const auto& frame : entry->frames) {
      if (vrd::archive::FrameDataInside(frame, size)) {
        // The player reads exactly this span.
        volatile std::uint8_t sink = frame.size != 0 ? bytes[frame.offset + frame.size - 1] : 0;
        (void)sink;
      }
    }
  }
  // The first line names the section to look for.
  std::size_t first_end = 0;
  while (first_end < size && data[first_end] != 0) ++first_end;
  const std::string_view name(reinterpret_cast<const char*>(data), first_end);
  const auto steps = vrd::render::EffectSection(bytes, name);
  if (steps && steps->size() > vrd::render::kMaxEffectSteps) __builtin_trap();
  return 0;
}
