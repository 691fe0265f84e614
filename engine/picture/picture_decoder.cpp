#include "engine/picture/picture_decoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "engine/archive/bytes.h"
#include "engine/picture/lane_sums.h"
#include "platform/thread.h"

namespace vrd::archive {
namespace {

// Every stage buffer has this many spare bytes past its logical end, so copies
// may move whole 16-byte blocks and overshoot the last one.
constexpr std::size_t kSlack = 64;

// A group of eight dictionary items reads at most a control byte and eight
// literal runs (code byte + 40 bytes); a literal run reads 48 bytes where it
// needs 40, and a match code four where it needs at most three. A group
// writes at most eight matches of 4096 bytes. With this much input and output
// left, a group is decoded without checking each item.
constexpr std::size_t kGroupInputMargin = 1 + 8 * 41 + 16;
constexpr std::size_t kGroupOutputMargin = 8 * 4096;

// A run-length stream never needs more than three bytes per output byte (a
// one-byte run of count 1), so the intermediate data is capped there instead
// of allocating whatever a damaged M claims.
std::size_t IntermediateCap(std::size_t output_size) {
  return 3 * output_size + 4096;
}

// The most a stage can make of its input, so that a header promising more
// is refused before anything is allocated. The dictionary stage's best item
// is a long match of 4096 bytes from three code bytes (control bits only
// lower the ratio); the run-length stage's best is a run of 8192 four-byte
// units from six bytes. Pictures up to kAlwaysAcceptedBytes are decoded
// whatever their data, as damaged small pictures always were: they cost
// nothing.
constexpr std::size_t kLongestMatch = 4096;
constexpr std::size_t kLongestMatchCode = 3;
constexpr std::size_t kLongestRun = 8192 * 4;
constexpr std::size_t kLongestRunCode = 2 + 4;
constexpr std::size_t kAlwaysAcceptedBytes = 4096;

std::size_t MostGrowth(std::size_t input_size, std::size_t unit_out, std::size_t unit_in) {
  return (input_size + unit_in - 1) / unit_in * unit_out;
}

std::size_t MostDictionaryOutput(std::size_t input_size) {
  return MostGrowth(input_size, kLongestMatch, kLongestMatchCode);
}

std::size_t MostRunOutput(std::size_t intermediate_size) {
  return MostGrowth(intermediate_size, kLongestRun, kLongestRunCode);
}

struct StageResult {
  std::size_t produced;
  bool complete;
};

inline void Copy16(std::uint8_t* to, const std::uint8_t* from) {
  std::memcpy(to, from, 16);
}

// One 16-byte load, then one store: right even where the ranges overlap.
inline void Move16(std::uint8_t* to, const std::uint8_t* from) {
  std::uint8_t block[16];
  std::memcpy(block, from, 16);
  std::memcpy(to, block, 16);
}

// The smallest multiple of each distance below 16 that is at least 16.
constexpr std::uint8_t kPatternPeriod[16] = {0,  16, 16, 18, 16, 20, 18, 21,
                                             16, 18, 20, 22, 24, 26, 28, 30};

// Copies `length` bytes from `distance` bytes back with the meaning of a
// byte-by-byte copy (a short distance repeats the last bytes). The caller has
// checked distance <= bytes written; up to 15 bytes past `length` may be
// written (with bytes that later output overwrites).
inline void CopyMatch(std::uint8_t* out, std::size_t distance, std::size_t length) {
  const std::uint8_t* from = out - distance;
  if (distance >= 16) {
    for (std::size_t k = 0; k < length; k += 16) Copy16(out + k, from + k);
    return;
  }
  if (length <= distance) {  // the common short match: nothing it reads is its own output
    Move16(out, from);
    return;
  }
  // The pattern also repeats every multiple of `distance`; once the first
  // (period - distance) bytes are written, 16-byte blocks can be taken from
  // `period` back without overlapping themselves.
  const std::size_t period = kPatternPeriod[distance];
  const std::size_t head = std::min(length, period - distance);
  for (std::size_t k = 0; k < head; ++k) out[k] = from[k];
  for (std::size_t k = head; k < length; k += 16) Copy16(out + k, out + k - period);
}

inline std::size_t LongMatchLength(unsigned code) {
  switch (code) {
    case 255:
      return 4096;
    case 254:
      return 1024;
    case 253:
      return 256;
    default:
      return code + 3;
  }
}

// Where the fields of the three match codes sit in the first four code
// bytes read as one big-endian number, by the top two bits of the first byte:
// distance - 1 and the length's stored part are each a shift and a mask, so
// every kind is read with the same instructions. Which kind comes next is as
// good as random in a picture, and a mispredicted branch would cost more than
// the whole item.
struct MatchCodeFields {
  std::uint32_t distance_shift[4];
  std::uint32_t distance_mask[4];
  std::uint32_t length_shift[4];
  std::uint32_t length_mask[4];
  std::uint32_t length_base[4];
  std::uint32_t size[4];  // code bytes taken
};
constexpr MatchCodeFields kMatchCodeFields = {{26, 26, 20, 16}, {0x1F, 0x1F, 0x3FF, 0x3FFF},
                                              {24, 24, 16, 8},  {3, 3, 0xF, 0xFF},
                                              {2, 2, 3, 3},     {1, 1, 2, 3}};

// How often the dictionary stage tells a follower how far it has come: rarely
// enough that the two threads do not fight over the counter's cache line.
constexpr std::size_t kProgressStep = 64 * 1024;

// Decodes items into out[0, target). `out` has kSlack spare bytes.
StageResult DecodeDictionary(std::span<const std::uint8_t> input, std::uint8_t* out,
                             std::size_t target, std::atomic<std::size_t>* progress = nullptr) {
  const std::uint8_t* in = input.data();
  const std::size_t in_size = input.size();
  std::size_t i = 0;
  std::size_t o = 0;
  std::size_t published = 0;
  while (o < target) {
    if (in_size - i >= kGroupInputMargin && target - o >= kGroupOutputMargin) {
      // The control byte's bits, literal (0) or match (1), from the top.
      // Runs of literals are copied in one go: the count of leading zero bits
      // (capped by a sentinel at the group's end) says how many there are.
      std::uint32_t control = static_cast<std::uint32_t>(in[i++]) << 24;
      int items = 8;
      for (;;) {
        const int literals = __builtin_clz(control | (1u << (31 - items)));
        std::memcpy(out + o, in + i, 8);
        i += static_cast<std::size_t>(literals);
        o += static_cast<std::size_t>(literals);
        items -= literals;
        if (items == 0) break;
        control <<= literals + 1;
        --items;
        const unsigned u = in[i];
        if (u < 0x80 && (u & 3) == 3) [[unlikely]] {
          const std::size_t length = (u >> 2) + 9;
          Copy16(out + o, in + i + 1);
          Copy16(out + o + 16, in + i + 17);
          Copy16(out + o + 32, in + i + 33);
          i += length + 1;
          o += length;
          if (items == 0) break;
          continue;
        }
        std::uint32_t word;
        std::memcpy(&word, in + i, 4);
        word = __builtin_bswap32(word);
        const unsigned kind = u >> 6;
        const std::size_t distance = ((word >> kMatchCodeFields.distance_shift[kind]) &
                                      kMatchCodeFields.distance_mask[kind]) +
                                     1;
        std::size_t length =
            ((word >> kMatchCodeFields.length_shift[kind]) & kMatchCodeFields.length_mask[kind]) +
            kMatchCodeFields.length_base[kind];
        if (length > 255) [[unlikely]]
          length = LongMatchLength(static_cast<unsigned>(length - 3));
        i += kMatchCodeFields.size[kind];
        if (distance > o) return {o, false};
        if (distance >= 16 && length <= 32) [[likely]] {
          // Most matches: two blocks, the second one reading what the first wrote
          // where the distance is under 32, as a byte-by-byte copy would.
          Copy16(out + o, out + o - distance);
          Copy16(out + o + 16, out + o + 16 - distance);
        } else {
          CopyMatch(out + o, distance, length);
        }
        o += length;
        if (items == 0) break;
      }
      if (progress != nullptr && o - published >= kProgressStep) {
        progress->store(o, std::memory_order_release);
        published = o;
      }
      continue;
    }

    // Near the end of either buffer: the same items, each one checked.
    if (i >= in_size) return {o, false};
    unsigned control = in[i++];
    for (int item = 0; item < 8 && o < target; ++item, control <<= 1) {
      if (i >= in_size) return {o, false};
      if ((control & 0x80) == 0) {
        out[o++] = in[i++];
        continue;
      }
      const unsigned u = in[i++];
      std::size_t distance;
      std::size_t length;
      if (u < 0x80 && (u & 3) == 3) {
        const std::size_t wanted = (u >> 2) + 9;
        const std::size_t available = std::min(wanted, in_size - i);
        const std::size_t copied = std::min(available, target - o);
        std::memcpy(out + o, in + i, copied);
        i += copied;
        o += copied;
        if (available < wanted && o < target) return {o, false};
        continue;
      }
      if (u < 0x80) {
        distance = (u >> 2) + 1;
        length = (u & 3) + 2;
      } else if (u < 0xC0) {
        if (in_size - i < 1) return {o, false};
        const unsigned b = in[i++];
        distance = (((u & 0x3F) << 4) | (b >> 4)) + 1;
        length = (b & 0x0F) + 3;
      } else {
        if (in_size - i < 2) return {o, false};
        const unsigned b = in[i];
        const unsigned c = in[i + 1];
        i += 2;
        distance = (((u & 0x3F) << 8) | b) + 1;
        length = LongMatchLength(c);
      }
      if (distance > o) return {o, false};
      length = std::min(length, target - o);  // a match that runs past the end is cut there
      CopyMatch(out + o, distance, length);
      o += length;
    }
  }
  return {o, true};
}

// Writes `count` copies of the `unit`-byte value at `value`.
inline void FillRun(std::uint8_t* out, const std::uint8_t* value, std::size_t unit,
                    std::size_t count) {
  if (count == 0) return;
  if (unit == 1) {
    std::memset(out, *value, count);
    return;
  }
  for (std::size_t k = 0; k < unit; ++k) out[k] = value[k];
  CopyMatch(out + unit, unit, (count - 1) * unit);
}

// Expands in[0, in_size) into out[0, total). Both buffers have kSlack spare
// bytes, so literal copies may read and write whole 16-byte blocks.
StageResult DecodeRuns(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out,
                       std::size_t total) {
  std::size_t i = 0;
  std::size_t o = 0;
  while (o < total) {
    if (i >= in_size) return {o, false};
    const unsigned b = in[i++];
    if (b < 0x80) {
      const std::size_t wanted = b + 1;
      if (in_size - i >= wanted && total - o >= wanted) {
        for (std::size_t k = 0; k < wanted; k += 16) Copy16(out + o + k, in + i + k);
        i += wanted;
        o += wanted;
        continue;
      }
      const std::size_t available = std::min(wanted, in_size - i);
      const std::size_t copied = std::min(available, total - o);
      std::memcpy(out + o, in + i, copied);
      i += copied;
      o += copied;
      continue;  // input that ended shows at the top of the loop
    }
    if (in_size - i < 1) return {o, false};
    const unsigned c = in[i++];
    const std::size_t unit = ((b >> 5) & 3) + 1;
    std::size_t count = (((b & 0x1F) << 8) | c) + 1;
    if (in_size - i < unit) return {o, false};
    if (count * unit > total - o) count = (total - o) / unit;
    FillRun(out + o, in + i, unit, count);
    i += unit;
    o += count * unit;
  }
  return {o, true};
}

// Large pictures undo their differences on a second thread that follows the
// dictionary stage through the output, so the two stages overlap. It stays
// far enough behind that every byte it changes is out of reach of later
// matches (16,384 bytes back at most) and of the stage's overshooting copies.
// The thread is kept for the whole run: starting one per picture would cost
// about a twentieth of the decoding.
class DifferenceWorker {
 public:
  // The process's worker, or nullptr when no thread could be started.
  static DifferenceWorker* Get() {
    static DifferenceWorker worker;
    return worker.thread_.Running() ? &worker : nullptr;
  }

  // One picture at a time; false while another one has the worker.
  bool TryClaim() { return !busy_.exchange(true, std::memory_order_acquire); }

  void Start(std::uint8_t* bytes) {
    decoded_.store(0, std::memory_order_relaxed);
    done_.store(false, std::memory_order_relaxed);
    finished_.store(false, std::memory_order_relaxed);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      bytes_ = bytes;
      has_job_ = true;
    }
    wake_.notify_one();
  }

  std::atomic<std::size_t>* progress() { return &decoded_; }

  // The first `size` bytes are final differences: undo the rest, then let go.
  void Finish(std::size_t size) {
    decoded_.store(size, std::memory_order_release);
    done_.store(true, std::memory_order_release);
    finished_.wait(false, std::memory_order_acquire);
    busy_.store(false, std::memory_order_release);
  }

 private:
  static constexpr std::size_t kLag = 16384 + 256;

  DifferenceWorker() {
    // Without a second thread, pictures undo their differences after decoding.
    thread_.Start([this] { Run(); });
  }
  ~DifferenceWorker() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.Join();
  }

  void Run() {
    for (;;) {
      std::uint8_t* bytes = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return has_job_ || quit_; });
        if (quit_) return;
        has_job_ = false;
        bytes = bytes_;
      }
      Follow(bytes);
      finished_.store(true, std::memory_order_release);
      finished_.notify_one();
    }
  }

  void Follow(std::uint8_t* bytes) {
    LaneSums lanes;
    std::size_t applied = 0;
    for (;;) {
      const bool done = done_.load(std::memory_order_acquire);
      const std::size_t decoded = decoded_.load(std::memory_order_acquire);
      std::size_t end = decoded;
      if (!done) {
        end = decoded > kLag ? decoded - kLag : 0;
      }
      if (end > applied) {
        lanes.Apply(bytes + applied, end - applied);
        applied = end;
      } else if (done) {
        return;
      } else {
        platform::Thread::YieldProcessor();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint8_t* bytes_ = nullptr;
  bool has_job_ = false;
  bool quit_ = false;
  std::atomic<bool> busy_{false};
  std::atomic<std::size_t> decoded_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> finished_{false};
  platform::Thread thread_;
};

// The difference stage of one picture: on the worker while the dictionary
// stage runs when the worker is free, else all at once at the end.
class DifferenceFollower {
 public:
  static constexpr std::size_t kMinimumSize = 256 * 1024;

  explicit DifferenceFollower(std::uint8_t* bytes) : bytes_(bytes) {
    DifferenceWorker* worker = DifferenceWorker::Get();
    if (worker != nullptr && worker->TryClaim()) {
      worker_ = worker;
      worker_->Start(bytes);
    }
  }
  DifferenceFollower(const DifferenceFollower&) = delete;
  DifferenceFollower& operator=(const DifferenceFollower&) = delete;
  ~DifferenceFollower() { Finish(0); }

  // Where the dictionary stage reports its progress; nullptr when nobody follows.
  std::atomic<std::size_t>* progress() {
    return worker_ != nullptr ? worker_->progress() : nullptr;
  }

  // The first `size` bytes are final differences: undo the rest of them.
  void Finish(std::size_t size) {
    if (finished_) return;
    finished_ = true;
    if (worker_ != nullptr) {
      worker_->Finish(size);
    } else {
      UndoDifferences(bytes_, size);
    }
  }

 private:
  std::uint8_t* bytes_;
  DifferenceWorker* worker_ = nullptr;
  bool finished_ = false;
};

}  // namespace

std::optional<DecodedPicture> DecodePicture(std::span<const std::uint8_t> entry,
                                            const PictureDecodeLimits& limits) {
  if (entry.size() < kPictureHeaderSize) return std::nullopt;
  const std::uint8_t flags = entry[2];
  const std::uint8_t bytes_per_pixel = entry[3];
  const std::uint32_t compressed_size = ReadLe32(entry, 4);
  const std::uint32_t intermediate_size = ReadLe32(entry, 8);
  const int width = ReadLe16(entry, 12);
  const int height = ReadLe16(entry, 14);
  if (bytes_per_pixel != 3) return std::nullopt;
  const std::size_t pixel_count =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixel_count > limits.max_pixels) return std::nullopt;
  const std::size_t output_size = pixel_count * 3;

  // Data shorter than C: decode what is there.
  const std::span<const std::uint8_t> input =
      entry.subspan(kPictureHeaderSize,
                    std::min<std::size_t>(compressed_size, entry.size() - kPictureHeaderSize));
  const bool runs_follow = (flags & kRunLengthFlag) != 0;
  const std::size_t most_dictionary = MostDictionaryOutput(input.size());
  const std::size_t intermediate_target = std::min(
      {static_cast<std::size_t>(intermediate_size), IntermediateCap(output_size), most_dictionary});
  const std::size_t most_output =
      runs_follow ? MostRunOutput(intermediate_target) : most_dictionary;
  if (output_size > std::max(most_output, kAlwaysAcceptedBytes)) return std::nullopt;

  DecodedPicture result;
  try {
    std::vector<std::uint8_t> output(output_size + kSlack);
    if (runs_follow) {
      const std::size_t target = intermediate_target;
      std::vector<std::uint8_t> intermediate(target + kSlack);
      const StageResult dictionary = DecodeDictionary(input, intermediate.data(), target);
      const StageResult runs =
          DecodeRuns(intermediate.data(), dictionary.produced, output.data(), output_size);
      // Overshooting block copies may have left bytes past the stopping point.
      std::fill(output.begin() + static_cast<std::ptrdiff_t>(runs.produced), output.end(), 0);
      result.complete = runs.complete;
    } else {
      const bool differences = (flags & kDifferenceFlag) != 0;
      std::optional<DifferenceFollower> follower;
      if (differences && output_size >= DifferenceFollower::kMinimumSize) {
        follower.emplace(output.data());
      }
      const StageResult dictionary = DecodeDictionary(input, output.data(), output_size,
                                                      follower ? follower->progress() : nullptr);
      std::fill(output.begin() + static_cast<std::ptrdiff_t>(dictionary.produced), output.end(), 0);
      result.complete = dictionary.complete;
      if (follower) {
        follower->Finish(output_size);
      } else if (differences) {
        UndoDifferences(output.data(), output_size);
      }
    }
    if ((flags & kRunLengthFlag) != 0 && (flags & kDifferenceFlag) != 0) {
      UndoDifferences(output.data(), output_size);
    }
    output.resize(output_size);
    result.picture.width = width;
    result.picture.height = height;
    result.picture.pixels = std::move(output);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // refused like any other picture that cannot be held
  }
  return result;
}

}  // namespace vrd::archive
