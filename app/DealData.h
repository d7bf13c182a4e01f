// DealData: the parsed record of one deal of a deal file.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "app/Trick.h"

class DealData {
public:
    std::string north, south, east, west;     // hand strings
    std::optional<std::string> visibleHands;  // as written
    std::optional<std::string> contract;
    std::string declarer = "S";
    std::vector<Trick> tricks;
};
