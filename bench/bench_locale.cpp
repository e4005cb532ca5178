// The main menu's per-frame font evaluation: with the language unchanged it must read no
// file and stay within a few microseconds.

#include <benchmark/benchmark.h>

#include <string>

#include "headless_app.h"
#include "platform/headless/headless.h"

namespace {

// The app on the menu, with the language chosen and one frame run so the face is loaded.
struct MenuApp : fixtures::HeadlessApp {
    explicit MenuApp(const std::string& code) {
        app.press(*app.screen()->find("Ok"));
        app.save_system().set_locale(code);
        app.save_system().save();
        frame();
    }
};

void report_reads(benchmark::State& state, MenuApp& m, int faces_before, int assets_before) {
    state.counters["face_reads"] = m.hp.fonts.face_reads - faces_before;
    state.counters["asset_reads"] = m.hp.assets.reads - assets_before;
}

// apply_language_font() alone, the code as before.
void BM_ChangeLocaleMain_SameCode(benchmark::State& state) {
    MenuApp m("ru");
    shell::Locale& locale = m.app.locale();
    int faces = m.hp.fonts.face_reads, assets = m.hp.assets.reads;
    for (auto _ : state) {
        locale.apply_language_font();
        benchmark::DoNotOptimize(locale.language_font.get());
    }
    report_reads(state, m, faces, assets);
}
BENCHMARK(BM_ChangeLocaleMain_SameCode);

// The menu's whole per-frame step: the evaluation and the font handed to its controls.
void BM_MenuUpdate_SameCode(benchmark::State& state) {
    MenuApp m("ru");
    ui::Screen& menu = *m.app.screen();
    int faces = m.hp.fonts.face_reads, assets = m.hp.assets.reads;
    for (auto _ : state)
        menu.update();
    report_reads(state, m, faces, assets);
}
BENCHMARK(BM_MenuUpdate_SameCode);

// Switching between two languages every frame: both faces come from the cache.
void BM_ChangeLocaleMain_TwoCachedFaces(benchmark::State& state) {
    MenuApp m("ru");
    auto& save = m.app.save_system();
    shell::Locale& locale = m.app.locale();
    save.set_locale("zh");
    locale.apply_language_font();
    int faces = m.hp.fonts.face_reads, assets = m.hp.assets.reads;
    bool flip = false;
    for (auto _ : state) {
        save.set_locale((flip = !flip) ? "ru" : "zh");
        locale.apply_language_font();
    }
    report_reads(state, m, faces, assets);
}
BENCHMARK(BM_ChangeLocaleMain_TwoCachedFaces);

}  // namespace
