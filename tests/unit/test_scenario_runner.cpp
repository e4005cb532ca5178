// The scenario runner must fail wrong expectations, or scenario files prove nothing.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/scenario/runner.h"

namespace {

struct Case {
    const char* script;
    bool passes;
    const char* failure_part;  // a piece of the failure line, when it fails
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.passes ? "passes" : "fails");
}

class RunnerCase : public ::testing::TestWithParam<Case> {};

TEST_P(RunnerCase, PassesOrFailsAsWritten) {
    const Case& c = GetParam();
    std::ostringstream out;
    auto outcome = scenario::run("t.scn", c.script, out);
    EXPECT_EQ(outcome.passed, c.passes) << c.script;
    if (!c.passes) {
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_NE(outcome.failures[0].find(c.failure_part), std::string::npos)
            << outcome.failures[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RunnerCase,
    ::testing::Values(
        Case{"start\nscreen Splash\n", true, ""},
        Case{"start\nscreen MainMenu\n", false, "t.scn:2: expected screen MainMenu, found Splash"},
        Case{"start\nnot screen Splash\n", false, "expected not screen Splash"},
        Case{"start\nvisible FirstRun\nnot visible Nothing\n", false, "not found"},
        Case{"start\npress Nothing\n", false, "not found"},
        Case{"start\ntext Ok \"NOPE\"\n", false, "expected text \"NOPE\" on Ok"},
        Case{"start\ntext FirstRun/Ok \"LET'S PLAY\"\n", true, ""},
        Case{"start\ntext Content/Ok \"LET'S PLAY\"\n", false, "not found"},
        Case{"start\nsave-file exists\n", false, "expected save file exists"},
        Case{"start\npress Ok\nstderr \"No saved data! - create db\"\nstderr \"No saved data! - "
             "create db\"\n",
             false, "t.scn:4"},
        Case{"start\npress Ok\nstdout \"No saved data! - create db\"\n", false,
             "expected the line"},
        Case{"start\npress Terms\nopened https://elsewhere.example/\n", false, "expected opened"},
        Case{"start\npress Terms\nsounds ButtonInterfacePressed\n", false, "expected effects"},
        Case{"start\nsounds\nnot muted\nnot quit\n", true, ""},
        Case{"start\ncount Ok 2\n", false, "expected 2 controls matching Ok, found 1"},
        Case{"start\ncount F*Run 1\n", true, ""},
        Case{"start\nbogus\n", false, "unknown command bogus"},
        Case{"start\ntext Ok \"unterminated\n", false, "unterminated quote"},
        Case{"start\npress Ok\nsaved coins 12345\n", false, "expected saved coins = 12345"},
        Case{"start\nsaved coins 100\n", false, "expected a readable save file"},
        Case{"start\nads hide\n", false, "expected ad calls [hide], found []"},
        Case{"start\nlocale \"xx\"\n", false, "expected locale \"xx\", found \"\""},
        // Only checks take `not`: a negated action would still act.
        Case{"start\nnot press Ok\n", false, "expected a check after not, found press"},
        Case{"start\nnot advance 1\n", false, "expected a check after not"},
        // A code outside the failure table ends the request with no event at all.
        Case{"start\npress Ok\nprobe fail 99\nadvance 3.5\nscreen MainMenu\n"
             "not console \"Connection Failure!!\"\n",
             true, ""},
        Case{"start\npress Ok\nprobe fail 5\nadvance 3.5\nstderr \"SSL Handshake Error!!\"\n"
             "screen MainMenu\n",
             false, "expected screen MainMenu, found NoConnection"},
        Case{"start\npress Ok\nprobe fail 7\nadvance 3.5\nscreen MainMenu\n", false,
             "expected screen MainMenu, found NoConnection"},
        Case{"start\nprobe fail x\n", false, "expected probe ok | probe fail CODE"}));

TEST(SplitWords, QuotesAndEscapes) {
    std::vector<std::string> w;
    ASSERT_TRUE(scenario::split_words(R"(text Name "a \"b\" \\ c" "" # comment)", w));
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], "text");
    EXPECT_EQ(w[2],
              "\x01"
              R"(a "b" \ c)");
    EXPECT_EQ(w[3], "\x01");
    // A label's second line, and a backslash before an n that stays one.
    w.clear();
    ASSERT_TRUE(scenario::split_words(R"(text Name "two\nlines" "a\\n")", w));
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2],
              "\x01"
              "two\nlines");
    EXPECT_EQ(w[3],
              "\x01"
              "a\\n");
}

}  // namespace
