// HandDiagramComment: one comment of a hand diagram, read from the hand-diagram file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <pugixml.hpp>

class HandDiagramComment {
public:
    std::string text;        // lesson markup; empty when the comment holds a quiz
    pugi::xml_node quiz;     // the comment's "Quiz" element; an empty node when it has none
    int32_t cardsPlayed = 0; // cards played when the comment belongs (0: before the opening lead)
    bool immediate = false;  // appears by itself once the play reaches cardsPlayed
    bool showAllHands = false;
    bool showAllCards = false;
    // The parsed file that quiz lives in: every display builds a fresh quiz from the node.
    std::shared_ptr<const pugi::xml_document> document;
};
