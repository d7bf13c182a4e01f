#include "tools/check/DealRules.h"
#include <cstring>
#include <set>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

int RankValue(char rank) {  // higher is better
    const char* p = std::strchr(DealRules::RANKS, rank);
    return p && rank ? 13 - static_cast<int>(p - DealRules::RANKS) : -1;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int DealRules::SeatOf(const std::string& letter) {
    if (letter.size() != 1) return -1;
    const char* p = std::strchr(SEATS, letter[0]);
    return p && letter[0] ? static_cast<int>(p - SEATS) : -1;
}

const char* DealRules::SeatName(int seat) {
    static const char* names[] = {"North", "East", "South", "West"};
    return names[seat & 3];
}

const char* DealRules::SuitName(char suit) {
    switch (suit) {
        case 'S': return "spade";
        case 'H': return "heart";
        case 'D': return "diamond";
        default: return "club";
    }
}

bool DealRules::IsCard(const std::string& card) {
    return card.size() == 2 && std::strchr("SHDC", card[0]) && card[0] &&
           RankValue(card[1]) > 0;
}

std::optional<std::string> DealRules::HandError(const std::string& hand) {
    std::vector<std::string> suits = Split(hand, '.');
    if (suits.size() != 4)
        return "hand " + Quoted(hand) + " needs three \".\" between its four suits (it has " +
               std::to_string(suits.size() - 1) + ")";
    std::set<std::string> seen;
    for (int s = 0; s < 4; ++s) {
        for (char rank : suits[s]) {
            if (RankValue(rank) < 0)
                return "hand " + Quoted(hand) + ": invalid rank " + Quoted(std::string(1, rank)) +
                       " (ranks are AKQJT98765432)";
            std::string card = std::string(1, STRAINS[s]) + rank;
            if (!seen.insert(card).second)
                return "hand " + Quoted(hand) + " holds " + card + " twice";
        }
    }
    if (seen.size() > 13)
        return "hand " + Quoted(hand) + " has " + std::to_string(seen.size()) +
               " cards (at most 13)";
    return std::nullopt;
}

std::vector<std::string> DealRules::HandCards(const std::string& hand) {
    std::vector<std::string> cards;
    std::vector<std::string> suits = Split(hand, '.');
    for (std::size_t s = 0; s < suits.size() && s < 4; ++s) {
        for (char rank : suits[s]) cards.push_back(std::string(1, STRAINS[s]) + rank);
    }
    return cards;
}

int DealRules::CardCount(const std::string& hand) {
    return static_cast<int>(HandCards(hand).size());
}

std::vector<std::string> DealRules::LayoutErrors(const Hands& hands) {
    std::vector<std::string> errors;
    for (int seat = 0; seat < 4; ++seat) {
        if (auto e = HandError(hands[seat])) errors.push_back(std::string(SeatName(seat)) + ": " + *e);
    }
    if (!errors.empty()) return errors;
    bool equal = true;
    for (int seat = 1; seat < 4; ++seat) equal = equal && CardCount(hands[seat]) == CardCount(hands[0]);
    if (!equal) {
        std::string counts;
        for (int seat = 0; seat < 4; ++seat)
            counts += std::string(seat ? ", " : "") + SEATS[seat] + " " +
                      std::to_string(CardCount(hands[seat]));
        errors.push_back("the four hands differ in length (" + counts + ")");
    }
    std::array<std::set<std::string>, 4> held;
    for (int seat = 0; seat < 4; ++seat) {
        for (const std::string& card : HandCards(hands[seat])) {
            for (int other = 0; other < seat; ++other) {
                if (held[other].count(card))
                    errors.push_back("card " + card + " is in both " + SeatName(other) + "'s and " +
                                     SeatName(seat) + "'s hands");
            }
            held[seat].insert(card);
        }
    }
    return errors;
}

std::optional<std::string> DealRules::ContractError(const std::string& contract) {
    if (contract.size() < 2 || contract[0] < '1' || contract[0] > '7' ||
        !std::strchr(STRAINS, contract[1]) || !contract[1])
        return "contract " + Quoted(contract) +
               " must be a level 1 to 7 followed by S, H, D, C or N";
    return std::nullopt;
}

int DealRules::ContractStrain(const std::string& contract) {
    return static_cast<int>(std::strchr(STRAINS, contract[1]) - STRAINS);
}

int DealRules::ContractLevel(const std::string& contract) { return contract[0] - '0'; }

std::optional<std::string> DealRules::VisibleHandsError(const std::string& visibleHands) {
    for (char c : visibleHands) {
        if (!std::strchr("NESWnesw", c) || !c)
            return "visibleHands " + Quoted(visibleHands) + " may hold only the letters N, E, S, W";
    }
    return std::nullopt;
}

int DealRules::TrickWinner(const std::vector<std::string>& cards, int leader, int trump) {
    const char trumpSuit = trump < NOTRUMP ? STRAINS[trump] : 0;
    std::size_t best = 0;
    for (std::size_t i = 1; i < cards.size(); ++i) {
        const std::string& c = cards[i];
        const std::string& b = cards[best];
        bool beats = c[0] == b[0] ? RankValue(c[1]) > RankValue(b[1])
                                  : (trumpSuit && c[0] == trumpSuit);
        if (beats) best = i;
    }
    return (leader + static_cast<int>(best)) % 4;
}

DealRules::PlayResult DealRules::CheckPlay(const Hands& hands, const std::vector<PlayTrick>& tricks,
                                           int trump, int declarer, LeaderRule rule,
                                           std::vector<Problem>& problems) {
    PlayResult result;
    std::array<std::set<std::string>, 4> remaining;
    for (int seat = 0; seat < 4; ++seat) {
        for (const std::string& card : HandCards(hands[seat])) remaining[seat].insert(card);
    }
    std::set<std::string> played;
    auto error = [&](int line, const std::string& message) {
        problems.push_back({Severity::ERROR, line, message});
    };
    auto warning = [&](int line, const std::string& message) {
        problems.push_back({Severity::WARNING, line, message});
    };

    int previousWinner = -1;  // by the cards
    int previousStated = -1;  // as written
    for (std::size_t k = 0; k < tricks.size(); ++k) {
        const PlayTrick& t = tricks[k];
        const std::string name = "trick " + std::to_string(k + 1);
        const bool last = k + 1 == tricks.size();
        std::vector<std::string> cards = Split(t.cards, '.');
        const bool partialAllowed = rule == LeaderRule::LEAD_ATTRIBUTE && last;
        if (cards.size() > 4 || (cards.size() < 4 && !partialAllowed)) {
            error(t.line, name + " has " + std::to_string(cards.size()) +
                              " cards; a trick holds four" +
                              (rule == LeaderRule::LEAD_ATTRIBUTE ? " (only the last may hold fewer)" : ""));
            return result;
        }

        int leader;
        const int written = SeatOf(t.lead);
        if (rule == LeaderRule::LEAD_ATTRIBUTE) {
            if (written < 0) {
                error(t.line, name + ": invalid lead " + Quoted(t.lead) + " (N, E, S or W)");
                return result;
            }
            leader = written;
            if (k > 0 && leader != previousWinner)
                error(t.line, name + " is led by " + SeatLetter(leader) + ", but trick " +
                                  std::to_string(k) + " was won by " + SeatLetter(previousWinner));
        } else {
            leader = k == 0 ? (declarer + 1) % 4 : previousStated >= 0 ? previousStated : previousWinner;
            if (written != leader)
                warning(t.line, name + ": lead " + Quoted(t.lead) + " but " + SeatLetter(leader) +
                                    " leads it (the diagram takes the leader from the declarer and "
                                    "the previous winner)");
        }

        for (std::size_t i = 0; i < cards.size(); ++i) {
            const std::string& card = cards[i];
            const int seat = (leader + static_cast<int>(i)) % 4;
            const std::string who = std::string(1, SeatLetter(seat));
            if (!IsCard(card)) {
                error(t.line, name + ": invalid card string " + Quoted(card));
                return result;
            }
            if (!remaining[seat].count(card)) {
                int holder = -1;
                for (int other = 0; other < 4; ++other) holder = remaining[other].count(card) ? other : holder;
                if (holder >= 0)
                    error(t.line, name + ": " + who + " plays " + card + ", but " + card + " is " +
                                      SeatName(holder) + "'s card");
                else if (played.count(card))
                    error(t.line, name + ": " + who + " plays " + card + ", which was played before");
                else
                    error(t.line, name + ": " + who + " plays " + card + ", which no hand holds");
                return result;
            }
            const char led = cards[0][0];
            if (i > 0 && card[0] != led) {
                for (const std::string& held : remaining[seat]) {
                    if (held[0] == led) {
                        error(t.line, name + ": " + who + " plays " + card + " on a " + SuitName(led) +
                                          " lead while holding " + held + " (revoke)");
                        break;
                    }
                }
            }
            remaining[seat].erase(card);
            played.insert(card);
            ++result.cardCount;
        }
        result.leaders.push_back(leader);
        result.cards.push_back(cards);

        if (cards.size() < 4) break;
        const int winner = TrickWinner(cards, leader, trump);
        ++result.completeTricks;
        if (declarer >= 0 && winner % 2 == declarer % 2) ++result.declarerTricks;
        previousStated = -1;
        if (t.winner) {
            previousStated = SeatOf(*t.winner);
            if (previousStated < 0)
                error(t.line, name + ": invalid winner " + Quoted(*t.winner) + " (N, E, S or W)");
            else if (previousStated != winner)
                error(t.line, name + ": winner is " + *t.winner + ", but " + cards[(winner - leader + 4) % 4] +
                                  " wins it for " + SeatLetter(winner) +
                                  (trump < NOTRUMP ? std::string(" (") + SuitName(STRAINS[trump]) + "s are trumps)"
                                                   : std::string(" (notrump)")));
        } else if (rule == LeaderRule::DECLARER_WINNER && !last) {
            error(t.line, name + " has no winner; the next trick's leader is taken from it");
        } else if (rule == LeaderRule::LEAD_ATTRIBUTE) {
            warning(t.line, name + " has no winner; the score counts it for East-West");
        }
        previousWinner = winner;
    }
    result.followed = true;
    return result;
}
