// save, load and reset against the encrypted file, with the console lines they write.

#include <functional>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

using nlohmann::json;
using progress::SaveStore;
using progress::SaveSystem;

namespace {

constexpr const char* kFileName = SaveSystem::kFileName;
using Lines = std::vector<std::pair<bool, std::string>>;  // (error stream, text)

const Lines kNoFile = {{true, "No saved data! - create db"}};
const Lines kReadOk = {{false, "save data esistente"}};
const Lines kCorrupted = {{false, "save data esistente"}, {true, "Corrupted data!"}};

Lines lines_of(const headless::RecordingConsole& c) {
    Lines out;
    for (const auto& l : c.lines)
        out.emplace_back(l.error, l.text);
    return out;
}

// The bytes a save file holds for this plaintext, written by the game's own store.
std::string sealed(const std::string& text, const std::string& device_id = "device-A") {
    headless::MemoryFiles scratch;
    headless::FixedDevice dev(device_id);
    SaveStore store(scratch, dev, kFileName);
    EXPECT_TRUE(store.write(text));
    return scratch.files.at(kFileName);
}

struct SaveTest : ::testing::Test {
    headless::MemoryFiles files;
    headless::FixedDevice device{"device-A"};
    headless::RecordingConsole console;
    SaveSystem sys{files, device, console, fixtures::record(1, 3)};

    // What the file reads as on this device, read by a store that shares nothing with sys.
    SaveStore::ReadResult on_disk(const std::string& name = kFileName) {
        SaveStore fresh(files, device, name);
        return fresh.read();
    }
};

TEST_F(SaveTest, SaveThenLoadGivesTheSameRecordWithWholeNumbers) {
    sys.set_coins(80);
    sys.set_player_field(21, "singole_comprate", 3);
    sys.set_player_field(21, "INDOVINATO", "true");
    json saved = sys.record();
    sys.save();
    sys.replace_record(json::object());
    sys.load();
    EXPECT_EQ(sys.record(), saved);
    EXPECT_TRUE(sys.record()["coins"].is_number_integer());
    EXPECT_EQ(sys.coins(), 80);
    EXPECT_EQ(sys.letters_bought(21), 3);
    EXPECT_EQ(lines_of(console), kReadOk);
}

TEST_F(SaveTest, FirstRunCreatesTheFileFromTheDefaultThenReadsItBack) {
    EXPECT_FALSE(sys.file_exists());
    sys.load();
    EXPECT_EQ(lines_of(console), kNoFile);
    EXPECT_TRUE(sys.file_exists());
    console.lines.clear();
    sys.replace_record(json::object());
    sys.load();
    EXPECT_EQ(lines_of(console), kReadOk);
    EXPECT_EQ(sys.record(), sys.default_record());
}

TEST_F(SaveTest, LoadWithNoFileWritesTheCurrentRecordNotTheDefault) {
    sys.set_coins(40);
    sys.set_player_field(12, "INDOVINATO", "true");
    json before = sys.record();
    sys.load();
    EXPECT_EQ(lines_of(console), kNoFile);
    EXPECT_EQ(sys.record(), before);
    auto r = on_disk();
    ASSERT_EQ(r.status, SaveStore::Status::Object);
    EXPECT_EQ(r.value, before);
    EXPECT_NE(r.value, sys.default_record());
}

TEST_F(SaveTest, LoadTakesAnyObjectWholeWithoutMerging) {
    files.files[kFileName] = sealed(R"({"coins":80.0,"stray":[1,2]})");
    sys.load();
    EXPECT_EQ(lines_of(console), kReadOk);
    EXPECT_EQ(sys.record(), json::parse(R"({"coins":80.0,"stray":[1,2]})"));
    EXPECT_EQ(sys.coins(), 80);
    EXPECT_EQ(sys.surname(10), "SURNAME10");  // missing players read as the default's
}

// Every kind of file that must not read as a record leaves db and the file alone.
TEST_F(SaveTest, LoadStateTableForUnreadableFiles) {
    std::string good = sealed(fixtures::record(1, 1).dump());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"JSON array", sealed("[1,2,3]")},
        {"bare number", sealed("42")},
        {"JSON text", sealed("\"text\"")},
        {"null", sealed("null")},
        {"not JSON", sealed("coins: 100")},
        {"object cut short", sealed(R"({"coins":100)")},
        {"empty plaintext", sealed("")},
        {"another device", sealed(fixtures::record(1, 1).dump(), "device-B")},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, progress::container::kHeaderBytes)},
        {"empty file", ""},
        {"plain JSON, not encrypted", fixtures::record(1, 1).dump()},
        {"extra byte appended", good + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::MemoryFiles f;
        headless::RecordingConsole con;
        SaveSystem s(f, device, con, fixtures::record(1, 2));
        s.set_coins(55);
        json before = s.record();
        f.files[kFileName] = c.bytes;
        s.load();
        EXPECT_EQ(lines_of(con), kCorrupted);
        EXPECT_EQ(s.record(), before);
        EXPECT_EQ(f.files.at(kFileName), c.bytes);
        EXPECT_EQ(f.writes, 0);
    }
}

TEST_F(SaveTest, EveryFlippedByteMakesTheFileUnreadable) {
    std::string good = sealed(R"({"coins":1})");
    files.files[kFileName] = good;
    ASSERT_EQ(on_disk().status, SaveStore::Status::Object);
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        files.files[kFileName] = bad;
        EXPECT_EQ(on_disk().status, SaveStore::Status::Unreadable) << "byte " << i;
    }
}

TEST_F(SaveTest, AFileFromAnotherDeviceIsReplacedByTheNextSave) {
    files.files[kFileName] = sealed(R"({"coins":5})", "device-B");
    sys.load();
    EXPECT_EQ(lines_of(console), kCorrupted);
    EXPECT_EQ(sys.coins(), 100);
    sys.save();
    auto r = on_disk();
    ASSERT_EQ(r.status, SaveStore::Status::Object);
    EXPECT_EQ(r.value, sys.record());
}

TEST_F(SaveTest, AnUnreadableFileIsKeptAsideBeforeTheNextWrite) {
    const std::string other = sealed(R"({"coins":5})", "device-B");
    const std::string quarantine = std::string(kFileName) + ".unreadable";
    files.files[quarantine] = "an older quarantine";
    files.files[kFileName] = other;
    sys.load();
    EXPECT_EQ(files.files.at(kFileName), other);  // load alone moves nothing
    sys.set_coins(90);
    sys.save();
    // A file kept aside earlier is never replaced: the new one takes the next number.
    EXPECT_EQ(files.files.at(quarantine), "an older quarantine");
    EXPECT_EQ(files.files.at(quarantine + ".2"), other);
    EXPECT_EQ(console.lines.back().text, "Kept the unreadable save aside as " + quarantine + ".2");
    EXPECT_EQ(on_disk().value, sys.record());

    // The replacement is readable, so later saves keep no new quarantine.
    files.files.erase(quarantine);
    sys.save();
    EXPECT_FALSE(files.exists(quarantine));
}

// A save before any load still finds out what it is about to replace.
TEST_F(SaveTest, TheFirstWriteOfARunChecksTheFileItReplaces) {
    const std::string quarantine = std::string(kFileName) + ".unreadable";
    struct Case {
        const char* what;
        std::function<void(SaveSystem&)> write;
    } cases[] = {{"save", [](SaveSystem& s) { s.save(); }},
                 {"reset", [](SaveSystem& s) { s.reset(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::MemoryFiles f;
        f.files[kFileName] = "damaged";
        SaveSystem s(f, device, console, fixtures::record(1, 1));
        c.write(s);
        EXPECT_EQ(f.files.at(quarantine), "damaged");

        headless::MemoryFiles g;
        g.files[kFileName] = sealed(R"({"coins":3})");
        SaveSystem t(g, device, console, fixtures::record(1, 1));
        c.write(t);
        EXPECT_FALSE(g.exists(quarantine));
    }
}

TEST_F(SaveTest, SavesOfOneFileKeepTheSaltAndUseAFreshNonce) {
    using namespace progress::container;
    sys.save();
    std::string first = files.files.at(kFileName);
    sys.set_coins(99);
    sys.save();
    std::string second = files.files.at(kFileName);
    EXPECT_EQ(first.substr(0, 40), second.substr(0, 40));  // magic, version, limits, salt
    EXPECT_NE(first.substr(40, kNonceBytes), second.substr(40, kNonceBytes));

    // A new file gets a salt of its own.
    sys.delete_file();
    EXPECT_FALSE(sys.file_exists());
    sys.save();
    EXPECT_NE(files.files.at(kFileName).substr(24, kSaltBytes), first.substr(24, kSaltBytes));
    EXPECT_EQ(on_disk().value, sys.record());
}

TEST_F(SaveTest, ResetWritesTheDefaultAndLeavesDbUntilTheNextLoad) {
    sys.set_coins(10);
    sys.set_player_field(30, "INDOVINATO", "true");
    sys.save();
    json played = sys.record();
    sys.delete_file();
    sys.reset();
    EXPECT_EQ(sys.record(), played);
    EXPECT_EQ(on_disk().value, sys.default_record());
    sys.load();
    EXPECT_EQ(sys.record(), sys.default_record());
    EXPECT_EQ(sys.count_guessed(), 0);
    EXPECT_EQ(lines_of(console), kReadOk);
}

TEST_F(SaveTest, AFailedWriteChangesNothingAndTheNextSaveWritesAll) {
    sys.save();
    std::string before = files.files.at(kFileName);
    files.fail_with = platform::FileProblem::Full;
    sys.set_coins(60);
    sys.save();
    EXPECT_EQ(files.files.at(kFileName), before);
    EXPECT_EQ(sys.coins(), 60);
    files.fail_with = platform::FileProblem::None;
    sys.save();
    EXPECT_EQ(on_disk().value, sys.record());
}

TEST_F(SaveTest, BadUtf8InTheRecordIsSavedReplacedInsteadOfThrowing) {
    sys.set_player_field(10, "NAME", std::string("J\xff\xfeN"));
    fixtures::edit(sys, [&](nlohmann::json& db) { db["\xc3"] = "x"; });
    EXPECT_NO_THROW(sys.save());
    EXPECT_EQ(on_disk().value["10"]["NAME"], "J\xEF\xBF\xBD\xEF\xBF\xBDN");
    sys.load();
    EXPECT_EQ(lines_of(console), kReadOk);
    // The file reads back; the name shown is the catalogue's, as after any load.
    EXPECT_EQ(sys.name(10), "NAME10");
}

// A record of that depth; innermost, an empty array or one holding `inner`.
std::string nested(int depth, const std::string& inner = "") {
    return "{\"coins\":5,\"x\":" + std::string(static_cast<size_t>(depth - 1), '[') + inner +
           std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

// A record deeper than the game keeps reads as unreadable, and the next save keeps it aside
// and writes the record in memory, without recursing through it.
TEST_F(SaveTest, DeepNestingReadsAsUnreadableAndNeverCrashesASave) {
    struct Case {
        int depth;
        std::string inner;
        bool reads;
    } cases[] = {{progress::kMaxRecordDepth, "", true},
                 {progress::kMaxRecordDepth, "1", true},
                 {progress::kMaxRecordDepth, "{}", false},
                 {progress::kMaxRecordDepth - 1, "{\"a\":[]}", false},
                 {progress::kMaxRecordDepth - 1, "{\"a\":7}", true},
                 {progress::kMaxRecordDepth + 1, "", false},
                 {progress::kMaxRecordDepth + 1, "1", false},
                 {200000, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + c.inner);
        headless::MemoryFiles f;
        headless::RecordingConsole con;
        SaveSystem s(f, device, con, fixtures::record(1, 1));
        f.files[kFileName] = sealed(nested(c.depth, c.inner));
        s.load();
        EXPECT_EQ(s.coins(), c.reads ? 5 : 100);
        EXPECT_EQ(lines_of(con), c.reads ? kReadOk : kCorrupted);
        s.mark_guessed(10);
        s.save();
        EXPECT_FALSE(s.health().failing());
        EXPECT_EQ(f.files.count(std::string(kFileName) + ".unreadable"), c.reads ? 0u : 1u);
    }
    EXPECT_TRUE(progress::nests_deeper_than("[[[\"]]]]]]\"]]]", 2));
    EXPECT_FALSE(progress::nests_deeper_than("[[\"[[[[\\\"[[[\"]]", 2));
}

TEST_F(SaveTest, ARecordTooDeepToWriteFailsTheSaveWithAWord) {
    json deep = json::array();
    for (int i = 0; i < 1000; ++i)
        deep = json::array({std::move(deep)});
    fixtures::edit(sys, [&](json& db) { db["x"] = std::move(deep); });
    EXPECT_THROW(progress::record_text(sys.record()), progress::RecordTooDeep);
    sys.save();
    EXPECT_TRUE(sys.health().failing());
    EXPECT_EQ(console.lines.back().text,
              "Cannot save progress: the record nests deeper than 64 levels");
}

TEST_F(SaveTest, NumbersWrittenWithAFractionReadBackWhole) {
    files.files[kFileName] = sealed(R"({"coins":80.0,"10":{"singole_comprate":2.0,"LVL":1.0}})");
    sys.load();
    EXPECT_EQ(sys.coins(), 80);
    EXPECT_EQ(sys.letters_bought(10), 2);
    EXPECT_EQ(sys.lvl(10), 1);
    EXPECT_EQ(std::to_string(sys.coins()), "80");
}

}  // namespace
