// The translation files as a table: every text of English in every language with the same
// fields, every plural form the language's CLDR rule has (and none it lacks), no Latin words
// in a file of another script but the names of keys and networks, no ordinary space before
// French high marks, and one digit system per file.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ui/locale_tables.h"

namespace {

using Table = std::map<std::string, std::string>;

nlohmann::json read_json(const std::string& path) {
    std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

Table table(const std::string& code) {
    Table t;
    const nlohmann::json file = read_json("assets/translations/" + code + ".json");
    for (auto& [k, v] : file.items())
        t[k] = v.get<std::string>();
    return t;
}

std::vector<std::string> offered() {
    return read_json("assets/translations/languages.json")["offered"]
        .get<std::vector<std::string>>();
}

const std::vector<std::string> kCategories = {"zero", "one", "two", "few", "many", "other"};

// "key.few" → {"key", "few"}; a key that is no plural form → {key, ""}.
std::pair<std::string, std::string> split_form(const std::string& key) {
    auto dot = key.rfind('.');
    if (dot != std::string::npos) {
        std::string tail = key.substr(dot + 1);
        for (const auto& c : kCategories)
            if (tail == c) return {key.substr(0, dot), tail};
    }
    return {key, ""};
}

struct Text {
    std::map<std::string, std::string> forms;  // "" for a text with no plural forms
};

// The texts by key. English writes every plural text in two forms at least ("one",
// "other"), which tells a plural form from a key that merely ends in a category's name
// ("save.reason.other").
std::map<std::string, Text> texts(const Table& t, const std::set<std::string>& plural_keys) {
    std::map<std::string, Text> out;
    for (auto& [k, v] : t) {
        auto [key, form] = split_form(k);
        if (form.empty() || !plural_keys.count(key))
            out[k].forms[""] = v;
        else
            out[key].forms[form] = v;
    }
    return out;
}

std::set<std::string> plural_keys(const Table& english) {
    std::map<std::string, int> forms;
    for (auto& [k, v] : english)
        if (auto [key, form] = split_form(k); !form.empty()) ++forms[key];
    std::set<std::string> out;
    for (auto& [key, n] : forms)
        if (n >= 2) out.insert(key);
    return out;
}

std::set<std::string> fields(const std::string& text) {
    static const std::regex field(R"(\{[a-z_]+\})");
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), field), end; it != end; ++it)
        out.insert(it->str());
    return out;
}

std::set<std::string> categories_of(const std::string& code) {
    const ui::LocaleTable& t = ui::locale_table(code);
    EXPECT_EQ(std::string(t.code), code) << "no CLDR table for " << code;
    std::set<std::string> out;
    for (ui::Plural p : t.categories)
        out.insert(std::string(ui::plural_name(p)));
    return out;
}

TEST(TranslationTables, EveryTextWithEnglishsFieldsAndEveryPluralFormOfItsLanguage) {
    const Table en_table = table("en");
    const std::set<std::string> plurals = plural_keys(en_table);
    auto english = texts(en_table, plurals);
    EXPECT_TRUE(plurals.count("transfer.players_added"));
    for (const auto& code : offered()) {
        SCOPED_TRACE(code);
        auto own = texts(table(code), plurals);
        std::set<std::string> cats = categories_of(code);
        for (auto& [key, en] : english)
            EXPECT_TRUE(own.count(key)) << "lacks " << key;
        for (auto& [key, text] : own) {
            SCOPED_TRACE(key);
            auto en = english.find(key);
            ASSERT_NE(en, english.end()) << "a text English does not have";
            bool plural = !en->second.forms.count("");
            std::set<std::string> want;  // the fields of English, all its forms together
            for (auto& [form, words] : en->second.forms)
                for (auto& f : fields(words))
                    want.insert(f);
            if (!plural) {
                ASSERT_EQ(text.forms.size(), 1u);
                EXPECT_EQ(fields(text.forms.begin()->second), want);
                continue;
            }
            std::set<std::string> have;
            for (auto& [form, words] : text.forms)
                have.insert(form);
            EXPECT_EQ(have, cats) << "plural forms";
            // A form may leave out the number it names in words ("لاعبان"), never add one,
            // and the form for most numbers writes every field.
            for (auto& [form, words] : text.forms) {
                auto f = fields(words);
                EXPECT_TRUE(std::includes(want.begin(), want.end(), f.begin(), f.end()))
                    << form << ": " << words;
            }
            if (text.forms.count("other")) {
                EXPECT_EQ(fields(text.forms.at("other")), want);
            }
        }
    }
}

TEST(TranslationTables, NoLatinWordsInAFileOfAnotherScriptButNamesOfKeysAndNetworks) {
    // Names of keys, networks and products, written as their makers write them.
    const std::set<std::string> allowed = {"Backspace", "Wi-Fi", "iPhone"};
    // A hyphen joins Latin letters; one that joins a word of the file's own script ("iPhone-এ")
    // belongs to that script's grammar, not to the name.
    static const std::regex latin(R"([A-Za-z](?:-?[A-Za-z])*)");
    for (const char* code : {"ru", "ar", "hi", "bn", "zh", "ja"}) {
        SCOPED_TRACE(code);
        for (auto& [key, text] : table(code)) {
            std::string words = std::regex_replace(text, std::regex(R"(\{[a-z_]+\})"), "");
            for (std::sregex_iterator it(words.begin(), words.end(), latin), end; it != end; ++it)
                EXPECT_TRUE(allowed.count(it->str())) << key << ": " << it->str();
        }
    }
}

TEST(TranslationTables, FrenchHighMarksTakeANoBreakSpace) {
    for (auto& [key, text] : table("fr"))
        for (const char* mark : {" !", " ?", " :", " ;"})
            EXPECT_EQ(text.find(mark), std::string::npos) << key << ": \"" << text << "\"";
}

TEST(TranslationTables, OneDigitSystemPerFile) {
    // The digits of each system as UTF-8, so no text is decoded by hand.
    auto digits = [](char32_t zero) {
        std::vector<std::string> out;
        for (char32_t d = zero; d < zero + 10; ++d) {
            std::string s;
            if (d < 0x80) {
                s += static_cast<char>(d);
            } else if (d < 0x800) {
                s += static_cast<char>(0xc0 | (d >> 6));
                s += static_cast<char>(0x80 | (d & 0x3f));
            } else {
                s += static_cast<char>(0xe0 | (d >> 12));
                s += static_cast<char>(0x80 | ((d >> 6) & 0x3f));
                s += static_cast<char>(0x80 | (d & 0x3f));
            }
            out.push_back(s);
        }
        return out;
    };
    const std::map<std::string, std::vector<std::string>> systems = {
        {"latin", digits(U'0')},    {"arabic-indic", digits(0x660)},
        {"persian", digits(0x6f0)}, {"devanagari", digits(0x966)},
        {"bengali", digits(0x9e6)}, {"full width", digits(0xff10)},
    };
    for (const auto& code : offered()) {
        SCOPED_TRACE(code);
        std::map<std::string, std::string> used;  // system → a key that uses it
        for (auto& [key, text] : table(code))
            for (auto& [name, ds] : systems)
                for (auto& d : ds)
                    if (text.find(d) != std::string::npos) used.emplace(name, key);
        std::string seen;
        for (auto& [name, key] : used)
            seen += name + " (" + key + ") ";
        EXPECT_LE(used.size(), 1u) << seen;
    }
}

}  // namespace
