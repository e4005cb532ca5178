#pragma once
// The locale font shared by the controls that follow the chosen language, and the two
// ways the language is set: applying the saved one and the menu's choice.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services.h"
#include "platform/ui/control.h"
#include "platform/ui/translator.h"
#include "progress/save_system.h"

namespace shell {

struct FontRow {
    std::string file;
    int size;
};

// The "fonts" object of assets/settings.json: the face of each language, and the faces for
// characters a control's face lacks.
struct FontTable {
    std::map<std::string, FontRow> by_language;
    FontRow other_languages;
    platform::FallbackFaces fallback;

    // The face and size for a locale code: exact text match, else the other languages' row.
    const FontRow& for_locale(const std::string& code) const;
};

// Reads the table; throws ShippedDataError naming the first bad member.
FontTable parse_font_table(const nlohmann::json& settings, const std::string& file);

class Locale {
  public:
    Locale(platform::Fonts& fonts, progress::SaveSystem& save, ui::Translator& translator,
           FontTable table);
    std::shared_ptr<ui::Font> language_font = std::make_shared<ui::Font>();
    // Sets the shared font from the record's locale; a face once loaded is reused.
    void apply_language_font();
    // The translation locale becomes the record's locale, unchanged.
    void apply_saved_language();
    // The menu's choice: translation locale, record, save.
    void choose_language(const std::string& code);
    const FontTable& table() const { return table_; }

  private:
    // Han text is Japanese while the game speaks Japanese, else Chinese.
    void tell_fonts_the_language();

    platform::Fonts& fonts_;
    progress::SaveSystem& save_;
    ui::Translator& translator_;
    FontTable table_;
    std::string evaluated_code_;
    bool evaluated_ = false;
};

}  // namespace shell
