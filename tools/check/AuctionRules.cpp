#include "tools/check/AuctionRules.h"
#include <cctype>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& calls) {
    std::vector<std::string> tokens(1);
    for (char c : calls) {
        if (std::isspace(static_cast<unsigned char>(c)))
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return tokens;
}

// 1C = 0 ... 7NT = 34, or -1 when the token is no bid.
int BidValue(const std::string& token) {
    if (token.size() < 2 || token[0] < '1' || token[0] > '7') return -1;
    const std::string strain = token.substr(1);
    static const char* strains[] = {"C", "D", "H", "S", "NT"};
    for (int s = 0; s < 5; ++s) {
        if (strain == strains[s]) return (token[0] - '1') * 5 + s;
    }
    return -1;
}

std::string Numbered(const std::string& token, std::size_t index) {
    return "\"" + token + "\" (cell " + std::to_string(index + 1) + ")";
}

}  // namespace

std::optional<std::string> AuctionRules::AuctionError(const std::string& calls) {
    const std::vector<std::string> tokens = Tokens(calls);
    bool started = false, ended = false;
    int leadingBlanks = 0;
    int lastBid = -1;
    std::size_t lastBidBy = 0;     // token index of the last bid
    std::size_t lastActionBy = 0;  // token index of the last bid, double or redouble
    enum { NONE, BID, DOUBLE, REDOUBLE } lastAction = NONE;
    int passesInRow = 0;
    auto opponents = [](std::size_t a, std::size_t b) { return (a - b) % 2 == 1; };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t.empty() || t == "-") {
            if (started)
                return std::string(t.empty() ? "an empty cell (white space twice in a row, or at the end)"
                                             : "\"-\"") +
                       " after the first call (cell " + std::to_string(i + 1) + ")";
            if (++leadingBlanks > 3) return std::string("more than three empty cells before the first call");
            continue;
        }
        started = true;
        if (ended) return "call " + Numbered(t, i) + " after the end of the auction";
        if (t == "?") {
            if (i + 1 != tokens.size()) return std::string("\"?\" may only stand last");
            continue;
        }
        if (t == "p" || t == "P") {
            ++passesInRow;
            if ((lastAction == NONE && passesInRow == 4) || (lastAction != NONE && passesInRow == 3))
                ended = true;
            continue;
        }
        if (t == "X") {
            if (lastAction != BID || !opponents(i, lastActionBy))
                return "double " + Numbered(t, i) + " needs an opponent's bid to double";
            lastAction = DOUBLE;
            lastActionBy = i;
            passesInRow = 0;
            continue;
        }
        if (t == "XX") {
            if (lastAction != DOUBLE || !opponents(i, lastActionBy))
                return "redouble " + Numbered(t, i) + " needs an opponent's double";
            lastAction = REDOUBLE;
            lastActionBy = i;
            passesInRow = 0;
            continue;
        }
        const int value = BidValue(t);
        if (value < 0)
            return "unknown call " + Numbered(t, i) +
                   " (calls are P, X, XX and bids 1C to 7NT in capitals; \"-\" for an empty cell)";
        if (value <= lastBid)
            return "insufficient bid " + Numbered(t, i) + " after " + tokens[lastBidBy];
        lastBid = value;
        lastBidBy = i;
        lastAction = BID;
        lastActionBy = i;
        passesInRow = 0;
    }
    return std::nullopt;
}

bool AuctionRules::IsKnownVulnerability(const std::string& vuln) {
    for (const char* known : {"", "None", "NS", "N", "S", "EW", "E", "W", "Both", "All"}) {
        if (vuln == known) return true;
    }
    return false;
}
