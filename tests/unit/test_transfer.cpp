// The transfer code: round trips, every typo and cut refused, newer formats refused with a
// reason, and the merge of both sides.

#include <random>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/transfer.h"
#include "record_fixtures.h"
#include "shell/qr_code.h"

using nlohmann::json;
using progress::CodeError;
using progress::Portable;

namespace {

constexpr char kSymbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// What play can reach by 2040: the fixture's starting balance, dailies from the first date.
const progress::CodeLimits kLimits{100, progress::kFirstDaily,
                                   progress::day_from_civil(2040, 1, 1)};

progress::CodeRead read(std::string_view text) {
    return progress::read_code(text, kLimits);
}

// The progress as a code carries it back.
Portable carried(Portable p) {
    p.daily = progress::carried_daily(p.daily);
    return p;
}

Portable random_progress(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Portable p;
    int density = pick(4);
    for (int key = 10; key <= 339; ++key) {
        if (density == 1 && key < 10 + pick(330)) p.guessed.insert(key);
        if (density >= 2 && pick(density) == 0) p.guessed.insert(key);
        if (pick(20) == 0) p.wrong_removed.insert(key);
        if (pick(15) == 0) p.revealed[key] = 1 + pick(16);
    }
    p.coins = pick(101);
    const char* locales[] = {"", "en", "ar", "pt-BR", "zh"};
    p.locale = locales[pick(5)];
    p.daily.best_kept = pick(400);
    progress::Day d = progress::kFirstDaily - 1 + pick(2000);
    for (int i = pick(60); i > 0; --i) {
        d += 1 + pick(3);
        progress::DailyEntry e;
        for (int k = 1 + pick(5); k > 0; --k)
            e.marks += pick(2) ? 'S' : 'M';
        if (e.finished() && pick(4))
            e.finished_at =
                progress::WallTime{d * 86400 + pick(86400) - 12 * 3600, (pick(57) - 24) * 900};
        p.daily.days[d] = e;
    }
    return p;
}

Portable rich() {
    std::mt19937 rng(7);
    Portable p;
    while (p.daily.days.size() < 10 || p.guessed.size() < 40)
        p = random_progress(rng);
    return p;
}

std::string plain(const std::string& code) {
    std::string out;
    for (char c : code)
        if (c != ' ') out += c;
    return out;
}

// The code of given bytes, built from the format description: CRC-32 after the bytes, then
// Crockford's base32.
std::string code_of(std::vector<uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(c >> (8 * i)));
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 5) {
            out += kSymbols[(acc >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits) out += kSymbols[(acc << (5 - bits)) & 31];
    return out;
}

TEST(TransferCode, RandomProgressComesBackWhole) {
    std::mt19937 rng(20260301);
    for (int i = 0; i < 300; ++i) {
        Portable p = random_progress(rng);
        std::string code = progress::export_code(p);
        auto back = read(code);
        ASSERT_TRUE(back.progress) << code;
        EXPECT_EQ(*back.progress, carried(p)) << code;
    }
}

TEST(TransferCode, GroupedForReadingAndForgivingWhenTyped) {
    std::string code = progress::export_code(rich());
    for (size_t i = 4; i < code.size(); i += 5)
        EXPECT_EQ(code[i], ' ');
    std::string typed;
    for (char c : plain(code))
        typed += static_cast<char>(c == '0' ? 'o' : c == '1' ? 'l' : std::tolower(c));
    EXPECT_EQ(read(" " + typed + "\n").progress, carried(rich()));
    // A fresh player's code stays short enough to read aloud.
    EXPECT_LE(progress::export_code(Portable{}).size(), 48u);
}

TEST(TransferCode, EverySingleCharacterTypoIsCaught) {
    std::string code = plain(progress::export_code(rich()));
    for (size_t i = 0; i < code.size(); ++i) {
        for (char s : std::string(kSymbols)) {
            if (s == code[i]) continue;
            std::string typo = code;
            typo[i] = s;
            auto r = read(typo);
            ASSERT_FALSE(r.progress) << "position " << i << " as " << s;
        }
        std::string dropped = code;
        dropped.erase(i, 1);
        ASSERT_FALSE(read(dropped).progress) << "dropped " << i;
        std::string doubled = code;
        doubled.insert(i, 1, code[i]);
        ASSERT_FALSE(read(doubled).progress) << "doubled " << i;
    }
}

TEST(TransferCode, CutCodesAreRefusedAsIncomplete) {
    std::string code = plain(progress::export_code(rich()));
    for (size_t n = 1; n < code.size(); ++n) {
        auto r = read(code.substr(0, n));
        ASSERT_FALSE(r.progress) << n;
        // Past the header a cut is told as one; a cut inside the check reads as a typo.
        if (n >= 8 && n + 8 < code.size()) {
            EXPECT_EQ(r.error, CodeError::Truncated) << n;
        }
    }
}

TEST(TransferCode, RefusalsGiveTheirReason) {
    std::string code = progress::export_code(rich());
    struct Case {
        std::string text;
        CodeError error;
    };
    std::vector<uint8_t> newer = {0xA7, 3, 3, 0, 1, 2, 3};
    std::vector<uint8_t> junk_body = {0xA7, 2, 3, 0, 9, 9, 9};
    std::vector<uint8_t> key_past_end = {0xA7, 2, 5, 0, 0, 1, 255, 1, 0};
    const std::vector<Case> cases = {
        {"", CodeError::Empty},
        {" - - ", CodeError::Empty},
        {"https://example.com/", CodeError::Foreign},
        {"ZZZZ-ZZZZ-ZZZZ", CodeError::Foreign},
        {code.substr(0, 12) + "U" + code.substr(12), CodeError::Mistyped},
        {code_of(newer), CodeError::Newer},
        {code_of(junk_body), CodeError::Invalid},
        {code_of(key_past_end), CodeError::Invalid},
        {std::string(7000, 'A'), CodeError::Foreign},
    };
    for (const Case& c : cases) {
        auto r = read(c.text);
        EXPECT_FALSE(r.progress) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    EXPECT_STREQ(progress::reason_key(CodeError::Newer), "transfer.error_newer");
}

class TransferMerge : public ::testing::Test {
  protected:
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    progress::SaveSystem save{files, device, console, fixtures::record()};
    progress::DailyHistory daily;
    const std::vector<std::string> languages{"en", "ar", "it"};

    static progress::WallTime at(progress::Day d) { return {d * 86400 + 43200, 0}; }
};

TEST_F(TransferMerge, TableOfBothSides) {
    const progress::Day d0 = progress::day_from_civil(2026, 3, 1);
    struct Case {
        const char* what;
        std::function<void(progress::SaveSystem&, progress::DailyHistory&)> here;
        std::function<void(Portable&)> code;
        std::function<void(const progress::SaveSystem&, const progress::DailyHistory&,
                           const progress::MergeReport&)>
            check;
    };
    const std::vector<Case> cases = {
        {"guessed is the union",
         [](auto& s, auto&) {
             s.set_player_field(10, "INDOVINATO", "true");
             s.set_player_field(11, "INDOVINATO", "true");
         },
         [](Portable& p) {
             p.guessed = {11, 12, 13};
         },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.count_guessed(), 4);
             EXPECT_EQ(r.players_added, 2);
         }},
        {"coins never raised: a code with more leaves them",
         [](auto& s, auto&) { s.set_coins(40); }, [](Portable& p) { p.coins = 100; },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.coins(), 40);
             EXPECT_EQ(r.coins_spent, 0);
             EXPECT_FALSE(r.changed());
         }},
        {"coins the smaller: spent on the other device", [](auto& s, auto&) { s.set_coins(100); },
         [](Portable& p) { p.coins = 30; },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.coins(), 30);
             EXPECT_EQ(r.coins_spent, 70);
         }},
        {"a longer best streak alone is news, and saved",
         [d0](auto&, auto& h) {
             for (char m : std::string("SSSSS"))
                 h.record_answer(d0, m == 'S', at(d0));
         },
         [d0](Portable& p) {
             for (char m : std::string("SSSSS"))
                 p.daily.record_answer(d0, m == 'S', at(d0));
             p.daily.best_kept = 7;
         },
         [](auto&, auto& h, auto& r) {
             EXPECT_EQ(h.best_streak(), 7);
             EXPECT_EQ(r.best_streak, 7);
             EXPECT_TRUE(r.changed());
         }},
        {"hints per player the larger",
         [](auto& s, auto&) {
             s.set_player_field(20, "singole_comprate", 3);
             s.set_player_field(21, "singole_comprate", 1);
         },
         [](Portable& p) {
             p.revealed = {{20, 2}, {21, 4}};
             p.wrong_removed = {22};
         },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.letters_bought(20), 3);
             EXPECT_EQ(s.letters_bought(21), 4);
             EXPECT_TRUE(s.wrong_letters_removed(22));
             EXPECT_EQ(r.hints_added, 4);
             EXPECT_EQ(r.players_added, 0);
         }},
        {"a count past the surname is cut to it and guesses the player", [](auto&, auto&) {},
         [](Portable& p) {
             p.revealed = {{10, 16}};
         },
         [](auto& s, auto&, auto& r) {
             // The fixture's surnames are "SURNAME" and the key: 9 letters here.
             EXPECT_EQ(s.letters_bought(10), 9);
             EXPECT_TRUE(s.is_guessed(10));
             EXPECT_EQ(r.players_added, 1);
         }},
        {"language only where none was chosen", [](auto& s, auto&) { s.set_locale("it"); },
         [](Portable& p) { p.locale = "ar"; },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.locale(), "it");
             EXPECT_FALSE(r.language_set);
         }},
        {"language from the code on a new device", [](auto&, auto&) {},
         [](Portable& p) { p.locale = "ar"; },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.locale(), "ar");
             EXPECT_TRUE(r.language_set);
         }},
        {"a language this game does not offer is left out", [](auto&, auto&) {},
         [](Portable& p) { p.locale = "xx"; },
         [](auto& s, auto&, auto& r) {
             EXPECT_EQ(s.locale(), "");
             EXPECT_FALSE(r.changed());
         }},
        {"daily history the union, a finished date never replaced",
         [d0](auto&, auto& h) {
             for (char m : std::string("SSSSS"))
                 h.record_answer(d0, m == 'S', at(d0));
             h.record_answer(d0 + 1, true, at(d0 + 1));
         },
         [d0](Portable& p) {
             for (char m : std::string("MMMMM")) {
                 p.daily.record_answer(d0, m == 'S', at(d0));
                 p.daily.record_answer(d0 + 1, m == 'S', at(d0 + 1));
                 p.daily.record_answer(d0 + 2, m == 'S', at(d0 + 2));
             }
         },
         [d0](auto&, auto& h, auto& r) {
             EXPECT_EQ(h.entry(d0)->marks, "SSSSS");
             // Two different first answers: this device's own run stands.
             EXPECT_EQ(h.entry(d0 + 1)->marks, "S");
             EXPECT_EQ(h.entry(d0 + 2)->marks, "MMMMM");
             EXPECT_EQ(r.dailies_added, 1);
             // The other device had three in a row, which this history alone cannot show.
             EXPECT_EQ(h.best_streak(), 3);
         }},
        {"a partial date goes on with the code's further answers",
         [d0](auto&, auto& h) { h.record_answer(d0, false, at(d0)); },
         [d0](Portable& p) {
             for (char m : std::string("MSSSS"))
                 p.daily.record_answer(d0, m == 'S', at(d0));
         },
         [d0](auto&, auto& h, auto& r) {
             EXPECT_EQ(h.entry(d0)->marks, "MSSSS");
             EXPECT_EQ(r.dailies_added, 1);
         }},
        {"the longer streak kept", [](auto&, auto& h) { h.best_kept = 3; },
         [](Portable& p) { p.daily.best_kept = 12; },
         [](auto&, auto& h, auto&) { EXPECT_EQ(h.best_streak(), 12); }},
        {"the same progress changes nothing",
         [](auto& s, auto&) {
             s.set_player_field(30, "INDOVINATO", "true");
             s.set_coins(100);
         },
         [](Portable& p) {
             p.guessed = {30};
             p.coins = 100;
         },
         [](auto&, auto&, auto& r) { EXPECT_FALSE(r.changed()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress::SaveSystem s(files, device, console, fixtures::record());
        progress::DailyHistory h;
        c.here(s, h);
        Portable p;
        p.coins = 100;  // the fixture's balance: no coins spent elsewhere
        c.code(p);
        auto back = read(progress::export_code(p));
        ASSERT_TRUE(back.progress);
        auto report = progress::merge(s, h, *back.progress, languages);
        c.check(s, h, report);
    }
}

TEST_F(TransferMerge, PortableOfTheRecordCarriesItsProgress) {
    save.set_player_field(15, "INDOVINATO", "true");
    save.set_player_field(16, "VIAFALSE", "true");
    save.set_player_field(17, "singole_comprate", 2);
    save.set_coins(77);
    save.set_locale("ar");
    daily.record_answer(progress::day_from_civil(2026, 3, 1), true, {0, 0});
    Portable p = progress::portable_of(save, daily);
    EXPECT_EQ(p.guessed, std::set<int>{15});
    EXPECT_EQ(p.wrong_removed, std::set<int>{16});
    EXPECT_EQ(p.revealed, (std::map<int, int>{{17, 2}}));
    EXPECT_EQ(p.coins, 77);
    EXPECT_EQ(p.locale, "ar");
    EXPECT_EQ(p.daily, daily);
}

}  // namespace

namespace {

// A player of n dailies in a row from the first date: every guessed player, hints bought,
// scores of every kind, and some dailies finished days after they were opened.
Portable years_of_play(int n) {
    std::mt19937 rng(static_cast<unsigned>(n));
    Portable p;
    for (int key = 10; key <= 339; ++key) {
        p.guessed.insert(key);
        if (key % 3 == 0) p.wrong_removed.insert(key);
        if (key % 5 == 0) p.revealed[key] = 1 + key % 7;
    }
    p.coins = 0;
    p.locale = "pt-BR";
    for (int i = 0; i < n; ++i) {
        progress::Day d = progress::kFirstDaily + i;
        int late = i % 97 == 0 ? 5 : 0;  // an app left open for days
        for (int k = 0; k < 5; ++k)
            p.daily.record_answer(d, rng() % 3 != 0, {(d + late) * 86400 + 20 * 3600, 3600});
    }
    return p;
}

TEST(TransferCode, StaysBoundedAndScannableOverYearsOfDailies) {
    struct Case {
        int dailies;
        size_t most_symbols;
    };
    // Ten years of dailies still fit the field, the QR code and a paste.
    for (const Case& c : std::vector<Case>{{0, 330}, {60, 440}, {450, 680}, {3650, 2500}}) {
        SCOPED_TRACE(c.dailies);
        Portable p = years_of_play(c.dailies);
        std::string code = progress::export_code(p);
        EXPECT_LE(plain(code).size(), c.most_symbols);
        EXPECT_LE(code.size(), progress::transfer::MAX_TEXT);
        shell::QrModules qr = shell::qr_modules(plain(code));
        EXPECT_GT(qr.width, 0);
        EXPECT_LE(qr.width, 145);  // version 33 at most, with its quiet zone
        progress::CodeLimits limits = kLimits;
        limits.tomorrow = progress::kFirstDaily + c.dailies;
        auto back = progress::read_code(code, limits);
        ASSERT_TRUE(back.progress);
        EXPECT_EQ(*back.progress, carried(p));
        // Every date, its score and the streak come through; so do the latest answers in order.
        const auto& h = back.progress->daily;
        EXPECT_EQ(h.finished_count(), c.dailies);
        EXPECT_EQ(h.score_counts(), p.daily.score_counts());
        EXPECT_EQ(h.best_streak(), c.dailies);
        for (int i = std::max(0, c.dailies - 60); i < c.dailies; ++i)
            EXPECT_EQ(h.entry(progress::kFirstDaily + i)->marks,
                      p.daily.entry(progress::kFirstDaily + i)->marks);
        headless::MemoryFiles files;
        headless::FixedDevice device;
        headless::RecordingConsole console;
        progress::SaveSystem save(files, device, console, fixtures::record());
        progress::DailyHistory here;
        auto report = progress::merge(save, here, *back.progress, {"pt-BR"});
        EXPECT_EQ(report.dailies_added, c.dailies);
        EXPECT_EQ(here.best_streak(), c.dailies);
        EXPECT_EQ(save.count_guessed(), 330);
    }
}

TEST(TransferCode, CarriesWhatStreaksNeedAndNoMore) {
    using progress::Day;
    const Day d0 = progress::kFirstDaily + 100;
    progress::DailyHistory h;
    auto finish = [&](Day d, progress::WallTime t, const char* marks) {
        for (const char* m = marks; *m; ++m)
            h.record_answer(d, *m == 'S', t);
    };
    // A night flight west to east over the date line skips d0 + 1: d0 and d0 + 2 are linked.
    finish(d0, {d0 * 86400 + 80000, -10 * 3600}, "SMSMS");
    finish(d0 + 2, {d0 * 86400 + 80000 + 30000, 14 * 3600}, "MMSSS");
    // Finished a week late: its time helps nothing and does not block the code.
    finish(d0 + 10, {(d0 + 17) * 86400, 0}, "SSSSM");
    h.record_answer(d0 + 20, true, {(d0 + 20) * 86400, 0});
    auto c = progress::carried_daily(h);
    EXPECT_EQ(c.current_streak({(d0 + 2) * 86400 + 3600, 14 * 3600}), 2);
    EXPECT_EQ(c.entry(d0)->finished_at, h.entry(d0)->finished_at);
    EXPECT_EQ(c.entry(d0 + 2)->finished_at, h.entry(d0 + 2)->finished_at);
    EXPECT_FALSE(c.entry(d0 + 10)->finished_at);
    EXPECT_EQ(c.entry(d0 + 10)->marks, "SSSSM");
    EXPECT_EQ(c.entry(d0 + 20)->marks, "S");
    EXPECT_EQ(c.best_streak(), 2);
    progress::CodeLimits limits = kLimits;
    Portable p;
    p.daily = h;
    EXPECT_EQ(progress::read_code(progress::export_code(p), limits).progress->daily, c);
}

// Version 1 bytes of a code holding only a daily history of one date, finished `into`
// seconds after its midnight.
std::vector<uint8_t> version_1(progress::Day d, int64_t into) {
    std::vector<uint8_t> body;
    auto varint = [&](uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            body.push_back(static_cast<uint8_t>(v | 0x80));
        body.push_back(static_cast<uint8_t>(v));
    };
    auto zigzag = [&](int64_t v) {
        varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    };
    for (int set = 0; set < 2; ++set) {
        body.push_back(0);  // runs: one run of 330 absent keys
        varint(1);
        varint(330);
    }
    varint(0);   // no letters revealed
    varint(60);  // coins
    varint(0);   // no language
    varint(1);   // best streak
    varint(1);   // one date
    zigzag(d - progress::day_from_civil(2020, 1, 1));
    body.push_back(5 << 5 | 0x0B);  // SSMSM
    body.push_back(1);
    zigzag(into);
    zigzag(60);
    std::vector<uint8_t> all = {0xA7, 1, static_cast<uint8_t>(body.size()), 0};
    all.reserve(all.size() +
                body.size());  // one allocation, which also spares GCC 12 a false bounds warning
    for (uint8_t b : body)
        all.push_back(b);
    return all;
}

TEST(TransferCode, OlderCodesStillImport) {
    const progress::Day d = progress::kFirstDaily + 300;
    for (int64_t into : {int64_t{40000}, int64_t{9 * 86400}}) {
        SCOPED_TRACE(into);
        auto r = read(code_of(version_1(d, into)));
        ASSERT_TRUE(r.progress);
        EXPECT_EQ(r.progress->coins, 60);
        const progress::DailyEntry* e = r.progress->daily.entry(d);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->marks, "SSMSM");
        // A finish days after the date is left out, not a reason to refuse the code.
        EXPECT_EQ(e->finished_at.has_value(), into < 3 * 86400);
    }
}

TEST(TransferCode, ForgedAndOddCodes) {
    using progress::Day;
    const Day tomorrow = kLimits.tomorrow;
    Portable good = years_of_play(30);
    good.coins = 40;
    const std::string code = progress::export_code(good);
    struct Case {
        const char* what;
        std::function<std::string()> text;
        std::optional<CodeError> error;  // none: read as `good`
    };
    auto forged = [&](std::function<void(Portable&)> change) {
        return [=] {
            Portable p = good;
            change(p);
            return progress::export_code(p);
        };
    };
    auto typed = [&](const std::string& sep) {
        return [=] {
            std::string out;
            for (size_t i = 0; i < code.size(); ++i)
                out += code[i] == ' ' ? sep : std::string(1, code[i]);
            return out;
        };
    };
    const std::vector<Case> cases = {
        {"coins past the starting balance", forged([](Portable& p) { p.coins = 2147483647; }),
         CodeError::Invalid},
        {"one coin past it", forged([](Portable& p) { p.coins = 101; }), CodeError::Invalid},
        {"a best streak of a million", forged([](Portable& p) { p.daily.best_kept = 1000000; }),
         CodeError::Invalid},
        {"a best streak longer than the dates since the first daily", forged([&](Portable& p) {
             p.daily.best_kept = static_cast<int>(tomorrow - progress::kFirstDaily + 2);
         }),
         CodeError::Invalid},
        {"a date after tomorrow", forged([&](Portable& p) {
             p.daily.record_answer(tomorrow + 1, true, {0, 0});
         }),
         CodeError::Future},
        {"a finished date after tomorrow", forged([&](Portable& p) {
             for (int k = 0; k < 5; ++k)
                 p.daily.record_answer(tomorrow + 400, true, {0, 0});
         }),
         CodeError::Future},
        {"a date past year 9999", forged([](Portable& p) {
             for (int k = 0; k < 5; ++k)
                 p.daily.record_answer(progress::day_from_civil(10000, 1, 3), true, {0, 0});
         }),
         CodeError::Invalid},
        {"a date before the first daily", forged([](Portable& p) {
             for (int k = 0; k < 5; ++k)
                 p.daily.record_answer(progress::kFirstDaily - 1, true, {0, 0});
         }),
         CodeError::Invalid},
        {"a version 1 date past 9999", [] { return code_of(version_1(3000000, 0)); },
         CodeError::Invalid},
        {"tomorrow itself is fine (a zone ahead)", forged([&](Portable& p) {
             p.daily.record_answer(tomorrow, true, {0, 0});
         }),
         std::nullopt},
        {"no-break spaces", typed("\u00A0"), std::nullopt},
        {"zero-width spaces", typed("\u200B"), std::nullopt},
        {"ideographic spaces", typed("\u3000"), std::nullopt},
        {"dots", typed("."), std::nullopt},
        {"right-to-left marks", typed("\u200F"), std::nullopt},
        {"en dashes", typed("\u2013"), std::nullopt},
        {"a byte order mark first", [&] { return "\uFEFF" + code; }, std::nullopt},
        {"full-width letters and digits",
         [&] {
             std::string out;
             for (char ch : code) {
                 if (ch == ' ') {
                     out += "\u3000";
                 } else {
                     // U+FF10 + (ch - '0') and U+FF21 + (ch - 'A'), as UTF-8.
                     int cp = ch <= '9' ? 0xFF10 + (ch - '0') : 0xFF41 + (ch - 'A');
                     out += static_cast<char>(0xE0 | (cp >> 12));
                     out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                     out += static_cast<char>(0x80 | (cp & 0x3F));
                 }
             }
             return out;
         },
         std::nullopt},
        {"another mark inside is a typo",
         [&] { return code.substr(0, 10) + "\u00E9" + code.substr(10); }, CodeError::Mistyped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = read(c.text());
        if (c.error) {
            EXPECT_FALSE(r.progress);
            EXPECT_EQ(r.error, *c.error);
        } else {
            ASSERT_TRUE(r.progress);
            if (std::string(c.what).find("tomorrow") == std::string::npos) {
                EXPECT_EQ(*r.progress, carried(good));
            }
        }
    }
    EXPECT_STREQ(progress::reason_key(CodeError::Future), "transfer.error_future");
}

TEST_F(TransferMerge, OwnOlderCodeNeverRefillsCoinsAndASecondImportChangesNothing) {
    save.set_coins(100);
    std::string old_code = progress::export_code(progress::portable_of(save, daily));
    save.set_coins(0);  // spent on hints since
    for (int time = 0; time < 2; ++time) {
        auto r = read(old_code);
        ASSERT_TRUE(r.progress);
        auto report = progress::merge(save, daily, *r.progress, languages);
        EXPECT_FALSE(report.changed());
        EXPECT_EQ(save.coins(), 0);
    }
    // Spent on the other device: this one goes down to it, once.
    Portable other = progress::portable_of(save, daily);
    save.set_coins(80);
    EXPECT_EQ(progress::merge(save, daily, other, languages).coins_spent, 80);
    EXPECT_FALSE(progress::merge(save, daily, other, languages).changed());
    EXPECT_EQ(save.coins(), 0);
}

TEST_F(TransferMerge, ABalanceRaisedByAnOlderImportIsNotPassedOn) {
    save.set_coins(5000);
    EXPECT_EQ(progress::portable_of(save, daily).coins, 100);
}

}  // namespace
