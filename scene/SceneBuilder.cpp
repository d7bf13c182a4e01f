// The app frame, top to bottom in drawing order:
//   1. managers (options and colours, sprites, deals, hand diagrams, the controller)
//   2. background and the page area with its three columns and the glossary overlay
//   3. top bar and navigation bar
//   4. menu and credits panels (drawn over everything else)
//   5. element templates, under an inactive holder
#include "scene/SceneBuilder.h"
#include "app/ChapterButton.h"
#include "app/Controller.h"
#include "app/DealManager.h"
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/HandDiagramManager.h"
#include "app/PressDetector.h"
#include "app/SpriteManager.h"
#include "app/SwipeDetector.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/LayoutElement.h"
#include "engine/OverflowScroll.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Artwork.h"
#include "scene/ReaderTemplates.h"
#include "scene/ReadingAidsScene.h"
#include "scene/UiFactory.h"
#include "scene/CardTableTemplates.h"
#include "scene/QuizTemplate.h"
#include "scene/HandDiagramTemplate.h"
#include "app/HandDiagram.h"
#include "app/ContactInfo.h"
#include "app/PrivacyPolicy.h"
#include "app/Deal.h"
#include "app/play/PlaySolver.h"
#include "scene/PlayTableTemplate.h"

using namespace engine;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kBarGrey{0.286f, 0.286f, 0.286f, 1};

void SetThemeColors(GameOptions* o) {
    ColorBlock light;
    light.normalColor = {1, 1, 1, 1};
    light.highlightedColor = {0.97f, 0.97f, 0.97f, 1};
    light.pressedColor = {0.86f, 0.87f, 0.88f, 1};
    light.selectedColor = {0.97f, 0.97f, 0.97f, 1};
    light.disabledColor = {1, 1, 1, 0.45f};
    light.fadeDuration = 0.08f;
    ColorBlock dark = light;
    dark.normalColor = {0.165f, 0.176f, 0.192f, 1};
    dark.highlightedColor = {0.2f, 0.21f, 0.23f, 1};
    dark.pressedColor = {0.27f, 0.28f, 0.31f, 1};
    dark.selectedColor = {0.2f, 0.21f, 0.23f, 1};
    dark.disabledColor = {0.165f, 0.176f, 0.192f, 0.45f};
    o->lightModeButtonColorBlock = light;
    o->darkModeButtonColorBlock = dark;
}

// A page column: children stacked top to bottom inside the page area.
VerticalLayoutGroup* MakeColumn(GameObject* parent, const char* name, float xOffset) {
    GameObject* o = parent->AddChild(name);
    ui::Fill(o);
    o->rect.anchoredPosition.x = xOffset;
    auto* v = o->AddComponent<VerticalLayoutGroup>();
    return v;
}

// A rounded navigation button with a centred glyph named glyphName.
Button* NavButton(GameObject* bar, const char* name, const char* glyphName, const char* sprite, GameOptions* o) {
    Button* b = ui::MakeButton(bar, name, "ui/rounded", kWhite);
    b->colors = o->lightModeButtonColorBlock;
    // A disabled button's glyph fades with its face, as the diagram's step buttons do.
    b->fadeChildren = true;
    ui::MakeGlyph(b->gameObject(), glyphName, sprite, o->lightModeButtonGlyphColor, 40);
    return b;
}

// A menu entry: a full-width rounded button with a label (its first rich-text child).
Button* MenuEntry(GameObject* column, const char* name, const char* label, GameOptions* o, RichText** labelOut) {
    Button* b = ui::MakeButton(column, name, "ui/rounded", kWhite);
    b->colors = o->lightModeButtonColorBlock;
    b->gameObject()->AddComponent<LayoutElement>()->minHeight = 104;
    RichText* t = ui::MakeText(b->gameObject(), "Label", label, 32, o->lightModeTextColor);
    ui::Fill(t->gameObject(), 32, 32, 0, 0);
    t->SetVerticalAlignment(TextVAlign::Middle);
    if (labelOut) *labelOut = t;
    return b;
}

// A panel's top bar: title in the middle, a close control on the right.
Image* PanelTopBar(GameObject* panel, const char* name, const char* title, Button** closeOut) {
    Image* bar = ui::MakeImage(panel, name, "", kBarGrey);
    ui::TopBand(bar->gameObject(), 115);
    RichText* t = ui::MakeText(bar->gameObject(), "Title", title, 38, kWhite, TextAlign::Center, true);
    ui::Fill(t->gameObject(), 100, 100, 0, 0);
    t->gameObject()->rect.anchorMax = {1, 0};
    t->gameObject()->rect.pivot = {0.5f, 0};
    t->gameObject()->rect.sizeDelta = {-200, 75};
    t->SetVerticalAlignment(TextVAlign::Middle);
    *closeOut = ui::BarButton(bar->gameObject(), "Close Button", 1, "Close Icon", "icon/close", 34);
    return bar;
}

}  // namespace

Controller* BuildScene(Scene& scene) {
    RegisterArtwork();
    GameObject* root = scene.root();

    // ---- 1. managers -------------------------------------------------------------------
    GameObject* managers = root->AddChild("Managers");
    auto* options = managers->AddComponent<GameOptions>();
    SetThemeColors(options);
    auto* sprites = managers->AddComponent<SpriteManager>();
    for (int i = 0; i < 13; ++i) {
        sprites->spadesSmall.push_back(CardFaceSprite('S', i));
        sprites->heartsSmall.push_back(CardFaceSprite('H', i));
        sprites->diamondsSmall.push_back(CardFaceSprite('D', i));
        sprites->clubsSmall.push_back(CardFaceSprite('C', i));
    }
    sprites->inactiveButton = SpriteRegistry::Find("quiz/inactive");
    sprites->activeButton = SpriteRegistry::Find("quiz/active");
    auto* dealManager = managers->AddComponent<DealManager>();
    auto* handDiagramManager = managers->AddComponent<HandDiagramManager>();
    auto* playSolver = managers->AddComponent<PlaySolver>();
    GameObject* app = root->AddChild("App");
    auto* c = app->AddComponent<Controller>();
    auto* swipe = app->AddComponent<SwipeDetector>();
    swipe->navigator = &c->navigation;
    swipe->menuPanel = &c->menuPanel;
    c->canvas = root;
    c->options = options;
    c->dealManager = dealManager;
    c->handDiagramManager = handDiagramManager;
    c->swipeDetector = swipe;

    // ---- 2. background, page area, columns, glossary -----------------------------------
    c->background = ui::MakeImage(root, "Background", "", options->lightModeBackgroundColor);
    GameObject* pageArea = ui::Empty(root, "Page Area");
    c->curPageLayout = MakeColumn(pageArea, "Current Page", 0);
    c->curPageLayout->gameObject()->rect.sizeDelta = {0, -240};
    c->curPageLayout->gameObject()->rect.anchoredPosition = {0, 6.5f};
    GameObject* column = c->curPageLayout->gameObject();
    // A page taller than the screen can be dragged up; the clear image catches the drag
    // between elements.
    column->AddComponent<Image>()->color = {1, 1, 1, 0};
    column->AddComponent<OverflowScroll>();
    // The neighbours hang in the current column, one canvas width to each side, so they
    // slide in with it during a page drag.
    c->prevPageLayout = MakeColumn(column, "Previous Page", -Scene::kCanvasWidth);
    c->nextPageLayout = MakeColumn(column, "Next Page", Scene::kCanvasWidth);
    for (VerticalLayoutGroup* n : {c->prevPageLayout, c->nextPageLayout}) {
        n->gameObject()->childrenWithinWidth = true;
        n->padding = {20, 20, 20, 0};
        n->spacing = 20;
        n->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    }
    GameObject* pane = column->AddChild("Glossary Pane");
    ui::Fill(pane, 0, 0, -130, -130);
    pane->AddComponent<LayoutElement>()->ignoreLayout = true;
    pane->AddComponent<Image>()->color = {0.05f, 0.06f, 0.07f, 0.55f};
    auto* glossary = pane->AddComponent<GlossaryPane>();
    Image* card = ui::MakeImage(pane, "Glossary Card", "ui/rounded", kWhite);
    ui::Pin(card->gameObject(), 0.5f, 0.5f, 800, 0);
    auto* cardColumn = card->gameObject()->AddComponent<VerticalLayoutGroup>();
    cardColumn->padding = {40, 40, 36, 44};
    cardColumn->spacing = 18;
    cardColumn->fitHeight = true;
    glossary->titleText = ui::MakeText(card->gameObject(), "Glossary Title", "", 44, options->lightModeTextColor,
                                       TextAlign::Left, true);
    glossary->bodyText = ui::MakeText(card->gameObject(), "Glossary Body", "", 32, options->lightModeTextColor);
    glossary->bodyText->style().lineSpacing = 1.12f;
    RichText* hint = ui::MakeText(card->gameObject(), "Glossary Hint", "Tap anywhere to close", 24,
                                  {0.34f, 0.36f, 0.39f, 1}, TextAlign::Right);
    hint->raycastTarget = false;
    c->glossaryPane = glossary;
    pane->SetActive(false);

    // ---- 3. top bar and navigation bar --------------------------------------------------
    c->topBar = ui::MakeImage(root, "Top Bar", "", kBarGrey);
    GameObject* top = c->topBar->gameObject();
    ui::TopBand(top, 115);
    c->topBarBackButton = ui::BarButton(top, "Back Button", 0, "Back Icon", "icon/back", 34);
    // Back goes one level up, as Home does: from a chapter page to the lesson's main page, and
    // from the main page to the list.
    c->topBarBackButton->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->PressHomeButton(); }});
    c->chapterTitle = ui::MakeText(top, "Chapter Title", "Dovreth", 36, kWhite, TextAlign::Center, true);
    GameObject* title = c->chapterTitle->gameObject();
    // Centred between the back button on the left and the page label and menu on the right;
    // a long title shrinks to stay clear of the page label.
    ui::Pin(title, 0.5f, 0, 440, 75, {0, 0});
    c->chapterTitle->SetVerticalAlignment(TextVAlign::Middle);
    c->chapterTitle->style().wrap = false;
    c->chapterTitle->minFitScale = 0.6f;
    c->pageNumber = ui::MakeText(top, "Page Number", "", 24, {1, 1, 1, 0.85f}, TextAlign::Right);
    ui::Pin(c->pageNumber->gameObject(), 1, 0, 120, 75, {-ui::BAR_BUTTON_WIDTH, 0});
    c->pageNumber->SetVerticalAlignment(TextVAlign::Middle);
    Button* menuButton = ui::BarButton(top, "Menu Button", 1, "Menu Icon", "icon/menu", 36);
    menuButton->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->PressMenuButton(); }});
    // Where the reader is in the chapter: a thin bar along the top bar's lower edge.
    GameObject* sliderObj = top->AddChild("Chapter Progress");
    ui::BottomBand(sliderObj, 6);
    c->chapterProgressSlider = sliderObj->AddComponent<Slider>();
    c->chapterProgressSlider->interactable = false;
    ui::MakeImage(sliderObj, "Track", "", {1, 1, 1, 0.18f})->raycastTarget = false;
    Image* fill = ui::MakeImage(sliderObj, "Fill", "", {0.55f, 0.85f, 0.6f, 1});
    fill->raycastTarget = false;
    c->chapterProgressSlider->fillRect = fill->gameObject();

    // Opaque, so a page scrolled beneath it never runs through the buttons.
    Image* navBar = ui::MakeImage(root, "Nav Bar", "", options->lightModeBackgroundColor);
    ui::BottomBand(navBar->gameObject(), 120);
    c->navBar = navBar;
    auto* nav = navBar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    nav->padding = {24, 24, 4, 8};
    nav->spacing = 18;
    c->navButtonLayout = nav;
    c->prevButton = NavButton(navBar->gameObject(), "Prev Button", "Prev Arrow", "icon/prev", options);
    c->homeButton = NavButton(navBar->gameObject(), "Home Button", "Home Icon", "icon/home", options);
    c->nextButton = NavButton(navBar->gameObject(), "Next Button", "Next Arrow", "icon/next", options);
    c->prevButton->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->LoadPrevPage(); }});
    c->homeButton->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->PressHomeButton(); }});
    c->nextButton->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->LoadNextPage(); }});
    // Holding a page button skips ahead when hold-to-skip is on.
    for (auto [button, forward] : {std::pair{c->prevButton, false}, std::pair{c->nextButton, true}}) {
        auto* press = button->gameObject()->AddComponent<PressDetector>();
        press->controller = c;
        press->callback.push_back([c, forward = forward] { forward ? c->LoadNextPage() : c->LoadPrevPage(); });
    }

    // ---- 4. menu and credits -------------------------------------------------------------
    c->menu = ui::MakeImage(root, "Menu", "", options->lightModeBackgroundColor);
    c->menu->gameObject()->rect.anchoredPosition.x = Scene::kCanvasWidth;
    Button* closeMenu = nullptr;
    c->menuTopBar = PanelTopBar(c->menu->gameObject(), "Menu Top Bar", "Menu", &closeMenu);
    closeMenu->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->HideMenu(); }});
    // The entries run down from under the top bar (the screen fitter keeps the gap to its
    // height) and scroll when the screen is too short for all of them.
    GameObject* optionsObj = c->menu->gameObject()->AddChild("Menu Options");
    ui::Fill(optionsObj, 30, 30, 115, 0);
    optionsObj->AddComponent<Image>()->color = {1, 1, 1, 0};  // catches drags between entries
    auto* optionsColumn = optionsObj->AddComponent<VerticalLayoutGroup>();
    optionsColumn->padding = {0, 0, 24, 24};
    optionsColumn->spacing = 16;
    optionsObj->AddComponent<OverflowScroll>();
    c->menuOptions = optionsColumn;
    auto bind = [c](Button* b, void (Controller::*op)()) {
        b->onClick.push_back({c, [op](Component* t) { (static_cast<Controller*>(t)->*op)(); }});
    };
    Button* four = MenuEntry(optionsObj, "Four Color Button", "4-Color Cards: On", options, &c->fourColorText);
    // The sample keeps the light spade colour in either theme, so it sits on a light chip.
    Image* chip = ui::MakeImage(four->gameObject(), "Suit Sample Chip", "ui/pill", {0.97f, 0.97f, 0.96f, 1});
    ui::Pin(chip->gameObject(), 1, 0.5f, 176, 60, {-20, 0});
    chip->raycastTarget = false;
    c->fourColorSuitText = ui::MakeText(chip->gameObject(), "Suit Sample", "", 34, options->lightModeTextColor,
                                        TextAlign::Center);
    ui::Fill(c->fourColorSuitText->gameObject());
    c->fourColorSuitText->SetVerticalAlignment(TextVAlign::Middle);
    bind(four, &Controller::Toggle4ColorCards);
    bind(MenuEntry(optionsObj, "Dark Mode Button", "Dark Mode: Off", options, &c->darkModeText),
         &Controller::ToggleDarkMode);
    bind(MenuEntry(optionsObj, "Hold To Skip Button", "Hold-To-Skip Mode: Off", options, &c->holdToSkipText),
         &Controller::ToggleHoldToSkip);
    bind(MenuEntry(optionsObj, "Bidding Style Button", "Style: Standard American", options, &c->biddingStyleText),
         &Controller::ToggleBiddingStyle);
    bind(MenuEntry(optionsObj, "Text Size Button", "Text Size: Normal", options, &c->readingStyle.textSizeText),
         &Controller::ToggleTextSize);
    bind(MenuEntry(optionsObj, "Glossary Button", "Glossary", options, nullptr), &Controller::OpenGlossaryScreen);
    c->resetButton = MenuEntry(optionsObj, "Reset Button", "Reset Progress for All Chapters", options, nullptr);
    bind(c->resetButton, &Controller::PressResetButton);
    bind(MenuEntry(optionsObj, "Credits Button", "About Dovreth", options, nullptr), &Controller::ToggleCredits);

    c->credits = ui::MakeImage(root, "Credits", "", options->lightModeBackgroundColor);
    Button* closeCredits = nullptr;
    c->creditsTopBar = PanelTopBar(c->credits->gameObject(), "Credits Top Bar", "About", &closeCredits);
    closeCredits->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->ToggleCredits(); }});
    GameObject* creditsContent = c->credits->gameObject()->AddChild("Credits Content");
    ui::Fill(creditsContent);
    creditsContent->rect.sizeDelta = {0, -115};
    creditsContent->rect.anchoredPosition = {0, -57.5f};
    creditsContent->AddComponent<Image>()->color = {1, 1, 1, 0};  // catches drags between entries
    auto* creditsColumn = creditsContent->AddComponent<VerticalLayoutGroup>();
    creditsContent->AddComponent<OverflowScroll>();
    creditsColumn->padding = {44, 44, 40, 40};
    creditsColumn->spacing = 24;
    ui::MakeText(creditsContent, "Credits Title", "Dovreth", 50, options->lightModeTextColor, TextAlign::Left, true);
    ui::MakeText(creditsContent, "Credits Body",
                 "A course in contract bridge, from your first trick to a confident club game.\n\n"
                 "Lessons, deals and quizzes written by the Dovreth team. Every deal is checked by a "
                 "double-dummy solver before it ships.\n\nSet in DejaVu Sans.",
                 32, options->lightModeTextColor);
    // The two addresses open from rows that look like the menu's entries.
    MenuEntry(creditsContent, "Contact Item", "Contact Us", options, nullptr)->gameObject()->AddComponent<ContactInfo>();
    MenuEntry(creditsContent, "Privacy Item", "Privacy Policy", options, nullptr)
        ->gameObject()
        ->AddComponent<PrivacyPolicy>();
    c->creditsContent = creditsContent;
    c->credits->gameObject()->SetActive(false);

    // ---- 5. templates ------------------------------------------------------------------
    GameObject* holder = root->AddChild("Templates");
    holder->SetActive(false);
    // The glossary screen is drawn over the menu it is opened from; its row is a template.
    BuildGlossaryScreen(root, holder, c, options);
    holder->SetAsLastSibling();
    swipe->glossaryScreen = c->glossaryScreen.screen->gameObject();
    c->continueReading.continueCardTemplate = BuildContinueCardTemplate(holder, options);
    c->textTemplate = BuildTextTemplate(holder, options, "Text Template", 34, false);
    c->headerTemplate = BuildTextTemplate(holder, options, "Header Template", 50, true);
    c->subheaderTemplate = BuildTextTemplate(holder, options, "Subheader Template", 40, true);
    c->chapterListTemplate = BuildChapterListTemplate(holder);
    c->chapterButtonTemplate = BuildChapterButtonTemplate(holder, options);
    c->homePageTemplate = BuildHomePageTemplate(holder, options);
    c->practiceDealsTemplate = BuildPracticeDealsTemplate(holder, options);
    c->quizTemplate = BuildQuizTemplate(holder, options);
    c->optionButtonTemplate = BuildOptionButtonTemplate(holder, options);
    Deal* deal = BuildDealTemplate(holder, options);
    dealManager->dealTemplate = deal;
    c->dealTemplate = deal->gameObject();
    c->handTemplate = BuildHandTemplate(holder, options);
    c->auctionTemplate = BuildAuctionTemplate(holder, options);
    c->callTemplate = BuildCallTemplate(holder, options)->GetComponent<RichText>();
    HandDiagram* diagram = BuildHandDiagramTemplate(holder, options);
    // A comment's quiz is built like a page's.
    diagram->quizTemplate = c->quizTemplate;
    diagram->optionButtonTemplate = c->optionButtonTemplate;
    handDiagramManager->handDiagramTemplate = diagram;
    playSolver->playTableTemplate = BuildPlayTableTemplate(holder, options);
    // Templates are live objects in an inactive holder: copies come out active.
    for (auto& t : holder->children()) t->SetActive(true);
    return c;
}
