/*
 * Turns the command line, the environment and an answers file into what a program runs on.
 * StartProgram parses the options and decides whether the program goes on at all; ProgramScript
 * then fetches the program's own lines through LoadScript. ScriptedDialogs keeps a first-in,
 * first-out queue that Queue fills and Ask empties, so an answer has to be queued before its
 * question comes up. The environment is the one channel for the headless settings: options are
 * written there first and read back from there.
 */
#include "installer/common/program_options.h"

#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"
#include "platform/text_lines.h"

namespace vrd::installer {
namespace {

constexpr const char* kHeadlessVariable = "VRD_INSTALLER_HEADLESS";
constexpr const char* kAnswersVariable = "VRD_INSTALLER_ANSWERS";
constexpr const char* kMountsVariable = "VRD_MOUNTS";

// Carriage returns count as blanks, so a file with CRLF line ends reads the same.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Made absolute because a program started later may run in another working folder, where a
// relative path would name a different file.
std::string AbsoluteText(const std::string& path) {
  std::error_code ec;
  return std::filesystem::absolute(path, ec).string();
}

}  // namespace

constexpr const char kHeadlessHelp[] =
    "  --headless       no window: controls and questions come from the answers file\n"
    "  --answers FILE   the answers file (see below)\n"
    "  --mounts FILE    read this mount table instead of /proc/self/mounts\n"
    "  --help, --version\n"
    "\n"
    "Headless mode and the files travel to the programs this one starts through the\n"
    "environment (VRD_INSTALLER_HEADLESS=1, VRD_INSTALLER_ANSWERS, VRD_MOUNTS); headless,\n"
    "every program waits for the programs it starts.\n"
    "\n"
    "Answers file: sections \"[setup]\", \"[remover]\", each program reading its own; one\n"
    "step per line, '#' starts a comment. \"answer yes|no|ok|cancel\" queues the answer to\n"
    "the next question (a question with none queued is cancelled); every question is\n"
    "printed as \"PROGRAM: [TITLE] TEXT -> ANSWER\".\n";

// Options are handled from left to right, and a bad one stops the parse at once; variables set by
// options before it stay set. The answers path reaches the result only through the environment, so
// it is the same whether it came from this command line or from the program that started this one.
std::optional<ProgramOptions> ParseProgramOptions(int argc, char** argv, std::string& error) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Moves the loop's own index on, so the value is not parsed as an option again. Whatever
    // follows is taken as it is: "--answers --help" names a file called "--help".
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = std::string(argument) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--answers") {
      const char* file = value();
      if (file == nullptr) return std::nullopt;
      ::setenv(kAnswersVariable, AbsoluteText(file).c_str(), 1);
    } else if (argument == "--mounts") {
      const char* file = value();
      if (file == nullptr) return std::nullopt;
      ::setenv(kMountsVariable, AbsoluteText(file).c_str(), 1);
    } else if (argument.starts_with("--")) {
      error = "unknown option " + std::string(argument);
      return std::nullopt;
    } else {
      // Words with a single dash other than "-h" end up here too; StartProgram refuses them when
      // the program takes no arguments.
      options.arguments.emplace_back(argument);
    }
  }
  if (options.headless) ::setenv(kHeadlessVariable, "1", 1);
  // Inherited headless mode counts without the option. Only the first character is looked at, and
  // it must be '1'.
  if (const char* headless = std::getenv(kHeadlessVariable); headless && headless[0] == '1') {
    options.headless = true;
  }
  if (const char* answers = std::getenv(kAnswersVariable); answers && answers[0] != '\0') {
    options.answers = answers;
  }
  return options;
}

std::optional<ProgramOptions> StartProgram(int argc, char** argv, const ProgramText& text,
                                           int& exit_code) {
  const std::string name(text.name);
  std::string error;
  auto options = ParseProgramOptions(argc, argv, error);
  // Checked before --help, so a stray argument ends with exit code 2 even when help was asked for.
  if (options && !text.takes_arguments && !options->arguments.empty()) {
    error = "unexpected argument " + options->arguments.front();
    options.reset();
  }
  if (!options) {
    // A string_view need not end in a null character, so its length is passed along with "%.*s".
    std::fprintf(stderr, "%s: %s\n%.*s%s", name.c_str(), error.c_str(),
                 static_cast<int>(text.usage.size()), text.usage.data(), kHeadlessHelp);
    exit_code = 2;
    return std::nullopt;
  }
  if (options->help || options->version) {
    if (options->help) {
      std::printf("%.*s%s%.*s", static_cast<int>(text.usage.size()), text.usage.data(),
                  kHeadlessHelp, static_cast<int>(text.script_help.size()),
                  text.script_help.data());
    } else {
      std::printf("%s %s\n", name.c_str(), VRD_VERSION);
    }
    exit_code = 0;
    return std::nullopt;
  }
  return options;
}

std::optional<std::vector<ScriptLine>> ProgramScript(const ProgramOptions& options,
                                                     std::string_view program) {
  // No answers file is not a failure: the caller gets an empty script, while nullopt is kept for a
  // file that could not be read.
  if (options.answers.empty()) return std::vector<ScriptLine>{};
  auto lines = LoadScript(options.answers, program);
  if (!lines) {
    std::fprintf(stderr, "%.*s: cannot read %s\n", static_cast<int>(program.size()), program.data(),
                 options.answers.c_str());
  }
  return lines;
}

std::optional<std::vector<ScriptLine>> LoadScript(const std::filesystem::path& file,
                                                  std::string_view program) {
  const auto text = platform::ReadTextFile(file);
  if (!text) return std::nullopt;
  std::vector<ScriptLine> lines;
  // Lines before the first section header belong to no program. A section may appear several
  // times; its lines are then joined in file order.
  bool ours = false;
  for (std::string_view line : platform::SplitLines(*text)) {
    // The comment is cut off first, so '#' cannot be part of an argument, and a line holding
    // nothing but a comment is skipped as empty.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      ours = line.substr(1, line.size() - 2) == program;
      continue;
    }
    if (!ours) continue;
    // Splits at the first blank only: "answer  yes" gives verb "answer" and argument "yes", and
    // later blanks stay in the argument. A lone verb has an empty argument.
    const std::size_t blank = line.find_first_of(" \t");
    ScriptLine parsed;
    parsed.verb = std::string(line.substr(0, blank));
    if (blank != std::string_view::npos) parsed.argument = std::string(Trim(line.substr(blank)));
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// "yes" and "ok" are stored alike, as are "no" and "cancel"; the buttons of the question decide in
// Ask which word comes out. An unknown word leaves the queue as it was.
bool ScriptedDialogs::Queue(std::string_view answer) {
  if (answer == "yes" || answer == "ok") {
    answers_.push_back(true);
  } else if (answer == "no" || answer == "cancel") {
    answers_.push_back(false);
  } else {
    return false;
  }
  return true;
}

platform::MessageResult ScriptedDialogs::Ask(std::string_view title, std::string_view text,
                                             platform::MessageButtons buttons,
                                             platform::MessageIcon /*icon*/) {
  using platform::MessageButtons;
  using platform::MessageResult;
  bool positive = false;
  const bool given = !answers_.empty();
  // Every question uses up one queued answer, even one with only an OK button, where the value
  // makes no difference. A script therefore has to count those messages too, or later answers
  // shift by one question.
  if (given) {
    positive = answers_.front();
    answers_.pop_front();
  }
  MessageResult result = MessageResult::Ok;
  switch (buttons) {
    case MessageButtons::Ok:
      result = MessageResult::Ok;
      break;
    case MessageButtons::OkCancel:
      result = positive ? MessageResult::Ok : MessageResult::Cancel;
      break;
    case MessageButtons::YesNo:
      result = positive ? MessageResult::Yes : MessageResult::No;
      break;
  }
  std::string flat;
  // Line ends are printed as "\n" in two characters, which keeps each question's text on a single
  // output line.
  for (char c : text) flat += c == '\n' ? std::string("\\n") : std::string(1, c);
  // Indexed by the numeric value of the result, so the order must match the enumerators of
  // MessageResult.
  static constexpr const char* kNames[] = {"ok", "cancel", "yes", "no"};
  std::printf("%s: [%.*s] %s -> %s%s\n", program_.c_str(), static_cast<int>(title.size()),
              title.data(), flat.c_str(), kNames[static_cast<int>(result)],
              given ? "" : " (none queued)");
  // Flushed so that the line is out before the program goes on and, for instance, starts another
  // that prints to the same output.
  std::fflush(stdout);
  return result;
}

}  // namespace vrd::installer
