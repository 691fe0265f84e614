// File work of the installation programs: names found without regard to ASCII
// case (a disc may spell them either way), copies that appear under their real
// name only when whole, and deletions limited to the names a list gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace vrd::installer {

// `folder`/`name` when it exists as spelled, else the entry of `folder` whose
// name equals `name` ignoring ASCII case; nullopt when there is none.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder,
                                                std::string_view name);

// `folder`/`name` spelled as found, or as given when nothing is there yet.
std::filesystem::path ResolveNoCase(const std::filesystem::path& folder, std::string_view name);

enum class CopyResult { Copied, SourceUnreadable, DestinationUnwritable, ReadFailed, Aborted };

// What a copy reports as it goes.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  // After each whole piece (`refresh` at the first and every eighth) and after
  // the remainder.
  virtual void Step(bool refresh) = 0;
  // Asked after each whole piece; true stops the copy.
  virtual bool AbortRequested() = 0;
};

// Copies in pieces of kPieceBytes, then the remainder. A piece that reads short
// is read again from its start, up to ten times. The bytes go to a hidden
// temporary name in the destination's folder, which is synced and renamed over
// `destination` only once the copy is whole; on any failure it is removed, so
// the real name holds either its old file or a whole new one. The copy keeps
// the source's permission bits (plus the owner's write).
CopyResult CopyInPieces(const std::filesystem::path& source,
                        const std::filesystem::path& destination, CopyProgress& progress);

// Deletes the regular files of `folder` named in `names` (ignoring ASCII case),
// except `keep`. Returns how many went.
int DeleteNamed(const std::filesystem::path& folder, std::span<const std::string_view> names,
                const std::filesystem::path& keep = {});
// Each of `relative` ("save/save01.dat") under `folder`, ignoring ASCII case.
int DeleteRelative(const std::filesystem::path& folder, std::span<const std::string> relative);

// Removes the folder when it is empty; true when it is gone.
bool RemoveFolderIfEmpty(const std::filesystem::path& folder);

}  // namespace vrd::installer
