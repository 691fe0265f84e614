/*
 * Reads the system clock once and splits it into local calendar fields, correcting tm's zero-based
 * month; a failed conversion gives all zeros.
 */
#include "platform/local_time.h"

#include <ctime>

namespace vrd::platform {

LocalDateTime LocalNow() {
  constexpr int kTmYearBase = 1900;
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (::localtime_r(&now, &parts) == nullptr) return {};
  return {parts.tm_year + kTmYearBase,
          parts.tm_mon + 1,
          parts.tm_mday,
          parts.tm_hour,
          parts.tm_min,
          parts.tm_sec};
}

}  // namespace vrd::platform
