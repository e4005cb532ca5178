#pragma once
// Per-language facts from CLDR: the cardinal plural rule and how numbers are written.
// The table itself is generated (platform/ui/locale_tables.cpp, tools/cldr).

#include <string_view>
#include <vector>

namespace ui {

// CLDR's plural categories, in CLDR's order.
enum class Plural { Zero, One, Two, Few, Many, Other };

struct LocaleTable {
    const char* code;
    // The category of a whole number.
    Plural (*plural)(long long);
    // Every category the language uses; a text written per plural form has each of them.
    std::vector<Plural> categories;
    const char* decimal_mark;
    const char* group_mark;
    // Digits in the last group and in each one before it (Hindi groups 3, then 2).
    int group_size;
    int second_group_size;
    // Digits before the first group mark that a number needs to be grouped at all.
    int min_grouping_digits;
    // What stands before and after a percentage's digits ("", "\u00a0%").
    const char* percent_prefix;
    const char* percent_suffix;
};

// Every offered language's table, generated.
const std::vector<LocaleTable>& locale_tables();
// The table of a language, or English's when there is none.
const LocaleTable& locale_table(std::string_view code);
// "zero", "one", "two", "few", "many", "other": the suffix of a plural form's key.
std::string_view plural_name(Plural category);

}  // namespace ui
