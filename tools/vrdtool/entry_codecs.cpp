#include "tools/vrdtool/entry_codecs.h"

#include "engine/archive/ascii.h"
#include "tools/vrdtool/script_text.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> ScriptToText(std::span<const std::uint8_t> stored, std::string_view label) {
  auto text = DecodeScript(stored, label);
  if (!text) return Error{text.error()};
  return Bytes(text->begin(), text->end());
}

Result<Bytes> TextToScript(std::span<const std::uint8_t> contents, std::string_view label) {
  return EncodeScript(
      std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()), label);
}

struct Decoder {
  EntryKind kind;
  std::string_view extension;
  Result<Bytes> (*decode)(std::span<const std::uint8_t>, std::string_view);
};

struct Encoder {
  std::string_view extension;
  Result<Bytes> (*encode)(std::span<const std::uint8_t>, std::string_view);
};

constexpr Decoder kDecoders[] = {
    {EntryKind::Scenario, ".txt", ScriptToText},
};

constexpr Encoder kEncoders[] = {
    {".txt", TextToScript},
};

}  // namespace

EntryKind KindForArchive(archive::IndexLayout layout) {
  return layout == archive::IndexLayout::Fixed ? EntryKind::Scenario : EntryKind::Other;
}

std::optional<Result<DecodedEntry>> DecodeEntry(EntryKind kind,
                                                std::span<const std::uint8_t> stored,
                                                std::string_view label) {
  for (const Decoder& decoder : kDecoders) {
    if (decoder.kind != kind) continue;
    auto bytes = decoder.decode(stored, label);
    if (!bytes) return Result<DecodedEntry>(Error{bytes.error()});
    return Result<DecodedEntry>(DecodedEntry{std::string(decoder.extension), std::move(*bytes)});
  }
  return std::nullopt;
}

std::optional<Result<std::vector<std::uint8_t>>> EncodeFile(std::string_view extension,
                                                            std::span<const std::uint8_t> contents,
                                                            std::string_view label) {
  for (const Encoder& encoder : kEncoders) {
    if (EqualsIgnoringAsciiCase(encoder.extension, extension)) {
      return encoder.encode(contents, label);
    }
  }
  return std::nullopt;
}

}  // namespace vrd::tool
