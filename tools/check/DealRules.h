// DealRules: the rules of bridge that a written deal must keep: well-formed hands, a proper
// deck, and a play in which every card comes from the right hand, suit is followed and each
// trick goes to the card that really wins it. Shared by deal files and hand diagrams.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>
#include "tools/check/Findings.h"

class DealRules {
public:
    // Seats clockwise from North, the solver's numbering: 0 N, 1 E, 2 S, 3 W.
    static constexpr const char* SEATS = "NESW";
    // Strains in the solver's order: 0 spades, 1 hearts, 2 diamonds, 3 clubs, 4 notrump.
    static constexpr const char* STRAINS = "SHDCN";
    static constexpr const char* RANKS = "AKQJT98765432";
    static constexpr int NOTRUMP = 4;

    using Hands = std::array<std::string, 4>;  // hand strings by seat

    struct PlayTrick {
        int line = 0;
        std::string lead;  // the "lead" attribute as written
        std::string cards;  // the trick string
        std::optional<std::string> winner;
    };

    enum class LeaderRule {
        LEAD_ATTRIBUTE,    // deal files: each trick's "lead" says who leads it
        DECLARER_WINNER,   // hand diagrams: declarer's left, then the previous winner
    };

    struct Problem {
        Severity severity;
        int line;
        std::string message;
    };

    struct PlayResult {
        bool followed = false;   // the whole play was read without a card it could not place
        int cardCount = 0;       // cards written in the tricks
        int completeTricks = 0;
        int declarerTricks = 0;  // tricks won by declarer's side, by the cards
        std::vector<int> leaders;                      // per trick: seat that led
        std::vector<std::vector<std::string>> cards;   // per trick: card strings, leader first
    };

    static int SeatOf(const std::string& letter);  // -1 unless exactly one of N, E, S, W
    static char SeatLetter(int seat) { return SEATS[seat & 3]; }
    static const char* SeatName(int seat);
    static const char* SuitName(char suit);  // "spade", ...

    // The first problem of one hand string, or none.
    static std::optional<std::string> HandError(const std::string& hand);
    static std::vector<std::string> HandCards(const std::string& hand);  // card strings
    static int CardCount(const std::string& hand);
    static bool IsCard(const std::string& card);
    // Four hands: equal length, no card twice among them.
    static std::vector<std::string> LayoutErrors(const Hands& hands);

    static std::optional<std::string> ContractError(const std::string& contract);
    static int ContractStrain(const std::string& contract);  // STRAINS index; needs a valid one
    static int ContractLevel(const std::string& contract);
    static std::optional<std::string> VisibleHandsError(const std::string& visibleHands);

    // Follows the play from the dealt hands. trump: STRAINS index. declarer: a seat, or -1
    // when the play has no declarer (then only the first leader rule differs).
    static PlayResult CheckPlay(const Hands& hands, const std::vector<PlayTrick>& tricks,
                                int trump, int declarer, LeaderRule rule,
                                std::vector<Problem>& problems);

    // Seat whose card wins a complete trick.
    static int TrickWinner(const std::vector<std::string>& cards, int leader, int trump);
};
