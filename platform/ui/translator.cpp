#include "platform/ui/translator.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace ui {

namespace {

bool plain_code(const std::string& code) {
    return !code.empty() && code.size() <= 16 &&
           std::all_of(code.begin(), code.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::string language_part(const std::string& code) {
    std::string lang = code.substr(0, code.find_first_of("-_"));
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lang;
}

}  // namespace

Translator::Translator(const platform::Assets& assets, std::vector<std::string> preferred)
    : assets_(assets), preferred_(std::move(preferred)) {
    if (auto text = assets_.read("assets/translations/languages.json")) {
        auto j = nlohmann::json::parse(*text, nullptr, false);
        auto codes = [&j](const char* member, std::vector<std::string>& out) {
            if (j.is_object() && j.contains(member) && j[member].is_array())
                for (auto& c : j[member])
                    if (c.is_string() && plain_code(c.get<std::string>()))
                        out.push_back(c.get<std::string>());
        };
        codes("offered", offered_);
        codes("own_face", own_face_);
        codes("right_to_left", right_to_left_);
    }
    set_locale("");
}

bool offered_has(const std::vector<std::string>& offered, const std::string& code) {
    return std::find(offered.begin(), offered.end(), code) != offered.end();
}

bool Translator::right_to_left() const {
    return offered_has(right_to_left_, language_);
}

std::string Translator::resolve(const std::string& code) const {
    if (offered_has(offered_, code)) return code;
    auto fallback = [this](const std::string& c) {
        return offered_has(offered_, c) && !offered_has(own_face_, c);
    };
    if (code.empty()) {
        for (auto& p : preferred_) {
            if (fallback(p)) return p;
            if (fallback(language_part(p))) return language_part(p);
        }
        return "en";
    }
    if (fallback(language_part(code))) return language_part(code);
    return "en";
}

void Translator::set_locale(const std::string& code) {
    locale_ = code;
    language_ = resolve(code);
    // Read now: where the table comes over the network, it starts on its way before the
    // first text asks for it.
    table(language_);
}

void Translator::forget_missing() {
    for (const std::string& code : missing_)
        tables_.erase(code);
    missing_.clear();
}

const std::map<std::string, std::string>* Translator::table(const std::string& code) const {
    auto it = tables_.find(code);
    if (it != tables_.end()) return &it->second;
    auto& t = tables_[code];
    // Codes come from the save record: only plain codes become file names.
    if (plain_code(code)) {
        if (auto text = assets_.read("assets/translations/" + code + ".json")) {
            auto j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_object())
                for (auto& [k, v] : j.items())
                    if (v.is_string()) t[k] = v.get<std::string>();
        } else {
            missing_.insert(code);
        }
    }
    return &t;
}

const std::string* Translator::find(const std::string& key, const long long* count) const {
    for (const std::string* code : {&language_, static_cast<const std::string*>(nullptr)}) {
        const std::string& lang = code ? *code : std::string("en");
        const auto* t = table(lang);
        if (auto it = t->find(key); it != t->end()) return &it->second;
        if (!count) continue;
        std::string form = key + "." + std::string(plural_name(locale_table(lang).plural(*count)));
        if (auto it = t->find(form); it != t->end()) return &it->second;
        if (auto it = t->find(key + ".other"); it != t->end()) return &it->second;
    }
    return nullptr;
}

std::string Translator::tr(const std::string& key) const {
    if (key.empty()) return key;
    const std::string* text = find(key, nullptr);
    return text ? *text : key;
}

std::string Translator::tr(const std::string& key, const TextArgs& args) const {
    if (args.empty()) return tr(key);
    const long long* count = nullptr;
    for (const auto& a : args)
        if (const long long* n = std::get_if<long long>(&a.value)) {
            count = n;
            break;
        }
    const std::string* text = key.empty() ? nullptr : find(key, count);
    if (!text) return key;
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const auto& a : args) {
        std::string shown = std::holds_alternative<long long>(a.value)
                                ? number(std::get<long long>(a.value))
                                : std::get<std::string>(a.value);
        store.push_back(fmt::arg(a.name.c_str(), shown));
    }
    try {
        return fmt::vformat(*text, store);
    } catch (const fmt::format_error&) {
        // A translation with a field the caller does not give: shown unfilled, never lost.
        return *text;
    }
}

std::string Translator::number(long long value) const {
    return format_number(numbers(), static_cast<double>(value), 0);
}

std::string Translator::decimal(double value, int max_decimals) const {
    return format_number(numbers(), value, max_decimals);
}

std::string Translator::percent(double value, int max_decimals) const {
    return format_percent(numbers(), value, max_decimals);
}

}  // namespace ui
