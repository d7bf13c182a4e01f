#include "app/progress/LessonProgress.h"
#include <algorithm>
#include <pugixml.hpp>
#include "app/Chapter.h"
#include "app/ChapterButton.h"
#include "app/GameOptions.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "engine/Image.h"
#include "engine/Log.h"

std::vector<int> LessonProgress::ListedChapters(const std::string& folder) {
    auto cached = listed_.find(folder);
    if (cached != listed_.end()) return cached->second;
    std::vector<int> indices;
    // The chapter table has one entry per document of the folder (the main page first), so an
    // entry of the chapter list at position p stands for chapter p + 1, as on the main page.
    const size_t tableSize = Resources().ListFolder(folder).size();
    const std::string text = Resources().LoadText(folder + "/main");
    pugi::xml_document doc;
    if (!doc.load_string(text.c_str())) throw std::runtime_error("Could not parse " + folder + "/main");
    for (pugi::xml_node list : doc.first_child().children("ChapterList")) {
        int position = 0;
        for (pugi::xml_node entry : list.children()) {
            if (entry.type() != pugi::node_element) continue;
            const int p = position++;
            if (!entry.attribute("label") || !entry.attribute("chapter")) continue;
            if (static_cast<size_t>(p) + 1 >= tableSize) continue;
            indices.push_back(p + 1);
        }
    }
    listed_[folder] = indices;
    return indices;
}

std::optional<float> LessonProgress::Of(const std::string& path, const std::string& folder) {
    std::vector<int> chapters;
    try {
        chapters = ListedChapters(folder);
    } catch (const std::exception& e) {
        // Remembered as empty, so a broken lesson costs one message, not one per list render.
        engine::Log::Write("No progress for " + folder + ": " + e.what());
        listed_[folder] = {};
        return std::nullopt;
    }
    if (chapters.empty()) return std::nullopt;
    const engine::PreferenceStore& prefs = Prefs();
    float sum = 0;
    for (int i : chapters)
        sum += std::clamp(prefs.GetFloat(ChapterProgressKey(path, static_cast<size_t>(i)), 0.0f), 0.0f, 1.0f);
    return sum / static_cast<float>(chapters.size());
}

void LessonProgress::ShowOn(ChapterButton* button, const std::string& path, const std::string& folder) {
    std::optional<float> progress = Of(path, folder);
    if (!progress) return;
    button->SetProgress(*progress);
    if (*progress < 1.0f || !button->finishedCheck) return;
    button->ShowFinished();
    if (const GameOptions* options = renderer ? renderer->options : nullptr)
        button->finishedCheck->color = options->darkMode ? options->darkModeProgressColor
                                                                   : options->lightModeProgressColor;
}
