// vrdtool: lists, extracts and packs the engine's archives. This file only
// turns the command line into options for the commands.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vrdtool/animation_folder.h"
#include "tools/vrdtool/commands.h"
#include "tools/vrdtool/file_io.h"
#include "tools/vrdtool/lint.h"

namespace {

using vrd::archive::IndexLayout;
using namespace vrd::tool;

// Each usage text ends with its own newline, because help and UsageError print it as it stands.
// The command forms are written out again in kHelp, so a changed option has to be edited in both
// places.
constexpr std::string_view kListUsage = "usage: vrdtool list ARCHIVE [--fixed | --variable]\n";
constexpr std::string_view kExtractUsage =
    "usage: vrdtool extract ARCHIVE -o DIR [NAME...] [--decode [--sound KIND]]\n"
    "                       [--fixed | --variable]\n";
constexpr std::string_view kPackUsage =
    "usage: vrdtool pack ARCHIVE [--fixed | --variable | --name-width W]\n"
    "                    [--encode [--sound KIND]] (FILE... | --list LIST)\n";
constexpr std::string_view kLintUsage = "usage: vrdtool lint GAME_DIR [--cd-dir DIR]\n";
constexpr std::string_view kAnimUsage =
    "usage: vrdtool anim build FOLDER -o ENTRY\n"
    "       vrdtool anim extract ENTRY -o FOLDER\n";

// Printed byte for byte. Being a raw string, it needs no escapes for the quotes and backslashes
// inside, but it ends at the first closing parenthesis directly followed by a double quote, so new
// text must not contain that pair.
constexpr std::string_view kHelp =
    R"(vrdtool - list, extract and pack vrd archives; check a game's scripts

Commands:
  vrdtool list ARCHIVE [--fixed | --variable]
      One line per entry in index order: NAME<TAB>OFFSET<TAB>SIZE.

  vrdtool extract ARCHIVE -o DIR [NAME...] [--decode [--sound KIND]]
                  [--fixed | --variable]
      Writes every entry, or only the NAMEs given (ignoring case), into DIR
      (created if needed). Each entry becomes a file named as the entry is
      stored, case kept, without an extension. With --decode, entries that
      have a decoder are converted: scenario scripts (the entries of a
      fixed-layout archive) become UTF-8 text NAME.txt; pictures of the
      picture volumes (mg_gra*.vrd) become RGB PNGs NAME.png (damaged ones
      are refused); JPEG pictures of mg_gjp.vrd are written as they are as
      NAME.jpg; WADY sounds of mg_bgm.vrd (music) and mg_se*.vrd (effects)
      become 16-bit PCM NAME.wav (damaged ones are refused), a music track
      whose loop does not start at its beginning also NAME.loop; Ogg voices
      of mg_ogg*.vrd become NAME.ogg and the waves of mg_wav*.vrd NAME.wav,
      both as they are; all other entries are written as they are.
      Entries named the same (ignoring case) get NAME~2,
      NAME~3, ... Entries whose names are not safe file names (empty, starting
      with '.' or a space, holding / \ : * ? " < > | or control characters)
      are refused with a message and not written.
      Extracting every entry also writes DIR/.vrdtool-list: NAME<TAB>FILE per
      entry in index order, which `pack --list` reads back so that the new
      archive has the same names in the same order.

  vrdtool pack ARCHIVE [--fixed | --variable | --name-width W]
               [--encode [--sound KIND]] (FILE... | --list LIST)
      Writes ARCHIVE from the FILEs in the given order, entry data right after
      the index. An entry's name is its file's name without the extension,
      case kept. With --list, names and files come from an entry list (FILE
      paths relative to the list). With --encode, UTF-8 .txt files become
      scenario scripts and .png files (8-bit RGB or RGBA; palette and grey
      are expanded) become compressed pictures; an RGBA slot picture
      BNAME.png also gives its mask entry MNAME (alpha as grey, 255 opaque)
      right after it. WAV files (16-bit PCM, mono or stereo) become WADY
      sounds: in mg_bgm.vrd byte-coded music (at most 44100 Hz, at least 4
      seconds; the loop starts at the sample frame written as a number in
      NAME.loop beside NAME.wav, or at 0 without one, and must last at least
      1 second), in mg_se*.vrd block-coded effects; in mg_wav*.vrd they are
      stored as they are, and mg_ogg*.vrd takes only Ogg files. The encoders
      search for the codes that decode closest to the WAV, not just the
      nearest delta. JPEG, Ogg and every other file are stored as they are.
      Names longer than
      the name field (15 bytes in the fixed layout, W-1 in the variable one)
      are refused; duplicate names are stored with a warning (the engine reads
      the first). The variable layout's name width defaults to the longest
      name plus one, at least 16. ARCHIVE is replaced only once the whole new
      archive is written; on any failure it is left as it was.

  vrdtool lint GAME_DIR [--cd-dir DIR]
      Reads every script of GAME_DIR's scenario archives (mg_data2.vrd's copy
      where both hold one; the data scripts read as tables are left out) and
      prints SCRIPT:LINE: message for each thing the engine would pass over
      without a word (lines counted from 1): command words in no table row;
      "go "/"if " labels, "call "/"chain " scripts and their labels that do
      not exist; "{" groups without their "}"; "select" and "switch" without
      alternatives; invalid expressions, conditions and assignments (they
      give 0 or change nothing); inline codes that are not recognised or
      whose numbers are negative; story text that goes below the last row of
      the message window or the full-screen text page before its page ends,
      laid out by the engine's wrapping rules (inserted names and values are
      not counted; a label starts a new page, as anything may jump there);
      lines over 2047 bytes; and pictures, masks, voices, sound effects,
      music tracks and data scripts a line names that no archive of the
      folder holds, looked up in the engine's order. --cd-dir gives the disc
      folder of the archives that may live on the disc (relative to
      GAME_DIR; default: the engine's default setting). Exit status 1 when
      something was found, 0 when the game is clean.

  vrdtool anim build FOLDER -o ENTRY
  vrdtool anim extract ENTRY -o FOLDER
      build writes the animation entry described by FOLDER/anim.txt into the
      file ENTRY, which `pack` stores in mg_anim.vrd or mg_anim2.vrd as it is
      (the entry's name is the file's name without its extension). anim.txt
      holds one statement a line, "#" starting a comment:
        period MS          milliseconds per frame (required; the quick form
                           plays 33 as exactly 30 and 15 as 15 frames a second)
        size W H           the frame size of the header (default: the first
                           key frame's; the quick form shows it doubled)
        sound FILE         a WAV (16-bit PCM) becomes a byte-coded WADY sound,
                           any other file is stored as it is; from 4 000 000
                           bytes on the engine streams it like music
        key FILE           a whole frame drawn at the animation's origin
        part FILE X Y      a smaller frame drawn at the origin plus (X, Y)
        sync               no picture: where a player that fell behind draws
                           the key frames it dropped
      Frames are JPEG files, stored as they are, or PNG files, encoded to
      JPEG (quality 90). extract writes an entry back into such a folder:
      frame000.jpg ... as stored, sound.wav (or sound.wady when the sound
      does not decode) and anim.txt.

  vrdtool --help | --version
      Prints this text, or the version.

Sound kinds: an archive's name says what its WAV files become and its WADY
entries are decoded as (mg_bgm.vrd music, mg_se*.vrd effects); --sound music
or --sound effects says it for any other archive (animation sounds are
music-coded) and overrides the name.

Layouts: mg_data.vrd and mg_data2.vrd (any case) use the fixed layout, every
other archive the variable one; --fixed and --variable override this.
--name-width implies --variable.

Scripts: CP932 text, each line (LF or CRLF in the source) ended by one NUL,
every byte negated. A script holds at most 262144 bytes and a line at most
2047 bytes.

Exit status: 0 success, 1 bad input or I/O failure, 2 usage error.
)";

// Takes the message without prefix or final newline and adds both, then prints the usage under it.
// It returns the exit status, so that a parser can report and leave in one return statement.
// Everything goes to stderr, which keeps stdout for results and requested help.
int UsageError(std::string_view message, std::string_view usage) {
  std::cerr << "vrdtool: " << message << "\n" << usage;
  return kExitUsage;
}

// Splits a command's arguments into options (with their values) and operands.
class Arguments {
 public:
  // Copies the words from argv[first] on into strings of its own. With argc not above first the
  // loop does not run and the list is Done from the start.
  Arguments(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) args_.emplace_back(argv[i]);
  }
  bool Done() const { return at_ >= args_.size(); }
  // The caller must have seen Done() return false, as the index is not checked here. The view
  // points into args_, which does not change after construction, so it stays good for as long as
  // this object lives.
  std::string_view Next() { return args_[at_++]; }
  // Takes the word after an option as its value, whatever it looks like: in "-o --decode" the
  // folder is named "--decode" and nothing is decoded. nullopt means the command line ended right
  // after the option.
  std::optional<std::string_view> Value() {
    if (Done()) return std::nullopt;
    return Next();
  }

 private:
  std::vector<std::string> args_;
  // Index of the next unread word. Next() is the one place that moves it, so a word once taken as
  // an option's value is not seen again by the parse loop.
  std::size_t at_ = 0;
};

// The bare word "help" is left out on purpose of this test: main accepts it as a command, but
// after a command it is an ordinary operand, so an archive may have that name.
bool IsHelp(std::string_view arg) {
  return arg == "-h" || arg == "--help";
}

// --sound music|effects; nullopt: not that option. The string is an error.
std::optional<std::string> TakeSoundKind(std::string_view arg, Arguments& args,
                                         std::optional<EntryKind>& kind) {
  // Leaves before touching args, so that for another option the word after it is still unread when
  // the caller goes on to its next test.
  if (arg != "--sound") return std::nullopt;
  const auto value = args.Value();
  // An empty optional compares unequal to any text, so a missing value ends in the same error
  // branch as a wrong one and needs no test of its own.
  if (value == "music") {
    kind = EntryKind::Music;
  } else if (value == "effects") {
    kind = EntryKind::Effect;
  } else {
    return std::string("--sound needs music or effects");
  }
  // The empty string stands for success: the option was this one and its value was good. Callers
  // therefore test twice, first whether there is a result at all, then whether it holds text.
  return std::string();
}

// --fixed / --variable; returns false when the argument is neither.
bool TakeLayout(std::string_view arg, std::optional<IndexLayout>& layout) {
  // Each call overwrites the layout, so the last of several layout options wins: "--fixed
  // --variable" gives Variable. Without either, the optional stays empty and the command gets no
  // override.
  if (arg == "--fixed") {
    layout = IndexLayout::Fixed;
  } else if (arg == "--variable") {
    layout = IndexLayout::Variable;
  } else {
    return false;
  }
  return true;
}

// Takes args by value: main moves its list in, and the views handed out by Next() stay valid until
// this function returns. Operands are copied into strings all the same.
int ParseList(Arguments args) {
  ListOptions options;
  std::vector<std::string> operands;
  while (!args.Done()) {
    const std::string_view arg = args.Next();
    // The shift binds tighter than the comma, so the usage is printed first and the value returned
    // is kExitOk. Help wins over whatever would follow it, but an unknown option standing before
    // it is reported first.
    if (IsHelp(arg)) return std::cout << kListUsage, kExitOk;
    if (TakeLayout(arg, options.layout)) continue;
    // A lone "-" counts as an operand, not an option. This command has no "--" to end the options,
    // so an archive whose name starts with "-" has to be given with a path, as in "./-a.vrd".
    if (arg.starts_with("-") && arg != "-") {
      return UsageError("unknown option " + std::string(arg), kListUsage);
    }
    operands.emplace_back(arg);
  }
  if (operands.size() != 1) return UsageError("list takes one ARCHIVE", kListUsage);
  options.archive = operands[0];
  return RunList(options, std::cout, std::cerr);
}

// Options and operands may be mixed in any order. For "a.vrd -o out EV01 --decode EV02" the
// operands collected are a.vrd, EV01 and EV02: the first is the archive, the others are the names
// to extract.
int ParseExtract(Arguments args) {
  ExtractOptions options;
  std::vector<std::string> operands;
  bool has_output = false;
  // Set by "--". From then on every word is an operand, even "--help", which is how an entry whose
  // name starts with "-" can be asked for.
  bool options_ended = false;
  while (!args.Done()) {
    const std::string_view arg = args.Next();
    if (!options_ended && arg.starts_with("-") && arg != "-") {
      if (IsHelp(arg)) return std::cout << kExtractUsage, kExitOk;
      if (arg == "--") {
        options_ended = true;
      } else if (arg == "-o" || arg == "--output") {
        const auto value = args.Value();
        if (!value) return UsageError(std::string(arg) + " needs a DIR", kExtractUsage);
        options.output_dir = *value;
        has_output = true;
      } else if (arg == "--decode") {
        // The tests form one chain in which TakeLayout comes last, because its false result is
        // what marks the option as unknown. A new option has to be tested before it.
        options.decode = true;
      } else if (const auto sound = TakeSoundKind(arg, args, options.kind)) {
        if (!sound->empty()) return UsageError(*sound, kExtractUsage);
      } else if (!TakeLayout(arg, options.layout)) {
        return UsageError("unknown option " + std::string(arg), kExtractUsage);
      }
      continue;
    }
    operands.emplace_back(arg);
  }
  // This test also guards the lines below: with at least one operand, begin() + 1 is a valid
  // iterator.
  if (operands.empty()) return UsageError("extract needs an ARCHIVE", kExtractUsage);
  if (!has_output) return UsageError("extract needs -o DIR", kExtractUsage);
  options.archive = operands[0];
  // With the archive alone the range is empty and names stays empty, which is the request for
  // every entry.
  options.names.assign(operands.begin() + 1, operands.end());
  return RunExtract(options, std::cout, std::cerr);
}

int ParsePack(Arguments args) {
  PackOptions options;
  std::vector<std::string> operands;
  bool options_ended = false;
  while (!args.Done()) {
    const std::string_view arg = args.Next();
    if (!options_ended && arg.starts_with("-") && arg != "-") {
      if (IsHelp(arg)) return std::cout << kPackUsage, kExitOk;
      if (arg == "--") {
        options_ended = true;
      } else if (arg == "--encode") {
        options.encode = true;
      } else if (const auto sound = TakeSoundKind(arg, args, options.kind)) {
        if (!sound->empty()) return UsageError(*sound, kPackUsage);
      } else if (arg == "--list") {
        const auto value = args.Value();
        if (!value) return UsageError("--list needs a LIST file", kPackUsage);
        options.list_file = std::string(*value);
      } else if (arg == "--name-width") {
        const auto value = args.Value();
        // from_chars takes no leading spaces and no plus sign. When the value is missing, a
        // made-up failed result stands in, so that parsed has one type on both paths.
        int width = 0;
        const auto parsed =
            value ? std::from_chars(value->data(), value->data() + value->size(), width)
                  : std::from_chars_result{nullptr, std::errc::invalid_argument};
        // The end pointer is compared because from_chars stops quietly at the first character it
        // cannot use: "24" is read whole, while "24px" gives 24 with the pointer left at "p" and
        // is refused. A number too large for int sets ec. Testing value first keeps the last
        // comparison from reading an empty optional.
        if (!value || parsed.ec != std::errc() || parsed.ptr != value->data() + value->size()) {
          return UsageError("--name-width needs a number", kPackUsage);
        }
        options.name_width = width;
      } else if (!TakeLayout(arg, options.layout)) {
        return UsageError("unknown option " + std::string(arg), kPackUsage);
      }
      continue;
    }
    operands.emplace_back(arg);
  }
  if (operands.empty()) return UsageError("pack needs an ARCHIVE", kPackUsage);
  // Checked after the loop, so the order of the two options does not matter and only the final
  // layout counts: "--fixed --name-width 20 --variable" passes. An empty layout passes as well.
  if (options.name_width && options.layout == IndexLayout::Fixed) {
    return UsageError("--name-width is for the variable layout, not --fixed", kPackUsage);
  }
  options.archive = operands[0];
  options.files.assign(operands.begin() + 1, operands.end());
  // True when both sources or neither are given. With no FILE and no list both sides are true;
  // with a FILE and a list both are false; with exactly one source they differ and the command
  // goes on.
  if (options.files.empty() == !options.list_file) {
    return UsageError("pack takes either FILEs or --list LIST", kPackUsage);
  }
  return RunPack(options, std::cout, std::cerr);
}

int ParseLint(Arguments args) {
  LintOptions options;
  std::vector<std::string> operands;
  while (!args.Done()) {
    const std::string_view arg = args.Next();
    if (IsHelp(arg)) return std::cout << kLintUsage, kExitOk;
    // Tested before the general check for a leading "-", which would otherwise report it as
    // unknown. The continue keeps the option and its value out of the operands.
    if (arg == "--cd-dir") {
      const auto value = args.Value();
      if (!value) return UsageError("--cd-dir needs a DIR", kLintUsage);
      options.disc_dir = std::filesystem::path(*value);
      continue;
    }
    if (arg.starts_with("-") && arg != "-") {
      return UsageError("unknown option " + std::string(arg), kLintUsage);
    }
    operands.emplace_back(arg);
  }
  // Catches both none and several. Only here is the operand count known, since options may stand
  // after the folder.
  if (operands.size() != 1) return UsageError("lint takes one GAME_DIR", kLintUsage);
  options.game_dir = operands[0];
  return RunLint(options, std::cout, std::cerr);
}

// The subcommand is simply the first operand, so "-o out.bin build folder" works like "build
// folder -o out.bin". Unlike the other parsers, this one does the work itself and reports the
// failure too.
int ParseAnim(Arguments args) {
  std::vector<std::string> operands;
  std::optional<std::string> output;
  while (!args.Done()) {
    const std::string_view arg = args.Next();
    if (IsHelp(arg)) return std::cout << kAnimUsage, kExitOk;
    if (arg == "-o" || arg == "--output") {
      const auto value = args.Value();
      if (!value) return UsageError("-o needs a path", kAnimUsage);
      output = std::string(*value);
      continue;
    }
    if (arg.starts_with("-") && arg != "-") {
      return UsageError("unknown option " + std::string(arg), kAnimUsage);
    }
    operands.emplace_back(arg);
  }
  if (operands.size() != 2 || !output)
    return UsageError("anim needs a subcommand, a path and -o", kAnimUsage);
  Status done = Ok();
  if (operands[0] == "build") {
    // The entry is built whole in memory before the output is opened, so a folder that cannot be
    // built leaves an existing output file untouched.
    auto entry = BuildAnimationFolder(operands[1]);
    done = entry ? WriteWholeFile(*output, *entry) : Status(Error{entry.error()});
  } else if (operands[0] == "extract") {
    // The same two steps the other way round: a failed read skips the extraction, and its error
    // takes the place of the result in done.
    auto entry = ReadWholeFile(operands[1]);
    done = entry ? ExtractAnimationFolder(*entry, *output) : Status(Error{entry.error()});
  } else {
    // Reached only with two operands and -o present; a wrong subcommand with fewer words gets the
    // message about the count instead.
    return UsageError("anim takes build or extract", kAnimUsage);
  }
  // Failures of reading, building, writing and extracting all arrive here through done. The usage
  // is not printed, as the command line itself was in order.
  if (!done) {
    std::cerr << "vrdtool: " << done.error() << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

// Handles what needs no further arguments first, then picks the parser by the exact,
// case-sensitive command word. The parser's return value becomes the exit status of the program.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr
        << "vrdtool: missing command (list, extract, pack, lint or anim); see vrdtool --help\n";
    return kExitUsage;
  }
  const std::string_view command = argv[1];
  if (IsHelp(command) || command == "help") {
    std::cout << kHelp;
    return kExitOk;
  }
  if (command == "--version") {
    // VRD_VERSION has to be a string literal: the compiler joins it with its neighbours into one
    // text.
    std::cout << "vrdtool " VRD_VERSION "\n";
    return kExitOk;
  }
  // Starts at 2, after the program name and the command. At most one of the lines below moves args
  // away, as each returns at once.
  Arguments args(argc, argv, 2);
  if (command == "list") return ParseList(std::move(args));
  if (command == "extract") return ParseExtract(std::move(args));
  if (command == "pack") return ParsePack(std::move(args));
  if (command == "lint") return ParseLint(std::move(args));
  if (command == "anim") return ParseAnim(std::move(args));
  std::cerr << "vrdtool: unknown command \"" << command << "\"; see vrdtool --help\n";
  return kExitUsage;
}
