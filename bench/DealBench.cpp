// Card-table costs: whole frames while a lesson page's deal plays its 52 cards, building a
// page that holds a deal, and the frames of a stepped hand diagram.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <pugixml.hpp>
#include "bench/BenchApp.h"
#include "app/Controller.h"
#include "app/Deal.h"
#include "app/HandDiagram.h"
#include "app/HandDiagramData.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/VerticalLayoutGroup.h"

namespace {

struct App : BenchApp {
    App(int w, int h) : BenchApp(w, h) {
        Update();  // the Controller's start-up
        controller->subapp = Subapp::LESSONS;
    }
    // Opens a lesson page and runs the frame that starts its elements.
    void OpenPage(const std::string& lesson, int page) {
        if (controller->curLesson != lesson) controller->LoadLesson(lesson);
        controller->LoadPage(page);
        Update();
    }
    // The playing deal: the neighbour columns' deals sit under the current page's object too,
    // but are marked offscreen.
    Deal* CurrentDeal() const {
        for (Deal* deal : controller->curPageLayout->gameObject()->GetComponentsInChildren<Deal>())
            if (!deal->offscreen) return deal;
        return nullptr;
    }
};

int CountDeals(pugi::xml_node node) {
    int n = std::string(node.name()) == "Deal" ? 1 : 0;
    for (pugi::xml_node child : node.children()) n += CountDeals(child);
    return n;
}

bool PlaysWholeDeal(pugi::xml_node page) {
    for (pugi::xml_node deal : page.children("Deal"))
        if (deal.attribute("end").as_int() == 52) return true;
    return false;
}

struct PagePick {
    std::string lesson;
    int page = -1;
};

// The first page with both neighbours that matches, over the course's lessons in order.
template <class Match>
PagePick FindPage(App& app, Match match) {
    for (const char* lesson : {"basics", "openings", "responses"}) {
        app.OpenPage(lesson, 0);
        const auto& pages = app.controller->pages;
        for (int n = 2; n + 1 < static_cast<int>(pages.size()); ++n)
            if (match(pages, n)) return {lesson, n};
    }
    return {};
}

// Whole frames as the window runs them (update, layout, and drawing when something changed)
// while a deal plays from its first card to its last, with the neighbour pages built off
// screen. A finished deal is reopened, untimed. Against the floor: the mean frame, the drawn
// frames alone (a card on its way) and the worst.
void BM_DealFrame(benchmark::State& state) {
    App app(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PagePick pick = FindPage(app, [](const auto& pages, int n) { return PlaysWholeDeal(pages[n]); });
    if (pick.page < 0) {
        state.SkipWithError("no page plays a whole deal");
        return;
    }
    app.OpenPage(pick.lesson, pick.page);
    for (int i = 0; i < 10; ++i) app.Frame();  // the sprite cache warmed
    Floor floor(app.W, app.H);
    floor.Paint();  // a run too short to reach the first paint among its frames still has a floor
    int reopened = 0, worstAt = -1;
    double worst = 0;
    std::vector<double> all, drawnMs;
    all.reserve(state.max_iterations);
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        const bool drew = app.WindowFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        all.push_back(ms);
        if (drew) drawnMs.push_back(ms);
        if (ms > worst) {
            worst = ms;
            Deal* d = app.CurrentDeal();
            worstAt = d ? d->cardNum : -1;
        }
        if (all.size() % 50 == 0) {
            state.PauseTiming();
            floor.Paint();
            state.ResumeTiming();
        }
        Deal* deal = app.CurrentDeal();
        if (!deal || deal->cardNum >= deal->end) {
            state.PauseTiming();
            app.OpenPage(pick.lesson, pick.page);
            // The page's first drawing and its neighbours' building are a turn's, not the deal's.
            app.WindowFrame();
            app.WindowFrame();
            ++reopened;
            state.ResumeTiming();
        }
    }
    Deal* deal = app.CurrentDeal();
    state.counters["drawn_share"] =
        benchmark::Counter(static_cast<double>(drawnMs.size()), benchmark::Counter::kAvgIterations);
    double sum = 0;
    for (double ms : all) sum += ms;
    state.counters["floor_ms"] = floor.Median();
    state.counters["x_mean"] = all.empty() ? 0 : sum / all.size() / floor.Median();
    state.counters["x_drawn_median"] = Percentile(drawnMs, 0.5) / floor.Median();
    state.counters["x_drawn_p99"] = Percentile(drawnMs, 0.99) / floor.Median();
    state.counters["x_worst"] = worst / floor.Median();
    state.SetLabel(pick.lesson + " page " + std::to_string(pick.page) + ", reopened " + std::to_string(reopened) +
                   ", at card " + std::to_string(deal ? deal->cardNum : -1) + ", worst at card " +
                   std::to_string(worstAt));
}
BENCHMARK(BM_DealFrame)->Args({450, 975})->Args({900, 1950})->Args({1440, 3200})->Unit(benchmark::kMillisecond)->UseRealTime();

// LoadPage of a page holding one deal whose neighbours hold none, with the layout pass. The
// frame that frees the old elements and starts the new ones is not timed.
void BM_BuildDealPage(benchmark::State& state) {
    App app(450, 975);
    PagePick pick = FindPage(app, [](const auto& pages, int n) {
        return CountDeals(pages[n]) == 1 && CountDeals(pages[n - 1]) == 0 && CountDeals(pages[n + 1]) == 0;
    });
    if (pick.page < 0) {
        state.SkipWithError("no page holds the only deal of its three");
        return;
    }
    app.OpenPage(pick.lesson, pick.page);
    for (auto _ : state) {
        app.controller->LoadPage(pick.page);
        app.scene.Layout();
        state.PauseTiming();
        app.Update();
        state.ResumeTiming();
    }
    state.SetLabel(pick.lesson + " page " + std::to_string(pick.page));
}
BENCHMARK(BM_BuildDealPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The frame in which a hand diagram shows one more card: the four hand labels get new markup
// and are laid out and drawn again. The diagram is the first one on a lesson page; it runs
// through its whole play and starts over.
void BM_HandDiagramCardFrame(benchmark::State& state) {
    App app(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PagePick pick = FindPage(app, [](const auto& pages, int n) { return bool(pages[n].child("HandDiagram")); });
    if (pick.page < 0) {
        state.SkipWithError("no page holds a hand diagram");
        return;
    }
    app.OpenPage(pick.lesson, pick.page);
    auto diagrams = app.controller->curPageLayout->gameObject()->GetComponentsInChildren<HandDiagram>();
    if (diagrams.empty() || !diagrams[0]->data) {
        state.SkipWithError("the page built no diagram");
        return;
    }
    HandDiagram* diagram = diagrams[0];
    const int cards = 4 * static_cast<int>(diagram->data->tricks.size());
    for (int i = 0; i < 10; ++i) app.Frame();
    int count = 0;
    for (auto _ : state) {
        count = count % cards + 1;
        diagram->trickQuit = false;
        diagram->SetCardsPlayed(count);
        diagram->targetCardsPlayed = count;
        app.Frame();
    }
    state.SetLabel(pick.lesson + " page " + std::to_string(pick.page) + ", " + std::to_string(cards) + " cards");
}
BENCHMARK(BM_HandDiagramCardFrame)->Args({450, 975})->Args({900, 1950})->Unit(benchmark::kMillisecond)->UseRealTime();
