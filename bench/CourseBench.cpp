// Whole-app costs at a large phone's pixel size (1440 x 3200), each read against the floor:
// painting one cached full-screen image, the least a drawn frame can cost. Each benchmark
// paints the floor again in its own run, among its frames where it can, and gives its figures
// as multiples of it (x_...).
//   BM_Floor        the floor itself
//   BM_IdleFrame    a frame of a settled lesson page in which nothing changes
//   BM_CourseWalk   every page of every lesson turned with the right-arrow key, 30 frames a
//                   page, saving to a real file; between pages the walk waits for the save
//                   to reach the disk, as a reader's pause would let it. The floor is painted
//                   before each lesson, not between its pages: its two screens (37 MB) would
//                   push the app out of the processor's cache before every turn, which no
//                   reader's pause does. Figures: the turn's frame,
//                   the frame after it (which builds the neighbour pages), the whole turn
//                   (the frames until the window would sleep: the first that draws nothing
//                   with nothing moving), worst frame, p99, the share of frames drawn, and
//                   the resident memory after the walk
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "bench/BenchApp.h"
#include "engine/SpriteCache.h"

namespace {

constexpr int W = 1440, H = 3200;

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// This thread's processor time: what a frame cost it, without the time others took the core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ResidentMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

void BM_Floor(benchmark::State& state) {
    Floor floor(W, H);
    for (auto _ : state) floor.Paint();
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleFrame(benchmark::State& state) {
    BenchApp app(W, H);
    app.Update();
    app.controller->subapp = Subapp::LESSONS;
    app.controller->LoadLesson("basics");
    app.controller->LoadPage(2);
    for (int i = 0; i < 120; ++i) app.WindowFrame();
    const double floor = FloorMs(W, H);
    int drawn = 0;
    auto a = std::chrono::steady_clock::now();
    for (auto _ : state) drawn += app.WindowFrame() ? 1 : 0;
    const double ms = Ms(a, std::chrono::steady_clock::now()) / static_cast<double>(state.iterations());
    state.counters["drawn"] = drawn;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = ms / floor;
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A preference file in a folder of its own under the system's temporary folder ($TMPDIR),
// removed afterwards, so two runs on one machine never share one.
struct TempPrefs {
    std::filesystem::path dir;
    TempPrefs() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dovreth-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror(("mkdtemp " + tmpl).c_str());
            std::abort();
        }
        dir = tmpl;
    }
    ~TempPrefs() { std::filesystem::remove_all(dir); }
};

void BM_CourseWalk(benchmark::State& state) {
    for (auto _ : state) {
        TempPrefs tmp;
        auto prefs = std::make_unique<engine::PreferenceStore>((tmp.dir / "prefs.json").string());
        prefs->UseBackgroundWriter();  // as the app runs it
        BenchApp app(W, H);
        app.scene.prefs = prefs.get();
        app.Update();
        std::vector<double> frames, turns, nexts, wholeTurns, turnsCpu;
        int settled = 0;
        auto floor = std::make_unique<Floor>(W, H);
        int drawn = 0, pages = 0;
        for (const Lesson& lesson : std::vector<Lesson>(app.controller->lessons)) {
            if (lesson.comingSoon) continue;
            for (int k = 0; k < 30; ++k) floor->Paint();
            app.controller->subapp = Subapp::LESSONS;
            app.controller->LoadLesson(lesson.path);
            app.controller->LoadPage(0);
            // Opening the lesson, untimed: the walk times the turns. A reader reads the first
            // page before turning it, so the opening runs its 30 frames as every page does, and
            // its save reaches the disk as every page's does before the next turn.
            for (int f = 0; f < 30; ++f) app.WindowFrame();
            app.scene.prefs->WaitForWrites();
            const int count = static_cast<int>(app.controller->pages.size());
            for (int page = 1; page < count; ++page) {
                ++pages;
                double whole = 0;
                bool asleep = false;
                for (int f = 0; f < 30; ++f) {
                    engine::InputState in;
                    if (f == 0) in.keyDown[static_cast<int>(engine::Key::Right)] = true;
                    auto a = std::chrono::steady_clock::now();
                    const double cpu = ThreadCpuMs();
                    const bool drew = app.WindowFrame(in);
                    drawn += drew ? 1 : 0;
                    double ms = Ms(a, std::chrono::steady_clock::now());
                    if (f == 0) turnsCpu.push_back(ThreadCpuMs() - cpu);
                    frames.push_back(ms);
                    // The turn's frames are those the window runs before it sleeps: up to
                    // the first that draws nothing with nothing left moving.
                    if (!asleep) whole += ms;
                    if (!asleep && !drew && app.scene.Idle()) {
                        asleep = true;
                        ++settled;
                    }
                    if (f == 0) turns.push_back(ms);
                    if (f == 1) nexts.push_back(ms);
                }
                wholeTurns.push_back(whole);
                app.scene.prefs->WaitForWrites();
            }
        }
        prefs.reset();  // waits for the last save
        const double floorMs = floor->Median();
        floor.reset();  // its two screens are the benchmark's, not the app's
        state.counters["floor_ms"] = floorMs;
        state.counters["pages"] = pages;
        state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end());
        // The first turn draws the course's artwork and glyphs for the first time.
        state.counters["worst_later_ms"] = *std::max_element(frames.begin() + 30, frames.end());
        state.counters["p99_ms"] = Percentile(frames, 0.99);
        state.counters["turn_median_ms"] = Percentile(turns, 0.5);
        state.counters["turn_worst_ms"] = *std::max_element(turns.begin(), turns.end());
        state.counters["turn_cpu_median_ms"] = Percentile(turnsCpu, 0.5);
        state.counters["next_median_ms"] = Percentile(nexts, 0.5);
        state.counters["next_worst_ms"] = *std::max_element(nexts.begin(), nexts.end());
        state.counters["whole_turn_median_ms"] = Percentile(wholeTurns, 0.5);
        state.counters["whole_turn_p90_ms"] = Percentile(wholeTurns, 0.9);
        state.counters["settled_share"] = static_cast<double>(settled) / pages;
        state.counters["x_turn"] = Percentile(turns, 0.5) / floorMs;
        state.counters["x_next"] = Percentile(nexts, 0.5) / floorMs;
        state.counters["x_whole_turn"] = Percentile(wholeTurns, 0.5) / floorMs;
        state.counters["x_whole_turn_p90"] = Percentile(wholeTurns, 0.9) / floorMs;
        state.counters["drawn_share"] = static_cast<double>(drawn) / frames.size();
        state.counters["rss_mb"] = ResidentMb();
        state.counters["sprite_cache_mb"] = engine::SpriteCache::Bytes() / 1048576.0;
    }
}
BENCHMARK(BM_CourseWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
