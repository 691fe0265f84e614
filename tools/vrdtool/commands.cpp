/*
 * Carries out listing, extracting and packing, from filled-in options to an exit code. Each
 * command first settles the index layout, from the option or else from the archive's name, and
 * extracting and packing settle the entry kind after it. Extracting handles entries one at a time
 * and keeps the files that succeeded even when others fail. Packing collects all its entries in
 * memory and replaces the archive only when no input failed. In both, a count of reported problems
 * decides between success and failure.
 */
#include "tools/vrdtool/commands.h"

#include <map>

#include "engine/archive/ascii.h"
#include "tools/vrdtool/archive_reader.h"
#include "tools/vrdtool/archive_writer.h"
#include "tools/vrdtool/entry_codecs.h"
#include "tools/vrdtool/entry_list.h"
#include "tools/vrdtool/entry_names.h"
#include "tools/vrdtool/file_io.h"

namespace vrd::tool {
namespace {

namespace fs = std::filesystem;
using archive::IndexLayout;

constexpr const char* kPrefix = "vrdtool: ";

std::string_view LayoutName(IndexLayout layout) {
  return layout == IndexLayout::Fixed ? "fixed" : "variable";
}

// The entries `names` select (first equal name each), or every entry.
Result<std::vector<int>> SelectEntries(const OpenedArchive& opened,
                                       const std::vector<std::string>& names,
                                       const fs::path& archive, std::ostream& err) {
  // Holds index positions in the order of `names`, so a name given twice is selected twice.
  std::vector<int> selected;
  if (names.empty()) {
    for (int i = 0; i < opened.index.count(); ++i) selected.push_back(i);
    return selected;
  }
  bool unknown = false;
  for (const std::string& name : names) {
    auto stored = StoredNameFromUtf8(name);
    // A name that cannot be converted to the stored encoding is treated like one that is not in
    // the archive.
    const int entry = stored ? archive::FindEntry(opened.index, *stored) : -1;
    if (entry < 0) {
      err << kPrefix << archive.string() << ": no entry named \"" << name << "\"\n";
      unknown = true;
    }
    // This may add -1 for an unknown name, which does no harm: the list is dropped below as soon
    // as one name is unknown.
    selected.push_back(entry);
  }
  // One unknown name stops the whole extraction before any file is written. The names are already
  // on `err`, so RunExtract returns without printing this text.
  if (unknown) return Error{"no file was extracted"};
  return selected;
}

struct PackInput {
  std::string name;  // UTF-8
  fs::path file;
};

// A list file takes precedence over `files` if both are set. Without one, each entry's name is
// derived from its file name; with one, the list gives the name and the file separately.
Result<std::vector<PackInput>> CollectPackInputs(const PackOptions& options) {
  std::vector<PackInput> inputs;
  if (!options.list_file) {
    for (const fs::path& file : options.files) inputs.push_back({EntryNameOfFile(file), file});
    return inputs;
  }
  auto list_bytes = ReadWholeFile(*options.list_file);
  if (!list_bytes) return Error{list_bytes.error()};
  auto listed = ParseEntryList(
      std::string_view(reinterpret_cast<const char*>(list_bytes->data()), list_bytes->size()),
      options.list_file->string());
  if (!listed) return Error{listed.error()};
  for (const ListedEntry& entry : *listed) {
    // Paths in the list are relative to the list's own folder, not to the working directory. An
    // absolute path replaces that folder.
    inputs.push_back({entry.name, options.list_file->parent_path() / fs::path(entry.file)});
  }
  return inputs;
}

void WarnAboutDuplicates(const std::vector<PackEntry>& entries, std::ostream& err) {
  std::map<std::string, int> seen;  // upper-cased name -> how often
  for (const PackEntry& entry : entries) {
    // Testing for exactly 2 gives one warning per name however often it occurs: "A.BMP", "a.bmp"
    // and "A.bmp" count 1, 2, 3 and warn at the second.
    if (++seen[AsciiUpper(entry.name)] == 2) {
      err << kPrefix << "warning: entry name \"" << DisplayName(entry.name)
          << "\" occurs more than once (names ignore case); the engine reads only the first\n";
    }
  }
}

}  // namespace

int RunList(const ListOptions& options, std::ostream& out, std::ostream& err) {
  // A layout given in the options wins over the one the file name suggests.
  const IndexLayout layout = options.layout.value_or(LayoutForArchive(options.archive));
  auto opened = OpenArchive(options.archive, layout);
  if (!opened) {
    err << kPrefix << opened.error() << "\n";
    return kExitFailure;
  }
  for (int i = 0; i < opened->index.count(); ++i) {
    out << DisplayName(opened->stored_names[i]) << '\t' << opened->index.offsets[i] << '\t'
        << opened->index.sizes[i] << '\n';
  }
  return kExitOk;
}

int RunExtract(const ExtractOptions& options, std::ostream& out, std::ostream& err) {
  const IndexLayout layout = options.layout.value_or(LayoutForArchive(options.archive));
  auto opened = OpenArchive(options.archive, layout);
  if (!opened) {
    err << kPrefix << opened.error() << "\n";
    return kExitFailure;
  }
  auto selected = SelectEntries(*opened, options.names, options.archive, err);
  if (!selected) return kExitFailure;
  std::error_code error;
  // A folder that already exists is not an error, so extracting into it again works.
  fs::create_directories(options.output_dir, error);
  if (error) {
    err << kPrefix << options.output_dir.string()
        << ": cannot create the folder: " << error.message() << "\n";
    return kExitFailure;
  }

  const EntryKind kind = options.kind.value_or(KindForArchive(options.archive, layout));
  const std::string archive_name = options.archive.filename().string();
  // Shared by the whole run, so that entries and their companion files draw on one set of names.
  FileNameAllocator file_names;
  std::vector<ListedEntry> listed;
  int failures = 0;
  for (const int entry : *selected) {
    const std::string& stored_name = opened->stored_names[entry];
    const std::string label = archive_name + ":" + DisplayName(stored_name);
    // Counts messages, not entries: an entry with two failing companions adds two.
    auto report = [&](const std::string& message) {
      err << kPrefix << message << "\n";
      ++failures;
    };
    auto base_name = SafeFileName(stored_name);
    if (!base_name) {
      report(archive_name + ": " + base_name.error() + "; not extracted");
      continue;
    }
    auto data = archive::ReadEntry(opened->index, entry);
    if (!data) {
      report(label + ": cannot read the entry");
      continue;
    }
    std::string extension;
    std::vector<CompanionFile> companions;
    if (options.decode) {
      // The result has two layers. An empty outer value means that no conversion applies, and the
      // entry is written as stored with no added extension; an inner error means that a conversion
      // was tried and failed.
      if (auto decoded = DecodeEntry(kind, *data, label)) {
        if (!*decoded) {
          report(decoded->error());
          continue;
        }
        extension = (*decoded)->extension;
        *data = std::move((*decoded)->bytes);
        companions = std::move((*decoded)->companions);
      }
    }
    // Claimed only after decoding, because the extension comes from there and an entry that fails
    // to decode should not use up a name.
    const std::string file_name = file_names.Claim(*base_name, extension);
    if (auto written = WriteWholeFile(options.output_dir / file_name, *data); !written) {
      report(written.error());
      continue;
    }
    // Companions are found again by name beside the file (M01.wav, M01.loop).
    bool companions_written = true;
    for (const CompanionFile& companion : companions) {
      // Takes the extension of the main file off and puts the companion's on, using the name that
      // was actually claimed for the main file.
      const std::string wanted =
          fs::path(file_name).replace_extension(companion.extension).string();
      // Claim takes the base and the extension apart, so "M01.loop" goes in as "M01" and ".loop".
      // If it gives back another name, the companion is reported as failed, since under that name
      // it would not be found beside its file.
      const std::string claimed =
          file_names.Claim(fs::path(wanted).replace_extension().string(), companion.extension);
      auto written = claimed == wanted
                         ? WriteWholeFile(options.output_dir / wanted, companion.bytes)
                         : Status(Error{wanted + ": the name is taken by another entry"});
      if (!written) {
        report(written.error());
        companions_written = false;
      }
    }
    // The main file stays on disk, but the entry is neither listed nor counted as extracted.
    if (!companions_written) continue;
    // The entry name goes in without the extension that decoding added, because packing from the
    // list takes this name as it is.
    listed.push_back({*base_name, file_name});
  }

  // Printed before the failure test, so a run with problems still tells how much it extracted.
  out << "extracted " << listed.size() << " of " << selected->size() << " entries to "
      << options.output_dir.string() << "\n";
  // After any failure no list is written, as it would lack the entries that failed and packing
  // from it would drop them.
  if (failures > 0) return kExitFailure;
  // The list describes the whole archive, so a partial extraction leaves any
  // earlier list alone.
  if (options.names.empty()) {
    // The suggested command names the layout only where the archive's name would not lead to it: a
    // fixed archive whose name implies the variable layout gets " --fixed".
    const std::vector<std::string> comment = {
        "Entries of " + archive_name + " (" + std::string(LayoutName(layout)) +
            " layout) in index order: NAME<TAB>FILE, FILE relative to this list.",
        std::string("Re-pack: vrdtool pack ") + archive_name +
            (layout == LayoutForArchive(options.archive)
                 ? ""
                 : " --" + std::string(LayoutName(layout))) +
            (options.decode ? " --encode" : "") + " --list " + std::string(kEntryListFileName),
    };
    const std::string text = FormatEntryList(listed, comment);
    const fs::path list_path = options.output_dir / kEntryListFileName;
    // Written by replacement, so that a failed write does not damage a list from an earlier run.
    auto written = WriteFileAtomically(
        list_path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) {
      err << kPrefix << written.error() << "\n";
      return kExitFailure;
    }
  }
  return kExitOk;
}

int RunPack(const PackOptions& options, std::ostream& out, std::ostream& err) {
  // An explicit layout comes first. A name width alone implies the variable layout, even under a
  // scenario archive's name, and only then does the name decide. An explicit fixed layout together
  // with a width is left for BuildArchive to judge.
  const IndexLayout layout = options.layout.value_or(
      options.name_width ? IndexLayout::Variable : LayoutForArchive(options.archive));
  const EntryKind kind = options.kind.value_or(KindForArchive(options.archive, layout));
  auto inputs = CollectPackInputs(options);
  if (!inputs) {
    err << kPrefix << inputs.error() << "\n";
    return kExitFailure;
  }

  // Every input is checked before giving up so that one run reports every
  // problem at once.
  std::vector<PackEntry> entries;
  int failures = 0;
  for (const PackInput& input : *inputs) {
    auto report = [&](const std::string& message) {
      err << kPrefix << message << "\n";
      ++failures;
    };
    auto stored_name = StoredNameFromUtf8(input.name);
    if (!stored_name) {
      report(input.file.string() + ": " + stored_name.error());
      continue;
    }
    auto contents = ReadWholeFile(input.file);
    if (!contents) {
      report(contents.error());
      continue;
    }
    const std::string extension = input.file.extension().string();
    if (options.encode) {
      // As with decoding, an empty outer result means that no encoder applies, and the file goes
      // on to be stored as it is.
      if (auto encoded = EncodeFile(extension, *stored_name, *contents, {kind, input.file},
                                    input.file.string())) {
        if (!*encoded) {
          report(encoded->error());
          continue;
        }
        // The file's own entry, then its companions (a slot picture's mask).
        for (EncodedEntry& entry : **encoded) {
          entries.push_back({std::move(entry.name), std::move(entry.bytes)});
        }
        // Skips the plain store at the end of the loop, which would add the unencoded file as a
        // second entry.
        continue;
      }
    } else if (layout == IndexLayout::Fixed && EqualsIgnoringAsciiCase(extension, ".txt")) {
      // This is a warning and not a failure: it leaves the count alone, and the file is still
      // packed.
      err << kPrefix << "warning: " << input.file.string()
          << " is stored as it is; --encode stores text as a script\n";
    } else if ((kind == EntryKind::Music || kind == EntryKind::Effect) &&
               EqualsIgnoringAsciiCase(extension, ".wav")) {
      err << kPrefix << "warning: " << input.file.string()
          << " is stored as it is; --encode stores WAV files as WADY sounds\n";
    }
    // Reached without --encode, or when no encoder applies to the file. Name and contents are
    // moved out and must not be used after this.
    entries.push_back({std::move(*stored_name), std::move(*contents)});
  }
  if (failures > 0) {
    err << kPrefix << options.archive.string() << " was not written\n";
    return kExitFailure;
  }

  // Runs on the finished entries, so names that encoding produced are compared too. Duplicates are
  // packed all the same.
  WarnAboutDuplicates(entries, err);
  auto bytes = BuildArchive(entries, layout, options.name_width);
  if (!bytes) {
    err << kPrefix << bytes.error() << "; " << options.archive.string() << " was not written\n";
    return kExitFailure;
  }
  if (auto written = WriteFileAtomically(options.archive, *bytes); !written) {
    err << kPrefix << written.error() << "\n";
    return kExitFailure;
  }
  // Counts entries, not input files: three files of which one encodes to two entries are reported
  // as 4.
  out << "packed " << entries.size() << " entries into " << options.archive.string() << " ("
      << LayoutName(layout) << " layout)\n";
  return kExitOk;
}

}  // namespace vrd::tool
