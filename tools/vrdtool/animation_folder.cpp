/*
 * Converts between the bytes of an animation entry and a folder that can be edited by hand.
 * Building goes through the description line by line and fills two lists in step, the frame tables
 * and the JPEG data behind them; these and the sound are joined into an entry once the whole text
 * has been read. Extraction goes the other way: it parses the tables, writes the sound and the
 * pictures to files and gathers the matching statements as it goes. The description is written
 * last, after the files it names.
 */
#include "tools/vrdtool/animation_folder.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/picture/animation_entry.h"
#include "engine/picture/jpeg_decoder.h"
#include "tools/vrdtool/file_io.h"
#include "tools/vrdtool/jpeg_encoder.h"
#include "tools/vrdtool/png_file.h"
#include "tools/vrdtool/sound_codecs.h"
#include "tools/vrdtool/wady_encoder.h"
#include "tools/vrdtool/wav_file.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Splits at white space, so a file name holding a space counts as two words and its statement is
// then refused: "key my pic.jpg" has three words where "key" takes two. The carriage return of a
// Windows line end counts as white space too and drops out.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole text has to be one decimal number within 64 bits: "-12" gives -12, while "12px", "+12"
// and a number too large give nothing.
std::optional<std::int64_t> Integer(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// `extension` is expected in lower case with its dot, because just the file's side is lowered
// here: "A.PNG" matches ".png".
bool HasExtension(const std::filesystem::path& file, std::string_view extension) {
  std::string ext = file.extension().string();
  // The cast to unsigned char matters for bytes above 127, which may be negative as char and are
  // then outside what std::tolower accepts.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == extension;
}

// A frame file as JPEG data, with its size.
struct FrameFile {
  Bytes jpeg;
  int width = 0;
  int height = 0;
};
// Any extension but ".png" is taken to be JPEG. Such a file is decoded to check it and to learn
// its size, but its own bytes are kept, so the picture loses nothing to a second encoding.
Result<FrameFile> ReadFrame(const std::filesystem::path& file) {
  auto contents = ReadWholeFile(file);
  if (!contents) return Error{contents.error()};
  const std::string label = file.string();
  if (HasExtension(file, ".png")) {
    auto png = ReadPng(*contents, label);
    if (!png) return Error{png.error()};
    return FrameFile{EncodeJpeg(png->colour), png->colour.width, png->colour.height};
  }
  const auto picture = archive::DecodeJpeg(*contents);
  if (!picture) return Error{label + ": not a JPEG picture the engine can decode"};
  return FrameFile{std::move(*contents), picture->width, picture->height};
}

Result<Bytes> ReadSound(const std::filesystem::path& file) {
  auto contents = ReadWholeFile(file);
  // A failed read and a file that is not a WAV leave by the same return, the first as its error
  // and the second with its bytes unchanged.
  if (!contents || !HasExtension(file, ".wav")) return contents;
  const auto audio = ReadWav(*contents, file.string());
  if (!audio) return Error{audio.error()};
  return EncodeWadyBytes(*audio, 0, file.string());
}

}  // namespace

Result<Bytes> BuildAnimationFolder(const std::filesystem::path& folder) {
  const std::filesystem::path description = folder / kAnimationDescription;
  auto text = ReadWholeFile(description);
  if (!text) return Error{text.error()};
  archive::AnimationEntry entry;
  // Stays the same length as entry.frames: element i holds the data for table i.
  std::vector<Bytes> frames;
  Bytes sound;
  bool has_period = false;
  bool has_size = false;
  std::istringstream lines{std::string(text->begin(), text->end())};
  int line_number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank and comment lines are skipped, so that messages give the line an editor
    // shows.
    ++line_number;
    const auto where = [&] {
      return description.string() + ":" + std::to_string(line_number) + ": ";
    };
    // Without a "#", find gives npos and the whole line stays. A "#" inside a file name cuts the
    // name as well.
    line = line.substr(0, line.find('#'));
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string& word = words[0];
    // Words that are not integers are left out here, so the tests below compare both counts:
    // "period 5x" has two words but no number and ends up as not understood. A later period, size
    // or sound statement replaces an earlier one.
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (const auto number = Integer(words[i])) numbers.push_back(*number);
    }
    if (word == "period" && words.size() == 2 && numbers.size() == 1 && numbers[0] > 0) {
      entry.period_ms = static_cast<std::uint32_t>(numbers[0]);
      has_period = true;
    } else if (word == "size" && words.size() == 3 && numbers.size() == 2 && numbers[0] > 0 &&
               numbers[1] > 0) {
      entry.width = static_cast<std::uint32_t>(numbers[0]);
      entry.height = static_cast<std::uint32_t>(numbers[1]);
      has_size = true;
    } else if (word == "sound" && words.size() == 2) {
      auto read = ReadSound(folder / words[1]);
      if (!read) return Error{where() + read.error()};
      sound = std::move(*read);
    } else if ((word == "key" && words.size() == 2) ||
               (word == "part" && words.size() == 4 && numbers.size() == 2)) {
      auto frame = ReadFrame(folder / words[1]);
      if (!frame) return Error{where() + frame.error()};
      archive::AnimationFrame table;
      table.kind = word == "key" ? archive::kKeyFrame : archive::kPartialFrame;
      if (word == "part") {
        // Checked before the values are narrowed to 16 bits, where 40000 would turn into -25536.
        if (numbers[0] < INT16_MIN || numbers[0] > INT16_MAX || numbers[1] < INT16_MIN ||
            numbers[1] > INT16_MAX) {
          return Error{where() + "a position outside -32768..32767"};
        }
        table.x = static_cast<std::int16_t>(numbers[0]);
        table.y = static_cast<std::int16_t>(numbers[1]);
      }
      // The first key frame supplies the header size if no "size" line came before it; later key
      // frames leave it alone. A "size" line further down still replaces it.
      if (word == "key" && !has_size) {
        entry.width = static_cast<std::uint32_t>(frame->width);
        entry.height = static_cast<std::uint32_t>(frame->height);
        has_size = true;
      }
      entry.frames.push_back(table);
      frames.push_back(std::move(frame->jpeg));
    } else if (word == "sync" && words.size() == 1) {
      archive::AnimationFrame table;
      table.kind = archive::kSyncFrame;
      entry.frames.push_back(table);
      // A sync frame has no picture, but the empty element keeps the data of later frames at the
      // index of their tables.
      frames.emplace_back();
    } else {
      // Reached by unknown words and also by known ones with the wrong number of arguments or a
      // value that is not allowed.
      return Error{where() + "not understood: \"" + line + "\""};
    }
  }
  // Can be tested only after the last line, since the statements may come in any order.
  if (!has_period) return Error{description.string() + ": no \"period\" line"};
  if (entry.frames.empty()) return Error{description.string() + ": no frames"};
  return archive::BuildAnimationEntry(std::move(entry), frames, sound);
}

Status ExtractAnimationFolder(std::span<const std::uint8_t> bytes,
                              const std::filesystem::path& folder) {
  // Stops at the first failure from here on. Files written up to then stay in the folder, but the
  // description is not written.
  const auto entry = archive::ParseAnimationEntry(bytes);
  if (!entry) return Error{"not an animation entry: its tables reach past its end"};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ostringstream description;
  // The size is written even where it equals that of the first key frame, so rebuilding takes the
  // header's value and not the default.
  description << "period " << entry->period_ms << "\nsize " << entry->width << " " << entry->height
              << "\n";
  if (entry->sound_size != 0) {
    // Widened before the addition so that a large offset and size cannot wrap round to a small
    // sum. The check has to come before subspan, which does not test its range.
    const std::uint64_t end = std::uint64_t{entry->sound_offset} + entry->sound_size;
    if (end > bytes.size()) return Error{"the sound reaches past the end of the entry"};
    const auto stored = bytes.subspan(entry->sound_offset, entry->sound_size);
    // A sound that does not decode is kept as its stored bytes under the other name. ReadSound
    // passes a file without a ".wav" extension through unchanged, so those bytes survive a
    // rebuild.
    const auto wav = MusicToWav(stored, "the sound");
    const std::string name = wav ? "sound.wav" : "sound.wady";
    Status written =
        wav ? WriteWholeFile(folder / name, wav->bytes) : WriteWholeFile(folder / name, stored);
    if (!written) return written;
    description << "sound " << name << "\n";
  }
  // Files are numbered by table index, sync frames included: key, sync, part gives frame000.jpg
  // and frame002.jpg.
  for (std::size_t i = 0; i < entry->frames.size(); ++i) {
    const archive::AnimationFrame& frame = entry->frames[i];
    if (frame.kind == archive::kSyncFrame) {
      description << "sync\n";
      continue;
    }
    if (!archive::FrameDataInside(frame, bytes.size())) {
      return Error{"frame " + std::to_string(i) + " reaches past the end of the entry"};
    }
    // Large enough for any index: 5 letters, up to 20 digits, 4 for ".jpg" and the NUL make 30.
    char name[32];
    std::snprintf(name, sizeof name, "frame%03zu.jpg", i);
    Status written = WriteWholeFile(folder / name, bytes.subspan(frame.offset, frame.size));
    if (!written) return written;
    // Any kind that is neither partial nor sync is described as a key frame.
    if (frame.kind == archive::kPartialFrame) {
      description << "part " << name << " " << frame.x << " " << frame.y << "\n";
    } else {
      description << "key " << name << "\n";
    }
  }
  const std::string text = description.str();
  return WriteWholeFile(folder / kAnimationDescription, Bytes(text.begin(), text.end()));
}

}  // namespace vrd::tool
