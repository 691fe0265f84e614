// Rendered cells by character code: insertion order, searched from the first,
// never evicted. Once full, further characters are rendered each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/text/glyph_cell.h"

namespace vrd::text {

inline constexpr std::size_t kGlyphCacheCapacity = 1000;

class GlyphCache {
 public:
  GlyphCache();

  const GlyphCell* Find(std::uint16_t code) const;
  // Appends a copy of the cell unless the cache is full; false when full.
  bool Add(std::uint16_t code, const GlyphCell& cell);
  void Clear();

  std::size_t size() const { return codes_.size(); }
  const std::vector<std::uint16_t>& codes() const { return codes_; }

 private:
  std::vector<std::uint16_t> codes_;
  std::vector<GlyphCell> cells_;
};

// The characters rendered ahead of time, in order: hiragana ぁ..ん, katakana
// ァ..ヶ, full-width digits, then common punctuation and 日. (0x837F inside the
// katakana run names no character and is skipped when rendered.)
const std::vector<std::uint16_t>& PrefilledCodes();

}  // namespace vrd::text
