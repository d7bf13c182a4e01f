#include "app/Controller.h"
#include <cmath>
#include "app/DealManager.h"
#include "app/GlossaryPane.h"
#include "app/HandDiagramManager.h"
#include "app/SceneAccess.h"
#include "app/SwipeDetector.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Scene.h"

using engine::Scene;

Controller::Controller(const Controller& other)
    : engine::Component(other),
      library(other.library),
      renderer(other.renderer),
      entryScreens(other.entryScreens),
      menuPanel(other.menuPanel),
      navigation(other.navigation),
      settings(other.settings),
      fitter(other.fitter),
      continueReading(other.continueReading),
      lessonProgress(other.lessonProgress),
      glossaryScreen(other.glossaryScreen),
      readingStyle(other.readingStyle),
      swipeDetector(other.swipeDetector) {
    Wire();
}

void Controller::Wire() {
    renderer.library = &library;
    renderer.curLesson = &navigation.curLesson;
    renderer.openPage = [this](int32_t page) { LoadPage(page); };
    entryScreens.library = &library;
    entryScreens.renderer = &renderer;
    entryScreens.openLessonList = [this] { LoadLessonSelectPage(); };
    entryScreens.openPracticeDealList = [this] { LoadPracticeDealsSelectPage(); };
    entryScreens.openLesson = [this](const std::string& path) { LoadLesson(path); };
    navigation.library = &library;
    navigation.renderer = &renderer;
    navigation.entryScreens = &entryScreens;
    navigation.menuPanel = &menuPanel;
    navigation.startRoutine = [this](std::function<bool(float)> routine) { StartRoutine(std::move(routine)); };
    settings.renderer = &renderer;
    settings.entryScreens = &entryScreens;
    settings.navigator = &navigation;
    settings.menuPanel = &menuPanel;
    fitter.navigator = &navigation;
    fitter.renderer = &renderer;
    continueReading.navigator = &navigation;
    continueReading.library = &library;
    continueReading.renderer = &renderer;
    navigation.pageLoaded = [this] { continueReading.Remember(); };
    entryScreens.decorateHome = [this](engine::GameObject* home) { continueReading.AddCard(home); };
    lessonProgress.renderer = &renderer;
    entryScreens.decorateLessonButton = [this](ChapterButton* button, const std::string& path,
                                               const std::string& folder) {
        lessonProgress.ShowOn(button, path, folder);
    };
    glossaryScreen.renderer = &renderer;
    readingStyle.renderer = &renderer;
}

// ---- start-up ---------------------------------------------------------------------------

void Controller::Start() {
    Scene* scene = Scene::Current();
    if (scene && scene->setTargetFrameRate) scene->setTargetFrameRate(60);
    // Each loader's content error is logged and start-up goes on with what did load: one
    // broken file must not leave the reader without a home screen or their saved place.
    if (dealManager) Scene::Guard("DealManager.Init", [this] { dealManager->Init(); });
    if (handDiagramManager) Scene::Guard("HandDiagramManager.Init", [this] { handDiagramManager->Init(); });
    if (glossaryPane) Scene::Guard("GlossaryPane.Init", [this] { glossaryPane->Init(); });
    library.LoadCatalogs();
    settings.RestoreOptions();
    readingStyle.glossaryTermTemplate = glossaryScreen.termTemplate;
    readingStyle.RestoreTextSize();
    readingStyle.ApplyLinkMarks();
    if (Prefs().HasKey("subapp")) subapp = static_cast<Subapp>(Prefs().GetInt("subapp"));
    ReloadCurrentPage();
}

// ---- glossary overlay -------------------------------------------------------------------

void Controller::ShowGlossaryPane(const std::string& term) {
    // A click that ends a page drag is not a tap on the term.
    if (swipeDetector && std::fabs(swipeDetector->dxInScreens) >= SwipeDetector::flipThresholdInScreens) return;
    if (glossaryPane && glossaryPane->LoadTerm(term)) glossaryPane->gameObject()->SetActive(true);
}

void Controller::HideGlossaryPane() {
    if (glossaryPane) glossaryPane->gameObject()->SetActive(false);
}

// ---- options and the menu ---------------------------------------------------------------

void Controller::Toggle4ColorCards() {
    settings.Toggle4ColorCards();
    ReloadCurrentPage();
}

void Controller::ToggleDarkMode() {
    settings.ToggleDarkMode();
    readingStyle.ApplyLinkMarks();
    ReloadCurrentPage();
}

void Controller::ToggleBiddingStyle() {
    settings.ToggleBiddingStyle();
    ReloadCurrentPage();
}

void Controller::ToggleTextSize() {
    readingStyle.ToggleTextSize();
    ReloadCurrentPage();
}

void Controller::PressResetButton() {
    if (!menuPanel.PressResetButton()) return;
    ResetProgress();
    PressMenuButton();
    ReloadCurrentPage();
}

// ---- the frame --------------------------------------------------------------------------

void Controller::Update() {
    Scene* scene = Scene::Current();
    if (!scene) return;
    fitter.FitScreen();
    if (topBar) glossaryScreen.Fit(topBar->rectTransform().sizeDelta.y);
    menuLimit = canvas ? canvas->Size().x : Scene::kCanvasWidth;
    menuPanel.SlideMenu(scene->deltaTime);

    const engine::InputState& input = scene->input();
    // The glossary screen covers the page: the arrows must not turn it out of sight.
    const bool pageCovered = glossaryScreen.IsOpen();
    if (input.GetKeyDown(engine::Key::Right) && !pageCovered) LoadNextPage();
    if (input.GetKeyDown(engine::Key::Left) && curPage > 0 && !pageCovered) LoadPrevPage();
    if (input.GetKeyDown(engine::Key::Escape)) PressEscape();
}

// Escape is also the phone's Back key: it closes the topmost thing that is open, and only
// quits from a screen with nothing open over it. The saved place is on disk already.
void Controller::PressEscape() {
    if (Shown(glossaryPane)) HideGlossaryPane();
    else if (glossaryScreen.IsOpen()) CloseGlossaryScreen();
    else if (Shown(credits)) ToggleCredits();
    else if (menuTarget == 0) HideMenu();
    else Scene::Current()->Quit();
}

void Controller::RemapReferences(const engine::RefRemap& r) {
    renderer.RemapReferences(r);
    entryScreens.RemapReferences(r);
    menuPanel.RemapReferences(r);
    navigation.RemapReferences(r);
    settings.RemapReferences(r);
    fitter.RemapReferences(r);
    continueReading.RemapReferences(r);
    glossaryScreen.RemapReferences(r);
    readingStyle.RemapReferences(r);
    r.Fix(swipeDetector);
}

void Controller::Dump(engine::JsonWriter& w) const {
    w.Key("subapp").Int(static_cast<int>(subapp));
    w.Key("curPage").Int(curPage);
    w.Key("curLesson");
    if (curLesson) w.String(*curLesson);
    else w.Null();
    w.Key("menuProgress").Float(menuProgress);
}
