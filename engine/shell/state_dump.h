// A JSON picture of the engine state for tests and automated playthroughs.
#pragma once

#include <cstdint>
#include <string>

namespace vrd {
class TForm1;
}

namespace vrd::shell {

std::string DumpStateJson(const TForm1& form, std::uint32_t virtual_time_ms);

}  // namespace vrd::shell
