// The rules of the play table without a scene: positions built from hand strings, who wins a
// trick, what the reader may tap and why not, which best card an app seat plays, and what the
// table says of a costly card and of the result.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "app/play/PlayPosition.h"
#include "app/play/PlayRules.h"
#include "app/play/PlayTexts.h"

namespace {

Card C(const char* text) { return *Card::Parse(text); }

// The four-card ending of the play fixtures: 1NT by South, West on lead.
PlayPosition Ending(int trump = PlayPosition::NO_TRUMP) {
    return PlayPosition::FromHands({"AQ.2..2", "T9.T9..", "32.AK..", "KJ.QJ.."}, trump, 3);
}

PlayRules::Seats Declarer() {
    PlayRules::Seats s;
    s.reader[0] = s.reader[2] = true;
    s.dummy = 0;
    return s;
}

PlayRules::Seats WestDefends() {
    PlayRules::Seats s;
    s.reader[3] = true;
    s.dummy = 0;
    return s;
}

TEST(PlayPosition, BadHandsAreRefusedWithTheReason) {
    struct Case {
        std::array<std::string, 4> hands;
        const char* why;
    } cases[] = {
        {{"AQ.2..2", "T9.T9..", "32.A..", "KJ.QJ.."}, "The hands are not full: N holds 4 cards, S 3"},
        {{"AQ.2..2", "T9.T9..", "32.AK..", "KJ.QJ..3"}, "The hands are not full"},
        {{"AQ.2..2", "T9.T9..", "32.AQ..", "KJ.QJ.."}, "The card HQ is dealt twice"},
        {{"AQ.2..2", "T9.T9..", "32.AK.", "KJ.QJ.."}, "does not hold four suits"},
        {{"AQ.2..2", "T9.T9..", "32.A1..", "KJ.QJ.."}, "has the rank '1'"},
        {{"...", "...", "...", "..."}, "no cards"},
    };
    for (const Case& c : cases) {
        try {
            PlayPosition::FromHands(c.hands, PlayPosition::NO_TRUMP, 3);
            ADD_FAILURE() << "accepted " << c.why;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST(PlayPosition, TheTrickGoesToTheHighestTrumpElseTheHighestCardOfTheSuitLed) {
    struct Case {
        int trump;
        std::vector<const char*> trick;  // led by West
        int winner;
    } cases[] = {
        {PlayPosition::NO_TRUMP, {"HQ", "H2", "H9", "HA"}, 2},
        {PlayPosition::NO_TRUMP, {"HQ", "C2", "H9", "S3"}, 3},  // discards never win
        {3, {"HQ", "C2", "H9", "HA"}, 0},                       // clubs trumps: dummy's deuce ruffs
        {1, {"SK", "SA", "S9", "S2"}, 0},
    };
    for (const Case& c : cases) {
        PlayPosition p = Ending(c.trump);
        std::vector<Card> cards;
        for (const char* t : c.trick) cards.push_back(C(t));
        EXPECT_EQ(p.TrickWinner(cards, 3), c.winner) << c.trick[0] << c.trick[1] << c.trick[2] << c.trick[3];
    }
}

TEST(PlayPosition, PlayingATrickScoresItAndTheWinnerLeadsNext) {
    PlayPosition p = Ending();
    for (const char* t : {"HQ", "H2", "H9", "HA"}) p.Play(C(t));
    EXPECT_EQ(p.tricksNS, 1);
    EXPECT_EQ(p.leader, 2);
    EXPECT_EQ(p.ToPlay(), 2);
    EXPECT_EQ(p.cardsPlayed, 4);
    EXPECT_THROW(p.Play(C("SA")), std::logic_error) << "North's card while South is on lead";
    for (const char* t : {"S2", "SJ", "SQ", "S9", "SA", "ST", "S3", "SK", "C2", "HT", "HK", "HJ"}) p.Play(C(t));
    EXPECT_TRUE(p.Finished());
    EXPECT_EQ(p.tricksNS, 4);
    EXPECT_TRUE(p.LegalCards().empty());
}

TEST(PlayRules, WhyATapIsRefused) {
    PlayPosition start = Ending();
    PlayPosition afterLead = start;
    afterLead.Play(C("HQ"));
    PlayPosition southFollows = afterLead;
    southFollows.Play(C("H2"));
    southFollows.Play(C("H9"));
    PlayPosition dummyFollows = southFollows;
    dummyFollows.Play(C("HA"));
    dummyFollows.Play(C("S3"));
    dummyFollows.Play(C("SJ"));
    struct Case {
        const char* name;
        const PlayPosition& position;
        PlayRules::Seats seats;
        int seat;
        const char* card;
        std::optional<std::string> why;
    } cases[] = {
        {"dummy's turn, South tapped", afterLead, Declarer(), 2, "S2", "It's dummy's turn."},
        {"dummy follows", afterLead, Declarer(), 0, "H2", std::nullopt},
        {"dummy revokes", afterLead, Declarer(), 0, "C2", "You must follow suit: dummy has a heart."},
        {"South revokes", southFollows, Declarer(), 2, "S2", "You must follow suit: you have a heart."},
        {"South follows", southFollows, Declarer(), 2, "HK", std::nullopt},
        {"South's turn, dummy tapped", southFollows, Declarer(), 0, "SA", "It's your turn, not dummy's."},
        {"dummy must follow spades", dummyFollows, Declarer(), 0, "C2", "You must follow suit: dummy has a spade."},
        {"West's turn while declaring", start, Declarer(), 2, "S2", "It's West's turn."},
        {"a defender's hand", afterLead, Declarer(), 1, "ST", "That is not your hand."},
        {"defender taps dummy", afterLead, WestDefends(), 0, "H2", "Declarer plays dummy's cards."},
        {"defender waits for dummy", afterLead, WestDefends(), 3, "SK", "It's dummy's turn."},
        {"defender leads anything", start, WestDefends(), 3, "SK", std::nullopt},
        {"a card already gone", southFollows, Declarer(), 2, "H9", "That card has been played."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayRules::Refusal(c.position, c.seats, c.seat, C(c.card)), c.why);
    }
}

TEST(PlayRules, AnAppSeatPlaysTheRecordedCardIfBestElseTheLowestBestInTheSuitLedElseTheLowest) {
    struct Case {
        const char* name;
        std::vector<const char*> best;
        std::optional<const char*> recorded;
        std::optional<int> suitLed;
        const char* played;
    } cases[] = {
        {"recorded and best", {"SA", "SK", "S4"}, "SK", 0, "SK"},
        {"recorded but not best", {"SA", "S4"}, "SK", 0, "S4"},
        {"no record", {"SA", "S4", "S9"}, std::nullopt, 0, "S4"},
        {"void: lowest discard", {"HA", "D7", "C7"}, std::nullopt, 0, "C7"},
        {"void: a ruff among the best", {"H9", "D3"}, std::nullopt, 3, "D3"},
        {"a lead: lowest of all", {"SK", "H5", "D2"}, std::nullopt, std::nullopt, "D2"},
        {"equal ranks: the lowest suit", {"S2", "H2", "C2", "D2"}, std::nullopt, std::nullopt, "C2"},
        {"the only card", {"HA"}, "SK", 1, "HA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Card> best;
        for (const char* t : c.best) best.push_back(C(t));
        std::optional<Card> recorded;
        if (c.recorded) recorded = C(*c.recorded);
        EXPECT_EQ(PlayRules::Choose(best, recorded, c.suitLed).ToString(), c.played);
    }
    EXPECT_THROW(PlayRules::Choose({}, std::nullopt, std::nullopt), std::logic_error);
}

TEST(PlayTexts, TheSummarySaysMadeOrDownForAWholeDealAndCountsAnEndingsTricksOfItsOwn) {
    const std::string nothingLost = "\nYour cards lost nothing against double-dummy play.";
    struct Case {
        PlayTexts::Result r;
        std::string said;
    } cases[] = {
        {{true, 9, 13, "3NT", 0, true}, "You took 9 tricks: 3NT made." + nothingLost},
        {{true, 8, 13, "4S", 1, true},
         "You took 8 tricks: 4!S down two.\nYour cards cost 1 trick against double-dummy play."},
        {{false, 11, 13, "4H", 0, true}, "Declarer took 11 tricks: 4!H made with an overtrick." + nothingLost},
        {{true, 13, 13, "1D", 2, false},
         "You took 13 tricks: 1!D made with six overtricks.\nYour cards cost 2 tricks against double-dummy play."
         "\nFinish played some of your cards, so this result does not count as your best."},
        {{true, 6, 13, "7C", 0, true}, "You took 6 tricks: 7!C down seven." + nothingLost},
        {{true, 1, 4, "1NT", 0, true}, "You took 1 trick of 4." + nothingLost},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayTexts::Summary(c.r), c.said);
    EXPECT_EQ(PlayTexts::Verdict(2, 9), "That card cost two tricks: the best play now takes 9 tricks, two fewer than before.");
}

}  // namespace
