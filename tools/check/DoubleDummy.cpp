/*
 * Turns hand strings into the solver's bit masks and sends deals to it in batches no larger than
 * one call accepts. Both entry points set up the threads first, then for each batch fill the
 * input, solve, check the return code and copy the results out by input index. The heap buffers
 * are reused from batch to batch. A failed batch throws, so results of earlier batches are lost
 * with it.
 */
#include "tools/check/DoubleDummy.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include "tools/check/DealRules.h"
#include <dds/dll.h>

namespace {

// The solver's holding: bit 2 for the deuce up to bit 14 for the ace.
unsigned Holding(const std::string& ranks) {
    // RANKS runs from ace to deuce, so an index of 0 gives bit 14 and 12 gives bit 2: "AK" becomes
    // 16384 + 8192 = 24576, a void 0. Every character must be one of RANKS, since the subtraction
    // needs a match.
    unsigned bits = 0;
    for (char r : ranks) bits |= 1u << (14 - static_cast<int>(std::strchr(DealRules::RANKS, r) - DealRules::RANKS));
    return bits;
}

void SetHands(const DoubleDummy::Hands& hands, unsigned cards[DDS_HANDS][DDS_SUITS]) {
    for (int seat = 0; seat < 4; ++seat) {
        const std::string& hand = hands[seat];
        std::size_t start = 0;
        for (int suit = 0; suit < 4; ++suit) {
            // Suits come in the order S H D C between dots. After the last dot start rests at the
            // end of the string, where substr still yields an empty suit.
            std::size_t dot = hand.find('.', start);
            cards[seat][suit] = Holding(hand.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            start = dot == std::string::npos ? hand.size() : dot + 1;
        }
    }
}

void Check(int rc) {
    if (rc == RETURN_NO_FAULT) return;
    char message[80];
    ErrorMessage(rc, message);
    throw std::runtime_error(std::string("double-dummy solver failed: ") + message);
}

void SetThreads() {
    // A static local is initialised once, even with several threads calling; the 0 leaves the
    // thread count to the library.
    static const bool threadsSet = (SetMaxThreads(0), true);
    (void)threadsSet;
}

}  // namespace

std::vector<int> DoubleDummy::SolveContracts(const std::vector<Contract>& contracts) {
    SetThreads();
    std::vector<int> tricks(contracts.size());
    auto batch = std::make_unique<boards>();
    auto solved = std::make_unique<solvedBoards>();
    for (std::size_t first = 0; first < contracts.size(); first += MAXNOOFBOARDS) {
        const int count = static_cast<int>(std::min<std::size_t>(MAXNOOFBOARDS, contracts.size() - first));
        batch->noOfBoards = count;
        for (int b = 0; b < count; ++b) {
            const Contract& c = contracts[first + b];
            deal& d = batch->deals[b];
            // Clearing the deal leaves no cards in the current trick, so the solver starts from
            // the opening lead.
            d = {};
            d.trump = c.strain;
            // Declarer's left leads: for West, seat 3, that is (3 + 1) % 4 = 0, North.
            d.first = (c.declarer + 1) % 4;
            SetHands(c.hands, d.remainCards);
            // Target -1 with one solution asks for the best score and one card that reaches it;
            // mode 1 has the score searched even when the leader has a single choice.
            batch->target[b] = -1;
            batch->solutions[b] = 1;
            batch->mode[b] = 1;
        }
        Check(SolveAllChunksBin(batch.get(), solved.get(), 1));
        // The score is the most tricks the side on lead can take: the defenders'.
        for (int b = 0; b < count; ++b) tricks[first + b] = 13 - solved->solvedBoard[b].score[0];
    }
    return tricks;
}

std::vector<DoubleDummy::Table> DoubleDummy::Solve(const std::vector<Hands>& deals) {
    SetThreads();
    std::vector<Table> tables(deals.size());
    constexpr int BATCH = 32;  // the most tables one call takes with all five strains
    auto batch = std::make_unique<ddTableDeals>();
    auto results = std::make_unique<ddTablesRes>();
    auto par = std::make_unique<allParResults>();
    int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
    for (std::size_t first = 0; first < deals.size(); first += BATCH) {
        const int count = static_cast<int>(std::min<std::size_t>(BATCH, deals.size() - first));
        batch->noOfTables = count;
        for (int d = 0; d < count; ++d) SetHands(deals[first + d], batch->deals[d].cards);
        // Mode -1 skips the par calculation, though the call still takes the par buffer; a 0 in
        // the filter keeps that strain in.
        Check(CalcAllTables(batch.get(), -1, filter, results.get(), par.get()));
        for (int d = 0; d < count; ++d) {
            for (int strain = 0; strain < 5; ++strain)
                for (int seat = 0; seat < 4; ++seat)
                    tables[first + d][strain][seat] = results->results[d].resTable[strain][seat];
        }
    }
    return tables;
}

