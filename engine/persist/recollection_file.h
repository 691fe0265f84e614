// "kaiso.dat": the recollection screen's ten record slots, each a playlist of
// scene numbers in a 50-word record, then the ten slot names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/modes/recollection_list.h"

namespace vrd::persist {

inline constexpr std::size_t kRecollectionFileSize = 2640;
inline constexpr std::size_t kSlotNamesOffset = 2000;
inline constexpr std::size_t kSlotNameField = 64;

std::vector<std::uint8_t> EncodeRecollectionFile(const modes::RecordSlots& slots);
// Why the bytes are not a whole file (English, for the log), or nullopt when
// every playlist holds scene numbers without gaps and every name ends inside
// its field.
std::optional<std::string> RefuseRecollectionFile(std::span<const std::uint8_t> bytes);
// The slots of a file that RefuseRecollectionFile accepts.
modes::RecordSlots DecodeRecollectionFile(std::span<const std::uint8_t> bytes);

}  // namespace vrd::persist
