// Building a 20-tile board (a 16-letter surname and its decoys) on the level puzzle screen,
// alone and with the layout that places its tiles and slots.

#include <benchmark/benchmark.h>

#include <memory>

#include "headless_app.h"
#include "platform/headless/headless.h"
#include "puzzle/board.h"

namespace {

constexpr const char* kSurname = "ABCDEFGHIJKLMNOP";

struct BoardApp : fixtures::HeadlessApp {
    BoardApp() {
        app.global().chosen_level = 12;
        app.global().chosen_index = 3;
        app.save_system().set_player_field(123, "SURNAME", kSurname);
        app.change_screen("Player");
        app.frame();
        board = std::make_unique<puzzle::Board>(hp.random, app.audio(), app.screens().theme(),
                                                *app.screen());
        board->set_surname(kSurname);
        // The screen's own tiles go; the loop builds and clears its own.
        board->clear();
    }
    std::unique_ptr<puzzle::Board> board;
};

void BM_BuildBoard20(benchmark::State& state) {
    BoardApp b;
    for (auto _ : state) {
        b.board->deal();
        state.PauseTiming();
        b.board->clear();
        state.ResumeTiming();
    }
    b.board->deal();
    state.counters["tiles"] = static_cast<double>(b.board->tile_grid().children().size());
    state.counters["slots"] = static_cast<double>(b.board->slot_grid().children().size());
}
BENCHMARK(BM_BuildBoard20)->Unit(benchmark::kMicrosecond);

void BM_BuildBoard20AndLayout(benchmark::State& state) {
    BoardApp b;
    for (auto _ : state) {
        b.board->deal();
        b.app.layout_now();
        state.PauseTiming();
        b.board->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBoard20AndLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
