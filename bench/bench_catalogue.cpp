// Queries over the whole catalogue, on a record with nothing guessed and one with everything.

#include <benchmark/benchmark.h>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace {

struct CatalogueApp {
    explicit CatalogueApp(bool guessed) {
        app.start();
        auto& save = app.save_system();
        for (int k = progress::kFirstKey; k <= progress::kLastKey; ++k)
            save.set_player_field(k, "INDOVINATO", guessed ? "true" : "false");
    }
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    game::Game app{hp.platform};
};

void BM_CountGuessed(benchmark::State& state) {
    CatalogueApp c(state.range(0) != 0);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = c.app.save_system().count_guessed());
    state.counters["guessed"] = n;
}
BENCHMARK(BM_CountGuessed)->ArgName("all_guessed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GuessedKeys(benchmark::State& state) {
    CatalogueApp c(state.range(0) != 0);
    size_t n = 0;
    for (auto _ : state) {
        auto keys = c.app.save_system().guessed_keys();
        n = keys.size();
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["guessed"] = static_cast<double>(n);
}
BENCHMARK(BM_GuessedKeys)->ArgName("all_guessed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
