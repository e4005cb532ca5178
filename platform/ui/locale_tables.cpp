// Made by tools/cldr/make_locale_tables.py from Debian's unicode-cldr-core, CLDR 41.
// Do not edit: run the tool again.
// clang-format off

#include "platform/ui/locale_tables.h"

namespace ui {

namespace {

constexpr bool in(long long v, long long low, long long high) {
    return v >= low && v <= high;
}

// en: one i = 1 and v = 0; other (rest)
Plural plural_en(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long v = 0;
    if (n == 1 && v == 0) return Plural::One;
    return Plural::Other;
}

// it: one i = 1 and v = 0; many e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5; other (rest)
Plural plural_it(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long e = 0, v = 0;
    if (n == 1 && v == 0) return Plural::One;
    if ((e == 0 && !(n == 0) && n % 1000000 == 0 && v == 0) || !(in(e, 0, 5))) return Plural::Many;
    return Plural::Other;
}

// es: one n = 1; many e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5; other (rest)
Plural plural_es(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long e = 0, v = 0;
    if (n == 1) return Plural::One;
    if ((e == 0 && !(n == 0) && n % 1000000 == 0 && v == 0) || !(in(e, 0, 5))) return Plural::Many;
    return Plural::Other;
}

// pt: one i = 0..1; many e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5; other (rest)
Plural plural_pt(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long e = 0, v = 0;
    if (in(n, 0, 1)) return Plural::One;
    if ((e == 0 && !(n == 0) && n % 1000000 == 0 && v == 0) || !(in(e, 0, 5))) return Plural::Many;
    return Plural::Other;
}

// fr: one i = 0,1; many e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5; other (rest)
Plural plural_fr(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long e = 0, v = 0;
    if ((n == 0 || n == 1)) return Plural::One;
    if ((e == 0 && !(n == 0) && n % 1000000 == 0 && v == 0) || !(in(e, 0, 5))) return Plural::Many;
    return Plural::Other;
}

// de: one i = 1 and v = 0; other (rest)
Plural plural_de(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long v = 0;
    if (n == 1 && v == 0) return Plural::One;
    return Plural::Other;
}

// nl: one i = 1 and v = 0; other (rest)
Plural plural_nl(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long v = 0;
    if (n == 1 && v == 0) return Plural::One;
    return Plural::Other;
}

// ru: one v = 0 and i % 10 = 1 and i % 100 != 11; few v = 0 and i % 10 = 2..4 and i % 100 != 12..14; many v = 0 and i % 10 = 0 or v = 0 and i % 10 = 5..9 or v = 0 and i % 100 = 11..14; other (rest)
Plural plural_ru(long long n) {
    n = n < 0 ? -n : n;
    [[maybe_unused]] const long long v = 0;
    if (v == 0 && n % 10 == 1 && !(n % 100 == 11)) return Plural::One;
    if (v == 0 && in(n % 10, 2, 4) && !(in(n % 100, 12, 14))) return Plural::Few;
    if ((v == 0 && n % 10 == 0) || (v == 0 && in(n % 10, 5, 9)) || (v == 0 && in(n % 100, 11, 14))) return Plural::Many;
    return Plural::Other;
}

// ar: zero n = 0; one n = 1; two n = 2; few n % 100 = 3..10; many n % 100 = 11..99; other (rest)
Plural plural_ar(long long n) {
    n = n < 0 ? -n : n;
    if (n == 0) return Plural::Zero;
    if (n == 1) return Plural::One;
    if (n == 2) return Plural::Two;
    if (in(n % 100, 3, 10)) return Plural::Few;
    if (in(n % 100, 11, 99)) return Plural::Many;
    return Plural::Other;
}

// hi: one i = 0 or n = 1; other (rest)
Plural plural_hi(long long n) {
    n = n < 0 ? -n : n;
    if (n == 0 || n == 1) return Plural::One;
    return Plural::Other;
}

// bn: one i = 0 or n = 1; other (rest)
Plural plural_bn(long long n) {
    n = n < 0 ? -n : n;
    if (n == 0 || n == 1) return Plural::One;
    return Plural::Other;
}

// zh: other (rest)
Plural plural_zh(long long n) {
    n = n < 0 ? -n : n;
    return Plural::Other;
}

// ja: other (rest)
Plural plural_ja(long long n) {
    n = n < 0 ? -n : n;
    return Plural::Other;
}

}  // namespace

const std::vector<LocaleTable>& locale_tables() {
    static const std::vector<LocaleTable> tables = {
        {"en", plural_en, {Plural::One, Plural::Other}, ".", ",", 3, 3, 1, "", "%"},
        {"it", plural_it, {Plural::One, Plural::Many, Plural::Other}, ",", ".", 3, 3, 1, "", "%"},
        {"es", plural_es, {Plural::One, Plural::Many, Plural::Other}, ",", ".", 3, 3, 2, "", "\xc2\xa0%"},
        {"pt", plural_pt, {Plural::One, Plural::Many, Plural::Other}, ",", ".", 3, 3, 1, "", "%"},
        {"fr", plural_fr, {Plural::One, Plural::Many, Plural::Other}, ",", "\xe2\x80\xaf", 3, 3, 1, "", "\xc2\xa0%"},
        {"de", plural_de, {Plural::One, Plural::Other}, ",", ".", 3, 3, 1, "", "\xc2\xa0%"},
        {"nl", plural_nl, {Plural::One, Plural::Other}, ",", ".", 3, 3, 1, "", "%"},
        {"ru", plural_ru, {Plural::One, Plural::Few, Plural::Many, Plural::Other}, ",", "\xc2\xa0", 3, 3, 1, "", "\xc2\xa0%"},
        {"ar", plural_ar, {Plural::Zero, Plural::One, Plural::Two, Plural::Few, Plural::Many, Plural::Other}, ".", ",", 3, 3, 1, "", "%"},
        {"hi", plural_hi, {Plural::One, Plural::Other}, ".", ",", 3, 2, 1, "", "%"},
        {"bn", plural_bn, {Plural::One, Plural::Other}, ".", ",", 3, 2, 1, "", "%"},
        {"zh", plural_zh, {Plural::Other}, ".", ",", 3, 3, 1, "", "%"},
        {"ja", plural_ja, {Plural::Other}, ".", ",", 3, 3, 1, "", "%"},
    };
    return tables;
}

}  // namespace ui
// clang-format on
