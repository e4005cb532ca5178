// Queries over the whole catalogue, on a record with nothing guessed and one with everything.

#include <benchmark/benchmark.h>

#include "headless_app.h"
#include "platform/headless/headless.h"

namespace {

struct CatalogueApp : fixtures::HeadlessApp {
    explicit CatalogueApp(bool guessed) {
        if (guessed) guess(progress::kFirstKey, progress::kLastKey);
    }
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
