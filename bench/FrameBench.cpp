// Frame cost of the app: one whole headless frame (update, layout and drawing) of the app
// frame at a phone's two common pixel sizes, and start-up to the first drawn frame.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "scene/SceneBuilder.h"

namespace {

struct App {
    engine::PreferenceStore prefs;  // in memory: nothing is written
    engine::Resources resources{DOVRETH_SOURCE_DIR "/resources"};
    engine::Scene scene;
    cairo_surface_t* surface;
    App(int w, int h) : scene(w, h) {
        engine::Log::SetQuiet(true);
        scene.prefs = &prefs;
        scene.resources = &resources;
        BuildScene(scene);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    ~App() { cairo_surface_destroy(surface); }
    void Frame() {
        scene.Frame(engine::InputState{}, 1.0f / 60);
        cairo_t* cr = cairo_create(surface);
        scene.Draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
};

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
