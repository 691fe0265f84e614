/*
 * Checks credit scripts without playing them and returns findings tied to line numbers. A command
 * script goes through CreditLinter, which splits each line with the engine's own parser, carries
 * the text rectangle and the size of the current text block from line to line, and judges each
 * command against that state. The scrolling list and the ending credits are tables rather than
 * commands, so a single pass over their lines looks for the mark that ends them.
 */
#include "tools/vrdtool/credit_lint.h"

#include <string>
#include <string_view>

#include "engine/archive/ascii.h"
#include "engine/modes/credit_script.h"
#include "engine/render/screen.h"
#include "engine/script/commands.h"
#include "engine/script/script_search.h"

namespace vrd::tool {
namespace {

using modes::CreditCommand;

// Calls `visit(line_number, line)` for every line, numbered from 1.
template <class Visit>
void ForEachLine(std::span<const std::uint8_t> script, Visit visit) {
  int number = 0;
  const auto size = static_cast<std::int32_t>(script.size());
  for (std::int32_t at = 0; at < size; at = script::NextLine(script, at)) {
    visit(++number, script::LineAt(script, at));
  }
}

// Accepts leading blanks, one optional sign and then a digit, and ignores whatever follows: "
// -12x" passes, while "+-1" and an empty text do not.
bool IsNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// Holds the state of one pass, so an instance serves one script: Run moves the findings out and
// leaves the layout and counters as the last line set them.
class CreditLinter {
 public:
  explicit CreditLinter(const archive::ArchiveSet& archives) : archives_(archives) {}

  std::vector<LintFinding> Run(std::span<const std::uint8_t> script) {
    bool after_command = true;
    ForEachLine(script, [&](int number, std::string_view text) {
      // Must be set before Command runs, because Report takes the line of a finding from here.
      line_ = number;
      const modes::CreditLine line = modes::ParseCreditLine(text);
      if (line.is_command) {
        Command(line);
        after_command = true;
      } else {
        // The first text line after a command resets the count, not the command itself, so that
        // PUT still sees the block above it. Three text lines, a WIN and a PUT give PUT a count of
        // 3; the next text line starts again at 1.
        if (after_command) block_lines_ = 0;
        ++block_lines_;
        after_command = false;
      }
    });
    return std::move(findings_);
  }

 private:
  void Report(std::string message) { findings_.push_back({line_, std::move(message)}); }

  void Command(const modes::CreditLine& line) {
    const std::string_view argument = line.argument;
    switch (modes::CreditCommandOf(line.keyword)) {
      case CreditCommand::kUnknown:
        Report("unknown credit command " + Quoted(line.keyword));
        break;
      case CreditCommand::kMusic:
        if (auto missing = MissingMusic(archives_, script::ParseCommandNumber(argument))) {
          Report(std::move(*missing));
        }
        break;
      case CreditCommand::kGra:
        if (auto missing = MissingPicture(archives_, modes::ParseCreditPicture(argument).name)) {
          Report(std::move(*missing));
        }
        break;
      case CreditCommand::kWin:
        // An accepted rectangle stays in layout_ for the PUT commands that follow, even if it is
        // reported as reaching past the screen. Its right and lower edges may equal the screen
        // size.
        if (!modes::ApplyWindow(layout_, argument)) {
          Report("text rectangle " + Quoted(argument) + " is empty; the old one stays");
        } else if (layout_.x1 < 0 || layout_.y1 < 0 || layout_.x2 > render::kScreenWidth ||
                   layout_.y2 > render::kScreenHeight) {
          Report("text rectangle " + Quoted(argument) + " reaches past the screen");
        }
        break;
      case CreditCommand::kPut:
        // With any other argument no block is shown, so its height does not matter.
        if (!ZeroOrOne(line.keyword, argument)) break;
        if (block_lines_ * modes::kCreditLineHeight > layout_.Height()) {
          Report("a block of " + std::to_string(block_lines_) +
                 " lines is taller than the text rectangle");
        }
        break;
      case CreditCommand::kEra:
        ZeroOrOne(line.keyword, argument);
        break;
      case CreditCommand::kWait:
        if (!IsNumber(argument)) Report("\"WAIT\" needs a number of tenths of a second");
        break;
      case CreditCommand::kCenter:
        for (const char c : argument) {
          const char upper = AsciiUpper(c);
          if (upper != 'X' && upper != 'R' && upper != 'Y' && c != ' ' && c != '\t') {
            Report("\"CENTER\" knows only the letters x, r and y");
            break;
          }
        }
        break;
      case CreditCommand::kReset:
      case CreditCommand::kHook:
        break;
    }
  }

  // Any other argument only presents the screen.
  bool ZeroOrOne(std::string_view keyword, std::string_view argument) {
    const int how = script::ParseCommandNumber(argument);
    // The digit test turns away an argument without a number, whatever value ParseCommandNumber
    // gives for it.
    if (IsNumber(argument) && (how == 0 || how == 1)) return true;
    Report(Quoted(keyword) + " takes 0 (at once) or 1 (fading)");
    return false;
  }

  const archive::ArchiveSet& archives_;
  std::vector<LintFinding> findings_;
  modes::CreditLayout layout_;
  int block_lines_ = 0;
  int line_ = 0;
};

}  // namespace

std::vector<LintFinding> LintCreditScript(std::span<const std::uint8_t> script,
                                          const archive::ArchiveSet& archives) {
  return CreditLinter(archives).Run(script);
}

std::vector<LintFinding> LintScrollingList(std::span<const std::uint8_t> script) {
  bool closed = false;
  int lines = 0;
  ForEachLine(script, [&](int number, std::string_view line) {
    lines = number;
    closed = closed || line == "}";
  });
  if (closed) return {};
  return {{lines, "no \"}\" line ends the list"}};
}

std::vector<LintFinding> LintEndingCredits(std::span<const std::uint8_t> script) {
  std::vector<LintFinding> findings;
  int stars = 0;
  int lines = 0;
  ForEachLine(script, [&](int number, std::string_view line) {
    lines = number;
    if (number == 1 && !IsNumber(line)) {
      findings.push_back({1, "the first line is not the time of a scroll step in milliseconds"});
    }
    if (number > 1 && line.starts_with('*')) ++stars;
  });
  if (stars == 0) findings.push_back({lines, "no \"*\" line ends the picture lines"});
  return findings;
}

}  // namespace vrd::tool
