/*
 * Searches for the code sequences whose decoded samples come closest to the source in squared
 * error. Layer t holds the best decoder states after t samples of a chunk; each state offers its
 * candidate codes to later layers, and links back to the state it came from. At the end of a chunk
 * TraceBack turns the best final state into codes, and its predictor starts the next chunk. Byte
 * codes and single block codes advance one layer, runs several. GreedyByteError keeps just one
 * state and returns only the error, for comparing multipliers.
 */
#include "tools/vrdtool/wady_trellis.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/sound/wady_tables.h"

namespace vrd::tool {
namespace {

using sound::ApplyBlockSingle;
using sound::ApplyByteCode;

// The search commits to its best path every this many samples, which bounds
// its memory; a path cut there loses almost nothing.
constexpr std::size_t kChunk = 4096;

// A predictor change, already scaled by the multiplier, and the lowest table code that produces
// it.
struct Delta {
  int value;
  std::uint8_t code;
};

// The distinct deltas of a table, sorted, for nearest-value look-ups.
template <std::size_t N>
std::vector<Delta> SortedDeltas(const std::array<std::int16_t, N>& table, int multiplier) {
  std::vector<Delta> deltas;
  for (std::size_t code = 0; code < N; ++code) {
    const int value = table[code] * multiplier;
    // Duplicates are dropped because ForNearDeltas counts neighbours by position; a repeated value
    // would take the place of a different one.
    if (std::none_of(deltas.begin(), deltas.end(),
                     [&](const Delta& d) { return d.value == value; })) {
      deltas.push_back({value, static_cast<std::uint8_t>(code)});
    }
  }
  std::sort(deltas.begin(), deltas.end(),
            [](const Delta& a, const Delta& b) { return a.value < b.value; });
  return deltas;
}

// Calls `use` with the codes of the two deltas on either side of `wanted`.
template <typename Use>
void ForNearDeltas(const std::vector<Delta>& deltas, int wanted, Use&& use) {
  // Finds the first delta not below `wanted`, then takes up to two before it and two from it on.
  // With deltas -8, -4, 0, 4, 8, 12 and 3 wanted, that is -4, 0, 4 and 8. Past either end of the
  // table only the two outermost remain.
  const auto above = std::lower_bound(deltas.begin(), deltas.end(), wanted,
                                      [](const Delta& d, int v) { return d.value < v; });
  const auto first = above - std::min<std::ptrdiff_t>(2, above - deltas.begin());
  const auto last = above + std::min<std::ptrdiff_t>(2, deltas.end() - above);
  for (auto it = first; it != last; ++it) use(it->code);
}

// Plain division rounds toward zero, which would pick the wrong neighbours for negative samples:
// FloorDiv(-5, 4) is -2, not -1. The divisor must be positive.
int FloorDiv(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Calls `use` with the absolute codes on either side of `wanted`: predictor
// values k x `step` for k in [low, high].
template <typename Use>
void ForNearAbsolutes(int wanted, int step, int low, int high, Use&& use) {
  // For 1000 and a step of 512, k is 1, giving 512 and 1024. For 32767, k is 63 and candidate 64
  // is out of range, so only 32256 is offered. With the ranges used here, k itself is valid for
  // every 16-bit sample, so at least one candidate exists.
  const int k = FloorDiv(wanted, step);
  for (int candidate = k; candidate <= k + 1; ++candidate) {
    if (candidate >= low && candidate <= high) use(candidate);
  }
}

// Widens before multiplying: two 16-bit values can differ by 65535, whose square does not fit in
// 32 bits.
std::int64_t Square(int value) {
  return static_cast<std::int64_t>(value) * value;
}

// One surviving decoder state of the search and how it was reached.
struct Node {
  std::int16_t predictor;
  // Squared error since the start of the chunk, not of the whole sound.
  std::int64_t error;
  std::uint32_t bytes;       // coded size so far, the tie-breaker
  std::uint32_t from_layer;  // samples produced before the last code
  // Position in the nodes of `from_layer`. It stays valid because a layer receives no more offers
  // once its own states are being extended.
  std::uint16_t from_index;
  std::uint16_t code;  // one byte, or a two-byte run word
  bool run;
};

// Orders nodes best first, so max_element finds the worst of a layer and min_element the best.
bool Better(const Node& a, const Node& b) {
  return a.error != b.error ? a.error < b.error : a.bytes < b.bytes;
}

// The best `beam` states reaching one number of samples, at most one per
// predictor value.
class Layer {
 public:
  void Reset(std::size_t beam) {
    nodes_.clear();
    beam_ = beam;
  }
  const std::vector<Node>& nodes() const { return nodes_; }
  // The error a newcomer may not exceed. A layer with free places sets no limit; in a full one an
  // equal error can still win by having fewer bytes.
  std::int64_t Bound() const {
    if (nodes_.size() < beam_) return std::numeric_limits<std::int64_t>::max();
    return std::max_element(nodes_.begin(), nodes_.end(), Better)->error;
  }
  // Two states with the same predictor can be continued in exactly the same ways, so only the
  // better is worth a place. The others are then free for different predictor values.
  void Offer(const Node& node) {
    for (Node& kept : nodes_) {
      if (kept.predictor == node.predictor) {
        if (Better(node, kept)) kept = node;
        return;
      }
    }
    if (nodes_.size() < beam_) {
      nodes_.push_back(node);
      return;
    }
    auto worst = std::max_element(nodes_.begin(), nodes_.end(), Better);
    if (Better(node, *worst)) *worst = node;
  }
  const Node& Best() const { return *std::min_element(nodes_.begin(), nodes_.end(), Better); }

 private:
  std::vector<Node> nodes_;
  std::size_t beam_ = 1;
};

// Follows the back links from the best state of the last layer; returns the
// codes in order.
std::vector<const Node*> TraceBack(const std::vector<Layer>& layers, std::size_t last) {
  // A node in layer 12 with `from_layer` 4 stands for one code covering eight samples. The
  // returned pointers refer to the layers' own storage, so they must be used before any layer is
  // reset.
  std::vector<const Node*> path;
  const Node* node = &layers[last].Best();
  std::size_t layer = last;
  while (layer > 0) {
    path.push_back(node);
    layer = node->from_layer;
    node = &layers[layer].nodes()[node->from_index];
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::vector<std::uint8_t> SearchByteCodes(std::span<const std::int16_t> channel, int multiplier,
                                          int beam) {
  const auto deltas = SortedDeltas(sound::kWadyByteDeltas, multiplier);
  std::vector<std::uint8_t> codes;
  codes.reserve(channel.size());
  std::vector<Layer> layers(kChunk + 1);
  std::int16_t start = 0;
  for (std::size_t begin = 0; begin < channel.size(); begin += kChunk) {
    const std::size_t length = std::min(kChunk, channel.size() - begin);
    layers[0].Reset(1);
    // The chunk starts from a single state, the predictor the decoder will have there, with the
    // error counted from 0 again.
    layers[0].Offer({start, 0, 0, 0, 0, 0, false});
    for (std::size_t t = 0; t < length; ++t) {
      const int wanted = channel[begin + t];
      Layer& next = layers[t + 1];
      next.Reset(static_cast<std::size_t>(std::max(beam, 1)));
      const auto& nodes = layers[t].nodes();
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        auto offer = [&](std::uint8_t code) {
          const std::int16_t predictor = ApplyByteCode(node.predictor, code, multiplier);
          next.Offer({predictor, node.error + Square(wanted - predictor), 0,
                      static_cast<std::uint32_t>(t), static_cast<std::uint16_t>(i), code, false});
        };
        ForNearDeltas(deltas, wanted - node.predictor, offer);
        // Absolute codes set the top bit and keep k in the low seven as two's complement: k = -2
        // gives 0xFE, predictor -1024.
        ForNearAbsolutes(wanted, 512, -64, 63,
                         [&](int k) { offer(static_cast<std::uint8_t>(0x80 | (k & 0x7F))); });
      }
    }
    for (const Node* node : TraceBack(layers, length))
      codes.push_back(static_cast<std::uint8_t>(node->code));
    // The next chunk must go on from the state the emitted codes lead to, or its predictions would
    // drift from what is decoded.
    start = layers[length].Best().predictor;
  }
  return codes;
}

// Takes the nearest candidate for each sample and carries its predictor on, with no layers or
// codes kept. It offers the same candidates as SearchByteCodes, so the errors of different
// multipliers are a fair guide to that search.
std::int64_t GreedyByteError(std::span<const std::int16_t> channel, int multiplier) {
  const auto deltas = SortedDeltas(sound::kWadyByteDeltas, multiplier);
  std::int16_t predictor = 0;
  std::int64_t total = 0;
  for (const std::int16_t sample : channel) {
    std::int64_t best_error = std::numeric_limits<std::int64_t>::max();
    std::int16_t best = predictor;
    auto offer = [&](std::uint8_t code) {
      const std::int16_t candidate = ApplyByteCode(predictor, code, multiplier);
      const std::int64_t error = Square(sample - candidate);
      if (error < best_error) best_error = error, best = candidate;
    };
    ForNearDeltas(deltas, sample - predictor, offer);
    ForNearAbsolutes(sample, 512, -64, 63,
                     [&](int k) { offer(static_cast<std::uint8_t>(0x80 | (k & 0x7F))); });
    predictor = best;
    total += best_error;
  }
  return total;
}

void SearchBlockCodes(std::span<const std::int16_t> samples, std::int16_t start, bool allow_runs,
                      int beam, BlockCodes& codes) {
  const auto deltas = SortedDeltas(sound::kWadyBlockDeltas, 1);
  const auto beam_size = static_cast<std::size_t>(std::max(beam, 1));
  std::vector<Layer> layers(kChunk + 1);
  for (std::size_t begin = 0; begin < samples.size(); begin += kChunk) {
    const std::size_t length = std::min(kChunk, samples.size() - begin);
    const std::int16_t* x = samples.data() + begin;
    layers[0].Reset(1);
    layers[0].Offer({start, 0, 0, 0, 0, 0, false});
    // All layers are cleared up front, not one at a time, since runs offer states to layers well
    // ahead of the current one.
    for (std::size_t t = 1; t <= length; ++t) layers[t].Reset(beam_size);
    for (std::size_t t = 0; t < length; ++t) {
      const auto& nodes = layers[t].nodes();
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node node = nodes[i];
        const auto from = static_cast<std::uint32_t>(t);
        const auto index = static_cast<std::uint16_t>(i);
        auto offer_single = [&](std::uint8_t value) {
          // The low bit is 1 for a single code and 0 for a run word, which tells them apart. An
          // absolute k = 1, predictor 1024, has the value 0x41 and is stored as 0x83.
          const auto first_byte = static_cast<std::uint8_t>((value << 1) | 1);
          const std::int16_t predictor = ApplyBlockSingle(node.predictor, first_byte);
          layers[t + 1].Offer({predictor, node.error + Square(x[t] - predictor), node.bytes + 1,
                               from, index, first_byte, false});
        };
        ForNearDeltas(deltas, x[t] - node.predictor, offer_single);
        ForNearAbsolutes(x[t], 1024, -32, 31, [&](int k) {
          offer_single(static_cast<std::uint8_t>(0x40 | (k & 0x3F)));
        });
        if (!allow_runs) continue;
        for (std::size_t r = 0; r < sound::kWadyRunLengths.size(); ++r) {
          const auto run = static_cast<std::size_t>(sound::kWadyRunLengths[r]);
          // A run may not cross the end of the chunk. Leaving the loop here relies on the lengths
          // being in ascending order.
          if (t + run > length) break;
          Layer& target_layer = layers[t + run];
          const int end = x[t + run - 1];
          // A run's end value is a multiple of 16, so the two around the last sample are tried:
          // 992 and 1008 for 1000. Near the top both are held at 32752, the largest multiple that
          // fits 16 bits, and the second is skipped.
          const int low = std::clamp(FloorDiv(end, 16) * 16, -32768, 32752);
          const int high = std::min(low + 16, 32752);
          for (const int target : {low, high}) {
            if (target == high && high == low) continue;
            // Read again for each target, because the offer just made may have tightened it.
            const std::int64_t bound = target_layer.Bound();
            std::int64_t error = node.error;
            std::size_t k = t;
            sound::ForEachRampSample(node.predictor, static_cast<std::int16_t>(target),
                                     static_cast<int>(run), [&](std::int16_t sample) {
                                       error += Square(x[k++] - sample);
                                       return error <= bound;
                                     });
            // The ramp is given up once its error passes the bound, leaving `k` short of the run's
            // end. The second test catches a ramp that passes it only on its last sample.
            if (k < t + run || error > bound) continue;
            // The target's low four bits are 0, which leaves room for the length's index above the
            // zero marker bit: target 992 with index 2 gives 0x03E4, stored as E4 03.
            const auto word = static_cast<std::uint16_t>((target & 0xFFF0) | (r << 1));
            target_layer.Offer({static_cast<std::int16_t>(target), error, node.bytes + 2, from,
                                index, word, true});
          }
        }
      }
    }
    for (const Node* node : TraceBack(layers, length)) {
      codes.bytes.push_back(static_cast<std::uint8_t>(node->code));
      if (node->run) codes.bytes.push_back(static_cast<std::uint8_t>(node->code >> 8));
      // Counts codes, not bytes or samples: a run adds two bytes but one to the count.
      ++codes.count;
    }
    start = layers[length].Best().predictor;
  }
}

}  // namespace vrd::tool
