// Chapter: one entry of the open lesson's chapter table. Page numbers are 1-based positions
// in the page list (the main page is number 1).
#pragma once
#include <cstddef>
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

// The saved state's keys for a chapter of a lesson: its furthest progress, by its index in the
// chapter table, and the page a button to it resumes at, by its document's name. The lesson's
// pages, its chapter list and the list screens' progress bars all read and write the same keys.
inline std::string ChapterProgressKey(const std::string& lesson, size_t index) {
    return lesson + "_" + std::to_string(index) + "progress";
}
inline std::string ChapterResumeKey(const std::string& lesson, const std::string& internalName) {
    return lesson + "/" + internalName + "/lastPage";
}
