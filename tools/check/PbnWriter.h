// PbnWriter: writes deals in Portable Bridge Notation, so that authors can open them in
// bridge programs.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>
#include "tools/check/DealRules.h"

class PbnWriter {
public:
    struct Board {
        std::string event;               // where the deal comes from
        DealRules::Hands hands;          // by seat N E S W
        int declarer = -1;               // seat, or -1
        std::optional<std::string> contract;  // as written
        std::vector<int> leaders;        // per trick
        std::vector<std::vector<std::string>> cards;  // per trick, leader first
        bool complete = false;           // thirteen tricks written
        int declarerTricks = 0;
    };

    static void Write(std::ostream& out, const std::vector<Board>& boards);
    // "4S" stays "4S", "3N" and "3NT" become "3NT"; doubles are kept.
    static std::string Contract(const std::string& contract);
    // "N:" and the four hands clockwise from North, each suit's ranks from the ace down.
    static std::string Deal(const DealRules::Hands& hands);
};
