/*
 * Turns the program's arguments into a LaunchOptions, stopping at the first one it can't use.
 * ParseLaunchOptions walks argv from left to right; an option that needs a value takes the
 * argument after it, and the text is then split or checked with the help of ParseCount and
 * ParseChoices. Those two return nullopt without a message, so the caller words `error` for the
 * option at hand. A repeated option overwrites its earlier value, except that --keys,
 * --virtual-pad and --dialog add to their lists.
 */
#include "engine/shell/launch_options.h"

#include <charconv>
#include <string_view>

#include "engine/persist/slot_layout.h"

namespace vrd::shell {
namespace {

// Accepts decimal digits and nothing else: from_chars skips no blanks, takes no plus sign, and no
// minus for an unsigned type. A number above 4294967295 comes back as an error rather than
// wrapped.
std::optional<std::uint32_t> ParseCount(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses text with something after the digits: "12ms" parses as 12 but stops at
  // the m.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "1,3" gives {1, 3}. One bad item fails the whole list, as in "1,,3"; a comma at the end is
// accepted, and empty text gives an empty list.
std::optional<std::vector<int>> ParseChoices(std::string_view text) {
  std::vector<int> choices;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto number = ParseCount(text.substr(0, comma));
    if (!number || *number == 0 || *number > 32) return std::nullopt;
    choices.push_back(static_cast<int>(*number));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return choices;
}

}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv,
                                                std::string& error) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as it stands, even one that begins with dashes, and moves i past it
    // so the loop doesn't read it as an option.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--integer-scale") {
      options.integer_scaling = true;
    } else if (arg == "--report-startup") {
      options.report_startup = true;
    } else if (arg == "--game-dir" || arg == "--config" || arg == "--dump-state" ||
               arg == "--screenshot" || arg == "--trace" || arg == "--save-dir") {
      const auto path = value();
      if (!path) return std::nullopt;
      if (arg == "--trace") options.trace = *path;
      if (arg == "--game-dir") options.game_dir = *path;
      if (arg == "--config") options.config_file = *path;
      if (arg == "--dump-state") options.dump_state = *path;
      if (arg == "--screenshot") options.screenshot = *path;
      if (arg == "--save-dir") options.save_dir = *path;
    } else if (arg == "--run-ms" || arg == "--click-every") {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto number = ParseCount(*text);
      if (!number) {
        error = std::string(arg) + " takes a whole number of milliseconds";
        return std::nullopt;
      }
      (arg == "--run-ms" ? options.run_ms : options.click_every_ms) = *number;
    } else if (arg == "--seed") {
      const auto text = value();
      if (!text) return std::nullopt;
      options.seed = ParseCount(*text);
      if (!options.seed) {
        error = "--seed takes a whole number from 0 to 4294967295";
        return std::nullopt;
      }
    } else if (arg == "--screenshots-every") {
      // Two values follow this option, so the two value() calls must stay in command-line order:
      // period, then folder. A period of 0 is refused.
      const auto period = value();
      if (!period) return std::nullopt;
      const auto number = ParseCount(*period);
      if (!number || *number == 0) {
        error = "--screenshots-every takes a period in milliseconds (at least 1) and a folder";
        return std::nullopt;
      }
      const auto folder = value();
      if (!folder) return std::nullopt;
      options.screenshots_every_ms = *number;
      options.screenshots_dir = *folder;
    } else if (arg == "--keys" || arg == "--virtual-pad") {
      const auto text = value();
      if (!text) return std::nullopt;
      auto& timed = arg == "--keys" ? options.keys : options.virtual_pad;
      std::string_view rest = *text;
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',', 1);
        const std::string_view item = rest.substr(0, comma);
        // The first colon ends the time, so "500::" names the colon as its key.
        const std::size_t colon = item.find(':');
        const auto at =
            colon == std::string_view::npos ? std::nullopt : ParseCount(item.substr(0, colon));
        // `at` is tested first because colon may be npos, where colon + 1 wraps to 0. "500:" has
        // its colon at 3 and a size of 4, so it fails for lack of a key.
        if (!at || colon + 1 >= item.size()) {
          error = std::string(arg) +
                  " takes MS:KEY items separated by commas, for example 500:Space,900:z";
          return std::nullopt;
        }
        timed.emplace_back(*at, std::string(item.substr(colon + 1)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    } else if (arg == "--load-slot") {
      const auto text = value();
      if (!text) return std::nullopt;
      // "auto" and "auto2".."auto5": the automatic saves, newest first.
      const bool automatic = text->starts_with("auto");
      const std::string_view number = automatic ? text->substr(4) : *text;
      // "auto" alone counts as 1, "auto3" gives 3 and "7" gives slot 7; "auto0" parses but is
      // refused by the range test below.
      const auto slot =
          automatic && number.empty() ? std::optional<std::uint32_t>(1) : ParseCount(number);
      const int last = automatic ? persist::kAutoSlotCount : 99;
      if (!slot || *slot < 1 || *slot > static_cast<std::uint32_t>(last)) {
        error = "--load-slot takes a slot number from 1 to 99, or auto, auto2 ... auto5";
        return std::nullopt;
      }
      (automatic ? options.load_auto : options.load_slot) = static_cast<int>(*slot);
    } else if (arg == "--dialog") {
      const auto text = value();
      if (!text) return std::nullopt;
      std::string_view rest = *text;
      while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        // An empty action is skipped, so "press:OK;;close" yields two entries.
        if (semicolon != 0) options.dialog_actions.emplace_back(rest.substr(0, semicolon));
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
      }
    } else if (arg == "--choose") {
      const auto text = value();
      if (!text) return std::nullopt;
      auto choices = ParseChoices(*text);
      if (!choices) {
        error = "--choose takes option numbers from 1 to 32, separated by commas";
        return std::nullopt;
      }
      options.choices = std::move(*choices);
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace vrd::shell
