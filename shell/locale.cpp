#include "shell/locale.h"

#include "shell/shipped_data.h"

namespace shell {

namespace {

[[noreturn]] void bad(const std::string& file, const std::string& what) {
    throw ShippedDataError(file + ": fonts." + what);
}

FontRow font_row(const nlohmann::json& j, const std::string& file, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || j[0].get<std::string>().empty() ||
        !j[1].is_number_integer() || j[1].get<int>() < 1)
        bad(file, where + " is not a [face file, size]");
    return {j[0].get<std::string>(), j[1].get<int>()};
}

const nlohmann::json& member(const nlohmann::json& j, const char* name, const std::string& file,
                             const std::string& where) {
    auto it = j.find(name);
    if (it == j.end()) bad(file, where + name + " is missing");
    return *it;
}

}  // namespace

const FontRow& FontTable::for_locale(const std::string& code) const {
    auto it = by_language.find(code);
    return it != by_language.end() ? it->second : other_languages;
}

FontTable parse_font_table(const nlohmann::json& settings, const std::string& file) {
    auto it = settings.find("fonts");
    if (it == settings.end() || !it->is_object())
        throw ShippedDataError(file + ": fonts is missing or not an object");
    const nlohmann::json& fonts = *it;
    FontTable t;
    const auto& languages = member(fonts, "by_language", file, "");
    if (!languages.is_object()) bad(file, "by_language is not an object");
    for (auto& [code, row] : languages.items())
        t.by_language[code] = font_row(row, file, "by_language." + code);
    t.other_languages =
        font_row(member(fonts, "other_languages", file, ""), file, "other_languages");
    const auto& fallback = member(fonts, "fallback", file, "");
    auto face = [&](const char* name) {
        const auto& f = member(fallback, name, file, "fallback.");
        if (!f.is_string() || f.get<std::string>().empty())
            bad(file, std::string("fallback.") + name + " is not a face file");
        return f.get<std::string>();
    };
    t.fallback = {face("devanagari"), face("bengali"), face("japanese"), face("chinese"),
                  face("last_resort")};
    return t;
}

Locale::Locale(platform::Fonts& fonts, progress::SaveSystem& save, ui::Translator& translator,
               FontTable table)
    : fonts_(fonts), save_(save), translator_(translator), table_(std::move(table)) {
    fonts_.set_fallback_faces(table_.fallback);
    tell_fonts_the_language();
}

void Locale::apply_language_font() {
    std::string code = save_.locale();
    // The menu evaluates every frame: an unchanged code costs one comparison.
    if (evaluated_ && code == evaluated_code_) return;
    const FontRow& row = table_.for_locale(code);
    fonts_.load_face(row.file);
    language_font->file = row.file;
    language_font->size = row.size;
    evaluated_code_ = code;
    evaluated_ = true;
}

void Locale::tell_fonts_the_language() {
    fonts_.prefer_japanese(translator_.language() == "ja");
}

void Locale::apply_saved_language() {
    translator_.set_locale(save_.locale());
    tell_fonts_the_language();
}

void Locale::choose_language(const std::string& code) {
    translator_.set_locale(code);
    tell_fonts_the_language();
    save_.set_locale(code);
    save_.save();
}

}  // namespace shell
