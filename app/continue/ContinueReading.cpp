#include "app/continue/ContinueReading.h"
#include <algorithm>
#include "app/GameOptions.h"
#include "app/LessonLibrary.h"
#include "app/Navigator.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RichText.h"

namespace {

const char* SUBAPP_KEY = "continueSubapp";
const char* LESSON_KEY = "continueLesson";
const char* PAGE_KEY = "continuePage";
const char* CHAPTER_KEY = "continueChapter";

}  // namespace

std::optional<ContinueReading::Place> ContinueReading::SavedPlace() const {
    const engine::PreferenceStore& prefs = Prefs();
    if (!prefs.HasKey(LESSON_KEY) || !prefs.HasKey(PAGE_KEY)) return std::nullopt;
    Place place;
    place.subapp = prefs.GetInt(SUBAPP_KEY, static_cast<int>(Subapp::LESSONS));
    place.lesson = prefs.GetString(LESSON_KEY);
    place.page = prefs.GetInt(PAGE_KEY, 1);
    place.chapterTitle = prefs.GetString(CHAPTER_KEY);
    // A place in a lesson that left the catalog, or a damaged value, has nowhere to lead.
    if (place.subapp != static_cast<int>(Subapp::LESSONS) && place.subapp != static_cast<int>(Subapp::PRACTICE_DEALS))
        return std::nullopt;
    if (!LessonTitle(place)) return std::nullopt;
    return place;
}

const std::string* ContinueReading::LessonTitle(const Place& place) const {
    const bool practice = place.subapp == static_cast<int>(Subapp::PRACTICE_DEALS);
    const auto& lookup = practice ? library->dealSetLookup : library->lessonLookup;
    auto it = lookup.find(place.lesson);
    if (it == lookup.end() || it->second.comingSoon) return nullptr;
    return &it->second.title;
}

void ContinueReading::Remember() {
    // The main page is a table of contents: the reading place is the last page of text.
    if (!navigator->curLesson || navigator->curPage < 1) return;
    if (navigator->subapp != Subapp::LESSONS && navigator->subapp != Subapp::PRACTICE_DEALS) return;
    const int chapter = navigator->ChapterIndexOfPage();
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetInt(SUBAPP_KEY, static_cast<int>(navigator->subapp));
    prefs.SetString(LESSON_KEY, *navigator->curLesson);
    prefs.SetInt(PAGE_KEY, navigator->curPage);
    prefs.SetString(CHAPTER_KEY, chapter < 0 ? "" : library->chapters[chapter].shortName);
}

std::string ContinueReading::CardText(const Place& place) const {
    const std::string* title = LessonTitle(place);
    std::string text = "Continue: " + (title ? *title : place.lesson);
    if (!place.chapterTitle.empty()) text += " \u00B7 " + place.chapterTitle;
    return text;
}

void ContinueReading::AddCard(engine::GameObject* homeScreen) {
    if (!continueCardTemplate || !homeScreen) return;
    std::optional<Place> place = SavedPlace();
    if (!place) return;
    engine::GameObject* card = engine::Instantiate(continueCardTemplate, homeScreen);
    // Above the other two choices: just before the first of them.
    int index = static_cast<int>(homeScreen->children().size()) - 1;
    for (size_t i = 0; i < homeScreen->children().size(); ++i)
        if (homeScreen->children()[i]->name == "Lessons Button") {
            index = static_cast<int>(i);
            break;
        }
    card->SetSiblingIndex(index);

    const GameOptions* options = renderer ? renderer->options : nullptr;
    const bool dark = options && options->darkMode;
    const engine::Color text = !options ? engine::Color{0, 0, 0, 1}
                               : dark   ? options->darkModeTextColor
                                        : options->lightModeTextColor;
    for (engine::RichText* label : card->GetComponentsInChildren<engine::RichText>(true)) {
        const float alpha = label->color.a;
        label->color = {text.r, text.g, text.b, alpha};
        if (label->gameObject()->name == "Title") label->SetText(CardText(*place));
    }
    if (auto* button = card->GetComponentInChildren<engine::Button>(true)) {
        if (options) button->colors = dark ? options->darkModeButtonColorBlock : options->lightModeButtonColorBlock;
        button->AddListener([this] { Resume(); });
    }
}

void ContinueReading::Resume() {
    std::optional<Place> place = SavedPlace();
    if (!place) return;
    const Subapp subapp = static_cast<Subapp>(place->subapp);
    navigator->subapp = subapp;
    engine::PreferenceStore& prefs = Prefs();
    prefs.SetInt("subapp", place->subapp);
    prefs.SetInt("lastPageNum", place->page);
    prefs.Save();
    navigator->LoadLesson(place->lesson);
    // The lesson may have lost pages since: the nearest page that is left is its last.
    const int32_t count = static_cast<int32_t>(library->pages.size());
    if (navigator->curLesson == place->lesson && count > 1 && place->page >= count) {
        engine::Log::Write("Continue: page " + std::to_string(place->page) + " of " + place->lesson +
                           " is gone; opening page " + std::to_string(count - 1));
        navigator->LoadPage(count - 1);
    }
}

void ContinueReading::RemapReferences(const engine::RefRemap& r) { r.Fix(continueCardTemplate); }
