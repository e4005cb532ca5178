#include "shell/locale.h"

namespace shell {

namespace {
struct Row {
    const char* code;
    FontRow font;
};
constexpr Row kFontTable[] = {
    {"zh", {"assets/fonts/ZCOOLKuaiLe-Regular.ttf", 55}},
    {"ja", {"assets/fonts/KosugiMaru-Regular.ttf", 55}},
    {"hi", {"assets/fonts/Mangal_Regular.ttf", 50}},
    {"ar", {"assets/fonts/arial.ttf", 60}},
    {"bn", {"assets/fonts/HindSiliguri-Regular.ttf", 55}},
    {"ru", {"assets/fonts/OpenSans-Regular.ttf", 52}},
};
constexpr FontRow kOtherLanguages{"assets/fonts/BebasNeue-Regular.ttf", 60};
}  // namespace

FontRow font_for_locale(const std::string& code) {
    for (const Row& r : kFontTable)
        if (code == r.code) return r.font;
    return kOtherLanguages;
}

Locale::Locale(platform::Fonts& fonts, progress::SaveSystem& save, ui::Translator& translator)
    : fonts_(fonts), save_(save), translator_(translator) {}

void Locale::apply_language_font() {
    std::string code = save_.locale();
    // The menu evaluates every frame: an unchanged code costs one comparison.
    if (evaluated_ && code == evaluated_code_) return;
    FontRow row = font_for_locale(code);
    fonts_.load_face(row.file);
    language_font->file = row.file;
    language_font->size = row.size;
    evaluated_code_ = code;
    evaluated_ = true;
}

void Locale::apply_saved_language() {
    translator_.set_locale(save_.locale());
}

void Locale::choose_language(const std::string& code) {
    translator_.set_locale(code);
    save_.set_locale(code);
    save_.save();
}

}  // namespace shell
