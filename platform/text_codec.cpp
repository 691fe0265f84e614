#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vrd::platform {
namespace {

// What iconv_open returns when it fails: the descriptor type made from -1.
// NOLINTNEXTLINE(performance-no-int-to-ptr): the value is iconv's, not ours to choose.
const iconv_t kIconvOpenFailed = reinterpret_cast<iconv_t>(-1);

// One conversion descriptor per call keeps the functions re-entrant; opening
// one is cheap next to what the engine converts.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != kIconvOpenFailed) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != kIconvOpenFailed; }

  // Converts as much as possible. Returns the number of input bytes consumed;
  // stops at the first sequence that cannot be converted.
  std::size_t Convert(std::string_view in, std::string& out) {
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    std::vector<char> buffer(in.size() * 4 + 16);
    while (in_left > 0) {
      char* out_ptr = buffer.data();
      std::size_t out_left = buffer.size();
      const std::size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      out.append(buffer.data(), buffer.size() - out_left);
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    // Flush any shift state.
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    iconv(cd_, nullptr, nullptr, &out_ptr, &out_left);
    out.append(buffer.data(), buffer.size() - out_left);
    return in.size() - in_left;
  }

 private:
  iconv_t cd_;
};

std::optional<std::string> Strict(const char* to, const char* from, std::string_view in) {
  Converter converter(to, from);
  if (!converter.ok()) return std::nullopt;
  std::string out;
  if (converter.Convert(in, out) != in.size()) return std::nullopt;
  return out;
}

int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  return Strict("UTF-8", "CP932", cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  return Strict("CP932", "UTF-8", utf8);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
  Converter converter("UTF-8", "CP932");
  std::string out;
  if (!converter.ok()) return out;
  while (!cp932.empty()) {
    const std::size_t used = converter.Convert(cp932, out);
    cp932.remove_prefix(used);
    if (cp932.empty()) break;
    const std::size_t skip =
        std::min<std::size_t>(Cp932CharLength(static_cast<unsigned char>(cp932[0])), cp932.size());
    out += "\xEF\xBF\xBD";
    cp932.remove_prefix(skip);
  }
  return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  std::string out;
  if (!converter.ok()) return out;
  while (!utf8.empty()) {
    const std::size_t used = converter.Convert(utf8, out);
    utf8.remove_prefix(used);
    if (utf8.empty()) break;
    const std::size_t skip =
        std::min<std::size_t>(Utf8SequenceLength(static_cast<unsigned char>(utf8[0])), utf8.size());
    out += '?';
    utf8.remove_prefix(skip);
  }
  return out;
}

std::filesystem::path PathFromCp932(std::string_view cp932) {
  std::string utf8 = Cp932ToUtf8Lossy(cp932);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return std::filesystem::path(utf8);
}

}  // namespace vrd::platform
