// Any bytes as the save file, or any text as its decrypted record: load and every reader
// must neither crash nor throw.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/headless/headless.h"
#include "progress/save_store.h"
#include "progress/save_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Kept across inputs so the derived key is reused, as in the game: one derivation per salt.
    static headless::MemoryFiles files;
    static headless::FixedDevice device;
    static headless::RecordingConsole console;
    static progress::SaveStore sealer(files, device, progress::SaveSystem::kFileName);
    static progress::SaveSystem save(
        files, device, console, nlohmann::json{{"coins", 100}, {"locale", ""}, {"ads", "yes"}});
    console.lines.clear();
    save.replace_record(save.default_record());
    // Files kept aside by earlier inputs would pile up until no free name is left.
    std::erase_if(files.files,
                  [](const auto& f) { return f.first != progress::SaveSystem::kFileName; });
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        // The record as plaintext, sealed the way the game seals it (same salt every time).
        sealer.write(rest);
    } else {
        files.files[progress::SaveSystem::kFileName] = rest;
    }
    save.load();
    long sink = save.coins() + static_cast<long>(save.locale().size() + save.ads().size());
    for (int key = progress::kFirstKey; key <= progress::kLastKey; key += 7) {
        sink += static_cast<long>(save.surname(key).size() + save.name(key).size() +
                                  save.iso(key).size() + save.url(key).size() +
                                  save.is_guessed(key) + save.wrong_letters_removed(key));
        sink += save.lvl(key) + save.letters_bought(key) + save.is_guessed(key);
    }
    sink += save.count_guessed() + save.count_guessed_in_level(7) +
            static_cast<long>(save.guessed_keys().size());
    // Saving a loaded record exercises the text encoding of whatever it holds; after an
    // unreadable file it would start a new file with a new salt, which the fuzzer cannot afford.
    if (data[0] & 1) save.save();
    return sink == -1 ? 1 : 0;
}
