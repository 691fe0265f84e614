// The byte layout of a saved game: fixed blocks without header or version,
// integers 32-bit little-endian, strings CP932 with a NUL inside their field.
#pragma once

#include <cstddef>

namespace vrd::persist {

inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 99;
inline constexpr int kQuickSaveSlot = 99;
// Saves of slots up to this one become the remembered last saved slot.
inline constexpr int kLastRememberedSlot = 60;
// The automatic saves rotate through files of their own, apart from the
// player's slots; they go by the numbers after the player's (101 is
// "auto01.dat") wherever a slot number names a file.
inline constexpr int kAutoSlotCount = 5;
inline constexpr int kFirstAutoSlot = 101;
inline constexpr int kLastAutoSlot = kFirstAutoSlot + kAutoSlotCount - 1;
constexpr bool IsAutoSlot(int slot) {
  return slot >= kFirstAutoSlot && slot <= kLastAutoSlot;
}
constexpr bool IsSlotNumber(int slot) {
  return (slot >= kFirstSlot && slot <= kLastSlot) || IsAutoSlot(slot);
}

// Offsets of the blocks, in the order they are written.
inline constexpr std::size_t kSummaryOffset = 0;
inline constexpr std::size_t kSummarySize = 128;
inline constexpr std::size_t kSummaryLineSize = 96;
inline constexpr std::size_t kSummaryLineKept = 94;  // bytes 94 and 95 are always 0
inline constexpr std::size_t kCommentOffset = 96;
inline constexpr std::size_t kCommentSize = 32;
inline constexpr std::size_t kCommentLimit = 30;    // bytes of text; the NUL follows
inline constexpr std::size_t kDateTimeLength = 19;  // "YYYY/MM/DD hh:mm:ss"
inline constexpr std::size_t kDetailOffset = 20;
inline constexpr std::size_t kFFlagsOffset = 128;
inline constexpr std::size_t kFFlagsSize = 128;
inline constexpr std::size_t kSideBlockOffset = 256;
inline constexpr std::size_t kSideBlockSize = 1024;
inline constexpr std::size_t kVariablesOffset = 1280;
inline constexpr int kVariableCount = 1000;
inline constexpr std::size_t kSystemValuesOffset = 5280;
inline constexpr int kSystemValueCount = 200;
inline constexpr std::size_t kReadMarksOffset = 6080;
inline constexpr std::size_t kReadMarksSize = 10240;
inline constexpr std::size_t kTFlagsOffset = 16320;
inline constexpr std::size_t kTFlagsSize = 1250;
inline constexpr std::size_t kStateRecordOffset = 17570;
inline constexpr int kStateRecordWords = 64;
inline constexpr std::size_t kTextLogOffset = 17826;
inline constexpr std::size_t kTextLogSize = 14000;  // 200 lines of 70 bytes
inline constexpr std::size_t kLineBufferOffset = 31826;
inline constexpr std::size_t kLineBufferSize = 2048;
inline constexpr std::size_t kNameBlockOffset = 33874;
inline constexpr std::size_t kNameBlockSize = 1024;
inline constexpr std::size_t kNameSlotsOffset = 34898;
inline constexpr std::size_t kNameSlotsSize = 640;
inline constexpr std::size_t kCharGridOffset = 35538;
inline constexpr std::size_t kColourGridOffset = 37538;
inline constexpr std::size_t kGridSize = 2000;  // 20 rows of 100 bytes
inline constexpr std::size_t kPageRingOffset = 39538;
inline constexpr std::size_t kPageRingSize = 47840;  // grids, layouts, pictures, voices, layouts
// The page ring's parts: for each of its 20 slots a character grid, the layer
// flags (int32), the picture description, the voice list and the text
// layout (int32), each part an array over the slots.
inline constexpr int kRingPages = 20;
inline constexpr std::size_t kRingGridsOffset = kPageRingOffset;
inline constexpr std::size_t kRingLayersOffset = 79538;
inline constexpr std::size_t kRingPicturesOffset = 79618;
inline constexpr std::size_t kRingPictureSize = 128;
inline constexpr std::size_t kRingVoicesOffset = 82178;
inline constexpr std::size_t kRingVoiceSize = 256;
inline constexpr std::size_t kRingTextLayoutsOffset = 87298;
inline constexpr std::size_t kThumbnailOffset = 87378;
inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;
inline constexpr std::size_t kThumbnailSize = 57600;
inline constexpr std::size_t kSlotFileSize = 144978;

static_assert(kPageRingOffset + kPageRingSize == kThumbnailOffset);
static_assert(kRingGridsOffset + kRingPages * kGridSize == kRingLayersOffset);
static_assert(kRingLayersOffset + kRingPages * 4 == kRingPicturesOffset);
static_assert(kRingPicturesOffset + kRingPages * kRingPictureSize == kRingVoicesOffset);
static_assert(kRingVoicesOffset + kRingPages * kRingVoiceSize == kRingTextLayoutsOffset);
static_assert(kRingTextLayoutsOffset + kRingPages * 4 == kThumbnailOffset);
static_assert(kTextLogOffset + kTextLogSize == kLineBufferOffset);
static_assert(kThumbnailOffset + kThumbnailSize == kSlotFileSize);
static_assert(kThumbnailSize == std::size_t{kThumbnailWidth} * kThumbnailHeight * 3);

// Words of the engine state record.
enum StateWord : int {
  kWordCallDepth = 0,
  kWordFirstReturn = 1,  // one per call-stack level, 1-9
  kWordWindowShown = 10,
  kWordTextDelay = 11,
  kWordCharDelay = 12,
  kWordWaitKind = 13,
  kWordRunMode = 14,
  kWordDeferUpdate = 15,
  kWordReservedFlag = 16,
  kWordColumn = 17,
  kWordRow = 18,
  kWordLargeText = 19,
  kWordColour = 20,
  kWordLogLines = 21,
  kWordLogWrite = 22,
  kWordRunning = 23,
  kWordNeedLine = 24,
  kWordLineStart = 25,
  kWordResume = 26,
  kWordScriptSize = 27,
  kWordLineColumn = 28,
  kWordFullScreenText = 29,
  kWordFiledPages = 30,
  kWordPageCleared = 32,
};

// Fields of the name block (offsets within it; 30 bytes each unless said).
inline constexpr std::size_t kNameFieldSize = 30;
inline constexpr std::size_t kNameCallStack = 0;  // 9 fields, one per level
inline constexpr std::size_t kNameScript = 270;
inline constexpr std::size_t kNameLastScript = 300;
inline constexpr std::size_t kNameBackground = 330;
inline constexpr std::size_t kNameCentreOrLeft = 360;
inline constexpr std::size_t kNamePageField = 390;
inline constexpr std::size_t kNameRight = 420;
inline constexpr std::size_t kNameRecScript = 450;
inline constexpr std::size_t kNameLoopingEffect = 480;
inline constexpr std::size_t kNameLastVoice = 510;
inline constexpr std::size_t kNameSpeaker = 540;
inline constexpr std::size_t kSpeakerFieldSize = 20;

// "save%02d.dat" of a slot.
inline constexpr const char* kSlotFilePattern = "save%02d.dat";
// "auto%02d.dat" of an automatic save, 01 for slot 101.
inline constexpr const char* kAutoSlotFilePattern = "auto%02d.dat";

}  // namespace vrd::persist
