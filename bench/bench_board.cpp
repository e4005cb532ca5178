// Building a 20-tile board (a 16-letter surname and its decoys) on the level puzzle screen,
// alone and with the layout that places its tiles and slots.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/headless/headless.h"
#include "puzzle/board.h"
#include "shell/app.h"

namespace {

constexpr const char* kSurname = "ABCDEFGHIJKLMNOP";

struct BoardApp {
    BoardApp() {
        app.start();
        app.global().lvl_scelto = 12;
        app.global().player_scelto = std::to_string(3);
        app.save_system().set_player_field(123, "SURNAME", kSurname);
        app.change_screen("Player");
        app.frame();
        board = std::make_unique<puzzle::Board>(app, *app.screen());
        board->surname = kSurname;
        // The screen's own tiles go; the loop builds and clears its own.
        board->clear();
    }
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    shell::App app{hp.platform};
    std::unique_ptr<puzzle::Board> board;
};

void BM_BuildBoard20(benchmark::State& state) {
    BoardApp b;
    for (auto _ : state) {
        b.board->lettere();
        state.PauseTiming();
        b.board->clear();
        state.ResumeTiming();
    }
    b.board->lettere();
    state.counters["tiles"] = static_cast<double>(b.board->grid_sotto().children().size());
    state.counters["slots"] = static_cast<double>(b.board->grid_sopra().children().size());
}
BENCHMARK(BM_BuildBoard20)->Unit(benchmark::kMicrosecond);

void BM_BuildBoard20AndLayout(benchmark::State& state) {
    BoardApp b;
    for (auto _ : state) {
        b.board->lettere();
        b.app.layout_now();
        state.PauseTiming();
        b.board->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBoard20AndLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
