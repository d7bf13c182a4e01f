#include "tools/audit/ScreenTour.h"
#include <algorithm>
#include <sstream>
#include "app/Controller.h"
#include "app/Deal.h"
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/HandDiagram.h"
#include "app/Quiz.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/OverflowScroll.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/SceneBuilder.h"
#include "tools/audit/ScreenCheck.h"
#include "tools/audit/TableCards.h"

namespace {

// Frames of a tenth of a second while a deal or a diagram plays: the animations run from the
// frame time, so they reach their end in fewer frames.
constexpr float FAST = 0.1f;

std::string NodeText(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

template <class T>
std::vector<T*> OnPage(Controller* c) {
    return c->curPageLayout->gameObject()->GetComponentsInChildren<T>(false);
}

}  // namespace

std::string ScreenTour::Setting::Label() const {
    return std::string(dark ? "dark" : "light") + ", " + std::to_string(width) + "x" + std::to_string(height);
}

ScreenTour::ScreenTour(std::string resourcesDir, Setting setting)
    : resourcesDir_(std::move(resourcesDir)), setting_(setting) {}

void ScreenTour::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene_->Frame(engine::InputState{}, dt);
}

// Plays the page's deals and diagram animations to where they stop, and what else moves (a
// button fading to its state) until the window would sleep.
void ScreenTour::Settle() {
    Frames(2);
    for (int guard = 0; guard < 1200; ++guard) {
        bool busy = !scene_->Idle();
        for (Deal* d : OnPage<Deal>(controller_))
            busy = busy || (!d->offscreen && (d->cardNum < d->end || d->cardLoaded));
        for (HandDiagram* h : OnPage<HandDiagram>(controller_)) busy = busy || h->cardsPlayed != h->targetCardsPlayed;
        if (!busy) break;
        Frames(1, FAST);
    }
    Frames(2);
}

void ScreenTour::Stop(const std::string& screen, bool main) {
    ScreenCheck check(*scene_, screen + " (" + setting_.Label() + ")");
    Controller* c = controller_;
    for (engine::Component* bar : std::initializer_list<engine::Component*>{c->topBar, c->navButtonLayout})
        if (bar) check.bars.push_back(bar->gameObject());
    for (Deal* d : OnPage<Deal>(c)) {
        auto cards = TableCards::Of(*d);
        if (!cards.empty()) check.tricks.push_back(std::move(cards));
    }
    check.RunAll();
    ++stops_;
    (*visit_)(screen, main, check);
}

// A page taller than the screen is checked a screenful at a time, top to bottom.
void ScreenTour::StopScrolled(const std::string& screen, bool main) {
    engine::VerticalLayoutGroup* column = controller_->curPageLayout;
    auto* scroll = column->gameObject()->GetComponent<engine::OverflowScroll>();
    const float start = column->scrollOffset;
    column->scrollOffset = 0;
    scene_->Layout();
    Stop(screen, main);
    const float max = scroll ? scroll->MaxOffset() : 0;
    const float view = column->gameObject()->Size().y;
    int part = 1;
    for (float offset = view * 0.8f; max > 0 && offset < max + view * 0.8f; offset += view * 0.8f) {
        column->scrollOffset = std::min(offset, max);
        scene_->Layout();
        Stop(screen + ", scrolled " + std::to_string(part++), false);
        if (column->scrollOffset >= max) break;
    }
    column->scrollOffset = start;
    scene_->Layout();
}

// Answers every quiz on the page (trying options until one is right) and steps every hand
// diagram to its end; false when the page has neither.
bool ScreenTour::AnswerAndStep() {
    bool any = false;
    for (Quiz* quiz : OnPage<Quiz>(controller_)) {
        if (!quiz->quizOptions) continue;
        any = true;
        for (engine::Button* b : quiz->quizOptions->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            b->Click();
            Frames(2);
            if (quiz->resultComponent && quiz->resultComponent->plain() == "Correct!") break;
        }
    }
    for (HandDiagram* h : OnPage<HandDiagram>(controller_)) {
        any = true;
        for (int guard = 0; guard < 80 && h->nextButton && h->nextButton->interactable; ++guard) {
            h->StepForward();
            Settle();
        }
    }
    Settle();
    return any;
}

void ScreenTour::TourLesson(const std::string& path, const std::string& kind, bool withMain) {
    Controller* c = controller_;
    c->LoadLesson(path);
    c->LoadPage(0);
    Settle();
    const std::string style = c->options->biddingStyle == static_cast<int>(BiddingStyle::TWO_OVER_ONE) ? ", 2-over-1" : "";
    if (withMain) StopScrolled(kind + " " + path + " main page" + label_, path == "basics" && label_.empty());
    const int count = static_cast<int>(c->pages.size());
    for (int i = 1; i < count; ++i) {
        const std::string key = path + "#" + NodeText(c->pages[i]);
        if (!toured_.insert(key).second) continue;  // the same in both bidding styles
        c->LoadPage(i);
        Settle();
        const std::string name = path + " page " + std::to_string(i) + style + label_;
        StopScrolled(name, false);
        if (AnswerAndStep()) StopScrolled(name + ", answered", false);
    }
}

int ScreenTour::Run(const Visit& visit) {
    visit_ = &visit;
    stops_ = 0;
    toured_.clear();
    engine::PreferenceStore prefs;  // in memory: the tour saves nothing
    prefs.SetInt("darkMode", setting_.dark ? 1 : 0);
    engine::Resources resources(resourcesDir_);
    engine::Scene scene(setting_.width, setting_.height);
    scene.prefs = &prefs;
    scene.resources = &resources;
    scene_ = &scene;
    controller_ = BuildScene(scene);
    Controller* c = controller_;
    Frames(3);

    Stop("home", true);
    c->PressMenuButton();
    Frames(30);
    Stop("menu", true);
    c->ToggleCredits();
    Frames(2);
    Stop("credits", true);
    c->ToggleCredits();
    c->PressMenuButton();
    Frames(30);

    c->LoadLessonSelectPage();
    Frames(3);
    Stop("lesson list", true);
    std::vector<std::string> lessons, sets;
    for (const auto& l : c->lessons)
        if (!l.comingSoon) lessons.push_back(l.path);
    for (const auto& l : c->dealSets)
        if (!l.comingSoon) sets.push_back(l.path);
    c->LoadPracticeDealsSelectPage();
    Frames(3);
    Stop("practice deal list", true);

    for (BiddingStyle style : {BiddingStyle::SAYC, BiddingStyle::TWO_OVER_ONE}) {
        c->options->biddingStyle = static_cast<int>(style);
        const bool first = style == BiddingStyle::SAYC;
        c->LoadLessonSelectPage();
        for (const std::string& l : lessons) TourLesson(l, "lesson", first);
        c->LoadPracticeDealsSelectPage();
        for (const std::string& s : sets) TourLesson(s, "deal set", first);
    }
    c->options->biddingStyle = static_cast<int>(BiddingStyle::SAYC);

    // The largest text size, over every page once more: long words and wide hands meet the
    // edges first there.
    while (c->readingStyle.textSize != 2) c->readingStyle.ToggleTextSize();
    toured_.clear();
    label_ = ", largest text";
    c->LoadLessonSelectPage();
    for (const std::string& l : lessons) TourLesson(l, "lesson", true);
    c->LoadPracticeDealsSelectPage();
    for (const std::string& s : sets) TourLesson(s, "deal set", true);
    label_.clear();
    while (c->readingStyle.textSize != 0) c->readingStyle.ToggleTextSize();

    // Home again, now with a place to continue from.
    c->LoadHomePage();
    Frames(3);
    Stop("home, with a place to continue", false);

    // The glossary over the first lesson's first page, with its longest entry.
    c->options->biddingStyle = static_cast<int>(BiddingStyle::SAYC);
    c->LoadLessonSelectPage();
    if (!lessons.empty()) {
        c->LoadLesson(lessons.front());
        c->LoadPage(std::min<int>(1, static_cast<int>(c->pages.size()) - 1));
        Settle();
    }
    std::string longest;
    size_t size = 0;
    for (const auto& [term, text] : c->glossaryPane->glossaryTerms)
        if (text.size() > size) size = text.size(), longest = term;
    c->ShowGlossaryPane(longest);
    Frames(2);
    Stop("glossary \"" + longest + "\"", true);
    c->HideGlossaryPane();

    // The glossary screen: the whole list, a search, no match, and an entry open over it.
    c->OpenGlossaryScreen();
    Frames(3);
    Stop("glossary screen", true);
    c->glossaryScreen.Narrow("do");
    Frames(2);
    Stop("glossary screen, searching \"do\"", false);
    c->glossaryScreen.Narrow("qqqq");
    Frames(2);
    Stop("glossary screen, no match", false);
    c->glossaryScreen.Narrow("");
    c->glossaryScreen.ShowTerm(longest);
    Frames(2);
    Stop("glossary screen, \"" + longest + "\" open", false);
    c->HideGlossaryPane();
    c->CloseGlossaryScreen();
    Frames(2);

    scene_ = nullptr;
    controller_ = nullptr;
    return stops_;
}
