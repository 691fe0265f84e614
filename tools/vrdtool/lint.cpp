/*
 * Lints the scenario scripts of a game folder and prints the findings as name, line and message.
 * ScenarioScripts lists the scripts; RunLint then makes two passes over that list. The first
 * checks the story scripts and, through a callback, gathers the names of the credit scripts they
 * play; the second applies the credit rules where they belong and prints everything in list order.
 * Both passes read scripts through one cache, so the second does not load them again.
 */
#include "tools/vrdtool/lint.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/archive/archive_set.h"
#include "engine/archive/ascii.h"
#include "engine/script/script_loader.h"
#include "engine/shell/configuration.h"
#include "platform/text_codec.h"
#include "tools/vrdtool/archive_reader.h"
#include "tools/vrdtool/commands.h"
#include "tools/vrdtool/credit_lint.h"
#include "tools/vrdtool/script_lint.h"

namespace vrd::tool {
namespace {

// Scripts other parts of the engine read as tables, not as lines to run.
constexpr std::array<std::string_view, 8> kDataScripts = {
    "VIEW", "SYS_FLASHBAK", "SELTREE", "MAP", "MAPCTRL", "ENDROLL", "SROLL", "EFFECT"};

// The credit lists of "sroll" and of the ending credits.
constexpr std::string_view kScrollingList = "SROLL";
constexpr std::string_view kEndingCredits = "ENDROLL";

// Compares exactly, so the name must already be upper-cased.
bool IsDataScript(std::string_view upper_name) {
  for (const std::string_view name : kDataScripts) {
    if (name == upper_name) return true;
  }
  return false;
}

// A script to check: its name as stored (case kept) in the archive the
// engine loads it from.
struct ScriptName {
  // Serves as the key for the cache, the findings and the credit names, while the stored form is
  // used only for display.
  std::string upper;
  std::string stored;
};

// Every script name of both scenario archives once, in index order (the main
// archive first); a copy in the override archive is the one the engine runs.
std::vector<ScriptName> ScenarioScripts(const std::filesystem::path& game_dir, std::ostream& err,
                                        bool& readable) {
  std::vector<ScriptName> scripts;
  std::map<std::string, std::size_t> seen;
  readable = true;
  struct Archive {
    const char* file;
    bool required;
  };
  const Archive archives[] = {{archive::kScenarioArchive, true},
                              {archive::kScenarioOverrideArchive, false}};
  for (const Archive& scenario : archives) {
    const std::filesystem::path path = game_dir / scenario.file;
    std::error_code ec;
    // With an error code the test does not throw; a path that cannot be examined counts as absent.
    // Only the required archive makes absence a failure.
    if (!std::filesystem::exists(path, ec)) {
      if (scenario.required) {
        err << "vrdtool: " << path.string() << ": no scenario archive\n";
        readable = false;
      }
      continue;
    }
    auto opened = OpenArchive(path, archive::IndexLayout::Fixed);
    if (!opened) {
      err << "vrdtool: " << opened.error() << "\n";
      readable = false;
      continue;
    }
    for (std::size_t i = 0; i < opened->stored_names.size(); ++i) {
      ScriptName name{opened->index.names[i], opened->stored_names[i]};
      // Maps a name to its place in the list. When the name is already there, the later copy
      // replaces the earlier one in the same place: a main archive with A and B and an override
      // with B and C give A, B, C, with the B of the override.
      const auto [at, added] = seen.emplace(name.upper, scripts.size());
      if (added) {
        scripts.push_back(std::move(name));
      } else {
        scripts[at->second] = std::move(name);
      }
    }
  }
  return scripts;
}

}  // namespace

int RunLint(const LintOptions& options, std::ostream& out, std::ostream& err) {
  archive::ArchiveSet archives;
  archive::BuildScenarioIndexes(archives, options.game_dir);
  // Without a given disc folder, the default of a freshly built Configuration is used; it is held
  // in CP932 and has to be converted to a path.
  const std::filesystem::path disc_dir =
      options.disc_dir ? *options.disc_dir : platform::PathFromCp932(shell::Configuration{}.cd_dir);
  archive::BuildMediaIndexes(archives, options.game_dir, disc_dir);

  bool readable = true;
  const std::vector<ScriptName> scripts = ScenarioScripts(options.game_dir, err, readable);

  script::ScriptState state;
  state.AllocateBuffers();
  std::map<std::string, std::optional<std::vector<std::uint8_t>>> loaded;
  std::set<std::string> credit_scripts;
  // The callbacks capture the cache, the script state and the name set by reference, so those must
  // live as long as world does.
  const LintWorld world{
      archives,
      [&](std::string_view name) {
        // A failed load leaves an empty optional in the cache, so the same script is not tried
        // again.
        auto [at, added] = loaded.try_emplace(AsciiUpper(name));
        if (added && script::LoadScriptBytes(state, archives, name, script::ScriptTarget::Data)) {
          // The bytes are copied out because the one state is reused for the next load.
          const auto data = state.Data();
          at->second.emplace(data.begin(), data.end());
        }
        return at->second;
      },
      [&](std::string_view name) { credit_scripts.insert(AsciiUpper(name)); }};

  // The story scripts first: they name the credit scripts, which are read by
  // other rules and whose story findings would be noise.
  std::map<std::string, std::vector<LintFinding>> story_findings;
  for (const ScriptName& name : scripts) {
    // Tables would give meaningless findings under the story rules; the two credit lists among
    // them are checked in the second pass.
    if (IsDataScript(name.upper)) continue;
    const auto script = world.load_script(name.upper);
    if (!script) {
      err << "vrdtool: script " << platform::Cp932ToUtf8Lossy(name.stored) << " cannot be read\n";
      readable = false;
      continue;
    }
    // Besides returning findings, this call can add to credit_scripts through world, so the set is
    // complete only after the whole loop.
    story_findings[name.upper] = LintScript(*script, world);
  }

  bool found = false;
  for (const ScriptName& name : scripts) {
    std::vector<LintFinding> findings;
    // Tested first, so a script played as credits loses the story findings from the first pass and
    // gets those of the credit rules instead.
    if (credit_scripts.contains(name.upper)) {
      if (const auto script = world.load_script(name.upper)) {
        findings = LintCreditScript(*script, archives);
      }
    } else if (name.upper == kScrollingList || name.upper == kEndingCredits) {
      if (const auto script = world.load_script(name.upper)) {
        findings =
            name.upper == kScrollingList ? LintScrollingList(*script) : LintEndingCredits(*script);
      }
    } else if (const auto at = story_findings.find(name.upper); at != story_findings.end()) {
      findings = std::move(at->second);
    }
    const std::string shown = platform::Cp932ToUtf8Lossy(name.stored);
    for (const LintFinding& finding : findings) {
      out << shown << ":" << finding.line << ": " << finding.message << "\n";
      found = true;
    }
  }
  // An archive or story script that could not be read fails the run even without a finding, since
  // the check was not complete.
  return found || !readable ? kExitFailure : kExitOk;
}

}  // namespace vrd::tool
