// The player-wide data: read marks, unlocks and E flags in "save0.dat", the
// recollection playlists in "kaiso.dat", G0-G9 and the clear count in the
// settings. The merge only ever adds bits: what is on disk is ORed into
// memory before memory is written back. "save0.bak" holds the same bytes,
// written just before "save0.dat", so that a damaged file never loses them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vrd {
class TForm1;
}

namespace vrd::persist {

inline constexpr std::size_t kGlobalFileSize = 10880;
inline constexpr const char* kGlobalFileName = "save0.dat";
inline constexpr const char* kGlobalBackupName = "save0.bak";
inline constexpr const char* kRecollectionFileName = "kaiso.dat";
// A damaged "kaiso.dat" is kept under its name with this added before it is
// replaced.
inline constexpr const char* kDamagedSuffix = ".bad";

// The bytes of "save0.dat" from memory: E flags, gallery and recollection
// unlocks, read marks.
std::vector<std::uint8_t> GlobalBytes(const TForm1& form);
// ORs a "save0.dat" image into memory; false (nothing taken) for a file of
// the wrong size, which counts as damaged.
bool OrGlobalBytes(TForm1& form, std::span<const std::uint8_t> bytes);

void MergeGlobalData(TForm1& form);
// "kaiso.dat" into memory, created with zeros when missing.
void ReadRecollectionFile(TForm1& form);

}  // namespace vrd::persist
