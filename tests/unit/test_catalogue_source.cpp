// The shipped catalogue is the one source of what a player is (names, flag, level, address):
// a save made with an older catalogue reads back with the shipped facts and its own progress,
// whichever way the load reads the file, and its text still reads back as it was written.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

using nlohmann::json;
using progress::SaveStore;
using progress::SaveSystem;

namespace {

struct CatalogueSource : ::testing::Test {
    headless::MemoryFiles files;
    headless::FixedDevice device{"device-A"};
    headless::RecordingConsole console;
    // Another build's store: it writes the file as an older or newer game would.
    SaveStore other_build{files, device, SaveSystem::kFileName};

    // A save of an older catalogue: player 10's facts differ, its progress is under way, and
    // the file holds members this game does not know.
    static json older_save() {
        json r = fixtures::record();
        r["10"]["SURNAME"] = "SURNAMMME10";
        r["10"]["NAME"] = "";
        r["10"]["ISO"] = "XX";
        r["10"]["URL"] = "https://en.wikipedia.org/wiki/Somebody_else";
        r["10"]["LVL"] = 7;
        r["10"]["INDOVINATO"] = "true";
        r["10"]["VIAFALSE"] = "true";
        r["10"]["singole_comprate"] = 2;
        r["10"]["note"] = "kept";
        r["11"].erase("SURNAME");
        r["12"]["SURNAME"] = 12;
        r["13"] = json::array({1, 2});  // not a player any more: kept as it is
        r["coins"] = 55;
        r["stray"] = {{"a", 1}};
        return r;
    }

    void expect_shipped_facts_and_saved_progress(const SaveSystem& sys) {
        EXPECT_EQ(sys.surname(10), "SURNAME10");
        EXPECT_EQ(sys.name(10), "NAME10");
        EXPECT_EQ(sys.iso(10), "IT");
        EXPECT_EQ(sys.url(10), "https://en.wikipedia.org/wiki/Player_10");
        EXPECT_EQ(sys.lvl(10), 1);
        EXPECT_TRUE(sys.is_guessed(10));
        EXPECT_TRUE(sys.wrong_letters_removed(10));
        EXPECT_EQ(sys.letters_bought(10), 2);
        EXPECT_EQ(sys.coins(), 55);
        const json& r = sys.record();
        EXPECT_EQ(r["10"]["SURNAME"], "SURNAME10");
        EXPECT_EQ(r["10"]["note"], "kept");
        EXPECT_EQ(r["11"].value("SURNAME", ""), "SURNAME11");
        EXPECT_EQ(r["12"].value("SURNAME", json()), "SURNAME12");
        EXPECT_EQ(r["13"], json::array({1, 2}));
        EXPECT_EQ(r["stray"], json({{"a", 1}}));
        EXPECT_EQ(sys.surname(13), "SURNAME13");
        // Nothing else of the file was touched.
        json expected = older_save();
        for (const char* field : {"SURNAME", "NAME", "ISO", "URL", "LVL"})
            expected["10"][field] = fixtures::player(1, 0)[field];
        expected["11"]["SURNAME"] = "SURNAME11";
        expected["12"]["SURNAME"] = "SURNAME12";
        EXPECT_EQ(r, expected);
    }

    // The save writes the record's own text, and a store that shares nothing reads it back.
    void expect_round_trip(SaveSystem& sys) {
        sys.save();
        SaveStore fresh(files, device, SaveSystem::kFileName);
        SaveStore::ReadResult back = fresh.read();
        ASSERT_EQ(back.status, SaveStore::Status::Object);
        EXPECT_EQ(back.text, progress::record_text(sys.record()));
        EXPECT_EQ(back.value, sys.record());
        EXPECT_EQ(back.value["10"]["SURNAME"], "SURNAME10");
    }
};

TEST_F(CatalogueSource, AnOlderSaveReadsBackWithTheShippedFactsAndItsProgress) {
    ASSERT_TRUE(other_build.write(progress::record_text(older_save())));
    SaveSystem sys(files, device, console, fixtures::record());
    sys.load();
    expect_shipped_facts_and_saved_progress(sys);
    expect_round_trip(sys);
    // A later load of the file just written is the record again.
    json before = sys.record();
    sys.load();
    EXPECT_EQ(sys.record(), before);
}

// The same file reached by the loads that keep what they already hold: first one of this
// run's own file, then the older build's file over it, parsed member by member.
TEST_F(CatalogueSource, TheLoadThatParsesOnlyChangedMembersTakesTheCatalogueToo) {
    SaveSystem sys(files, device, console, fixtures::record());
    sys.load();  // no file: writes the default
    sys.load();  // reads it back: the member texts are known from here on
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(other_build.write(progress::record_text(older_save())));
        sys.load();
        expect_shipped_facts_and_saved_progress(sys);
        expect_round_trip(sys);
        sys.load();
        expect_shipped_facts_and_saved_progress(sys);
    }
}

// Read ahead on a worker, as the desktop start does.
TEST_F(CatalogueSource, ALoadReadAheadTakesTheCatalogueToo) {
    ASSERT_TRUE(other_build.write(progress::record_text(older_save())));
    SaveSystem sys(files, device, console, fixtures::record());
    sys.read_ahead();
    sys.load();
    expect_shipped_facts_and_saved_progress(sys);
    expect_round_trip(sys);
}

// A player the record lacked is made with the catalogue's facts when the game first writes
// its progress, so the next start reads the same record as this run holds.
TEST_F(CatalogueSource, APlayerMadeByAWriteHoldsTheCataloguesFacts) {
    json save = fixtures::record();
    save.erase("20");
    ASSERT_TRUE(other_build.write(progress::record_text(save)));
    SaveSystem sys(files, device, console, fixtures::record());
    sys.load();
    sys.mark_guessed(20);
    sys.save();
    json expected = fixtures::player(2, 0);
    expected.erase("VIAFALSE");
    expected.erase("singole_comprate");
    expected["INDOVINATO"] = "true";
    EXPECT_EQ(sys.record()["20"], expected);
    SaveSystem next_start(files, device, console, fixtures::record());
    next_start.load();
    EXPECT_EQ(next_start.record(), sys.record());
}

}  // namespace
