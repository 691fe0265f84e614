// Command effects owned by the script engine, and the assignment statement.
#pragma once

#include <string_view>

namespace vrd {
class TForm1;
}

namespace vrd::script {

// The assignment statement of "!" lines and "calc ".
void RunAssignment(TForm1& form, std::string_view statement);

// Reads a decimal number the way command arguments are read: leading blanks,
// an optional sign, digits up to the first non-digit; no digits give 0.
int ParseCommandNumber(std::string_view text);

}  // namespace vrd::script
