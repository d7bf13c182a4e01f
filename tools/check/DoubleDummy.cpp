#include "tools/check/DoubleDummy.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include "tools/check/DealRules.h"
#ifdef DOVRETH_HAVE_DDS
#include <dds/dll.h>
#endif

bool DoubleDummy::Available() {
#ifdef DOVRETH_HAVE_DDS
    return true;
#else
    return false;
#endif
}

#ifdef DOVRETH_HAVE_DDS

namespace {

// The solver's holding: bit 2 for the deuce up to bit 14 for the ace.
unsigned Holding(const std::string& ranks) {
    unsigned bits = 0;
    for (char r : ranks) bits |= 1u << (14 - static_cast<int>(std::strchr(DealRules::RANKS, r) - DealRules::RANKS));
    return bits;
}

}  // namespace

std::vector<DoubleDummy::Table> DoubleDummy::Solve(const std::vector<Hands>& deals) {
    static const bool threadsSet = (SetMaxThreads(0), true);
    (void)threadsSet;
    std::vector<Table> tables(deals.size());
    constexpr int BATCH = 32;  // the most tables one call takes with all five strains
    auto batch = std::make_unique<ddTableDeals>();
    auto results = std::make_unique<ddTablesRes>();
    auto par = std::make_unique<allParResults>();
    int filter[DDS_STRAINS] = {0, 0, 0, 0, 0};
    for (std::size_t first = 0; first < deals.size(); first += BATCH) {
        const int count = static_cast<int>(std::min<std::size_t>(BATCH, deals.size() - first));
        batch->noOfTables = count;
        for (int d = 0; d < count; ++d) {
            for (int seat = 0; seat < 4; ++seat) {
                const std::string& hand = deals[first + d][seat];
                std::size_t start = 0;
                for (int suit = 0; suit < 4; ++suit) {
                    std::size_t dot = hand.find('.', start);
                    std::string ranks = hand.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
                    batch->deals[d].cards[seat][suit] = Holding(ranks);
                    start = dot == std::string::npos ? hand.size() : dot + 1;
                }
            }
        }
        int rc = CalcAllTables(batch.get(), -1, filter, results.get(), par.get());
        if (rc != RETURN_NO_FAULT) {
            char message[80];
            ErrorMessage(rc, message);
            throw std::runtime_error(std::string("double-dummy solver failed: ") + message);
        }
        for (int d = 0; d < count; ++d) {
            for (int strain = 0; strain < 5; ++strain)
                for (int seat = 0; seat < 4; ++seat)
                    tables[first + d][strain][seat] = results->results[d].resTable[strain][seat];
        }
    }
    return tables;
}

#else

std::vector<DoubleDummy::Table> DoubleDummy::Solve(const std::vector<Hands>&) {
    throw std::runtime_error("built without the double-dummy solver");
}

#endif
