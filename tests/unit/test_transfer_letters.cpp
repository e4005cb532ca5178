// A code's revealed letters are counted in the board's letters, so a surname with accented
// capitals is guessed exactly when every one of its letters came over.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/transfer.h"
#include "record_fixtures.h"

namespace {

TEST(TransferLetters, EveryLetterRevealedGuessesThePlayer) {
    struct Case {
        const char* surname;
        int revealed;  // letters the code reveals
        bool guessed;
        int kept;  // letters bought after the merge
    } cases[] = {
        {"MÜLLER", 6, true, 6},    {"MÜLLER", 5, false, 5},
        {"MÜLLER", 7, true, 6},  // a count past the surname is cut to it
        {"ČAĞLAR ŠÉ", 9, true, 9}, {"ČAĞLAR ŠÉ", 8, false, 8},
        {"MESSI", 5, true, 5},
    };
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.surname) + " " + std::to_string(c.revealed));
        progress::SaveSystem save(files, device, console, fixtures::record());
        save.set_player_field(10, "SURNAME", c.surname);
        progress::DailyHistory daily;
        progress::Portable code;
        code.revealed = {{10, c.revealed}};
        auto read = progress::read_code(progress::export_code(code),
                                        {100, progress::kFirstDaily, progress::kFirstDaily + 1});
        ASSERT_TRUE(read.progress);
        auto report = progress::merge(save, daily, *read.progress, {"en"});
        EXPECT_EQ(save.is_guessed(10), c.guessed);
        EXPECT_EQ(save.letters_bought(10), c.kept);
        EXPECT_EQ(report.players_added, c.guessed ? 1 : 0);
    }
}

}  // namespace
