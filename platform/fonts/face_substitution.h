// The Windows Japanese face names that scripts and settings carry, mapped to
// the IPA faces Debian installs (fonts-ipafont-mincho, fonts-ipafont-gothic),
// which share their metrics: fixed-pitch and proportional, Mincho and Gothic.
#pragma once

#include <optional>
#include <string_view>

namespace vrd::platform::fonts {

// The IPA family (fontconfig's English family name) standing in for a Windows
// face name given in UTF-8, in its Japanese or its ASCII spelling (ASCII
// letters compared without regard to case). nullopt for any other name.
std::optional<std::string_view> SubstituteFamily(std::string_view utf8_name);

// The face used when a name resolves to nothing usable.
inline constexpr std::string_view kFallbackFamily = "IPAMincho";

}  // namespace vrd::platform::fonts
