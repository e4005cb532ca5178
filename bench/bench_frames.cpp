// One frame (timers, probe, the screen's update, layout; no drawing) of each screen, on the
// full catalogue with every player guessed. Budget: 0.5 ms for the busiest screen.

#include <benchmark/benchmark.h>

#include <string>

#include "headless_app.h"
#include "platform/headless/headless.h"

namespace {

constexpr int64_t kFrameUs = 1000000 / 60;
// Timed frames run between half a second and a second after the screen opened, then it is
// opened again untimed: the splash's wait (1.5 s) and the time attack's clock never run out,
// so no figure holds the cost of building the next screen.
constexpr int kSettleFrames = 30;
constexpr int kTimedFrames = 30;

int count_controls(const ui::Control& c) {
    int n = 1;
    for (auto& k : c.children())
        n += count_controls(*k);
    return n;
}

struct ScreenApp : fixtures::HeadlessApp {
    explicit ScreenApp(const std::string& name) : name(name) {
        // The offline screen would leave at the first answered probe.
        if (name == "NoConnection") hp.http.outcome = platform::HttpOutcome::CantConnect;
        guess(progress::kFirstKey, progress::kLastKey);
        open();
    }
    void open() {
        app.global().chosen_level = 12;
        app.global().chosen_index = 3;
        app.change_screen(name);
        // Half a second of frames so the first-frame work (faces, images, sizes) is behind us.
        for (int i = 0; i <= kSettleFrames; ++i)
            step();
    }
    void step() {
        hp.clock.advance(kFrameUs);
        app.frame();
    }
    bool left() { return !app.screen() || app.screen()->name() != name; }

    std::string name;
};

void BM_Frame(benchmark::State& state, const std::string& name) {
    ScreenApp s(name);
    if (s.left()) {
        state.SkipWithError(("did not stay on " + name).c_str());
        return;
    }
    int age = 0;
    for (auto _ : state) {
        s.step();
        if (++age == kTimedFrames) {
            state.PauseTiming();
            if (s.left()) {
                state.SkipWithError(("left " + name + " while timed").c_str());
                break;
            }
            s.open();
            age = 0;
            state.ResumeTiming();
        }
    }
    state.counters["controls"] = count_controls(s.app.screen()->root());
    state.SetLabel("budget<=500us(busiest)");
}

BENCHMARK_CAPTURE(BM_Frame, Splash, std::string("Splash"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, MainMenu, std::string("MainMenu"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, Levels, std::string("Levels"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, SingleLvl, std::string("SingleLvl"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, Player, std::string("Player"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, 10Player, std::string("10Player"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, TimeAttack, std::string("TimeAttack"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, NoConnection, std::string("NoConnection"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
