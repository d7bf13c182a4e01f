// The content checker, run as its own binary over small resource trees: a valid one, and
// copies of it with one fault each (the fault's files laid over the valid tree).
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/HeadlessRun.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path FIXTURES = fs::path(DOVRETH_SOURCE_DIR) / "tests/fixtures/check";

struct CheckRun {
    int exitCode = -1;
    std::string output;
    bool Has(const std::string& line) const { return ("\n" + output).find("\n" + line + "\n") != std::string::npos; }
};

// The scratch trees live in one folder of this run's own, removed when the test binary ends.
const fs::path& Scratch() {
    static TempFolder scratch("check");
    return scratch.path();
}

// Builds the valid tree with the fault's files over it, in a fresh temporary folder.
fs::path Tree(const std::string& fault) {
    fs::path dir = Scratch() / fault;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(FIXTURES / "valid", dir, fs::copy_options::recursive);
    if (fault != "valid")
        fs::copy(FIXTURES / fault, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return dir;
}

CheckRun Check(const fs::path& resources, const std::string& flags) {
    CheckRun run;
    const std::string command =
        std::string(DOVRETH_CHECK_BINARY) + " --resources '" + resources.string() + "' " + flags + " 2>&1";
    const headless::RunResult ran = headless::Capture(command);
    run.exitCode = ran.code;
    run.output = ran.out;
    return run;
}

bool HaveChecker() { return std::string(DOVRETH_CHECK_BINARY).size() > 0; }

struct FaultCase {
    const char* fault;
    std::vector<std::string> lines;  // every finding the checker must print, and nothing else
    int exitCode;
};

class CheckerFaultTest : public testing::TestWithParam<FaultCase> {};

const FaultCase FAULTS[] = {
    {"revoke", {"lessons/deals.xml:8: error: deal \"d1\": trick 2: W plays C2 on a heart lead while holding H3 (revoke)"}, 1},
    {"wrong-seat", {"lessons/deals.xml:7: error: deal \"d1\": trick 1: W plays SA, but SA is North's card"}, 1},
    {"wrong-winner", {"lessons/deals.xml:7: error: deal \"d1\": trick 1: winner is E, but SA wins it for N (notrump)"}, 1},
    {"duplicate-card", {"lessons/deals.xml:2: error: deal \"d1\": card SA is in both North's and East's hands"}, 1},
    {"diagram-seat", {"lessons/handdiagrams.xml:8: error: hand diagram \"h1\": trick 2: N plays HK, but HK is East's card"}, 1},
    {"short-hand", {"lessons/basics/a-first.xml:10: warning: Hand \"AKQ2.AKQ2.AKQ.A\" has 12 cards, not 13"}, 1},
    {"insufficient-bid", {"lessons/basics/a-first.xml:9: error: Auction \"1NT P 1S P\": insufficient bid \"1S\" (cell 3) after 1NT"}, 1},
    {"auction-double", {"lessons/basics/a-first.xml:9: error: Auction \"- 1S P X\": double \"X\" (cell 4) needs an opponent's bid to double"}, 1},
    {"missing-deal-id",
     {"lessons/basics/a-first.xml:8: error: Deal \"nosuch\": no deal file defines this id",
      "lessons/basics/a-first.xml:11: error: Deal has no \"id\""},
     1},
    {"deal-range", {"lessons/basics/a-first.xml:7: error: Deal \"d1\": end 60 lies beyond the 52 cards its tricks hold"}, 1},
    {"unpaired-bold", {"lessons/basics/a-first.xml:4: error: text: unpaired \"**\""}, 1},
    {"glossary-link", {"lessons/basics/a-first.xml:6: error: text: glossary link \"trump suits\" finds no glossary entry for \"trump suits\""}, 1},
    {"unknown-link", {"lessons/basics/a-first.xml:6: error: text: unknown link id \"furtherlearning\""}, 1},
    {"comment-in-page", {"lessons/basics/a-first.xml:5: error: invalid node type #comment"}, 1},
    {"glossary-cycle", {"lessons/glossary.txt:5: error: glossary cross-reference cycle: declarer > dummy > declarer"}, 1},
    {"chapter-order",
     {"lessons/basics/main.xml:4: error: ChapterList entry 1 names \"b-trumps\", but chapter 1 in folder order is "
      "\"a-first\" (its progress bar shows that chapter)",
      "lessons/basics/main.xml:5: error: ChapterList entry 2 names \"a-first\", but chapter 2 in folder order is "
      "\"b-trumps\" (its progress bar shows that chapter)"},
     1},
    {"declaration-first",
     {"lessons/handdiagrams.xml:1: error: the first node is xml, not the root element: the app would load nothing "
      "from this file",
      "lessons/basics/b-trumps.xml:3: error: HandDiagram \"h1\": no hand diagram has this id"},
     1},
    {"play-deal",
     {"lessons/basics/a-first.xml:9: error: PlayDeal \"d1\": seat \"Q\" is not N, E, S or W",
      "lessons/basics/a-first.xml:9: error: PlayDeal \"d1\": hints \"no\" is not true or false",
      "lessons/basics/a-first.xml:10: error: PlayDeal \"still\": the deal has no contract that can be played "
      "(lessons/deals.xml:21)",
      "lessons/basics/a-first.xml:11: error: PlayDeal \"nosuch\": no deal file defines this id",
      "lessons/basics/a-first.xml:14: error: PlayDeal \"d1\": Note trick \"14\" is not a trick from 1 to 13",
      "lessons/basics/a-first.xml:15: error: PlayDeal \"d1\": a second Note at trick 2; only one shows",
      "lessons/basics/a-first.xml:16: error: PlayDeal \"d1\": the Note at trick 3 is empty",
      "lessons/basics/a-first.xml:17: error: PlayDeal \"d1\": <Comment> inside a PlayDeal (only Note)",
      "lessons/basics/a-first.xml:18: warning: PlayDeal \"d1\": text inside a PlayDeal is never shown; put it in a Note",
      "lessons/basics/a-first.xml:20: error: PlayDeal has no \"id\""},
     1},
    {"dd-slip", {"lessons/deals.xml:27: note: deal \"slip\": defense slipped: 1N by S takes 12 tricks in the play, 1 double-dummy"}, 0},
    // Four diagram quizzes on the SAYC page, each showing its good option first; the 2-over-1
    // page has one quiz, too few to judge. Half at one place is no fault.
    {"quiz-placement",
     {"lessons/basics/main.xml:1: warning: 4 of the lesson's 4 quizzes show the good option first on the SAYC pages; "
      "vary where it sits in the file"},
     1},
    {"quiz-varied", {}, 0},
};

}  // namespace

TEST_P(CheckerFaultTest, PrintsExactlyTheFinding) {
    if (!HaveChecker()) GTEST_SKIP() << "dovreth-check is not built";
    const FaultCase& c = GetParam();
    CheckRun run = Check(Tree(c.fault), "--strict");
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    int errors = 0, warnings = 0, notes = 0;
    for (const std::string& line : c.lines) {
        errors += line.find(": error: ") != std::string::npos;
        warnings += line.find(": warning: ") != std::string::npos;
        notes += line.find(": note: ") != std::string::npos;
    }
    expected += std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings, " +
                std::to_string(notes) + " notes\n";
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Faults, CheckerFaultTest, testing::ValuesIn(FAULTS), [](const auto& info) {
    std::string name = info.param.fault;
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(CheckerTest, ValidTreePassesStrictWithNoFindings) {
    if (!HaveChecker()) GTEST_SKIP() << "dovreth-check is not built";
    CheckRun run = Check(Tree("valid"), "--strict");
    EXPECT_EQ(run.output, "0 errors, 0 warnings, 0 notes\n");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(CheckerTest, WarningsFailOnlyWithStrict) {
    if (!HaveChecker()) GTEST_SKIP() << "dovreth-check is not built";
    const fs::path tree = Tree("bidding-style");
    const std::string line =
        "lessons/basics/b-trumps.xml:2: warning: page with biddingStyle \"sayc\" is never shown (SAYC or TWO_OVER_ONE)";
    CheckRun lenient = Check(tree, "");
    EXPECT_TRUE(lenient.Has(line)) << lenient.output;
    EXPECT_EQ(lenient.exitCode, 0);
    CheckRun strict = Check(tree, "--strict");
    EXPECT_TRUE(strict.Has(line)) << strict.output;
    EXPECT_EQ(strict.exitCode, 1);
}

TEST(CheckerTest, ReportGivesDoubleDummyAndRecordedTricks) {
    if (!HaveChecker()) GTEST_SKIP() << "dovreth-check is not built";
    CheckRun run = Check(Tree("dd-slip"), "--report");
    EXPECT_TRUE(run.Has("lessons/deals.xml:2: deal \"d1\": 7S by N: double-dummy 13 tricks; the play gives "
                        "declarer's side 13 (complete)"))
        << run.output;
    EXPECT_TRUE(run.Has("lessons/deals.xml:27: deal \"slip\": 1N by S: double-dummy 1 tricks; the play gives "
                        "declarer's side 12 (complete)"))
        << run.output;
    EXPECT_TRUE(run.Has("lessons/handdiagrams.xml:2: hand diagram \"h1\": 7S by N: double-dummy 13 tricks; the play "
                        "gives declarer's side 2 of 2 tricks (incomplete: 8 cards written)"))
        << run.output;
    // The makeable-contracts table: North makes 13 tricks in spades and diamonds, none in notrump.
    EXPECT_TRUE(run.Has("    tricks by declarer   NT   S   H   D   C")) << run.output;
    EXPECT_TRUE(run.Has("    North               0  13   0  13   0")) << run.output;
}

TEST(CheckerTest, PbnListsEachTrickInTheOpeningLeadersSeatOrder) {
    if (!HaveChecker()) GTEST_SKIP() << "dovreth-check is not built";
    const fs::path tree = Tree("valid");
    const fs::path pbn = tree / "deals.pbn";
    CheckRun run = Check(tree, "--pbn '" + pbn.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(pbn);
    std::stringstream text;
    text << in.rdbuf();
    const std::string board = text.str().substr(0, text.str().find("[Event", text.str().find("[Event") + 1));
    EXPECT_NE(board.find("[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]"),
              std::string::npos)
        << board;
    EXPECT_NE(board.find("[Declarer \"N\"]\n[Contract \"7S\"]\n[Result \"13\"]\n[Play \"E\"]\n"
                         "HA D2 C2 S2\nHK DA CA SA\n"),
              std::string::npos)
        << board;
}
