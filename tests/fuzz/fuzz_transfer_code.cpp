// Any text as a transfer code: reading never crashes, and whatever it lets through merges
// within the record's rules and comes back whole from its own code once carried.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/headless/headless.h"
#include "progress/transfer.h"
#include "small_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static headless::MemoryFiles files;
    static headless::FixedDevice device;
    static headless::RecordingConsole console;
    static const nlohmann::json record = fuzz::small_record();
    std::string text(reinterpret_cast<const char*>(data), size);
    const progress::CodeLimits limits{100, progress::kFirstDaily,
                                      progress::day_from_civil(2040, 1, 1)};
    progress::CodeRead read = progress::read_code(text, limits);
    if (!read.progress) return 0;
    // A code read back is what a code carries: its own code gives it again unchanged.
    progress::CodeRead again = progress::read_code(progress::export_code(*read.progress), limits);
    if (!again.progress) std::abort();
    if (progress::read_code(progress::export_code(*again.progress), limits).progress !=
        again.progress)
        std::abort();
    progress::SaveSystem save(files, device, console, record);
    progress::DailyHistory daily;
    progress::merge(save, daily, *read.progress, {"en", "ar"});
    for (int key = progress::kFirstKey; key <= progress::kLastKey; ++key) {
        int letters = fuzz::letters_of(key);
        if (save.letters_bought(key) > letters) std::abort();
        if (save.letters_bought(key) == letters && !save.is_guessed(key)) std::abort();
    }
    if (save.coins() < 0) std::abort();
    return 0;
}
