// Feeds arbitrary bytes to the expression, condition and assignment evaluators
// over values whose indirect references point inside, at the edges of and
// outside the value table. The sanitizers catch reads or writes past a table
// and any signed overflow in the arithmetic.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/script/expression.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::int32_t kPointers[] = {-1, 0, 999, 2199, 2500, 3009, 3010, INT_MIN, INT_MAX, 1000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vrd::script::ScriptValues values;
  vrd::shell::EngineRandom random;
  random.Seed(static_cast<std::uint32_t>(size));
  for (int i = 0; i < static_cast<int>(std::size(kPointers)); ++i) values.table.V(i) = kPointers[i];
  int panel_refreshes = 0;
  const vrd::script::ExpressionContext context{values, random, [&] { ++panel_refreshes; }};

  const vrd::script::ExpressionScan scan = vrd::script::ScanExpr(context, text);
  Check(scan.stop <= size);
  const std::uint32_t state = random.state();
  random.Seed(static_cast<std::uint32_t>(size));
  Check(vrd::script::EvalExpr(context, text) == scan.value);
  Check(random.state() == state);

  vrd::script::EvalCondition(context, text);
  vrd::script::ExecAssign(context, text);
  // Every statement needs at least one byte, so each can refresh the panel once.
  Check(panel_refreshes <= static_cast<int>(size));
  return 0;
}
