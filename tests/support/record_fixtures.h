#pragma once
// Small save records shaped like the catalogue, built in the tests themselves.

#include <string>

#include <nlohmann/json.hpp>

namespace fixtures {

// One player as the built-in default holds it.
inline nlohmann::json player(int level, int index) {
    std::string key = std::to_string(10 * level + index);
    return {{"SURNAME", "SURNAME" + key},
            {"NAME", "NAME" + key},
            {"LVL", level},
            {"ISO", "IT"},
            {"URL", "https://en.wikipedia.org/wiki/Player_" + key},
            {"INDOVINATO", "false"},
            {"VIAFALSE", "false"},
            {"singole_comprate", 0}};
}

// A default record with every player of levels first..last and the three other members.
inline nlohmann::json record(int first_level = 1, int last_level = 33) {
    nlohmann::json r = nlohmann::json::object();
    for (int level = first_level; level <= last_level; ++level) {
        for (int index = 0; index < 10; ++index) {
            r[std::to_string(10 * level + index)] = player(level, index);
        }
    }
    r["coins"] = 100;
    r["locale"] = "";
    r["ads"] = "yes";
    return r;
}

inline nlohmann::json all_guessed(nlohmann::json r) {
    for (int key = 10; key <= 339; ++key) {
        std::string k = std::to_string(key);
        if (r.contains(k)) r[k]["INDOVINATO"] = "true";
    }
    return r;
}

// Changes a save system's live record in place, as a hand-edited or damaged save would hold it.
template <class SaveSystem, class Change>
void edit(SaveSystem& save, Change change) {
    nlohmann::json record = save.record();
    change(record);
    save.replace_record(std::move(record));
}

// A catalogue-shaped record of `players` players with keys 10, 11, ...: 3,300 of them make
// a record ten times the catalogue's.
inline nlohmann::json players_record(int players) {
    nlohmann::json r = nlohmann::json::object();
    for (int key = 10; key < 10 + players; ++key)
        r[std::to_string(key)] = player(key / 10, key % 10);
    r["coins"] = 100;
    r["locale"] = "";
    r["ads"] = "yes";
    return r;
}

}  // namespace fixtures
