/*
 * Walks a decoded script once from top to bottom and collects findings about what it cannot parse
 * or look up. A line's first character picks the check; command lines go on to one chosen by the
 * command's table word, which searches the script itself, the archives or scripts fetched through
 * the world's loader. Alongside, it follows how story text fills the message window, saving and
 * restoring that state around groups so that alternatives are measured from the same start. Line
 * order matters, because the window state, the open groups and the current line number carry over
 * from line to line.
 */
#include "tools/vrdtool/script_lint.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/archive/ascii.h"
#include "engine/render/effects.h"
#include "engine/render/layers.h"
#include "engine/render/picture_commands.h"
#include "engine/script/branching.h"
#include "engine/script/command_args.h"
#include "engine/script/command_table.h"
#include "engine/script/commands.h"
#include "engine/script/expression.h"
#include "engine/script/script_search.h"
#include "engine/script/script_state.h"
#include "engine/sound/sound.h"
#include "engine/text/inline_codes.h"
#include "platform/text_codec.h"
#include "tools/vrdtool/text_overflow.h"

namespace vrd::tool {
namespace {

using script::TextFrom;
using script::TrimLeadingBlanks;

// The data script the clickable areas of "clickmap " come from.
constexpr std::string_view kAreaScript = "map";

// The first word of a command line's text, for naming an unknown command.
std::string_view CommandWordOf(std::string_view text) {
  // Without a blank the whole text is the word: find gives npos, which min cuts down to the size.
  return text.substr(0, std::min(text.find(' '), text.size()));
}

// An open "{" group while the lines are walked in order: each alternative
// starts typing from where the group began, and after the "}" the text goes
// on from the alternative that reached furthest down the page.
struct OpenGroup {
  std::string name;  // upper-cased; empty for an unnamed group
  // Saved when the group's first alternative is entered and restored for each later one.
  TextOverflow::State start;
  // Unset until the first alternative has been left.
  std::optional<TextOverflow::State> furthest;
};

// Holds the state of one walk through one script. Run moves the findings out, so an instance
// serves a single run. The script is held as a view and the world as a reference, so both must
// outlive the linter.
class ScriptLinter {
 public:
  ScriptLinter(std::span<const std::uint8_t> script, const LintWorld& world)
      : script_(script), world_(world) {}

  std::vector<LintFinding> Run() {
    const auto size = static_cast<std::int32_t>(script_.size());
    for (std::int32_t at = 0; at < size; at = script::NextLine(script_, at)) {
      ++line_number_;
      // Set before the line is checked, because the searches for groups and alternatives start at
      // the line after the current one.
      next_line_ = script::NextLine(script_, at);
      std::string_view line = script::LineAt(script_, at);
      constexpr std::size_t kLongestLine = script::kLineCapacity - 1;
      if (line.size() > kLongestLine) {
        Report("line is " + std::to_string(line.size()) + " bytes long; only the first " +
               std::to_string(kLongestLine) + " are read");
        // The later checks see only what is read, so a command or inline code that crosses the
        // limit is judged in its cut form.
        line = line.substr(0, kLongestLine);
      }
      LintLine(line);
    }
    return std::move(findings_);
  }

 private:
  // Uses the number of the line being walked, so a finding from a command nested in an "if " line
  // bears that line's number.
  void Report(std::string message) { findings_.push_back({line_number_, std::move(message)}); }

  // Also called by LintIf for the rest of an "if " line, so it leaves the position and the line
  // number to Run.
  void LintLine(std::string_view line) {
    const char kind = line.empty() ? '\0' : line.front();
    switch (kind) {
      // An empty line still counts for the overflow check, whereas ';' and '=' lines leave it
      // untouched.
      case '\0':
        overflow_.BlankLine();
        return;
      case ';':
        return;
      case ':':
        // A jump may arrive here from anywhere: what the page holds is not known.
        overflow_.NewPage();
        return;
      case '{':
        LintAlternative(line);
        return;
      case '}':
        CloseGroup(line);
        return;
      case '!':
        CheckAssignment(line.substr(1));
        return;
      case '*':
      case '@':
        LintCommand(line);
        return;
      case '=':
        return;
      case '\\':
      case '+':
      case '~':
        // Text after any of these three lines is measured from a new page.
        overflow_.NewPage();
        return;
      default:
        LintText(line);
        return;
    }
  }

  void LintCommand(std::string_view line) {
    const std::string_view text = line.substr(1);
    const int number = script::MatchCommand(text);
    if (number < 0) {
      Report("unknown command " + Quoted(CommandWordOf(text)));
      return;
    }
    const script::Command& command = script::kCommands[static_cast<std::size_t>(number)];
    // The comparisons below need the table's exact spelling, trailing blank included: "go "
    // matches where "go" would not. A known command without a branch here passes with its
    // arguments unchecked.
    const std::string_view word = command.word;
    // The offset is applied to the full line, marker included, not to the shortened text.
    const std::string_view arguments = TextFrom(line, command.argument_offset);
    if (word == "go ") {
      CheckLabel(script_, arguments, {});
    } else if (word == "if ") {
      LintIf(line, arguments);
    } else if (word == "call " || word == "chain ") {
      CheckScriptTarget(arguments);
    } else if (word == "select") {
      CheckHasAlternatives("select", script::FindLineStart(script_, next_line_, '{'),
                           script::FindLineStart(script_, next_line_, '}'));
      // Used up by EnterAlternative when the next group opens. "switch" does not set it, so its
      // alternatives go on from the current page.
      new_page_for_next_group_ = true;
    } else if (word == "switch") {
      LintSwitch(TrimLeadingBlanks(arguments));
    } else if (word == "clickmap ") {
      CheckAreaSet(arguments);
      new_page_for_next_group_ = true;
    } else if (word == "calc ") {
      CheckAssignment(arguments);
    } else if (word == "cjmp") {
      const std::string_view expression = TrimLeadingBlanks(arguments);
      // A "cjmp" without an expression is accepted.
      if (!expression.empty()) CheckExpression(expression);
    } else if (word == "ptset ") {
      for (const std::string& expression : render::PtsetExpressions(arguments)) {
        CheckExpression(expression);
      }
    } else if (word == "gra " || word == "grb ") {
      for (const std::string& name : render::PicturesLoadedBy(arguments)) CheckPicture(name);
    } else if (word == "partsload ") {
      for (const std::string_view name : render::PartsSheetNames(arguments)) CheckPicture(name);
    } else if (word == "direct ") {
      CheckPicture(render::DirectPictureName(arguments));
    } else if (word == "voice " || word == "se " || word == "seloop ") {
      CheckSound(word == "voice " ? "voice" : "sound effect", sound::SoundCommandName(arguments));
    } else if (word == "music ") {
      CheckMusic(sound::MusicCommandTrack(arguments));
    } else if (word == "roll ") {
      const std::string_view name = TrimLeadingBlanks(arguments);
      CheckDataScript(name);
      // The name is passed on even when the script was not found. The test is needed because
      // calling an empty std::function throws.
      if (world_.note_credit_script) world_.note_credit_script(name);
    } else if (word == "anim") {
      CheckAnimation(render::AnimationName(render::SplitAnimationCommand(arguments).arguments));
    } else if (word == "effect") {
      CheckEffect(script::AfterSeparator(arguments));
    } else if (word == "scroll ") {
      CheckPicture(render::ScrollPictureName(arguments));
    } else if (word == "obj_") {
      // The command may come without a picture name, which is not reported.
      if (const std::string_view name = render::ObjectPictureName(arguments); !name.empty()) {
        CheckPicture(name);
      }
    } else if (word == "mode ") {
      // Changes the layout for the lines that follow in the walk, not just for this one.
      overflow_.SwitchLayout(script::ParseCommandNumber(arguments));
    } else if (word == "win_close") {
      overflow_.NewPage();
    }
  }

  // "if " (CONDITION) REST: REST is a command or assignment line run in its
  // place, or a label.
  void LintIf(std::string_view line, std::string_view arguments) {
    CheckCondition(script::ConditionAt(arguments));
    const std::optional<std::string_view> rest = script::IfLineRest(line);
    if (!rest) {
      Report("no \")\" ends the condition of \"if \"");
      return;
    }
    // A command or assignment is checked as if it stood on its own line, so a nested "if " comes
    // back here. Anything else, an empty rest included, is looked up as a label in this script.
    if (!rest->empty() && (rest->front() == '*' || rest->front() == '@' || rest->front() == '!')) {
      LintLine(*rest);
    } else {
      CheckLabel(script_, *rest, {});
    }
  }

  void LintSwitch(std::string_view name) {
    // The caller has trimmed leading blanks; otherwise an argument of blanks alone would be taken
    // for a group name.
    if (name.empty()) {
      CheckHasAlternatives("switch", script::FindLineStart(script_, next_line_, '{'),
                           script::FindLineStart(script_, next_line_, '}'));
    } else {
      CheckHasAlternatives("switch", script::FindNamedStart(script_, next_line_, name),
                           script::FindNamedEnd(script_, next_line_, name));
    }
  }

  void CheckHasAlternatives(std::string_view command, std::int32_t first, std::int32_t end) {
    // Both positions come from searches that start after the command's line. A "{" at 40 and a "}"
    // at 90 pass; a "{" at 90 behind a "}" at 40 belongs to something later, so the command is
    // reported.
    if (first >= end) Report("\"" + std::string(command) + "\" has no alternatives");
  }

  // A "{" line: checks its condition and that its group is closed, and
  // starts the alternative's text from where the group began.
  void LintAlternative(std::string_view line) {
    // For "{:ROUTE(x)" the text after the brace is "ROUTE(x)", open is 5, the name is "ROUTE" and
    // the condition is "(x)". For "{(x)" the name is empty and the condition is again "(x)".
    const bool named = line.size() >= 2 && line[1] == ':';
    const std::string_view after_brace = line.substr(named ? 2 : 1);
    const std::size_t open = after_brace.find('(');
    const std::string_view name = named ? after_brace.substr(0, open) : std::string_view{};
    // A named line without "(" has no condition. Skipping it also keeps substr from being called
    // with npos, which would throw.
    if (!named || open != std::string_view::npos) {
      const std::string_view condition = named ? after_brace.substr(open) : after_brace;
      // Text after an unnamed brace counts as a condition only if it starts with "(".
      if (!condition.empty() && condition.front() == '(') {
        CheckCondition(script::ConditionAt(condition));
      }
    }
    CheckGroupClosed(named, name);
    EnterAlternative(AsciiUpper(name));
  }

  // A search result at or past the script's size means that no closing line follows. The two
  // reported_ fields keep further alternatives of the same group from repeating the message.
  void CheckGroupClosed(bool named, std::string_view name) {
    const std::int32_t size = static_cast<std::int32_t>(script_.size());
    if (!named) {
      if (script::FindLineStart(script_, next_line_, '}') < size || reported_unclosed_) return;
      reported_unclosed_ = true;
      Report("\"{\" group has no closing \"}\"");
      return;
    }
    if (script::FindNamedEnd(script_, next_line_, name) < size) return;
    // insert gives false for a name already in the set; as names are upper-cased first, spellings
    // that differ only in ASCII case are reported once.
    if (!reported_unclosed_names_.insert(AsciiUpper(name)).second) return;
    Report("\"{:" + platform::Cp932ToUtf8Lossy(name) +
           "\" group has no closing \"}:" + platform::Cp932ToUtf8Lossy(name) + "\"");
  }

  // The name of the innermost open group means a further alternative of that group; any other name
  // opens a group inside it. Unnamed groups share the empty name, so a second "{" before the "}"
  // is an alternative, not a nested group. The caller passes the name upper-cased.
  void EnterAlternative(std::string name) {
    if (!groups_.empty() && groups_.back().name == name) {
      OpenGroup& group = groups_.back();
      // Must come before Restore, which overwrites the state the previous alternative ended in.
      NoteFurthest(group);
      overflow_.Restore(group.start);
      return;
    }
    // Done before Save, so the group's start is already the new page and its later alternatives
    // return to it. Clearing the flag keeps groups nested inside from getting a page of their own.
    if (new_page_for_next_group_) overflow_.NewPage();
    new_page_for_next_group_ = false;
    groups_.push_back(OpenGroup{std::move(name), overflow_.Save(), std::nullopt});
  }

  void NoteFurthest(OpenGroup& group) {
    const TextOverflow::State now = overflow_.Save();
    // Only the row counts, and a tie keeps the earlier state: alternatives that end on rows 2, 4
    // and 3 leave the one from row 4.
    if (!group.furthest || now.cursor.row > group.furthest->cursor.row) group.furthest = now;
  }

  void CloseGroup(std::string_view line) {
    const bool named = line.size() >= 2 && line[1] == ':';
    // The name is everything after "}:", upper-cased to compare equal with the names stored by
    // EnterAlternative.
    const std::string name = named ? AsciiUpper(line.substr(2)) : std::string();
    // The group this line closes, with the groups left open inside it.
    const auto closed =
        std::find_if(groups_.rbegin(), groups_.rend(),
                     [&name](const OpenGroup& group) { return group.name == name; });
    // A closing line with no open group of its name leaves the groups and the page as they are.
    if (closed == groups_.rend()) return;
    // Earlier alternatives were noted when the next one was entered; the last one has no
    // successor, so it is noted here. This also guarantees that furthest is set before it is read.
    NoteFurthest(*closed);
    overflow_.Restore(*closed->furthest);
    // base() of a reverse iterator points one past its element, hence std::prev. With groups A, B
    // and C open, closing B erases B and C. It comes last because the restored state lives in the
    // erased element.
    groups_.erase(std::prev(closed.base()), groups_.end());
  }

  void LintText(std::string_view line) {
    // The line is never empty here, since LintLine handles that case first. The ">" is skipped for
    // the token scan, but TypeLine gets the whole line.
    const bool speaker_line = line.front() == '>';
    for (std::size_t pos = speaker_line ? 1 : 0;;) {
      const text::TextToken token = text::ReadTextToken(line, pos);
      pos += token.length;
      if (token.kind == text::TextTokenKind::kEndOfLine) break;
      if (token.kind == text::TextTokenKind::kTag) {
        // A closed code's token spans its text and both brackets: 5 bytes of text make a token of
        // 7. Any other length means the "]" is missing.
        const bool closed = token.length == token.text.size() + 2;
        CheckTag(token.text, closed);
      } else if (token.kind == text::TextTokenKind::kNameMark && token.number < 0) {
        Report("name mark " + Quoted(token.text) + " is not followed by a full-width digit");
      }
    }
    // Called for each text line, whatever was reported above, because it also moves the typing
    // position on for the next line.
    if (overflow_.TypeLine(line)) {
      Report("story text runs past the last row of the message window before the page ends");
    }
  }

  void CheckTag(std::string_view body, bool closed) {
    const std::string shown = "[" + std::string(body) + (closed ? "]" : "");
    // An unclosed code is reported once and not parsed, as its body may have swallowed the story
    // text after it.
    if (!closed) {
      Report("inline code " + Quoted(shown) + " has no closing \"]\"");
      return;
    }
    const text::InlineTag tag = text::ParseInlineTag(body);
    const std::string_view trimmed = TrimLeadingBlanks(tag.arguments);
    switch (tag.keyword) {
      case text::TagKeyword::kUnknown:
        Report("unknown inline code " + Quoted(shown));
        break;
      case text::TagKeyword::kColour:
      case text::TagKeyword::kWait:
      case text::TagKeyword::kDelay:
        if (text::ReadArgumentNumber(tag.arguments) < 0) {
          Report("negative number in inline code " + Quoted(shown));
        }
        break;
      case text::TagKeyword::kExpression:
        CheckExpression(tag.arguments);
        break;
      case text::TagKeyword::kNameSlot:
        // Only the first character after any blanks has to be a digit; what follows it is not
        // checked.
        if (trimmed.empty() || trimmed.front() < '0' || trimmed.front() > '9') {
          Report("unknown inline code " + Quoted(shown) + ": no name slot digit");
        }
        break;
      case text::TagKeyword::kPicture:
        for (const std::string& name : render::PicturesLoadedBy(trimmed)) CheckPicture(name);
        break;
      case text::TagKeyword::kVoice:
        CheckSound("voice", trimmed);
        break;
      // The remaining keywords have no argument that is checked here.
      default:
        break;
    }
  }

  void CheckExpression(std::string_view expression) {
    if (!script::IsValidExpression(expression)) {
      Report("invalid expression " + Quoted(expression) + " gives 0");
    }
  }

  void CheckCondition(std::string_view condition) {
    if (!script::IsValidCondition(condition)) {
      Report("invalid expression in condition " + Quoted(condition));
    }
  }

  void CheckAssignment(std::string_view assignment) {
    if (!script::IsValidAssignment(assignment)) {
      Report("invalid assignment " + Quoted(assignment));
    }
  }

  void CheckLabel(std::span<const std::uint8_t> script, std::string_view label,
                  std::string_view script_name) {
    // The script searched may be another one than the script being checked; an empty script_name
    // stands for the latter and shortens the message.
    if (script::FindLabel(script, label)) return;
    Report("label " + Quoted(label) + " not found" +
           (script_name.empty() ? std::string() : " in script " + Quoted(script_name)));
  }

  // "call " and "chain ": NAME[:LABEL]; a "$" name comes from a name slot
  // during play and cannot be checked.
  void CheckScriptTarget(std::string_view arguments) {
    const script::CallTarget target = script::SplitScriptTarget(arguments);
    // The test for an empty name must come first, since front() needs at least one character.
    if (!target.name.empty() && target.name.front() == '$') return;
    const auto called = world_.load_script(target.name);
    if (!called) {
      Report("script " + Quoted(target.name) + " not found");
      return;
    }
    // The label is searched for in the called script. Without a label, finding the script is
    // enough.
    if (!target.label.empty()) CheckLabel(*called, target.label, target.name);
  }

  void CheckPicture(std::string_view name) {
    if (auto missing = MissingPicture(world_.archives, name)) Report(std::move(*missing));
  }

  void CheckSound(std::string_view kind, std::string_view name) {
    // Voices and effects are both searched whichever command asked; the kind only words the
    // message.
    if (sound::FindSound(world_.archives, name, /*voices=*/true, /*effects=*/true)) return;
    Report(std::string(kind) + " " + Quoted(name) + " not found");
  }

  void CheckMusic(int track) {
    if (auto missing = MissingMusic(world_.archives, track)) Report(std::move(*missing));
  }

  void CheckAnimation(std::string_view name) {
    // FindEntry gives a negative number for a missing name; a hit in either archive will do.
    if (archive::FindEntry(world_.archives.animation, name) >= 0 ||
        archive::FindEntry(world_.archives.animation2, name) >= 0) {
      return;
    }
    Report("animation " + Quoted(name) + " not found");
  }

  // "effect" NAME: a section ":NAME" of the data script "effect".
  void CheckEffect(std::string_view name) {
    const auto effects = world_.load_script(render::kEffectScript);
    if (!effects) {
      Report("data script " + Quoted(render::kEffectScript) + " not found");
      return;
    }
    if (render::EffectSection(*effects, name)) return;
    Report("effect " + Quoted(name) + " not found in data script " + Quoted(render::kEffectScript));
  }

  void CheckDataScript(std::string_view name) {
    if (!world_.load_script(name)) Report("data script " + Quoted(name) + " not found");
  }

  // "clickmap " NAME: the areas are the lines after ":NAME" in the data
  // script "map" (NAME compared over its own length).
  void CheckAreaSet(std::string_view name) {
    const auto areas = world_.load_script(kAreaScript);
    if (!areas) {
      Report("data script " + Quoted(kAreaScript) + " not found");
      return;
    }
    const std::span<const std::uint8_t> data(*areas);
    for (std::int32_t at = 0; at < static_cast<std::int32_t>(data.size());
         at = script::NextLine(data, at)) {
      const std::string_view line = script::LineAt(data, at);
      // As only NAME's own length is compared, "map1" is satisfied by ":MAP1" and also by
      // ":map10", and an empty NAME by the first ":" line.
      if (!line.empty() && line.front() == ':' &&
          StartsWithIgnoringAsciiCase(line.substr(1), name)) {
        return;
      }
    }
    Report("areas " + Quoted(name) + " not found in data script " + Quoted(kAreaScript));
  }

  std::span<const std::uint8_t> script_;
  const LintWorld& world_;
  std::vector<LintFinding> findings_;
  int line_number_ = 0;
  std::int32_t next_line_ = 0;  // where the engine's position stands while a line runs
  TextOverflow overflow_;
  std::vector<OpenGroup> groups_;
  bool new_page_for_next_group_ = false;  // a choice's bodies start on a new page
  // One flag for the whole script, as unnamed groups cannot be told apart.
  bool reported_unclosed_ = false;
  std::set<std::string> reported_unclosed_names_;
};

}  // namespace

std::string Quoted(std::string_view cp932) {
  // The lossy conversion lets a name with invalid bytes still appear in a message.
  return "\"" + platform::Cp932ToUtf8Lossy(cp932) + "\"";
}

std::optional<std::string> MissingPicture(const archive::ArchiveSet& archives,
                                          std::string_view name) {
  const auto order = archive::PictureSearchOrder(archives);
  // One archive holding the picture is enough, so the search order has no effect on the result.
  if (std::any_of(order.begin(), order.end(), [name](const archive::ArchiveIndex* index) {
        return archive::FindEntry(*index, name) >= 0;
      })) {
    return std::nullopt;
  }
  // Only words the message; masks and pictures are searched for in the same way.
  const bool mask = !name.empty() && name.front() == 'M';
  return std::string(mask ? "mask " : "picture ") + Quoted(name) + " not found";
}

std::optional<std::string> MissingMusic(const archive::ArchiveSet& archives, int track) {
  if (track <= 0) return std::nullopt;  // 0 stops the music, a negative number fades it out
  const std::string entry = sound::MusicEntryName(track);
  if (archive::FindEntry(archives.music, entry) >= 0) return std::nullopt;
  return "music track " + std::to_string(track) + " (" + Quoted(entry) + ") not found";
}

std::vector<LintFinding> LintScript(std::span<const std::uint8_t> script, const LintWorld& world) {
  return ScriptLinter(script, world).Run();
}

}  // namespace vrd::tool
