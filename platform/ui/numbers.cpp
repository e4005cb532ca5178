#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/locale_tables.h"
#include "platform/ui/translator.h"

namespace ui {

const LocaleTable& locale_table(std::string_view code) {
    const auto& tables = locale_tables();
    for (const auto& t : tables)
        if (code == t.code) return t;
    for (const auto& t : tables)
        if (std::string_view(t.code) == "en") return t;
    return tables.front();
}

std::string_view plural_name(Plural category) {
    switch (category) {
        case Plural::Zero:
            return "zero";
        case Plural::One:
            return "one";
        case Plural::Two:
            return "two";
        case Plural::Few:
            return "few";
        case Plural::Many:
            return "many";
        case Plural::Other:
            break;
    }
    return "other";
}

namespace {

// Digits of a whole part with the table's group marks put in.
std::string grouped(const LocaleTable& t, const std::string& digits) {
    int size = static_cast<int>(digits.size());
    if (t.group_size <= 0 || size < t.group_size + t.min_grouping_digits) return digits;
    std::vector<int> cuts;  // positions, from the right, where a mark goes
    for (int at = t.group_size;
         at<size; at += t.second_group_size> 0 ? t.second_group_size : t.group_size)
        cuts.push_back(at);
    std::string out;
    for (int i = 0; i < size; ++i) {
        int from_right = size - i;
        for (int cut : cuts)
            if (from_right == cut && i > 0) out += t.group_mark;
        out += digits[static_cast<size_t>(i)];
    }
    return out;
}

}  // namespace

std::string format_number(const LocaleTable& t, double value, int max_decimals) {
    if (!std::isfinite(value)) return "";
    max_decimals = std::clamp(max_decimals, 0, 6);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", max_decimals, std::fabs(value));
    std::string s = buf;
    std::string fraction;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        fraction = s.substr(dot + 1);
        s.erase(dot);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    bool negative = value < 0 && (s != "0" || !fraction.empty());
    // Appended, not added to a literal: GCC 12 at -O3 warns falsely on the latter (-Wrestrict).
    std::string out = negative ? "-" : "";
    out += grouped(t, s);
    if (!fraction.empty()) out += t.decimal_mark + fraction;
    return out;
}

std::string format_percent(const LocaleTable& t, double value, int max_decimals) {
    return t.percent_prefix + format_number(t, value, max_decimals) + t.percent_suffix;
}

}  // namespace ui
