// HandDiagramData: the record of one hand diagram of the hand-diagram file. Loaded once and
// never changed; built diagrams read it through a pointer.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "app/HandDiagramComment.h"
#include "app/Trick.h"

class HandDiagramData {
public:
    std::string north, south, east, west;  // hand strings
    std::string declarer;                  // direction letter
    std::optional<std::string> contract;   // kept as written, never shown
    std::string visibleHands = "S";        // hands shown from the start, either case
    std::vector<Trick> tricks;
    std::vector<HandDiagramComment> comments;
};
