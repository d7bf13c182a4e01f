// Chapter: one entry of the open lesson's chapter table. Page numbers are 1-based positions
// in the page list (the main page is number 1).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct Chapter {
    int32_t startPage = 0;
    int32_t endPage = 0;                  // inclusive; startPage - 1 when the chapter has no page
    std::string shortName;                // the chapter's title
    std::string internalName;             // the chapter document's name
    std::optional<std::string> subtitle;
    float progress = 0;                   // furthest progress through the chapter, 0 to 1
};
