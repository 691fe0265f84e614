#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace vrd::platform {
namespace {

// What iconv_open returns when it fails: the descriptor type made from -1.
// NOLINTNEXTLINE(performance-no-int-to-ptr): the value is iconv's, not ours to choose.
const iconv_t kIconvOpenFailed = reinterpret_cast<iconv_t>(-1);

// What iconv returns when it stops at a sequence it cannot convert.
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

// One conversion descriptor per direction and thread, opened at the first
// conversion and kept for the run: opening one costs more than converting a
// short text, and a descriptor is not safe to share between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != kIconvOpenFailed) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != kIconvOpenFailed; }

  // Back to the initial state, whatever came before.
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  // Appends the conversion of as much of `in` as possible to `out` and returns
  // the number of input bytes consumed: all of them, or up to the first
  // sequence that cannot be converted. Input and output go through iconv in
  // pieces of bounded size, so a call costs what it converts and no more
  // (iconv as the sanitizers watch it checks all the input it is given on
  // every call); callers that step over a bad sequence and call again stay
  // linear in their input.
  std::size_t ConvertSome(std::string_view in, std::string& out) {
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    while (in_left > 0) {
      const std::size_t piece = std::min(in_left, kInputPiece);
      std::size_t piece_left = piece;
      char* out_ptr = buffer_.data();
      std::size_t out_left = buffer_.size();
      const std::size_t rc = iconv(cd_, &in_ptr, &piece_left, &out_ptr, &out_left);
      in_left -= piece - piece_left;
      out.append(buffer_.data(), buffer_.size() - out_left);
      if (rc != kIconvFailed) continue;
      if (errno == E2BIG) continue;
      // A sequence cut by the end of the piece is whole in the next one.
      if (errno == EINVAL && piece_left < piece && piece < in_left + (piece - piece_left)) {
        continue;
      }
      break;
    }
    return in.size() - in_left;
  }

  // Appends what ends a shift state.
  void Flush(std::string& out) {
    char* out_ptr = buffer_.data();
    std::size_t out_left = buffer_.size();
    iconv(cd_, nullptr, nullptr, &out_ptr, &out_left);
    out.append(buffer_.data(), buffer_.size() - out_left);
  }

 private:
  static constexpr std::size_t kInputPiece = 1024;
  iconv_t cd_;
  std::array<char, 4096> buffer_{};
};

Converter& FromCp932() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

std::optional<std::string> Strict(Converter& converter, std::string_view in) {
  if (!converter.ok()) return std::nullopt;
  std::string out;
  converter.Reset();
  if (converter.ConvertSome(in, out) != in.size()) return std::nullopt;
  converter.Flush(out);
  return out;
}

// Converts `in`, putting `replacement` for each sequence that cannot be
// converted. `Source` tells what a lossy conversion needs to know of the
// source encoding: Length(lead), how long a sequence that cannot be converted
// is from its first byte, and NeverFirst(lead), the first bytes that begin no
// sequence at all. A run of those is replaced without asking iconv, in one
// step, so text of nothing but such bytes costs little.
template <typename Source>
std::string Lossy(Converter& converter, std::string_view in, std::string_view replacement) {
  std::string out;
  if (!converter.ok()) return out;
  out.reserve(in.size());
  converter.Reset();
  while (!in.empty()) {
    if (!Source::NeverFirst(static_cast<unsigned char>(in[0]))) {
      in.remove_prefix(converter.ConvertSome(in, out));
      if (in.empty()) break;
    }
    std::size_t replaced = 0;
    do {
      in.remove_prefix(std::min<std::size_t>(
          static_cast<std::size_t>(Source::Length(static_cast<unsigned char>(in[0]))), in.size()));
      ++replaced;
    } while (!in.empty() && Source::NeverFirst(static_cast<unsigned char>(in[0])));
    if (replacement.size() == 1) {
      out.append(replaced, replacement[0]);
    } else {
      for (; replaced > 0; --replaced) out += replacement;
    }
  }
  converter.Flush(out);
  return out;
}

int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

struct Cp932Source {
  static int Length(unsigned char lead) { return Cp932CharLength(lead); }
  // The code page leaves 0x80, 0xA0 and 0xFD-0xFF undefined.
  static bool NeverFirst(unsigned char lead) {
    return lead == 0x80 || lead == 0xA0 || lead >= 0xFD;
  }
};

struct Utf8Source {
  static int Length(unsigned char lead) { return Utf8SequenceLength(lead); }
  // Continuation bytes and bytes UTF-8 never uses.
  static bool NeverFirst(unsigned char lead) {
    return (lead >= 0x80 && lead <= 0xBF) || lead >= 0xF8;
  }
};

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  return Strict(FromCp932(), cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  return Strict(ToCp932(), utf8);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
  return Lossy<Cp932Source>(FromCp932(), cp932, "\xEF\xBF\xBD");
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  return Lossy<Utf8Source>(ToCp932(), utf8, "?");
}

std::filesystem::path PathFromCp932(std::string_view cp932) {
  std::string utf8 = Cp932ToUtf8Lossy(cp932);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return std::filesystem::path(utf8);
}

}  // namespace vrd::platform
