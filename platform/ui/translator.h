#pragma once
// Interface texts by key, in the current locale: assets/translations/<code>.json.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/locale_tables.h"
#include "platform/ui/text_args.h"

namespace ui {

class Translator {
  public:
    // `preferred` are the system's languages, used when the locale is the empty code.
    Translator(const platform::Assets& assets, std::vector<std::string> preferred);
    void set_locale(const std::string& code);
    // The code as it was set, unchanged ("" included).
    const std::string& locale() const { return locale_; }
    // The table in use: the code, else its language part, else English.
    const std::string& language() const { return language_; }
    // The text for key, or key itself when no table has it (names, numbers).
    std::string tr(const std::string& key) const;
    // The text for key with its named fields ("{price}") filled from args. A text written
    // per plural form ("key.one", "key.other", …) takes the form the language's rule picks
    // for the first whole number among args.
    std::string tr(const std::string& key, const TextArgs& args) const;
    // The language's plural rule and number symbols.
    const LocaleTable& numbers() const { return locale_table(language_); }
    // A whole number with the language's group marks.
    std::string number(long long value) const;
    // A number to at most max_decimals places, trailing zeros dropped, in the language's marks.
    std::string decimal(double value, int max_decimals) const;
    // The same as a percentage, with the language's sign and spacing ("77,78 %").
    std::string percent(double value, int max_decimals) const;
    // Codes with a table, from assets/translations/languages.json.
    const std::vector<std::string>& offered() const { return offered_; }
    // Languages written in a script that only the face chosen for their exact code shows
    // ("own_face"): a region variant or the system's language never falls back to them,
    // since those codes are drawn in the shared face.
    const std::vector<std::string>& own_face() const { return own_face_; }
    // Whether the language in use reads from right to left ("right_to_left").
    bool right_to_left() const;
    // Tables that could not be read are read again when next asked for: they may have
    // arrived since (the browser fetches them when first asked for).
    void forget_missing();

  private:
    const std::map<std::string, std::string>* table(const std::string& code) const;
    // The raw text for key in the language in use, else English; the plural form for count.
    const std::string* find(const std::string& key, const long long* count) const;
    std::string resolve(const std::string& code) const;
    const platform::Assets& assets_;
    std::vector<std::string> preferred_;
    std::vector<std::string> offered_;
    std::vector<std::string> own_face_;
    std::vector<std::string> right_to_left_;
    std::string locale_, language_ = "en";
    mutable std::map<std::string, std::map<std::string, std::string>> tables_;
    mutable std::set<std::string> missing_;
};

// A number as the table writes it, to at most max_decimals places, trailing zeros dropped.
std::string format_number(const LocaleTable& table, double value, int max_decimals);
std::string format_percent(const LocaleTable& table, double value, int max_decimals);

}  // namespace ui
