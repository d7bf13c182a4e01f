// Frame cost of the app: one whole headless frame (update, layout and drawing) of the app
// frame at a phone's two common pixel sizes, and start-up to the first drawn frame.
#include <benchmark/benchmark.h>
#include "bench/BenchApp.h"

namespace {

using App = BenchApp;

void BM_AppFrame(benchmark::State& state) {
    App app(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 10; ++i) app.Frame();  // start-up and the sprite cache warmed
    for (auto _ : state) app.Frame();
}
BENCHMARK(BM_AppFrame)->Args({450, 975})->Args({900, 1950})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        App app(450, 975);
        app.Frame();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
