#pragma once
// The record the transfer targets merge into: every key, surnames of 7 and 5 letters
// (ÁLVAREZ on even keys, ROSSI on odd ones), 100 coins.

#include <nlohmann/json.hpp>
#include <string>

#include "progress/transfer.h"

namespace fuzz {

inline constexpr int kLettersOnEvenKeys = 7, kLettersOnOddKeys = 5;

inline int letters_of(int key) {
    return key % 2 ? kLettersOnOddKeys : kLettersOnEvenKeys;
}

inline nlohmann::json small_record() {
    nlohmann::json r = nlohmann::json::object();
    for (int key = progress::kFirstKey; key <= progress::kLastKey; ++key)
        r[std::to_string(key)] = {{"SURNAME", key % 2 ? "ROSSI" : "ÁLVAREZ"},
                                  {"NAME", ""},
                                  {"INDOVINATO", "false"},
                                  {"VIAFALSE", "false"},
                                  {"singole_comprate", 0}};
    r["coins"] = 100;
    r["locale"] = "";
    r["ads"] = "yes";
    return r;
}

}  // namespace fuzz
