// The animation player: frames straight from the archive file, drawn on the
// window at their due times, with whole frames dropped when the machine falls
// behind so that the animation keeps its length and stays with its sound.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/picture/animation_entry.h"
#include "engine/picture/jpeg_decoder.h"
#include "engine/render/animation_frames.h"
#include "engine/render/effect_loop.h"
#include "engine/render/picture_commands.h"
#include "engine/render/picture_copy.h"
#include "engine/render/screen.h"
#include "engine/script/command_args.h"
#include "engine/script/commands.h"
#include "engine/script/expression.h"
#include "engine/script/system_values.h"
#include "engine/shell/tform1.h"
#include "engine/sound/music.h"
#include "engine/sound/music_stream.h"

namespace vrd::render {
namespace {

using archive::AnimationEntry;
using archive::AnimationFrame;

// Frames larger than this on a side are refused by the quick form rather
// than doubled into a picture of gigabytes.
constexpr std::uint32_t kMaxQuickSide = 4096;

// The command's fields; those left out keep the defaults here. `name` owns no characters, so the
// text behind it must outlive this struct and the Player, which keeps a copy of the view.
struct AnimationArguments {
  std::string_view name;
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool interruptible = false;
};

AnimationArguments ParseArguments(TForm1& form, std::string_view arguments) {
  const auto fields = script::SplitFields(arguments, 4);
  AnimationArguments parsed;
  parsed.name = AnimationName(arguments);
  if (fields.size() > 1) parsed.x = script::ParseCommandNumber(fields[1]);
  if (fields.size() > 2) parsed.y = script::ParseCommandNumber(fields[2]);
  // Unlike x and y this field is evaluated as a script expression, which is why the form is
  // needed; a non-zero result lets a click end the playback.
  if (fields.size() > 3) parsed.interruptible = script::EvalExpr(form, fields[3]) != 0;
  return parsed;
}

// One playback: the entry's tables, its stream and the pictures frames are
// drawn through.
class Player {
 public:
  Player(TForm1& form, const AnimationArguments& arguments, bool quick)
      : form_(form), arguments_(arguments), quick_(quick) {}

  // Opens the entry; false when it cannot be read.
  bool Open(const archive::ArchiveIndex& index, int entry_number) {
    const auto entry = static_cast<std::size_t>(entry_number);
    entry_offset_ = index.offsets[entry];
    entry_size_ = index.sizes[entry];
    stream_ = sound::FileMusicSource::Open(index.path);
    if (!stream_) return false;
    // Two reads from the entry's start: the fixed header gives the frame count, which sizes the
    // second read of header and tables together.
    std::vector<std::uint8_t> header(archive::kAnimationHeaderSize);
    if (Read(0, header) != header.size()) return false;
    const std::uint64_t tables_size =
        archive::AnimationTablesSize(*archive::AnimationFrameCount(header));
    // Checked before the allocation, so a damaged frame count cannot ask for more memory than the
    // entry's own size.
    if (tables_size > entry_size_) return false;
    std::vector<std::uint8_t> tables(tables_size);
    if (Read(0, tables) != tables.size()) return false;
    entry_ = *archive::ParseAnimationEntry(tables);
    if (quick_) {
      if (entry_.width == 0 || entry_.height == 0 || entry_.width > kMaxQuickSide ||
          entry_.height > kMaxQuickSide) {
        return false;
      }
      // Sized once for the whole playback. At the 4096 limit small_ takes 64 MiB and large_, twice
      // as wide and high, 256 MiB.
      small_.Resize(static_cast<int>(entry_.width), static_cast<int>(entry_.height));
      large_.Resize(small_.width * 2, small_.height * 2);
    }
    return true;
  }

  // A sound that cannot be read, or whose stream does not start, leaves its flag false and the
  // frames play without it. Long sounds are streamed from the file, shorter ones loaded whole.
  void StartSound() {
    const std::uint32_t size = entry_.sound_size;
    if (size == 0) return;
    if (size >= archive::kStreamedSoundSize) {
      streaming_ = sound::StartStreamFromAnimation(form_, *stream_,
                                                   entry_offset_ + entry_.sound_offset) == 0;
      return;
    }
    // Added in 64 bits, so a large offset and size cannot wrap round and pass the check.
    if (std::uint64_t{entry_.sound_offset} + size > entry_size_) return;
    std::vector<std::uint8_t> bytes(size);
    if (Read(entry_.sound_offset, bytes) != bytes.size()) return;
    sound::PlayAnimationSound(form_, bytes);
    sound_started_ = true;
  }

  // Acts only on the flags StartSound set and clears them, so a second call does nothing.
  void StopSound() {
    if (streaming_) sound::StopMusicBuffer(form_);
    if (sound_started_) sound::StopAnimationSound(form_);
    streaming_ = sound_started_ = false;
  }

  // The frame loop; true when a click ended it.
  bool PlayFrames() {
    if (quick_) form_.screen.display_buffer.Fill(255, 255, 255);
    const std::uint32_t start = form_.platform.TickCount();
    const std::uint64_t count = entry_.frames.size();
    // Frames skipped directly before frame i, not a running total.
    std::uint64_t dropped = 0;
    for (std::uint64_t i = 0; i < count && !form_.Closed();) {
      const AnimationFrame& frame = entry_.frames[i];
      switch (frame.kind) {
        case archive::kKeyFrame:
          Show(frame, false);
          dropped = 0;
          break;
        case archive::kPartialFrame:
          // A partial frame is drawn over what earlier frames left, so it is left out when the
          // frames just before it were dropped.
          if (dropped == 0) Show(frame, true);
          break;
        case archive::kSyncFrame:
          CatchUp(i, dropped);
          break;
        default:
          break;
      }
      form_.platform.ProcessMessages();
      // Due times count from `start`, not from the previous frame, so small delays do not add up;
      // `late` is negative when the frame is early. In the plain form with a 33 ms period, frame
      // 10 (due at 330) finished 80 ms late drops two frames and sleeps 19 ms, which reaches frame
      // 13 at its due time of 429.
      const std::uint64_t due = FrameDueMs(entry_.period_ms, i, quick_);
      const std::int64_t late = static_cast<std::int64_t>(form_.platform.TickCount() - start) -
                                static_cast<std::int64_t>(due);
      const ScheduleStep step = NextScheduleStep(late, entry_.period_ms, i);
      if (step.sleep_ms != 0) form_.platform.Sleep(step.sleep_ms);
      dropped = step.dropped;
      i = step.next;
      // Without `interruptible` a click may still set the request, but the loop runs on.
      if (form_.flags.abort_request != shell::kAbortNone && arguments_.interruptible) return true;
    }
    return false;
  }

  // The plain form leaves its last frame on the window and in the display
  // buffer, at the origin even when it is a partial frame.
  void ShowLastFrame() {
    if (quick_ || entry_.frames.empty()) return;
    const std::optional<Picture> last = Decode(entry_.frames.back());
    if (!last) return;
    CopyWhole(*last, form_.screen.display_buffer, arguments_.x, arguments_.y);
    CopyWhole(*last, form_.screen.pb, arguments_.x, arguments_.y);
    PresentPB(form_);
  }

 private:
  // Offsets are relative to the entry. The read is not clipped to entry_size_, so callers check
  // table, sound and frame ranges themselves and take a short count as failure.
  std::size_t Read(std::uint64_t offset, std::span<std::uint8_t> destination) {
    return stream_->ReadAt(entry_offset_ + offset, destination);
  }

  // nullopt for a frame outside the entry, a short read or a bad JPEG; Show then skips that frame
  // and the schedule goes on. The range check comes before the resize, and frame_bytes_ is reused
  // from frame to frame.
  std::optional<Picture> Decode(const AnimationFrame& frame) {
    if (!archive::FrameDataInside(frame, entry_size_)) return std::nullopt;
    frame_bytes_.resize(frame.size);
    if (Read(frame.offset, frame_bytes_) != frame_bytes_.size()) return std::nullopt;
    return archive::DecodeJpeg(frame_bytes_);
  }

  void Show(const AnimationFrame& frame, bool at_own_position) {
    const std::optional<Picture> picture = Decode(frame);
    if (!picture) return;
    const std::int64_t x = at_own_position ? frame.x : 0;
    const std::int64_t y = at_own_position ? frame.y : 0;
    if (quick_) {
      // small_ keeps its pixels between frames, so a partial frame changes only its own area
      // before the whole picture is doubled again. Frame positions count in small pixels: a
      // partial frame at (10, 4) appears at (20, 8) from the command's position.
      DrawIntoQuad(*picture, small_, x, y);
      DoubleInterpolated(small_, large_);
      CopyQuadInto(large_, form_.screen.pb, arguments_.x, arguments_.y);
    } else {
      CopyWhole(*picture, form_.screen.pb, arguments_.x + x, arguments_.y + y);
    }
    PresentPB(form_);
  }

  // A sync frame after dropped frames: the key frames among the dropped ones,
  // walking back until the first partial frame.
  void CatchUp(std::uint64_t sync, std::uint64_t dropped) {
    // With sync 10 and three dropped frames this looks at 9, 8 and 7. The second bound keeps the
    // index from going below frame 0.
    for (std::uint64_t back = 1; back <= dropped && back <= sync; ++back) {
      const AnimationFrame& frame = entry_.frames[sync - back];
      if (frame.kind == archive::kPartialFrame) break;
      if (frame.kind == archive::kKeyFrame) Show(frame, false);
    }
  }

  TForm1& form_;
  const AnimationArguments arguments_;
  const bool quick_;
  std::uint64_t entry_offset_ = 0;
  std::uint64_t entry_size_ = 0;
  std::unique_ptr<sound::FileMusicSource> stream_;
  AnimationEntry entry_;
  std::vector<std::uint8_t> frame_bytes_;
  QuadPicture small_;
  QuadPicture large_;
  bool streaming_ = false;
  bool sound_started_ = false;
};

}  // namespace

void CommandAnim(TForm1& form, std::string_view arguments, bool quick) {
  const AnimationArguments parsed = ParseArguments(form, arguments);
  const archive::ArchiveIndex* index = &form.archives.animation;
  int entry = archive::FindEntry(*index, parsed.name);
  if (entry < 0) {
    index = &form.archives.animation2;
    entry = archive::FindEntry(*index, parsed.name);
  }
  if (entry < 0) return;

  // Declared before the player and the busy scope, so it is destroyed last: the buttons come back
  // only after the effect marks are cleared and the file is closed.
  PanelBusyMark panel(form);
  Player player(form, parsed, quick);
  if (!player.Open(*index, entry)) return;
  player.StartSound();
  // Clears any earlier abort request, so only clicks from here on can cut the animation short.
  EffectBusyScope busy(form);
  if (player.PlayFrames()) form.values.table.S(sys::kAnimationCutShort) = 1;
  // Also runs after a click, so a plain animation cut short still ends on its final picture.
  player.ShowLastFrame();
  player.StopSound();
}

}  // namespace vrd::render
