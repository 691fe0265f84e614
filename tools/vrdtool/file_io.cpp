#include "tools/vrdtool/file_io.h"

#include <fstream>
#include <iterator>

namespace vrd::tool {

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return Error{path.string() + ": is a directory"};
  std::ifstream file(path, std::ios::binary);
  if (!file) return Error{path.string() + ": cannot open the file"};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) return Error{path.string() + ": cannot read the file"};
  return bytes;
}

Status WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return Error{path.string() + ": cannot create the file"};
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) return Error{path.string() + ": cannot write the file"};
  return Ok();
}

}  // namespace vrd::tool
