#pragma once
// The locale font shared by the controls that follow the chosen language, and the two
// ways the language is set: applying the saved one and the menu's choice.

#include <memory>
#include <string>

#include "platform/services.h"
#include "platform/ui/control.h"
#include "platform/ui/translator.h"
#include "progress/save_system.h"

namespace shell {

struct FontRow {
    const char* file;
    int size;
};

// The face and size for a locale code: exact text match, else the last row.
FontRow font_for_locale(const std::string& code);

class Locale {
  public:
    Locale(platform::Fonts& fonts, progress::SaveSystem& save, ui::Translator& translator);
    std::shared_ptr<ui::Font> language_font = std::make_shared<ui::Font>();
    // Sets the shared font from the record's locale; a face once loaded is reused.
    void apply_language_font();
    // The translation locale becomes the record's locale, unchanged.
    void apply_saved_language();
    // The menu's choice: translation locale, record, save.
    void choose_language(const std::string& code);

  private:
    platform::Fonts& fonts_;
    progress::SaveSystem& save_;
    ui::Translator& translator_;
    std::string evaluated_code_;
    bool evaluated_ = false;
};

}  // namespace shell
