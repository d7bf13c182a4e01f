// The play table's costs: the solver's time per decision over every shipped practice deal
// (each position of its recorded play, as the app asks for it), and a whole app frame of a
// play page with the solver idle and with it working flat out on its own thread.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <vector>
#include "app/DealData.h"
#include "app/DealManager.h"
#include "app/play/PlayAnalyser.h"
#include "app/play/PlayRules.h"
#include "app/play/PlaySolver.h"
#include "bench/BenchApp.h"

namespace {

const char* SETS[] = {"practiceDeals/dovrethPlay1-01/deals", "practiceDeals/dovrethPlay2-01/deals",
                      "practiceDeals/dovrethDefense1-01/deals"};

PlayPosition Start(const DealData& d) {
    const int declarer = PlayPosition::SeatOf(d.declarer);
    const int trump = static_cast<int>(std::string("SHDCN").find((*d.contract)[1]));
    return PlayPosition::FromHands({d.north, d.east, d.south, d.west}, trump, (declarer + 1) % 4);
}

// Every position of every practice deal's play: the recorded card while it is legal, else the
// card an app seat would choose.
void BM_SolverTimePerDecision(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Resources resources(DOVRETH_SOURCE_DIR "/resources");
    std::map<std::string, DealData> deals;
    for (const char* file : SETS) DealManager::ParseDealFile(resources.LoadText(file), file, deals);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (const auto& [id, deal] : deals) {
            PlayPosition p = Start(deal);
            std::vector<Card> recorded;
            for (const Trick& t : deal.tricks)
                for (size_t from = 0; from < t.trick.size(); from += 3)
                    if (auto c = Card::Parse(t.trick.substr(from, 2))) recorded.push_back(*c);
            while (!p.Finished()) {
                const auto begin = std::chrono::steady_clock::now();
                PlayAnalysis a = PlayAnalyser::Analyse(p);
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
                if (!a.error.empty()) {
                    state.SkipWithError(a.error.c_str());
                    return;
                }
                const size_t n = static_cast<size_t>(p.cardsPlayed);
                std::optional<int> led;
                if (!p.trick.empty()) led = p.trick.front().suit;
                Card next = n < recorded.size() && p.IsLegal(recorded[n])
                                ? recorded[n]
                                : PlayRules::Choose(a.BestCards(), std::nullopt, led);
                p.Play(next);
            }
        }
    }
    state.counters["decisions"] = static_cast<double>(times.size());
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p90_ms"] = Percentile(times, 0.9);
    state.counters["worst_ms"] = Percentile(times, 1);
}
BENCHMARK(BM_SolverTimePerDecision)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole frame of the first practice set's play page, the solver idle (third argument 0)
// or busy (1): every solve is replaced by whole solves of two opening positions in turn (two
// deals, so the solver cannot reuse its tables), over and over until the benchmark ends, so
// each measured frame runs while the worker works flat out.
void BM_PlayPageFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::map<std::string, DealData> deals;
    {
        engine::Resources resources(DOVRETH_SOURCE_DIR "/resources");
        DealManager::ParseDealFile(resources.LoadText(SETS[1]), SETS[1], deals);
    }
    const PlayPosition other = Start(deals.begin()->second);
    BenchApp app(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    app.Frame();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto solves = std::make_shared<std::atomic<int>>(0);
    if (state.range(2))
        app.scene.FindObjectOfType<PlaySolver>()->SetSolveFunction([stop, solves, other](const PlayPosition& p) {
            PlayAnalysis a;
            do {
                a = PlayAnalyser::Analyse(p);
                PlayAnalyser::Analyse(other);
                *solves += 2;
            } while (!*stop);
            return a;
        });
    Controller* c = app.controller;
    c->subapp = Subapp::PRACTICE_DEALS;
    c->LoadLesson("dovrethPlay1-01");
    int page = -1;
    for (size_t i = 0; i < c->pages.size() && page < 0; ++i)
        if (c->pages[i].child("PlayDeal")) page = static_cast<int>(i);
    if (page < 0) {
        state.SkipWithError("no PlayDeal page in the first practice set");
        return;
    }
    c->LoadPage(page);
    for (int i = 0; i < 30; ++i) app.Frame();  // the lead lands; dummy's decision goes to the worker
    for (auto _ : state) app.Frame();
    state.counters["solves"] = solves->load();
    *stop = true;
}
BENCHMARK(BM_PlayPageFrame)
    ->Args({450, 975, 0})
    ->Args({450, 975, 1})
    ->Args({1080, 2340, 0})
    ->Args({1080, 2340, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
