/*
 * Converts entry names between the CP932 form stored in archives and the UTF-8 form used outside
 * them, and makes file names from them. For extraction, SafeFileName vets a stored name and
 * FileNameAllocator then keeps the resulting files apart; for packing, EntryNameOfFile yields a
 * name that StoredNameFromUtf8 turns back into stored form.
 */
#include "tools/vrdtool/entry_names.h"

#include <optional>

#include "engine/archive/ascii.h"
#include "platform/text_codec.h"

namespace vrd::tool {

std::string DisplayName(std::string_view stored_name) {
  return platform::Cp932ToUtf8Lossy(stored_name);
}

Result<std::string> StoredNameFromUtf8(std::string_view utf8_name) {
  for (const char c : utf8_name) {
    // The cast matters where char is signed: the bytes of multi-byte characters would be negative
    // and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20) {
      return Error{"entry name \"" + std::string(utf8_name) + "\" holds a control character"};
    }
  }
  std::optional<std::string> stored = platform::Utf8ToCp932(utf8_name);
  if (!stored) {
    // The name may not be valid UTF-8, so it goes through both lossy conversions to be printable
    // in the message.
    return Error{"entry name \"" +
                 platform::Cp932ToUtf8Lossy(platform::Utf8ToCp932Lossy(utf8_name)) +
                 "\" is not UTF-8 text that CP932 can hold"};
  }
  return std::move(*stored);
}

std::string EntryNameOfFile(const std::filesystem::path& file) {
  // Only the last extension goes: "A.B.png" becomes "A.B".
  return file.filename().stem().string();
}

Result<std::string> SafeFileName(std::string_view stored_name) {
  const std::string shown = "entry \"" + DisplayName(stored_name) + "\"";
  // Must come before the look at the first character below, which needs a non-empty text.
  if (stored_name.empty()) return Error{"an entry has an empty name"};
  std::optional<std::string> utf8 = platform::Cp932ToUtf8(stored_name);
  if (!utf8) return Error{shown + ": name is not valid CP932"};
  if (utf8->front() == '.' || utf8->front() == ' ') {
    return Error{shown + ": a name starting with '.' or a space is not a safe file name"};
  }
  constexpr std::string_view kUnsafe = "/\\:*?\"<>|";
  // The scan runs over the UTF-8 form because the second byte of a CP932 character can equal a
  // backslash (0x5C); in UTF-8 such byte values stand only for themselves.
  for (const char c : *utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kUnsafe.find(c) != std::string_view::npos) {
      return Error{shown + ": a name holding control characters or any of " + std::string(kUnsafe) +
                   " is not a safe file name"};
    }
  }
  return std::move(*utf8);
}

std::string FileNameAllocator::Claim(const std::string& base, std::string_view extension) {
  std::string candidate = base + std::string(extension);
  // The extension is part of the key, so "A.png" and "A.txt" do not clash. After "A.png", a claim
  // for "a" with ".png" gives "a~2.png"; numbers already taken are skipped.
  for (int suffix = 2; used_.contains(AsciiUpper(candidate)); ++suffix) {
    candidate = base + "~" + std::to_string(suffix) + std::string(extension);
  }
  used_.insert(AsciiUpper(candidate));
  return candidate;
}

}  // namespace vrd::tool
