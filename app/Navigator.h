// Navigator: where the reader is and how they move. It keeps the current subapp, the open
// lesson's path and the open page index; it opens the entry screens and lessons, turns pages,
// sets the top bar for each screen, and keeps the saved place and each chapter's progress in
// the preference store.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class RefRemap;
class RichText;
class Slider;
}  // namespace engine
class EntryScreens;
class LessonLibrary;
class MenuPanel;
class PageRenderer;

enum class Subapp : int32_t { HOME = 0, LESSONS = 1, PRACTICE_DEALS = 2 };

class Navigator {
public:
    // Scene references: the top bar and the navigation buttons.
    engine::RichText* chapterTitle = nullptr;
    engine::RichText* pageNumber = nullptr;
    engine::Slider* chapterProgressSlider = nullptr;
    engine::Button* prevButton = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* homeButton = nullptr;
    engine::Button* topBarBackButton = nullptr;
    engine::Image* topBar = nullptr;

    Subapp subapp = Subapp::HOME;
    int32_t curPage = 0;
    std::optional<std::string> curLesson;

    // Set by the Controller: the open lesson's tables, the renderer that fills the columns,
    // the entry screens, and the menu whose reset entry shows only while a lesson is open.
    LessonLibrary* library = nullptr;
    PageRenderer* renderer = nullptr;
    EntryScreens* entryScreens = nullptr;
    const MenuPanel* menuPanel = nullptr;
    // Runs a routine once a frame until it returns false; without one, the neighbour pages
    // are built in the turn's own frame.
    std::function<void(std::function<bool(float)>)> startRoutine;
    // Told at the end of every page load; what it writes to the store goes out with the saved
    // place, in one save.
    std::function<void()> pageLoaded;

    void ReloadCurrentPage();
    void LoadLesson(const std::string& lessonPath);
    void LoadLessonSelectPage();
    void LoadPracticeDealsSelectPage();
    void LoadHomePage();
    void LoadPage(int32_t pageNum);
    void LoadPrevPage();
    void LoadNextPage();
    void PressHomeButton();
    void LoadChapterSelectPage();
    std::string GetCurrentChapterName() const;
    bool OnLastPageOfChapter() const;
    int32_t GetPageRelativeToChapterStart() const;
    void SetChapterTitle();
    void ComputeProgress();
    void ResetProgress();
    // Index in the chapter table of the entry that holds curPage, or -1.
    int ChapterIndexOfPage() const;

    void RemapReferences(const engine::RefRemap& r);

private:
    // turn: +1 or -1 for a page turn, which may show a built neighbour; 0 builds the page.
    void OpenPage(int32_t pageNum, int turn);
    void BuildNeighboursNextFrame(int32_t pageNum);
    // A list screen, or the home screen. Entering a list leaves the lesson, so the saved place
    // is dropped, unless keepPlace: the lesson could not be opened, and should open there
    // again once its content is mended.
    void ShowListScreen(Subapp screen, bool keepPlace);
    // Hides the glossary overlay: it belongs to the screen it was opened over.
    void CloseGlossary();
};
