// Lookup and line-fetch costs: the linear index search against the size of a
// large archive, and fetching every line of a full-size script.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/archive/archive_index.h"
#include "engine/script/script_loader.h"

namespace {

// The three vectors grow together, so one index describes one entry. Offsets and sizes stay zero
// because only the search by name is timed.
vrd::archive::ArchiveIndex MakeIndex(int count) {
  vrd::archive::ArchiveIndex index;
  for (int i = 0; i < count; ++i) {
    index.names.push_back("PIC" + std::to_string(i));
    index.offsets.push_back(0);
    index.sizes.push_back(0);
  }
  return index;
}

void BM_FindEntryLastOfMany(benchmark::State& state) {
  const auto index = MakeIndex(static_cast<int>(state.range(0)));
  // The name added last, for example "pic499" of 500, so a search from the front passes every
  // other entry. It is lower case while the index holds upper case, so a hit depends on the lookup
  // ignoring case.
  const std::string wanted = "pic" + std::to_string(state.range(0) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(vrd::archive::FindEntry(index, wanted));
}
BENCHMARK(BM_FindEntryLastOfMany)->Arg(500)->Arg(5000);

void BM_FetchEveryLineOfAFullScript(benchmark::State& state) {
  vrd::script::ScriptState script;
  script.AllocateBuffers();
  for (int i = 0; i < vrd::script::kScriptCapacity; ++i) {
    // Lines of 39 letters, each closed by a zero byte.
    script.script_buffer[i] = (i % 40 == 39) ? 0 : 'a';
  }
  script.script_size = vrd::script::kScriptCapacity;
  for (auto _ : state) {
    // Without the rewind, later iterations would start at the end of the script.
    script.script_pos = 0;
    while (vrd::script::FetchLine(script)) {
    }
  }
  state.SetBytesProcessed(state.iterations() * vrd::script::kScriptCapacity);
}
BENCHMARK(BM_FetchEveryLineOfAFullScript);

}  // namespace
