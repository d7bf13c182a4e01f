#include "app/Navigator.h"
#include <algorithm>
#include "app/EntryScreens.h"
#include "app/Formatter.h"
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/LessonLibrary.h"
#include "app/MenuPanel.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Slider.h"

using engine::Log;
using engine::PreferenceStore;

namespace {

const engine::Color TOP_BAR_GREY{0.286f, 0.286f, 0.286f, 1};
// Dark enough for the white title and controls on it (5.6:1).
const engine::Color TOP_BAR_GREEN{0.180f, 0.490f, 0.196f, 1};
// A lesson's main page: the room between the top bar and its introduction.
constexpr float MAIN_PAGE_TOP = 24;

const char* TitleOf(Subapp screen) {
    if (screen == Subapp::LESSONS) return "Lessons";
    if (screen == Subapp::PRACTICE_DEALS) return "Practice Deals";
    return "Dovreth";
}

}  // namespace

// ---- the saved screen and the entry screens ---------------------------------------------

void Navigator::ReloadCurrentPage() {
    PreferenceStore& prefs = Prefs();
    const bool practice = subapp == Subapp::PRACTICE_DEALS;
    if (!practice && subapp != Subapp::LESSONS) {
        LoadHomePage();
        return;
    }
    const auto& lookup = practice ? library->dealSetLookup : library->lessonLookup;
    if (!prefs.HasKey("lastLesson")) {
        practice ? LoadPracticeDealsSelectPage() : LoadLessonSelectPage();
        return;
    }
    curLesson = prefs.GetString("lastLesson");
    if (!lookup.count(*curLesson)) {
        practice ? LoadPracticeDealsSelectPage() : LoadLessonSelectPage();
        return;
    }
    LoadLesson(*curLesson);
}

// A catalog that could not be read lists nothing to open instead of the saved lesson; the
// place is kept for when the content is mended.
void Navigator::LoadLessonSelectPage() { ShowListScreen(Subapp::LESSONS, library->lessonsFailed); }

void Navigator::LoadPracticeDealsSelectPage() { ShowListScreen(Subapp::PRACTICE_DEALS, library->dealSetsFailed); }

void Navigator::LoadHomePage() { ShowListScreen(Subapp::HOME, false); }

void Navigator::CloseGlossary() {
    if (renderer->glossaryPane) renderer->glossaryPane->gameObject()->SetActive(false);
}

void Navigator::ShowListScreen(Subapp screen, bool keepPlace) {
    PreferenceStore& prefs = Prefs();
    subapp = screen;
    prefs.SetInt("subapp", static_cast<int>(screen));
    const bool list = screen != Subapp::HOME;
    if (list && !keepPlace) {
        prefs.DeleteKey("lastLesson");
        prefs.DeleteKey("lastPageNum");
    }
    prefs.Save();
    if (list) {
        curPage = 0;
        curLesson.reset();
    }
    CloseGlossary();
    renderer->RemoveAllChildrenFromLayouts();
    renderer->UnpadLayout();
    if (topBar) topBar->color = TOP_BAR_GREEN;
    SetLabel(chapterTitle, TitleOf(screen));
    Show(chapterProgressSlider, false);
    Show(prevButton, false);
    Show(nextButton, false);
    Show(homeButton, list);
    Show(topBarBackButton, false);
    Show(menuPanel->resetButton, false);
    SetLabel(pageNumber, "");
    if (screen == Subapp::LESSONS) entryScreens->RenderLessonList();
    else if (screen == Subapp::PRACTICE_DEALS) entryScreens->RenderPracticeDeals();
    else entryScreens->RenderHomePage();
}

// ---- opening a lesson ------------------------------------------------------------------

void Navigator::LoadLesson(const std::string& lessonPath) {
    PreferenceStore& prefs = Prefs();
    prefs.SetString("lastLesson", lessonPath);
    prefs.Save();
    Show(menuPanel->resetButton, true);

    const bool practice = subapp == Subapp::PRACTICE_DEALS;
    const auto& lookup = practice ? library->dealSetLookup : library->lessonLookup;
    const std::string folder = (practice ? "practiceDeals/" : "lessons/") + lessonPath;
    curLesson = lessonPath;

    try {
        library->Open(lessonPath, folder, lookup, renderer->options->biddingStyle);
    } catch (const std::exception& e) {
        Log::Write("Could not open " + folder + ": " + e.what());
        ShowListScreen(practice ? Subapp::PRACTICE_DEALS : Subapp::LESSONS, true);
        return;
    }

    const int32_t count = static_cast<int32_t>(library->pages.size());
    curPage = prefs.HasKey("lastPageNum") ? prefs.GetInt("lastPageNum") : 0;
    if (curPage < 0 || curPage >= count) curPage = 0;
    LoadPage(curPage);
}

// ---- page turning and progress ----------------------------------------------------------

void Navigator::LoadPage(int32_t pageNum) { OpenPage(pageNum, 0); }

void Navigator::OpenPage(int32_t pageNum, int turn) {
    const std::vector<pugi::xml_node>& pages = library->pages;
    const int32_t count = static_cast<int32_t>(pages.size());
    if (pageNum < 0 || pageNum >= count) {
        Log::Write("Page " + std::to_string(pageNum) + " is not in the lesson; opening its main page");
        if (count == 0) return;
        pageNum = 0;
    }
    curPage = pageNum;
    CloseGlossary();
    // A turn shows the neighbour built for it, whose elements are what a build would make.
    const bool built = turn != 0 && renderer->TurnToNeighbour(pageNum, turn > 0);
    if (!built) renderer->RemoveAllChildrenFromLayouts();

    Show(chapterProgressSlider, pageNum != 0);
    Show(nextButton, pageNum != 0);
    Show(prevButton, pageNum != 0);
    Show(homeButton, true);
    Show(topBarBackButton, true);

    SetChapterTitle();
    ComputeProgress();
    if (topBar) topBar->color = TOP_BAR_GREY;

    if (!built) renderer->RenderPage(pages[pageNum], renderer->curPageLayout, pageNum, false);
    BuildNeighboursNextFrame(pageNum);

    if (nextButton) nextButton->interactable = curPage < count - 1;
    if (prevButton) prevButton->interactable = curPage > 0;

    if (curPage <= 0) {
        SetLabel(pageNumber, "");
        renderer->UnpadLayout(MAIN_PAGE_TOP);
    } else {
        SetLabel(pageNumber, "Page " + std::to_string(curPage));
        renderer->PadLayout();
    }
    if (renderer->glossaryPane) renderer->glossaryPane->gameObject()->SetAsLastSibling();

    PreferenceStore& prefs = Prefs();
    const std::string lesson = curLesson.value_or("");
    prefs.SetInt(ChapterResumeKey(lesson, GetCurrentChapterName()),
                 OnLastPageOfChapter() ? 1 : GetPageRelativeToChapterStart());
    prefs.SetInt("lastPageNum", curPage);
    if (pageLoaded) pageLoaded();
    prefs.Save();
}

// The neighbour pages show only when the reader drags the page: they are built in the frame
// after the turn, which draws nothing for them, so the turn's own frame builds at most one
// page, not three. A neighbour a turn kept is not built again. A turn made by a frame's input
// (a key, a tap) counts from that frame, not from the one before it.
void Navigator::BuildNeighboursNextFrame(int32_t pageNum) {
    auto build = [this, pageNum, generation = renderer->layoutGeneration] {
        if (generation != renderer->layoutGeneration) return;  // turned again, or left the lesson
        const std::vector<pugi::xml_node>& pages = library->pages;
        const int32_t count = static_cast<int32_t>(pages.size());
        if (pageNum < count - 1 && renderer->nextHolds != pageNum + 1)
            renderer->RenderPage(pages[pageNum + 1], renderer->nextPageLayout, pageNum + 1, true);
        if (pageNum >= 2 && renderer->prevHolds != pageNum - 1)
            renderer->RenderPage(pages[pageNum - 1], renderer->prevPageLayout, pageNum - 1, true);
    };
    if (!startRoutine) {
        build();
        return;
    }
    engine::Scene* scene = engine::Scene::Current();
    const uint64_t turnFrame = scene ? scene->frameCount : 0;
    startRoutine([build, scene, turnFrame](float) {
        if (scene && scene->frameCount <= turnFrame) return true;
        build();
        return false;
    });
}

// Page turns act only inside an open lesson: a list screen keeps the last lesson's pages.
void Navigator::LoadPrevPage() {
    if (curLesson && curPage > 0) OpenPage(curPage - 1, -1);
}

void Navigator::LoadNextPage() {
    if (curLesson && curPage < static_cast<int32_t>(library->pages.size()) - 1) OpenPage(curPage + 1, 1);
}

void Navigator::LoadChapterSelectPage() { LoadPage(0); }

void Navigator::PressHomeButton() {
    if (subapp != Subapp::LESSONS && subapp != Subapp::PRACTICE_DEALS) return;
    const bool practice = subapp == Subapp::PRACTICE_DEALS;
    if (!curLesson) LoadHomePage();
    else if (curPage == 0) practice ? LoadPracticeDealsSelectPage() : LoadLessonSelectPage();
    else LoadPage(0);
}

int Navigator::ChapterIndexOfPage() const {
    for (size_t i = 0; i < library->chapters.size(); ++i)
        if (library->chapters[i].endPage > curPage) return static_cast<int>(i);
    return -1;
}

std::string Navigator::GetCurrentChapterName() const {
    int i = ChapterIndexOfPage();
    return i < 0 ? "none" : library->chapters[i].internalName;
}

bool Navigator::OnLastPageOfChapter() const {
    int i = ChapterIndexOfPage();
    return i >= 0 && curPage == library->chapters[i].endPage - 1;
}

int32_t Navigator::GetPageRelativeToChapterStart() const {
    int i = ChapterIndexOfPage();
    return i < 0 ? 0 : curPage - library->chapters[i].startPage + 2;
}

void Navigator::SetChapterTitle() {
    if (curPage == 0) {
        if (!library->chapters.empty()) SetLabel(chapterTitle, Formatter::SuitGlyphs(library->chapters[0].shortName));
        return;
    }
    int i = ChapterIndexOfPage();
    if (i >= 0) SetLabel(chapterTitle, Formatter::SuitGlyphs(library->chapters[i].shortName));
}

void Navigator::ComputeProgress() {
    if (curPage == 0) return;
    int i = ChapterIndexOfPage();
    if (i < 0) return;
    Chapter& chapter = library->chapters[i];
    float v = static_cast<float>(curPage - chapter.startPage + 2) /
              static_cast<float>(chapter.endPage - chapter.startPage + 1);
    if (chapterProgressSlider) chapterProgressSlider->SetValue(v);
    chapter.progress = std::max(chapter.progress, v);
    PreferenceStore& prefs = Prefs();
    prefs.SetFloat(ChapterProgressKey(curLesson.value_or(""), static_cast<size_t>(i)), chapter.progress);
    prefs.Save();
}

void Navigator::ResetProgress() {
    PreferenceStore& prefs = Prefs();
    for (size_t i = 0; i < library->chapters.size(); ++i) {
        library->chapters[i].progress = 0;
        prefs.SetFloat(ChapterProgressKey(curLesson.value_or(""), i), 0.0f);
    }
    prefs.Save();
}

void Navigator::RemapReferences(const engine::RefRemap& r) {
    r.Fix(chapterTitle), r.Fix(pageNumber), r.Fix(chapterProgressSlider), r.Fix(prevButton), r.Fix(nextButton);
    r.Fix(homeButton), r.Fix(topBarBackButton), r.Fix(topBar);
}
