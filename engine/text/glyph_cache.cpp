/*
 * Keeps rendered cells in two parallel vectors, where the same index in codes_ and cells_ belongs
 * to one character. Add and Clear must therefore change both together.
 */
#include "engine/text/glyph_cache.h"

namespace vrd::text {

GlyphCache::GlyphCache() {
  // Allocated once so that filling it never moves the cells.
  codes_.reserve(kGlyphCacheCapacity);
  cells_.reserve(kGlyphCacheCapacity);
}

const GlyphCell* GlyphCache::Find(std::uint16_t code) const {
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    if (codes_[i] == code) return &cells_[i];
  }
  return nullptr;
}

// Duplicates are not checked for: a second cell under the same code would be stored but not found,
// since Find stops at the first match. Look the code up before adding it.
bool GlyphCache::Add(std::uint16_t code, const GlyphCell& cell) {
  if (codes_.size() >= kGlyphCacheCapacity) return false;
  codes_.push_back(code);
  cells_.push_back(cell);
  return true;
}

// Clearing keeps the reserved storage, so refilling allocates nothing, but pointers handed out by
// Find are no longer valid.
void GlyphCache::Clear() {
  codes_.clear();
  cells_.clear();
}

const std::vector<std::uint16_t>& PrefilledCodes() {
  static const std::vector<std::uint16_t> codes = [] {
    std::vector<std::uint16_t> out;
    for (std::uint16_t code = 0x829F; code <= 0x82F1; ++code) out.push_back(code);  // ぁ..ん
    for (std::uint16_t code = 0x8340; code <= 0x8396; ++code) out.push_back(code);  // ァ..ヶ
    for (std::uint16_t code = 0x824F; code <= 0x8258; ++code) out.push_back(code);  // ０..９
    // "　", "「", "」", "（", "）", "…", "。", "、", "・", "！", "？", "日", "『", "』"
    for (std::uint16_t code : {0x8140, 0x8175, 0x8176, 0x8169, 0x816A, 0x8163, 0x8142, 0x8141,
                               0x8145, 0x8149, 0x8148, 0x93FA, 0x8177, 0x8178}) {
      out.push_back(code);
    }
    return out;
  }();
  // The list is built on the first call and holds 83 + 87 + 10 + 14 = 194 codes, well within the
  // cache's capacity.
  return codes;
}

}  // namespace vrd::text
