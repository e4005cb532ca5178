// A load of a file much like the record in memory parses only the members that differ, and
// must still give exactly what a fresh run's load of the same file gives: random records,
// big ones among them, and random file texts made from the one last written.

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

using nlohmann::json;
using progress::SaveStore;
using progress::SaveSystem;

namespace {

// Equal in value and in kind of every number, which json's == does not tell apart
// (an unsigned 5 and a signed 5, 0.0 and -0.0).
bool same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key() || !same(*i, *j)) return false;
            }
            return true;
        }
        case json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (!same(a[i], b[i])) return false;
            }
            return true;
        }
        case json::value_t::number_float: {
            double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default:
            return a == b;
    }
}

// What a load makes of a record read from a file: every player it holds as an object takes
// the catalogue's content fields where they differ; everything else stays the file's.
json with_catalogue(json record, const json& catalogue) {
    if (!record.is_object()) return record;
    for (auto& [key, player] : record.items()) {
        auto entry = catalogue.find(key);
        if (!player.is_object() || entry == catalogue.end() || !entry->is_object()) continue;
        for (const char* field : {"SURNAME", "NAME", "LVL", "ISO", "URL"}) {
            auto shipped = entry->find(field);
            if (shipped == entry->end()) continue;
            auto have = player.find(field);
            if (have == player.end() || *have != *shipped) player[field] = *shipped;
        }
    }
    return record;
}

// A member as it stands in the file: its key and value texts.
struct Member {
    std::string key, value;
};

class RandomTexts {
  public:
    explicit RandomTexts(uint32_t seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    // Value texts the game writes, and others only a hand or a damaged file gives.
    std::string value() {
        static const char* const values[] = {"\"true\"",
                                             "\"false\"",
                                             "0",
                                             "7",
                                             "-3",
                                             "80.0",
                                             "null",
                                             "true",
                                             "[]",
                                             "{}",
                                             "\"ÖZIL\"",
                                             "[1,[2,{\"a\":\"b\"}]]",
                                             "{\"INDOVINATO\":\"true\",\"LVL\":4}",
                                             "\"\\u00d6\\n\"",
                                             "1.0",
                                             "1e2",
                                             "-0",
                                             "-0.0",
                                             "18446744073709551615",
                                             "18446744073709551616",
                                             "1e400",
                                             "\"\xef\xbf\xbd\"",
                                             "\"\\ud83d\\ude00\"",
                                             "{\"b\":1,\"a\":2}",
                                             "{\"a\":1,\"a\":2}",
                                             "[1 , 2]",
                                             "{ \"x\" : [ ] }"};
        return values[below(sizeof values / sizeof *values)];
    }

    std::string bad_value() {
        static const char* const values[] = {
            "tru", "01", "[1,]",        "\"open", "{\"a\" 1}", "\"\xff\"", "\"a\xc3\"", "[}",
            "{]",  "",   "\"tab\tin\"", "1 2",    "{\"a\":}",  "+1",       ".5",        "nul"};
        return values[below(sizeof values / sizeof *values)];
    }

    // Nested arrays making the member `depth` deep, counting the record as 1.
    static std::string nested(int depth) {
        return std::string(static_cast<size_t>(depth - 1), '[') + "1" +
               std::string(static_cast<size_t>(depth - 1), ']');
    }

    std::string key(const std::vector<Member>& members) {
        switch (below(4)) {
            case 0:
                return json(std::to_string(10 + below(4000))).dump();
            case 1:
                return json("zz" + std::to_string(below(50))).dump();
            case 2:
                return "\"" + std::string(1, static_cast<char>('a' + below(26))) + "\"";
            default:
                return members.empty()
                           ? "\"coins\""
                           : members[static_cast<size_t>(below(static_cast<int>(members.size())))]
                                 .key;
        }
    }

    std::string space() {
        static const char* const spaces[] = {"", "", "", " ", "\n", "\t ", "\r\n"};
        return spaces[below(7)];
    }

    // The text of the members in this order, with whitespace here and there when asked.
    std::string join(const std::vector<Member>& members, bool spaced) {
        auto ws = [&] { return spaced ? space() : std::string(); };
        std::string out = ws() + "{" + ws();
        for (size_t i = 0; i < members.size(); ++i) {
            if (i) out += ws() + "," + ws();
            out += members[i].key + ws() + ":" + ws() + members[i].value;
        }
        return out + ws() + "}" + ws();
    }

    // A file text made from `last`, the text this run last wrote.
    std::string derived(const std::string& last) {
        json record = json::parse(last);
        std::vector<Member> members;
        for (auto& [key, value] : record.items())
            members.push_back({json(key).dump(), progress::record_text(value)});
        auto pick = [&] { return static_cast<size_t>(below(static_cast<int>(members.size()))); };
        bool spaced = below(8) == 0;
        for (int edits = below(4); edits-- > 0 && !members.empty();) {
            switch (below(14)) {
                case 0:
                case 1:
                case 2:
                    members[pick()].value = value();
                    break;
                case 3: {
                    // One player's field, as a game would change it.
                    size_t i = pick();
                    json v = json::parse(members[i].value, nullptr, false);
                    if (v.is_object()) v["singole_comprate"] = below(5);
                    members[i].value = progress::record_text(v);
                    break;
                }
                case 4: {
                    std::string key = this->key(members);
                    // In the order of the key texts, which is the key order for plain keys.
                    auto at = std::lower_bound(
                        members.begin(), members.end(), key,
                        [](const Member& m, const std::string& k) { return m.key < k; });
                    members.insert(at, {key, value()});
                    break;
                }
                case 5:
                    members.erase(members.begin() + static_cast<std::ptrdiff_t>(pick()));
                    break;
                case 6: {
                    size_t i = pick();
                    std::swap(members[i], members[(i + 1) % members.size()]);
                    break;
                }
                case 7: {
                    size_t i = pick();
                    Member again = members[i];
                    if (below(2)) again.value = value();
                    members.insert(members.begin() + static_cast<std::ptrdiff_t>(i + 1), again);
                    break;
                }
                case 8: {
                    // The same key spelt with an escape.
                    Member& m = members[pick()];
                    auto c = static_cast<unsigned char>(m.key.size() > 2 ? m.key[1] : 0);
                    if (c >= 0x20 && c < 0x80 && c != '\\')
                        m.key = "\"\\u00" + std::string(1, "0123456789abcdef"[c >> 4]) +
                                std::string(1, "0123456789abcdef"[c & 15]) + m.key.substr(2);
                    break;
                }
                case 9:
                    members[pick()].value = bad_value();
                    break;
                case 10:
                    members[pick()].value = nested(below(2) ? 64 : 65);
                    break;
                case 11:
                    members[pick()].key = "\"k\xff\"";
                    break;
                case 12:
                    // Pretty-printed, as a hand edit may leave it.
                    members[pick()].value = json::parse(value(), nullptr, false).dump(1);
                    break;
                default:
                    // Every player changed: more than a few members differ.
                    for (Member& m : members) {
                        json v = json::parse(m.value, nullptr, false);
                        if (v.is_object() && v.contains("INDOVINATO")) {
                            v["INDOVINATO"] = "true";
                            m.value = progress::record_text(v);
                        }
                    }
                    break;
            }
        }
        std::string text = join(members, spaced);
        switch (below(24)) {
            case 0:
                return text.substr(0, static_cast<size_t>(below(static_cast<int>(text.size()))));
            case 1:
                return "\xef\xbb\xbf" + text;
            case 2:
                return text + "x";
            case 3:
                return "[" + text + "]";
            default:
                return text;
        }
    }

  private:
    std::mt19937 rng_;
};

struct LoadChangesTest : ::testing::Test {
    headless::MemoryFiles files;
    headless::FixedDevice device{"device-A"};
    headless::RecordingConsole console;
    // Stores of their own, sharing nothing with the system under test but the file; each
    // keeps its derived key, so the test spends its time on loads.
    SaveStore writer{files, device, SaveSystem::kFileName};
    SaveStore reference{files, device, SaveSystem::kFileName};

    void write_file(const std::string& text) { ASSERT_TRUE(writer.write(text)); }

    static bool said_corrupted(const headless::RecordingConsole& c, size_t from) {
        for (size_t i = from; i < c.lines.size(); ++i) {
            if (c.lines[i].text == "Corrupted data!") return true;
        }
        return false;
    }

    // Loads the file into `sys` and checks it against a whole parse of the same file, as a
    // fresh run's load makes; then a save writes the record's own text. `readable`, when
    // given, says whether the file was, and an unreadable one is then left for the next
    // write instead of kept aside (which costs a new key).
    void load_and_check(SaveSystem& sys, const std::string& when, bool* readable = nullptr) {
        SaveStore::ReadResult fresh = reference.read();
        ASSERT_NE(fresh.status, SaveStore::Status::Missing) << when;
        bool unreadable = fresh.status == SaveStore::Status::Unreadable;

        json before = sys.record();
        size_t lines = console.lines.size();
        sys.load();
        EXPECT_EQ(said_corrupted(console, lines), unreadable) << when;
        const json expected =
            unreadable ? before : with_catalogue(fresh.value, sys.default_record());
        if (!same(sys.record(), expected)) {
            FAIL() << when << ": the record differs from a fresh load's: «"
                   << sys.record().dump().substr(0, 300) << "» instead of «"
                   << expected.dump().substr(0, 300) << "»";
        }
        if (readable) {
            *readable = !unreadable;
            if (unreadable) return;
        }

        sys.save();
        SaveStore::ReadResult back = reference.read();
        ASSERT_EQ(back.status, SaveStore::Status::Object) << when;
        EXPECT_EQ(back.text, progress::record_text(sys.record())) << when;
    }
};

TEST_F(LoadChangesTest, ALoadOfAnyTextMadeFromTheLastSaveGivesWhatAFreshLoadGives) {
    for (uint32_t seed = 1; seed <= 32; ++seed) {
        RandomTexts gen(seed);
        int players = seed % 16 == 0 ? 3300 : gen.below(40);
        files.files.clear();
        SaveSystem sys(files, device, console, fixtures::players_record(players));
        sys.load();  // no file: writes the record
        sys.load();  // reads it back as a run's first load does
        std::string last = progress::record_text(sys.record());  // what sys last wrote
        bool readable = true;
        for (int step = 0, steps = players > 1000 ? 5 : 30; step < steps; ++step) {
            std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            // Sometimes the game changes members first, saved or not.
            switch (readable ? gen.below(6) : 5) {
                case 0:
                    sys.set_coins(gen.below(200));
                    sys.save();
                    break;
                case 1:
                    sys.set_player_field(10 + gen.below(players + 5), "singole_comprate",
                                         gen.below(3));
                    sys.save();
                    break;
                case 2:
                    sys.set_locale("it");
                    break;
                default:
                    break;
            }
            if (readable) last = progress::record_text(sys.record());
            std::string text = gen.below(8) == 0 ? last : gen.derived(last);
            ASSERT_NO_FATAL_FAILURE(write_file(text));
            ASSERT_NO_FATAL_FAILURE(
                load_and_check(sys, when + ", file «" + text.substr(0, 200) + "»", &readable));
        }
    }
}

// The cases that matter most, each alone: one changed member among equal ones, of the same
// length as before, and a refused text after a load that kept members.
TEST_F(LoadChangesTest, EachKindOfChangeAloneReadsAsAFreshLoad) {
    const std::string base = progress::record_text(fixtures::players_record(30));
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = base;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        with("\"coins\":100", "\"coins\":101"),
        with("\"coins\":100", "\"coins\":100.0"),
        with("\"coins\":100", "\"coins\":-100"),
        with("\"ads\":\"yes\"", "\"ads\":\"yep\""),
        with("\"ads\":\"yes\",", ""),
        with(",\"locale\":\"\"", ""),
        with("{\"10\":", "{\"0\":1,\"10\":"),
        with("\"INDOVINATO\":\"false\"", "\"INDOVINATO\":\"true\""),
        with("\"coins\":100", "\"coins\":100,\"coins\":7"),
        with("\"coins\":100", "\"co\\u0069ns\":100"),
        with("\"coins\":100", "\"coins\":\"\xff\""),
        with("\"coins\":100", "\"coins\":" + RandomTexts::nested(65)),
        with("\"coins\":100", "\"coins\":" + RandomTexts::nested(64)),
        with("\"coins\":100", "\"coins\":1e400"),
        with("\"coins\":100", "\"coins\" : 100 "),
        base.substr(0, base.size() - 1),
        base + " \n",
        "{}",
    };
    for (const std::string& text : cases) {
        files.files.clear();
        SaveSystem sys(files, device, console, fixtures::players_record(30));
        sys.load();
        sys.load();
        sys.set_coins(100);  // signed now; a load must make it unsigned again
        sys.save();
        ASSERT_NO_FATAL_FAILURE(write_file(text));
        ASSERT_NO_FATAL_FAILURE(load_and_check(sys, "file «" + text.substr(0, 120) + "»"));
        // What that save wrote, read again: a number too large was written as null.
        ASSERT_NO_FATAL_FAILURE(load_and_check(sys, "saved from «" + text.substr(0, 120) + "»"));
        // And back: a load after a kept one starts from the texts it left.
        ASSERT_NO_FATAL_FAILURE(write_file(base));
        ASSERT_NO_FATAL_FAILURE(load_and_check(sys, "back from «" + text.substr(0, 120) + "»"));
    }
}

}  // namespace
