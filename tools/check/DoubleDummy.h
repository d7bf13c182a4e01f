// DoubleDummy: tricks with best play on both sides, from the solver, for many deals at once.
#pragma once
#include <array>
#include <string>
#include <vector>

class DoubleDummy {
public:
    using Hands = std::array<std::string, 4>;  // 13-card hand strings by seat, N E S W
    // tricks[strain][declarer]: tricks declarer takes in that strain when declarer's left-hand
    // opponent leads. Strains S H D C N, seats N E S W.
    using Table = std::array<std::array<int, 4>, 5>;

    struct Contract {
        Hands hands;
        int strain;    // S H D C N
        int declarer;  // seat
    };

    // One table per deal, in order. Throws std::runtime_error when the solver fails.
    static std::vector<Table> Solve(const std::vector<Hands>& deals);
    // Tricks declarer takes in each contract when declarer's left-hand opponent leads: one
    // solve per deal instead of twenty, for runs that need no table.
    static std::vector<int> SolveContracts(const std::vector<Contract>& contracts);
};
