// Any two sides of a merge: this device's progress and what a code brings. A merge never
// loses progress of either side, never raises the coins, and a second merge of the same code
// changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/headless/headless.h"
#include "progress/transfer.h"
#include "small_record.h"

namespace {

progress::DailyHistory history(FuzzedDataProvider& in) {
    progress::DailyHistory h;
    h.best_kept = in.ConsumeIntegralInRange<int>(0, 40);
    int n = in.ConsumeIntegralInRange<int>(0, 80);
    for (int i = 0; i < n; ++i) {
        progress::Day d = progress::kFirstDaily + in.ConsumeIntegralInRange<int>(0, 400);
        int answers = in.ConsumeIntegralInRange<int>(1, progress::kDailyQuestions);
        int64_t utc = (d + in.ConsumeIntegralInRange<int>(-1, 6)) * 86400 +
                      in.ConsumeIntegralInRange<int>(0, 86399);
        int32_t offset = in.ConsumeIntegralInRange<int>(-48, 56) * 900;
        for (int k = 0; k < answers; ++k)
            h.record_answer(d, in.ConsumeBool(), {utc, offset});
    }
    return h;
}

progress::Portable portable(FuzzedDataProvider& in) {
    progress::Portable p;
    for (int key = progress::kFirstKey; key <= progress::kLastKey; ++key) {
        uint8_t bits = in.ConsumeIntegral<uint8_t>();
        if (bits & 1) p.guessed.insert(key);
        if (bits & 2) p.wrong_removed.insert(key);
        if (bits & 4) p.revealed[key] = 1 + (bits >> 4);
    }
    p.coins = in.ConsumeIntegralInRange<int>(0, 100);
    p.locale = in.ConsumeBool() ? "ar" : "";
    p.daily = history(in);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static headless::MemoryFiles files;
    static headless::FixedDevice device;
    static headless::RecordingConsole console;
    static const nlohmann::json record = fuzz::small_record();
    FuzzedDataProvider in(data, size);
    const progress::CodeLimits limits{100, progress::kFirstDaily, progress::kFirstDaily + 402};

    progress::SaveSystem save(files, device, console, record);
    progress::Portable here = portable(in);
    for (int key : here.guessed)
        save.mark_guessed(key);
    for (int key : here.wrong_removed)
        save.mark_wrong_letters_removed(key);
    for (auto [key, count] : here.revealed)
        save.set_letters_bought(key, std::min(count, fuzz::letters_of(key)));
    save.set_coins(here.coins);
    progress::DailyHistory daily = here.daily;
    const progress::Portable before = progress::portable_of(save, daily);

    // What the other device brings goes through its code, as it would.
    progress::CodeRead read = progress::read_code(progress::export_code(portable(in)), limits);
    if (!read.progress) std::abort();  // every progress play can make has a code
    const progress::Portable& code = *read.progress;

    progress::merge(save, daily, code, {"en", "ar"});

    for (int key = progress::kFirstKey; key <= progress::kLastKey; ++key) {
        if ((before.guessed.count(key) || code.guessed.count(key)) && !save.is_guessed(key))
            std::abort();
        if ((before.wrong_removed.count(key) || code.wrong_removed.count(key)) &&
            !save.wrong_letters_removed(key))
            std::abort();
        auto had = [&](const progress::Portable& p) {
            auto it = p.revealed.find(key);
            return it == p.revealed.end() ? 0 : std::min(it->second, fuzz::letters_of(key));
        };
        if (save.letters_bought(key) < std::max(had(before), had(code))) std::abort();
    }
    // Coins are only spent: what is left is the smaller balance, never more.
    if (save.coins() != std::min(before.coins, code.coins)) std::abort();
    for (auto& [d, e] : before.daily.days) {
        const progress::DailyEntry* now = daily.entry(d);
        if (!now || now->marks.compare(0, e.marks.size(), e.marks) != 0) std::abort();
        if (e.finished() && *now != e) std::abort();
    }
    for (auto& [d, e] : code.daily.days) {
        const progress::DailyEntry* now = daily.entry(d);
        if (!now) std::abort();
        if (!before.daily.entry(d) && *now != e) std::abort();
    }
    if (daily.best_streak() < std::max(before.daily.best_streak(), code.daily.best_streak()))
        std::abort();
    if (daily.finished_count() <
        std::max(before.daily.finished_count(), code.daily.finished_count()))
        std::abort();

    // The same code again: nothing new.
    if (progress::merge(save, daily, code, {"en", "ar"}).changed()) std::abort();
    return 0;
}
