// Reader costs: turning to a text-heavy lesson page, opening a lesson, and the Controller's
// start-up. Each runs on the real course content with an in-memory preference store.
#include <benchmark/benchmark.h>
#include <optional>
#include <string>
#include <vector>
#include <pugixml.hpp>
#include "bench/BenchApp.h"

namespace {

struct App : BenchApp {
    using BenchApp::BenchApp;
    // Runs the Controller's start-up and opens a lesson the way the lesson list does.
    void OpenLesson(const std::string& lesson) {
        Update();
        controller->subapp = Subapp::LESSONS;
        controller->LoadLesson(lesson);
        Update();
    }
};

size_t TextLength(pugi::xml_node node) {
    size_t n = node.type() == pugi::node_pcdata ? std::string(node.value()).size() : 0;
    for (pugi::xml_node child : node.children()) n += TextLength(child);
    return n;
}

bool HoldsDeal(pugi::xml_node node) {
    return static_cast<bool>(node.find_node([](pugi::xml_node n) { return std::string(n.name()) == "Deal"; }));
}

struct PagePick {
    std::string lesson;
    int page = -1;
    size_t text = 0;  // characters over the page and its two neighbours
};

// The page with two neighbours whose three pages carry the most text, over two lessons. Pages
// with a deal are left to the deal benchmarks, so this measures text, hands, auctions and quizzes.
PagePick FindTextHeavyPage(App& app) {
    PagePick best;
    for (const char* lesson : {"basics", "openings"}) {
        app.controller->LoadLesson(lesson);
        app.Update();
        const auto& pages = app.controller->pages;
        for (int n = 2; n + 1 < static_cast<int>(pages.size()); ++n) {
            if (HoldsDeal(pages[n - 1]) || HoldsDeal(pages[n]) || HoldsDeal(pages[n + 1])) continue;
            size_t text = TextLength(pages[n - 1]) + TextLength(pages[n]) + TextLength(pages[n + 1]);
            if (text > best.text) best = {lesson, n, text};
        }
    }
    return best;
}

// LoadPage (clearing the three columns and rendering the page and both neighbours) and the
// layout pass. The frame that frees the old elements and starts the new ones is not timed.
void BM_LoadPage(benchmark::State& state) {
    App app(450, 975);
    app.OpenLesson("basics");
    PagePick pick = FindTextHeavyPage(app);
    app.controller->LoadLesson(pick.lesson);
    app.Update();
    for (auto _ : state) {
        app.controller->LoadPage(pick.page);
        app.scene.Layout();
        state.PauseTiming();
        app.Update();
        state.ResumeTiming();
    }
    state.SetLabel(pick.lesson + " page " + std::to_string(pick.page) + ", " + std::to_string(pick.text) +
                   " chars over 3 pages");
}
BENCHMARK(BM_LoadPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page turn as the reader sees it: LoadPage, then the whole frame (deferred frees, the new
// elements' start-up, layout) and its drawing.
void BM_LoadPageFrame(benchmark::State& state) {
    App app(450, 975);
    app.OpenLesson("basics");
    PagePick pick = FindTextHeavyPage(app);
    app.controller->LoadLesson(pick.lesson);
    app.Update();
    for (auto _ : state) {
        app.controller->LoadPage(pick.page);
        app.Update();
        app.Draw();
    }
    state.SetLabel(pick.lesson + " page " + std::to_string(pick.page));
}
BENCHMARK(BM_LoadPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole LoadLesson("basics"): reading and parsing its documents, building the page list
// and chapter table, and rendering page 0 (the main page and its chapter list) and page 1.
// The frame that frees the previous page's elements is not timed.
void BM_OpenLesson(benchmark::State& state) {
    App app(450, 975);
    app.OpenLesson("basics");
    for (auto _ : state) {
        app.controller->LoadLesson("basics");
        state.PauseTiming();
        app.Update();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLesson)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading and parsing the "basics" documents and collecting their pages, without rendering:
// the Controller's own GetMainPageNode and GetPageNodes over the lesson folder. The parsed
// documents pile up in the open lesson, so a LoadLesson now and then (untimed) drops them.
void BM_ParseLesson(benchmark::State& state) {
    App app(450, 975);
    app.OpenLesson("basics");
    const std::string folder = "lessons/basics";
    std::vector<std::string> chapters;
    for (const std::string& name : app.resources.ListFolder(folder))
        if (name != "main") chapters.push_back(name);
    size_t pages = 0;
    int sinceReset = 0;
    for (auto _ : state) {
        pages = 1;
        benchmark::DoNotOptimize(app.controller->GetMainPageNode(folder));
        for (const std::string& name : chapters) pages += app.controller->GetPageNodes(folder, name).size();
        if (++sinceReset == 64) {
            state.PauseTiming();
            app.controller->LoadLesson("basics");
            app.Update();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::to_string(chapters.size() + 1) + " documents, " + std::to_string(pages) + " pages");
}
BENCHMARK(BM_ParseLesson)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Controller's start-up alone: the first frame after the scene is built, which loads every
// deal file, the hand diagrams, the glossary and both catalogs, and renders and lays out the
// home screen. Building and tearing down the scene, and drawing, are not timed.
void BM_ControllerStartup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<App> app(std::in_place, 450, 975);
        state.ResumeTiming();
        app->Update();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ControllerStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
