// Saving and loading an all-presets file, the largest preset file: the whole path through the
// tree, the printed text, the scramble and the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/FactoryPreset.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "view/core/JsonPresetFile.h"

namespace {

// In memory when the machine has a tmpfs: the save flushes its file to disk before the rename,
// and the disk's flush time is not the program's. The process's own file: another run at the same
// time removes its file when it ends.
std::string BenchPath() {
  const std::filesystem::path dir = std::filesystem::is_directory("/dev/shm")
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path();
  return (dir / ("lumora-bench-" + std::to_string(getpid()) + "-all.qwha")).string();
}

// What a user's file holds: the factory presets, every output band set as after the factory
// defaults. The bare start-up image still has output bands at 0 Hz, which no file may hold, and
// its load is refused. Locked with a password, since the masked path is the longer one.
void FactoryState() {
  InitData();
  lumora::model::LoadFactoryPresets();
  g_bDataLocked = true;
  g_strLockPassword = "123456";
}

void BM_AllPresetsSave(benchmark::State& state) {
  FactoryState();
  CJsonPresetFile file;
  const std::string path = BenchPath();
  for (auto _ : state)
    if (!file.SaveAllPresets(path)) state.SkipWithError("save failed");
  std::filesystem::remove(path);
  lumora::model::ResetGlobals();
}
BENCHMARK(BM_AllPresetsSave)->Unit(benchmark::kMillisecond);

void BM_AllPresetsLoad(benchmark::State& state) {
  FactoryState();
  CJsonPresetFile file;
  const std::string path = BenchPath();
  if (!file.SaveAllPresets(path)) state.SkipWithError("save failed");
  for (auto _ : state)
    if (!file.LoadAllPresets(path)) state.SkipWithError("load failed");
  std::filesystem::remove(path);
  lumora::model::ResetGlobals();
}
BENCHMARK(BM_AllPresetsLoad)->Unit(benchmark::kMillisecond);

}  // namespace
