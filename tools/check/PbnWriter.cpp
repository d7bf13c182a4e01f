#include "tools/check/PbnWriter.h"
#include <algorithm>
#include <cstring>

namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void Tag(std::ostream& out, const char* name, const std::string& value) {
    out << "[" << name << " \"" << Escape(value) << "\"]\n";
}

}  // namespace

std::string PbnWriter::Contract(const std::string& contract) {
    if (DealRules::ContractError(contract)) return "";
    std::string pbn = contract.substr(0, 1) + (contract[1] == 'N' ? "NT" : contract.substr(1, 1));
    const std::string rest = contract.substr(2);
    if (rest.find("XX") != std::string::npos)
        pbn += "XX";
    else if (rest.find('X') != std::string::npos)
        pbn += "X";
    return pbn;
}

std::string PbnWriter::Deal(const DealRules::Hands& hands) {
    std::string deal = "N:";
    for (int seat = 0; seat < 4; ++seat) {
        if (seat) deal += ' ';
        std::string hand = hands[seat];
        std::size_t start = 0;
        while (start <= hand.size()) {
            std::size_t end = std::min(hand.find('.', start), hand.size());
            std::sort(hand.begin() + start, hand.begin() + end, [](char a, char b) {
                return std::strchr(DealRules::RANKS, a) < std::strchr(DealRules::RANKS, b);
            });
            start = end + 1;
        }
        deal += hand;
    }
    return deal;
}

void PbnWriter::Write(std::ostream& out, const std::vector<Board>& boards) {
    out << "% PBN 2.1\n% EXPORT\n";
    int number = 0;
    for (const Board& b : boards) {
        out << "\n";
        Tag(out, "Event", b.event);
        Tag(out, "Site", "");
        Tag(out, "Date", "");
        Tag(out, "Board", std::to_string(++number));
        Tag(out, "West", "");
        Tag(out, "North", "");
        Tag(out, "East", "");
        Tag(out, "South", "");
        Tag(out, "Dealer", b.declarer >= 0 ? std::string(1, DealRules::SeatLetter(b.declarer)) : "N");
        Tag(out, "Vulnerable", "None");
        Tag(out, "Deal", Deal(b.hands));
        Tag(out, "Scoring", "");
        const std::string contract = b.contract ? Contract(*b.contract) : "";
        Tag(out, "Declarer", b.declarer >= 0 && !contract.empty() ? std::string(1, DealRules::SeatLetter(b.declarer)) : "");
        Tag(out, "Contract", contract);
        Tag(out, "Result", b.complete && !contract.empty() ? std::to_string(b.declarerTricks) : "");
        if (contract.empty() || b.cards.empty()) continue;
        // The play lists each trick in the seat order of the opening lead, not in play order.
        const int first = b.leaders[0];
        Tag(out, "Play", std::string(1, DealRules::SeatLetter(first)));
        for (std::size_t k = 0; k < b.cards.size(); ++k) {
            for (int column = 0; column < 4; ++column) {
                const int seat = (first + column) % 4;
                const int position = (seat - b.leaders[k] + 4) % 4;
                const std::string card = position < static_cast<int>(b.cards[k].size()) ? b.cards[k][position] : "-";
                out << (column ? " " : "") << card;
            }
            out << "\n";
        }
        if (!b.complete) out << "*\n";
    }
}
