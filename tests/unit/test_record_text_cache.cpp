// A save writes only the members that changed since the last one, and what it writes is
// still the whole record: random records and random edits, big records among them.

#include <random>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

using nlohmann::json;
using progress::SaveStore;
using progress::SaveSystem;

namespace {

class RandomRecords {
  public:
    explicit RandomRecords(uint32_t seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    std::string text() {
        static const char* const pieces[] = {"A",  "Z",  " ",    "-", "É",    "Ğ",    "ö",    "\"",
                                             "\\", "\n", "\x01", "/", "true", "\xff", "\xc3", "日"};
        std::string s;
        for (int n = below(6); n-- > 0;)
            s += pieces[below(16)];
        return s;
    }

    json value(int depth = 0) {
        switch (below(depth > 2 ? 6 : 8)) {
            case 0:
                return text();
            case 1:
                return below(1000);
            case 2:
                return -below(1000) - 1;
            case 3:
                return below(4) == 0 ? json(0.5 * below(400)) : json(80.0);
            case 4:
                return below(2) ? json("true") : json("false");
            case 5:
                return below(3) == 0 ? json(nullptr) : json(below(2) == 0);
            case 6: {
                json a = json::array();
                for (int n = below(4); n-- > 0;)
                    a.push_back(value(depth + 1));
                return a;
            }
            default: {
                json o = json::object();
                for (int n = below(4); n-- > 0;)
                    o[text()] = value(depth + 1);
                return o;
            }
        }
    }

    std::string field() {
        static const char* const fields[] = {
            "SURNAME",          "NAME", "LVL", "ISO", "URL", "INDOVINATO", "VIAFALSE",
            "singole_comprate", "extra"};
        return fields[below(9)];
    }

    int key(int players) { return 10 + below(players + 20); }

    // A catalogue-shaped record of `players` players with odd members mixed in.
    json record(int players) {
        json r = json::object();
        for (int key = 10; key < 10 + players; ++key) {
            json p = fixtures::player(key / 10, key % 10);
            if (below(8) == 0) p[field()] = value();
            r[std::to_string(key)] = below(50) == 0 ? value() : p;
        }
        r["coins"] = below(300);
        r["locale"] = text();
        r["ads"] = "yes";
        for (int n = below(3); n-- > 0;)
            r[text()] = value();
        return r;
    }

  private:
    std::mt19937 rng_;
};

struct CacheTest : ::testing::Test {
    headless::MemoryFiles files;
    headless::FixedDevice device{"device-A"};
    headless::RecordingConsole console;
    // Reads the file as another run would; shares nothing with the system under test.
    SaveStore check{files, device, SaveSystem::kFileName};

    // The file holds exactly the text of the record in memory, and reads back as it.
    void expect_file_holds(const SaveSystem& sys, const std::string& when) {
        SaveStore::ReadResult r = check.read();
        if (!sys.record().is_object()) {
            // Only an object reads back as a record; the rest is kept aside as unreadable.
            EXPECT_EQ(r.status, SaveStore::Status::Unreadable) << when;
            return;
        }
        ASSERT_EQ(r.status, SaveStore::Status::Object) << when;
        std::string expected = progress::record_text(sys.record());
        if (r.text != expected) {
            size_t at = 0;
            while (at < r.text.size() && at < expected.size() && r.text[at] == expected[at])
                ++at;
            size_t from = at < 80 ? 0 : at - 80;
            FAIL() << when << ": the file's text differs at byte " << at << ": file «"
                   << r.text.substr(from, 160) << "», record «" << expected.substr(from, 160)
                   << "»";
        }
        EXPECT_EQ(r.value, json::parse(expected)) << when;
    }
};

TEST_F(CacheTest, EverySaveWritesTheWholeRecordAsItIsInMemory) {
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        RandomRecords gen(seed);
        int players = seed % 8 == 0 ? 3300 : gen.below(340);
        SaveSystem sys(files, device, console, gen.record(players));
        files.files.clear();
        sys.load();  // no file: writes the record
        expect_file_holds(sys, "first save, seed " + std::to_string(seed));
        for (int step = 0, steps = players > 1000 ? 6 : 30; step < steps; ++step) {
            std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            switch (gen.below(9)) {
                case 0:
                case 1:
                case 2:
                    sys.set_player_field(gen.key(players), gen.field(), gen.value());
                    break;
                case 3:
                    sys.set_coins(gen.below(500));
                    break;
                case 4:
                    sys.set_locale(gen.text());
                    break;
                case 5:
                    sys.replace_record(gen.below(6) ? gen.record(gen.below(60)) : gen.value());
                    break;
                case 6:
                    sys.load();
                    break;
                case 7: {
                    // Another run's save lands in the file; the next load takes it whole.
                    SaveStore other(files, device, SaveSystem::kFileName);
                    ASSERT_TRUE(other.write(progress::record_text(gen.record(gen.below(40)))));
                    sys.load();
                    break;
                }
                default:
                    break;
            }
            sys.save();
            ASSERT_NO_FATAL_FAILURE(expect_file_holds(sys, when));
        }
    }
}

TEST_F(CacheTest, AFieldSetBackToItsOldValueIsSavedToo) {
    SaveSystem sys(files, device, console, fixtures::record(1, 3));
    sys.load();
    sys.set_player_field(21, "INDOVINATO", "true");
    sys.save();
    sys.set_player_field(21, "INDOVINATO", "false");
    sys.save();
    ASSERT_NO_FATAL_FAILURE(expect_file_holds(sys, "set back"));
    EXPECT_EQ(check.read().value.at("21").at("INDOVINATO"), "false");
}

TEST_F(CacheTest, ALoadOfTheFileThisRunWroteKeepsTheSavedTextsRight) {
    SaveSystem sys(files, device, console, fixtures::record(1, 3));
    sys.load();
    sys.set_coins(80);
    sys.save();
    sys.load();  // the same text: nothing to serialise again
    sys.set_player_field(35, "singole_comprate", 2);
    sys.save();
    ASSERT_NO_FATAL_FAILURE(expect_file_holds(sys, "after a reload"));
    json back = check.read().value;
    EXPECT_EQ(back.at("coins"), 80);
    EXPECT_EQ(back.at("35").at("singole_comprate"), 2);
}

}  // namespace
