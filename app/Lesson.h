// Lesson: one entry of a catalog (a lesson or a practice-deal set).
#pragma once
#include <optional>
#include <string>

struct Lesson {
    std::string path;                     // folder under the catalog's root; the saved-state key
    std::optional<std::string> subtitle;  // shown in capitals on the entry's button
    std::string title;                    // also the top-bar title on the lesson's main page
    std::string description;              // lesson markup
    bool comingSoon = false;              // listed but cannot be opened
};
