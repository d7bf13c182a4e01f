// Page turning, the home button, the top-bar states, the chapter lookups, page rendering and
// clearing, the menu and screen fitting, over the fixture lesson "basics" (SAYC pages:
// 0 main, 1-2 a_cards, 3-5 b_bidding, 6 c_play).
#include <cmath>
#include "tests/ReaderFixture.h"
#include "app/GameOptions.h"
#include "app/HandDiagram.h"
#include "app/HandDiagramData.h"
#include "app/HandDiagramManager.h"
#include "app/Quiz.h"
#include "engine/GridLayoutGroup.h"
#include "app/PageRenderer.h"
#include "app/SwipeDetector.h"
#include "engine/Button.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Slider.h"

namespace {

using engine::Key;

TEST_F(ReaderFixture, PagesTurnByButtonsAndArrowKeys) {
    Launch();
    OpenLesson("basics");
    EXPECT_EQ(c->curPage, 0);
    c->nextButton->Click();  // hidden on page 0, but its action still works when called
    EXPECT_EQ(c->curPage, 1);
    // A name before :: is looked up among types and namespaces, so Key::Right reaches engine::Key
    // although the call itself goes to a function that is also named Key.
    Key(Key::Right);
    EXPECT_EQ(c->curPage, 2);
    c->prevButton->Click();
    EXPECT_EQ(c->curPage, 1);
    Key(Key::Left);
    EXPECT_EQ(c->curPage, 0);
    Key(Key::Left);  // nothing before the main page
    EXPECT_EQ(c->curPage, 0);
    c->LoadPage(6);
    Key(Key::Right);  // nothing after the last page
    EXPECT_EQ(c->curPage, 6);
    // On the last page the next button stays visible but disabled, unlike on page 0, where both
    // turn buttons are hidden. Its column is empty because there is no page 7.
    EXPECT_TRUE(Shown(c->nextButton));
    EXPECT_FALSE(c->nextButton->interactable);
    EXPECT_EQ(ElementCount(c->nextPageLayout), 0);
    Key(Key::Escape);
    EXPECT_TRUE(scene->quitRequested);
}

TEST_F(ReaderFixture, NeighbourColumnsNeverHoldTheMainPage) {
    Launch();
    OpenLesson("basics");
    // Page 1 expects an empty previous column because the page before it is the main page, and
    // page 6 expects an empty next column because the lesson ends there. Page 2 has both
    // neighbours, and its next one belongs to another chapter.
    struct Case {
        int page;
        std::vector<std::string> prev, cur, next;
    } cases[] = {
        {1, {}, {"Cards one"}, {"Cards two"}},
        {2, {"Cards one"}, {"Cards two"}, {"Bidding for all"}},
        {6, {"SAYC two"}, {"Play one"}, {}},
    };
    // The neighbours are built in the frame after the turn.
    for (const Case& k : cases) {
        c->LoadPage(k.page);
        Frame();
        EXPECT_EQ(Texts(c->prevPageLayout), k.prev) << "page " << k.page;
        EXPECT_EQ(Texts(c->curPageLayout), k.cur) << "page " << k.page;
        EXPECT_EQ(Texts(c->nextPageLayout), k.next) << "page " << k.page;
    }
    // A turn by a key in a frame: that frame shows the neighbour built for it and keeps the
    // page turned from behind it; the page ahead is built in the next frame.
    c->LoadPage(1);
    Frame();
    Key(Key::Right);
    EXPECT_EQ(Texts(c->curPageLayout), std::vector<std::string>{"Cards two"});
    EXPECT_EQ(Texts(c->prevPageLayout), std::vector<std::string>{"Cards one"});
    EXPECT_EQ(Texts(c->nextPageLayout), std::vector<std::string>{});
    Frame();
    EXPECT_EQ(Texts(c->prevPageLayout), std::vector<std::string>{"Cards one"});
    EXPECT_EQ(Texts(c->nextPageLayout), std::vector<std::string>{"Bidding for all"});
    // Two turns before a frame: the neighbours are the last page's only.
    c->LoadPage(2);
    // This load replaces the first before any neighbour is built. Work left over from page 2 would
    // show here as "Cards one" and "Bidding for all".
    c->LoadPage(6);
    Frame();
    EXPECT_EQ(Texts(c->prevPageLayout), std::vector<std::string>{"SAYC two"});
    EXPECT_EQ(Texts(c->nextPageLayout), std::vector<std::string>{});
    c->LoadPage(0);
    Frame();
    EXPECT_EQ(Texts(c->curPageLayout)[0], "Welcome to the basics.");
    // The rule works one way: page 0 is not put in a side column, but while it is the current page
    // its own next neighbour, page 1, is built.
    EXPECT_EQ(Texts(c->nextPageLayout), std::vector<std::string>{"Cards one"});
    EXPECT_TRUE(c->prevButton->interactable == false);
}

TEST_F(ReaderFixture, HomeButtonGoesUpOneLevel) {
    Launch();
    OpenLesson("basics");
    // Starts inside a chapter so that three clicks climb the whole way: page 5 to the main page of
    // the same lesson, then to the lesson list, which clears curLesson, then to the home screen.
    c->LoadPage(5);
    c->homeButton->Click();
    EXPECT_EQ(c->curPage, 0);
    EXPECT_EQ(c->curLesson, std::optional<std::string>("basics"));
    c->homeButton->Click();
    EXPECT_EQ(c->chapterTitle->text(), "Lessons");
    EXPECT_FALSE(c->curLesson.has_value());
    c->homeButton->Click();
    EXPECT_EQ(c->chapterTitle->text(), "Dovreth");
    EXPECT_FALSE(Shown(c->homeButton));
    // The button is hidden here, so its handler is called directly to show that there is no level
    // above home.
    c->PressHomeButton();  // on the home screen: nothing
    EXPECT_EQ(c->subapp, Subapp::HOME);
}

// The glossary overlay belongs to the screen it was opened on: whatever changes the screen
// closes it, so it never dims a page or a list it was not opened over.
TEST_F(ReaderFixture, GlossaryOverlayClosesWhenTheScreenChanges) {
    Launch();
    OpenLesson("basics");
    c->LoadPage(3);
    engine::GameObject* pane = c->glossaryPane->gameObject();
    // The steps build on one another, so their order matters. From page 3 they go to 4, back to 3,
    // up to page 0, to page 2, then by two clicks through page 0 to the lesson list, and last to
    // the home screen. The check after the loop confirms that the walk ended there.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"next page", [&] { c->nextButton->Click(); }},
        {"previous page", [&] { c->prevButton->Click(); }},
        {"home: the chapter list", [&] { c->homeButton->Click(); }},
        {"a chapter", [&] { c->LoadPage(2); }},
        {"home twice: the lesson list", [&] { c->homeButton->Click(), c->homeButton->Click(); }},
        {"home: the home screen", [&] { c->homeButton->Click(); }},
    };
    for (const auto& step : changes) {
        SCOPED_TRACE(step.what);
        c->ShowGlossaryPane("Stayman");
        Frame();
        // Proves that the pane was open before the change. Without this, a pane that failed to
        // open would pass the closed check below.
        ASSERT_TRUE(pane->activeSelf());
        step.change();
        Frame();
        EXPECT_FALSE(pane->activeSelf());
    }
    EXPECT_EQ(c->subapp, Subapp::HOME);
}

TEST_F(ReaderFixture, PageKeysDoNothingOnListScreens) {
    Launch();
    OpenLesson("basics");
    // Opens a page in the middle first, so that a key press on the list would have pages on both
    // sides to turn to if the old page were still in force.
    c->LoadPage(3);
    c->LoadLessonSelectPage();
    Key(Key::Right);
    EXPECT_EQ(c->chapterTitle->text(), "Lessons");
    // A second store opened on the same path looks at what was saved there, not at what the
    // controller holds. Once the reader is on the list, no lastPageNum may remain, not even from
    // the visit to page 3.
    EXPECT_FALSE(engine::PreferenceStore(prefsPath).HasKey("lastPageNum"));
}

// One screen and the bar it must produce. open runs on a launched controller and may pass through
// several screens. pageControls stands for the progress slider and both turn buttons, which are
// expected to show or hide together, while home, back and reset have their own flags because the
// lesson list shows home without the other two.
struct BarCase {
    const char* screen;
    std::function<void(Controller*)> open;
    const char* title;
    bool green;
    bool pageControls, home, back, reset;
    const char* pageLabel;
    engine::Padding padding;
};

// A chapter page's margins; a lesson's main page only keeps its introduction off the bar.
const engine::Padding PAGE{20, 20, 20, 0}, MAIN_PAGE{0, 0, 24, 0}, NONE{0, 0, 0, 0};

// Joins the reader fixture with a BarCase parameter. googletest builds a new fixture for each
// case, so no screen inherits the bar of the case before it; a carry-over has to be set up inside
// open, as listAfterPage does.
class TopBarTest : public ReaderFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(TopBarTest, ScreenSetsTitleBarAndControls) {
    const BarCase& k = GetParam();
    Launch();
    k.open(c);
    EXPECT_EQ(c->chapterTitle->text(), k.title);
    const engine::Color green{0.180f, 0.490f, 0.196f, 1}, grey{0.286f, 0.286f, 0.286f, 1};
    // Green belongs to the home and list screens, grey to an open lesson or deal page in these
    // cases.
    EXPECT_EQ(c->topBar->color, k.green ? green : grey);
    EXPECT_EQ(Shown(c->chapterProgressSlider), k.pageControls);
    EXPECT_EQ(Shown(c->prevButton), k.pageControls);
    EXPECT_EQ(Shown(c->nextButton), k.pageControls);
    EXPECT_EQ(Shown(c->homeButton), k.home);
    EXPECT_EQ(Shown(c->topBarBackButton), k.back);
    EXPECT_EQ(Shown(c->resetButton), k.reset);
    EXPECT_EQ(c->pageNumber->text(), k.pageLabel);
    EXPECT_EQ(c->curPageLayout->padding, k.padding);
    // Spacing goes with the chapter page margins and not with padding in general: the main page
    // has padding of its own and still expects 0.
    EXPECT_EQ(c->curPageLayout->spacing, k.padding == PAGE ? 20.0f : 0.0f);
}

// The last argument names each run after its screen field, so these names must be unique and hold
// nothing but letters, digits and underscores, or googletest refuses the suite.
INSTANTIATE_TEST_SUITE_P(
    Screens, TopBarTest,
    ::testing::Values(
        BarCase{"home", [](Controller* c) { c->LoadHomePage(); }, "Dovreth", true, false, false, false, false, "", NONE},
        BarCase{"lessonList", [](Controller* c) { c->LoadLessonSelectPage(); }, "Lessons", true, false, true, false,
                false, "", NONE},
        BarCase{"dealList", [](Controller* c) { c->LoadPracticeDealsSelectPage(); }, "Practice Deals", true, false,
                true, false, false, "", NONE},
        BarCase{"mainPage",
                [](Controller* c) {
                    c->LoadLessonSelectPage();
                    c->LoadLesson("basics");
                },
                "Bridge Basics", false, false, true, true, true, "", MAIN_PAGE},
        BarCase{"chapterPage",
                [](Controller* c) {
                    c->LoadLessonSelectPage();
                    c->LoadLesson("basics");
                    // Page 4 is the second page of its chapter, yet the label reads "Page 4": it
                    // counts through the lesson, with the main page as 0.
                    c->LoadPage(4);
                },
                "Bidding", false, true, true, true, true, "Page 4", PAGE},
        // Leaving a padded page for a list takes the padding off again.
        BarCase{"listAfterPage",
                [](Controller* c) {
                    c->LoadLessonSelectPage();
                    c->LoadLesson("basics");
                    c->LoadPage(2);
                    c->LoadLessonSelectPage();
                },
                "Lessons", true, false, true, false, false, "", NONE}),
    [](const auto& info) { return std::string(info.param.screen); });

// The expected answers for one value of curPage. relative counts from 1 within the chapter and is
// 0 when no chapter holds the page; name is then "none" and last is false.
struct LookupCase {
    int page;
    const char* name;
    bool last;
    int relative;
};

TEST(ChapterLookup, FirstEntryEndingAfterThePageHoldsIt) {
    Controller c;
    // main; a (pages 1-2); empty chapter e at startPage 4; b (pages 3-4); trailing empty entry.
    c.chapters = {{1, 1, "Main", "main", std::nullopt, 0}, {2, 3, "A", "a", std::nullopt, 0},
                  {4, 3, "E", "e", std::nullopt, 0},   {4, 5, "B", "b", std::nullopt, 0},
                  {0, 0, "", "", std::nullopt, 0}};
    // The second number of an entry is the page index just past its end, and the first is its
    // opening page counted from 1. For page 3, main ends at 1 and both a and e at 3, so b, ending
    // at 5, is the first to reach past it. Its position is 3 + 1 - 4 + 1 = 1. Page 4 is b's last
    // because 4 + 1 is 5, and for page 5 no entry ends late enough, the trailing one included.
    const LookupCase cases[] = {{0, "main", true, 1}, {1, "a", false, 1}, {2, "a", true, 2},
                                {3, "b", false, 1},   {4, "b", true, 2},  {5, "none", false, 0}};
    for (const LookupCase& k : cases) {
        // The lookups need just curPage and chapters, so a bare Controller will do, with no Launch
        // and no scene.
        c.curPage = k.page;
        EXPECT_EQ(c.GetCurrentChapterName(), k.name) << "page " << k.page;
        EXPECT_EQ(c.OnLastPageOfChapter(), k.last) << "page " << k.page;
        EXPECT_EQ(c.GetPageRelativeToChapterStart(), k.relative) << "page " << k.page;
    }
}

TEST_F(ReaderFixture, OnePageChapterIsFinishedAtOnce) {
    Launch();
    OpenLesson("basics");
    c->LoadPage(6);
    // Page 6 is the single page of c_play, so the reader is at 1 of 1 as soon as it opens. Index 3
    // is c_play because main takes index 0.
    EXPECT_FLOAT_EQ(c->chapters[3].progress, 1.0f);
    EXPECT_EQ(engine::PreferenceStore(prefsPath).GetInt("basics/c_play/lastPage"), 1);
    // The default of -1 tells a missing key from a stored value. Opening the lesson showed the
    // main page, which is recorded as page 1 of its own chapter.
    EXPECT_EQ(engine::PreferenceStore(prefsPath).GetInt("basics/main/lastPage", -1), 1);
}

// Renders a page from markup into the current column, after clearing it.
class RenderTest : public ReaderFixture {
protected:
    std::vector<std::string> Render(const char* xml) {
        // pugixml drops comments by default; parse_comments keeps them as nodes, so that the
        // renderer meets one and has to deal with it. Loading again frees the previous tree, so
        // nodes from an earlier Render must not be used after this line.
        doc.load_string(xml, pugi::parse_default | pugi::parse_comments);
        c->RemoveAllChildrenFromLayouts();
        // The 3 is the page number that error messages quote, as in "in page 3 element Deal". It
        // need not match curPage.
        c->RenderPage(doc.first_child(), c->curPageLayout, 3, false);
        return Texts(c->curPageLayout);
    }
    pugi::xml_document doc;
};

TEST_F(RenderTest, DispatchByLocalName) {
    Launch();
    // The br ends one text element and starts the next, and the spaces around it are trimmed from
    // both.
    EXPECT_EQ(Render("<Page>First <br/> second</Page>"), (std::vector<std::string>{"First", "second"}));
    EXPECT_EQ(Render("<Page><Header>  Head  </Header><Subheader>\n Sub <b>x</b>\n</Subheader></Page>"),
              (std::vector<std::string>{"Head", "Sub x"}));
    engine::Log::Clear();
    // Names are matched with their case, so header is unknown although Header is not. The comment,
    // header and Mystery are each logged and skipped with their content, and the text on either
    // side still appears.
    EXPECT_EQ(Render("<Page>a<!-- note --><header>b</header><Mystery/>c</Page>"),
              (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(LogHas("Invalid node type #comment"));
    EXPECT_TRUE(LogHas("Invalid node type header"));
    EXPECT_TRUE(LogHas("Invalid node type Mystery"));
    // Body text collapses white space and goes through the formatter.
    EXPECT_EQ(Render("<Page>one\n   two **bold**</Page>"), std::vector<std::string>{"one two bold"});
}

TEST_F(RenderTest, ElementErrorCostsOnlyThatElement) {
    Launch();
    engine::Log::Clear();
    // The error is confined to the Deal element: the text after it is rendered too, and the log
    // names the page and the element.
    EXPECT_EQ(Render("<Page>before<Deal/>after</Page>"), (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(LogHas("Deal element has no \"id\" attribute (in page 3 element Deal)"));
}

TEST_F(RenderTest, ChapterListErrorsSkipOnlyTheirEntry) {
    Launch();
    OpenLesson("basics");
    engine::Log::Clear();
    // Moves off page 0, so that the click at the end, which must lead to page 0, makes a visible
    // change.
    c->LoadPage(2);
    // Index 2 is b_bidding, the second chapter after main. The second list entry must pick up this
    // value although it names "nosuch".
    c->chapters[2].progress = 0.25f;
    Render(R"(<Page><ChapterList>
        <E label="One" chapter="a_cards"/><E label="Two" chapter="nosuch"/><E chapter="b_bidding"/>
        <E label="Four" chapter="c_play"/><E label="Five"/>
      </ChapterList></Page>)");
    EXPECT_TRUE(LogHas("ChapterList entry 3: missing label"));
    // Three chapters follow main, so position 4 has none to take progress from. Entry 3 gave no
    // button but still used up its position; otherwise entry 4 would have fitted.
    EXPECT_TRUE(LogHas("ChapterList entry 4: more entries than the lesson has chapters"));
    EXPECT_TRUE(LogHas("ChapterList entry 5: missing chapter"));
    std::vector<ChapterButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->titleText->plain(), "Two");
    // Progress is taken by position, whatever chapter the entry names.
    EXPECT_FLOAT_EQ(buttons[1]->progressBar->fillAmount, 0.25f);
    buttons[1]->button->Click();  // names no chapter: opens page 0
    EXPECT_EQ(c->curPage, 0);
}

TEST_F(ReaderFixture, ClearingSparesHiddenElementsAndTheGlossaryPane) {
    Launch();
    OpenLesson("basics");
    c->LoadPage(2);
    engine::GameObject* column = c->curPageLayout->gameObject();
    engine::GameObject* hidden = column->AddChild("Hidden");
    // Clearing goes by active state: this inactive child must survive, while the active one added
    // next must be destroyed.
    hidden->SetActive(false);
    engine::GameObject* shown = column->AddChild("Shown");
    engine::GameObject* inPane = c->glossaryPane->gameObject()->AddChild("Pane Content");
    // The pane is made active on purpose. Left hidden, it would be spared like any inactive child,
    // and the test would not show that the pane itself is exempt.
    c->glossaryPane->gameObject()->SetActive(true);
    engine::GameObject* oldText = FirstElement(c->curPageLayout);
    c->LoadPage(3);
    EXPECT_FALSE(hidden->destroyed());
    EXPECT_TRUE(shown->destroyed());
    EXPECT_TRUE(oldText->destroyed());
    EXPECT_FALSE(c->glossaryPane->gameObject()->destroyed());
    EXPECT_FALSE(inPane->destroyed());
    EXPECT_FALSE(c->prevPageLayout->gameObject()->destroyed());
    // The pane lives inside the column, so the elements of the new page must be placed before it
    // to leave it the last child.
    EXPECT_EQ(column->GetChild(column->childCount() - 1), c->glossaryPane->gameObject());
}

TEST_F(ReaderFixture, LessonListButtonsFollowTheCatalog) {
    Launch();
    c->LoadLessonSelectPage();
    std::vector<ChapterButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->subtitleText->text(), "LESSON 1");
    EXPECT_EQ(buttons[0]->titleText->plain(), "Bridge Basics");
    ChapterButton* soon = buttons[1];
    EXPECT_FALSE(soon->button->interactable);
    EXPECT_TRUE(soon->comingSoonClock->gameObject()->activeSelf());
    EXPECT_FALSE(soon->arrow->gameObject()->activeSelf());
    EXPECT_EQ(soon->buttonSprite->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    // Clicking a button that is not interactable must do nothing. The list is therefore not
    // rebuilt, and the pointers collected above can still be used for the next click.
    soon->button->Click();
    EXPECT_FALSE(c->curLesson.has_value());
    buttons[0]->button->Click();
    EXPECT_EQ(c->curLesson, std::optional<std::string>("basics"));
    EXPECT_EQ(c->curPage, 0);
}

TEST_F(ReaderFixture, HomeButtonsOpenTheLists) {
    Launch();
    engine::GameObject* home = FirstElement(c->curPageLayout);
    ASSERT_NE(home, nullptr);
    home->Find("Practice Deals Button")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(c->chapterTitle->text(), "Practice Deals");
    // The buttons are collected again because the click replaced the home screen with the deal
    // list.
    ASSERT_EQ(Buttons().size(), 1u);
    Buttons()[0]->button->Click();
    // A practice deal is opened through curLesson just as a lesson is; subapp is what tells the
    // two apart.
    EXPECT_EQ(c->subapp, Subapp::PRACTICE_DEALS);
    EXPECT_EQ(c->curLesson, std::optional<std::string>("dovrethPlay1-01"));
}

TEST(ChapterButtonText, SubtitleUpperCasesTagsToo) {
    engine::Scene scene;
    GameOptions* options = scene.root()->AddChild("Options")->AddComponent<GameOptions>();
    ChapterButton* b = scene.root()->AddChild("Button")->AddComponent<ChapterButton>();
    // Awake is called by hand and finds the GameOptions in the scene, so the Options object has to
    // be added before this line.
    b->Awake();
    EXPECT_EQ(b->options, options);
    b->subtitleText = b->gameObject()->AddChild("Subtitle")->AddComponent<engine::RichText>();
    b->SetSubtitle(std::string("hearts !h"));
    // The suit code becomes markup first and the whole string is upper-cased afterwards, so the
    // tag names are in capitals too. In the other order "!h" would already be "!H" when the
    // formatter saw it.
    EXPECT_EQ(b->subtitleText->text(), "HEARTS <COLOR=#E00000><SPRITE=1 TINT=1></COLOR>");
    b->SetSubtitle(std::nullopt);
    EXPECT_EQ(b->subtitleText->text(), "");
}

struct ScreenCase {
    int w, h;
    bool tall;
};

class ScreenFitTest : public ReaderFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenFitTest, BarsAndColumnFollowTheScreenShape) {
    const ScreenCase& k = GetParam();
    Launch();
    scene->SetScreenSize(k.w, k.h);
    scene->portraitForced = false;  // an ordinary screen leaves the orientation alone
    Frame();
    const float bar = k.tall ? 115 : 100, nav = k.tall ? 120 : 112;
    EXPECT_EQ(c->topBar->rectTransform().sizeDelta.y, bar);
    EXPECT_EQ(c->menuTopBar->rectTransform().sizeDelta.y, bar);
    EXPECT_EQ(c->creditsTopBar->rectTransform().sizeDelta.y, bar);
    EXPECT_EQ(c->navButtonLayout->rectTransform().sizeDelta.y, nav);
    // Canvas rects, top-left origin: the page fills the room between the bars exactly, and the
    // menu's entries and the credits start right under their top bar.
    auto top = [&](const engine::GameObject* o) {
        engine::Rect w = o->WorldRect();
        // WorldRect has its origin at the canvas centre with y growing upwards, and y is the lower
        // edge. On a canvas 2000 high, a rect with y -500 and h 1400 has its upper edge at 900,
        // which is 1000 - 900 = 100 below the canvas top. bottom then adds the height: 1500.
        return scene->canvasHeight() / 2 - (w.y + w.h);
    };
    auto bottom = [&](const engine::GameObject* o) { return top(o) + o->WorldRect().h; };
    EXPECT_NEAR(top(c->curPageLayout->gameObject()), bar, 0.01f);
    EXPECT_NEAR(bottom(c->curPageLayout->gameObject()), scene->canvasHeight() - nav, 0.01f);
    EXPECT_NEAR(top(c->menuOptions->gameObject()), bar, 0.01f);
    EXPECT_NEAR(bottom(c->menuOptions->gameObject()), scene->canvasHeight(), 0.01f);
    EXPECT_NEAR(top(c->creditsContent), bar, 0.01f);
    // Every page button is a full thumb target.
    for (engine::Button* b : {c->prevButton, c->homeButton, c->nextButton}) EXPECT_GE(b->gameObject()->Size().y, 96);
    // The flag was cleared before the frame, so a true value here was set while fitting a tall
    // screen.
    EXPECT_EQ(scene->portraitForced, k.tall);
}

// The limit for tall lies between the height-to-width ratios of these cases: 2160 / 1080 = 2 is
// not tall, 2340 / 1080 = 2.17 is. 450 by 975 has that same 2.17 at fewer pixels and expects the
// same bar heights, so these are canvas units and not pixels.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitTest,
                         ::testing::Values(ScreenCase{1080, 2340, true}, ScreenCase{1080, 2160, false},
                                           ScreenCase{450, 975, true}, ScreenCase{1080, 1920, false},
                                           ScreenCase{1536, 2048, false}, ScreenCase{1600, 900, false}));

TEST_F(ReaderFixture, MenuSlidesOnTwoCurvesAndJumpsWhenReversed) {
    Launch();
    const float limit = c->menuLimit;
    EXPECT_FLOAT_EQ(limit, 900);
    auto x = [&] { return c->menu->rectTransform().anchoredPosition.x; };
    c->PressMenuButton();  // open
    for (int i = 0; i < 7; ++i) Frame();
    // Progress is 1 when the menu is hidden and 0 when it is open, and it moves by 4/60 a frame.
    // After seven frames it is 1 - 28/60 = 0.533.
    EXPECT_NEAR(c->menuProgress, 1 - 7 * 4.0f / 60, 1e-5);
    const double a = c->menuProgress * M_PI / 2;
    // Opening follows 1 - cos. At progress 0.533 the angle is 48 degrees, which puts the menu at
    // (1 - 0.669) * 900, about 298.
    EXPECT_NEAR(x(), (1 - std::cos(a)) * limit, 1e-2);
    c->PressMenuButton();  // reverse mid-slide: now on the closing curve
    Frame();
    // Closing follows sin. One frame after the turn, progress is 0.6 and the angle 54 degrees, so
    // x is 0.809 * 900, about 728. The menu therefore jumps from 298: progress carries on
    // smoothly, but the position does not.
    EXPECT_NEAR(x(), std::sin((c->menuProgress) * M_PI / 2) * limit, 1e-2);
    // A full slide takes 15 frames at 4/60 each, so 30 are more than enough, and progress has to
    // stop at exactly 1 instead of running past it.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(c->menuProgress, 1);
    EXPECT_FLOAT_EQ(x(), limit);
    c->HideMenu();  // already closing or hidden: nothing
    EXPECT_FLOAT_EQ(c->menuTarget, 1);
    c->PressMenuButton();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(c->menuProgress, 0);
    EXPECT_NEAR(x(), 0, 1e-3);
    c->HideMenu();
    // From the open state HideMenu does act. Together with the call above, this shows that it sets
    // the target to hidden and does not toggle it.
    EXPECT_FLOAT_EQ(c->menuTarget, 1);
}

TEST_F(ReaderFixture, CreditsToggle) {
    Launch();
    const bool before = c->credits->gameObject()->activeSelf();
    c->ToggleCredits();
    EXPECT_NE(c->credits->gameObject()->activeSelf(), before);
    c->ToggleCredits();
    EXPECT_EQ(c->credits->gameObject()->activeSelf(), before);
}

TEST_F(ReaderFixture, CreditsItemsOpenTheirAddressesOnATap) {
    Launch();
    std::vector<std::string> opened;
    // Records the address in place of opening it. The lambda holds a reference to opened, which
    // lives until the end of the test.
    scene->openURL = [&](const std::string& url) { opened.push_back(url); };
    c->ToggleCredits();
    Frame();
    auto tap = [&](const char* name) {
        engine::GameObject* item = c->credits->gameObject()->Find(name);
        // ASSERT_NE returns from the lambda and not from the test, so a missing item is reported
        // and the next tap still runs.
        ASSERT_NE(item, nullptr) << name;
        Tap(item);
    };
    tap("Contact Item");
    tap("Privacy Item");
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:hello@dovreth.app", "https://dovreth.app/privacy"}));
}

TEST_F(ReaderFixture, GlossaryPaneOpensUnlessAPageIsBeingDragged) {
    Launch();
    engine::GameObject* pane = c->glossaryPane->gameObject();
    // The limit lies between the two values tried: a drag of 0.1 blocks the pane and one of 0.05
    // does not.
    c->swipeDetector->dxInScreens = 0.1f;
    c->ShowGlossaryPane("Stayman");
    EXPECT_FALSE(pane->activeSelf());
    c->swipeDetector->dxInScreens = 0.05f;
    c->ShowGlossaryPane("Stayman");
    EXPECT_TRUE(pane->activeSelf());
    EXPECT_EQ(c->glossaryPane->titleText->text(), "Stayman");
    c->ShowGlossaryPane("no such term");  // keeps the old entry
    EXPECT_EQ(c->glossaryPane->titleText->text(), "Stayman");
    c->ShowGlossaryPane("Notrump");  // a cross-reference shows the name it points to
    EXPECT_EQ(c->glossaryPane->titleText->text(), "no trump");
    EXPECT_EQ(c->glossaryPane->bodyText->plain(), "Play without a trump suit.");
    c->HideGlossaryPane();
    EXPECT_FALSE(pane->activeSelf());
}

// Bold terms open the glossary wherever the formatter put them: page text, a quiz's question
// and explanation, a hand diagram's comment.
TEST_F(ReaderFixture, TappingABoldTermOpensItsGlossaryEntry) {
    Launch();
    c->RemoveAllChildrenFromLayouts();
    engine::GameObject* pane = c->glossaryPane->gameObject();
    auto expectOpens = [&](engine::RichText* label, const char* what) {
        SCOPED_TRACE(what);
        // The pane is closed and checked first, so that finding it open afterwards can be put down
        // to this tap. A failed ASSERT leaves just the lambda, and the remaining labels are still
        // tried.
        c->HideGlossaryPane();
        Frame();
        ASSERT_FALSE(pane->activeSelf());
        TapText(label, "Stayman");
        EXPECT_TRUE(pane->activeSelf());
        EXPECT_EQ(c->glossaryPane->titleText->text(), "Stayman");
    };

    pugi::xml_document page;
    page.load_string("<page>Ask with **Stayman** now.<Quiz>Is **Stayman** a bid?<GoodOption>Yes</GoodOption>"
                     "<BadOption>No</BadOption>Yes: **Stayman** asks for a major.</Quiz></page>");
    c->RenderPage(page.first_child(), c->curPageLayout, 1, false);
    Frame();
    auto* text = FirstElement(c->curPageLayout)->GetComponent<engine::RichText>();
    ASSERT_NE(text, nullptr);
    expectOpens(text, "page text");
    Quiz* quiz = c->curPageLayout->gameObject()->GetComponentsInChildren<Quiz>().at(0);
    expectOpens(quiz->questionComponent, "quiz question");
    // The explanation appears after an answer is picked, so an option has to be clicked before its
    // bold term can be tapped.
    quiz->quizOptions->gameObject()->GetComponentsInChildren<engine::Button>().at(0)->Click();
    Frame();
    expectOpens(quiz->answerComponent, "quiz explanation");

    c->RemoveAllChildrenFromLayouts();
    std::map<std::string, HandDiagramData> parsed;
    HandDiagramManager::ParseHandDiagramFile(
        R"(<all><d id="g" declarer="S"><w hand="..."/><n hand="..."/><e hand="..."/><s hand="..."/>)"
        R"(<c cardsPlayed="0" immediate="">Now try **Stayman**.</c></d></all>)",
        parsed);
    // RenderHandDiagram finds a diagram by its id, so the parsed data is put into the manager
    // under the id that the element names. The comment carries the immediate attribute and is
    // tapped without a press on the diagram's next button.
    c->handDiagramManager->handDiagrams["g"] = parsed.at("g");
    pugi::xml_document element;
    element.load_string(R"(<HandDiagram id="g"/>)");
    c->RenderHandDiagram(element.first_child(), c->curPageLayout);
    Frame();
    auto diagrams = c->curPageLayout->gameObject()->GetComponentsInChildren<HandDiagram>();
    ASSERT_EQ(diagrams.size(), 1u);
    expectOpens(diagrams[0]->commentText, "diagram comment");
}

TEST_F(ReaderFixture, WrittenLinkOpensItsAddressAndAnUnknownIdIsNamed) {
    Launch();
    c->RemoveAllChildrenFromLayouts();
    std::vector<std::string> opened;
    scene->openURL = [&](const std::string& url) { opened.push_back(url); };
    pugi::xml_document page;
    // A link is written as an id and a label with a bar between them. The label is what the reader
    // sees and taps; the id selects the address.
    page.load_string("<page>Play at `bbo|Bridge Base` or at `nowhere|that club`.</page>");
    c->RenderPage(page.first_child(), c->curPageLayout, 1, false);
    Frame();
    auto* text = FirstElement(c->curPageLayout)->GetComponent<engine::RichText>();
    ASSERT_NE(text, nullptr);
    engine::Log::Clear();
    TapText(text, "Bridge Base");
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.bridgebase.com"});
    // Clears the log again, so that the comparison below covers this tap alone and nothing the
    // first one may have written.
    engine::Log::Clear();
    TapText(text, "that club");
    EXPECT_EQ(opened.size(), 1u) << "an unknown id opens nothing";
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"Unknown link id \"nowhere\""});
}

// Content nested far deeper than any stack could recurse (a header, a quiz's option, a
// diagram's comment): its text is read without recursing, and the page goes on.
TEST_F(ReaderFixture, DeeplyNestedContentIsReadWithoutRecursing) {
    Launch();
    c->RemoveAllChildrenFromLayouts();
    constexpr int depth = 200000;
    auto nested = [](const std::string& inner) {
        std::string open, close;
        // Builds matching runs of tags around the text: with a depth of 2 it would give
        // <i><i>text</i></i>. depth is a constexpr, so the lambda can use it without a capture.
        for (int i = 0; i < depth; ++i) open += "<i>", close += "</i>";
        return open + inner + close;
    };
    pugi::xml_document page;
    ASSERT_TRUE(page.load_string(("<page><Header>" + nested("Deep header") + "</Header><Quiz>Which?<GoodOption>" +
                                  nested("Deep option") + "</GoodOption><BadOption>Other</BadOption>Why.</Quiz></page>")
                                     .c_str()));
    engine::Log::Clear();
    c->RenderPage(page.first_child(), c->curPageLayout, 1, false);
    Frame();
    // The whole log must be empty, so deep nesting may not even produce a warning about the
    // content.
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{});
    auto* header = FirstElement(c->curPageLayout)->GetComponent<engine::RichText>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->plain(), "Deep header");
    // Reads the quiz straight from the document, which gives the option's text without going
    // through the widgets on the page.
    const QuizContent quiz = Quiz::ReadQuizElement(page.first_child().child("Quiz"));
    ASSERT_EQ(quiz.options.size(), 2u);
    EXPECT_EQ(quiz.options[0].option, "Deep option");

    std::map<std::string, HandDiagramData> parsed;
    EXPECT_TRUE(HandDiagramManager::ParseHandDiagramFile(
                    R"(<all><d id="g" declarer="S"><w hand="..."/><n hand="..."/><e hand="..."/><s hand="..."/>)"
                    R"(<c cardsPlayed="0">)" + nested("Deep comment") + "</c></d></all>",
                    parsed)
                    .empty());
    // Stops here if the diagram is missing, because at() below would throw.
    ASSERT_EQ(parsed.count("g"), 1u);
    EXPECT_EQ(parsed.at("g").comments.at(0).text, "Deep comment");
}

// A quiz at the foot of a long page: picking an answer scrolls the page so that the verdict
// and the explanation, which appear only now, are on screen.
TEST_F(ReaderFixture, AnsweringAQuizLowOnThePageBringsItsExplanationIntoView) {
    Launch();
    c->RemoveAllChildrenFromLayouts();
    std::string page = "<page>";
    for (int i = 0; i < 7; ++i)
        page += "<Header>Part " + std::to_string(i) + "</Header>A paragraph long enough to take a few lines of the "
                "page, so that six of them with their headers fill more than one screen of a phone.<br/>";
    page += "<Quiz>Which?<GoodOption>This</GoodOption><BadOption>That</BadOption>Because this one is right, and "
            "the explanation says why at some length so that it takes more than one line.</Quiz></page>";
    pugi::xml_document doc;
    doc.load_string(page.c_str());
    c->RenderPage(doc.first_child(), c->curPageLayout, 1, false);
    for (int i = 0; i < 3; ++i) Frame();
    Quiz* quiz = c->curPageLayout->gameObject()->GetComponentsInChildren<Quiz>().at(0);
    // The column's own rect serves as the visible window. y is a lower edge and grows upwards, so
    // a label whose y is less than view.y reaches below the screen.
    const engine::Rect view = c->curPageLayout->gameObject()->WorldRect();
    quiz->quizOptions->gameObject()->GetComponentsInChildren<engine::Button>().at(0)->Click();
    Frame();
    // Measured one frame after the click, before the scroll can have finished. If the explanation
    // were already in view, the final checks would pass without any scrolling.
    ASSERT_LT(quiz->answerComponent->gameObject()->WorldRect().y, view.y)
        << "the fixture must put the explanation below the screen's edge at first";
    for (int i = 0; i < 30; ++i) Frame();
    const engine::Rect answer = quiz->answerComponent->gameObject()->WorldRect();
    EXPECT_GE(answer.y, view.y) << "the explanation's lower edge is on screen";
    // Guards the other side: scrolling too far would push the verdict bar out over the top of the
    // view.
    EXPECT_LE(quiz->resultBarComponent->gameObject()->WorldRect().y, view.y + view.h);
}

// The same for a hand diagram low on the page: the comment a press brings up scrolls into
// view, with the diagram's top kept on screen.
TEST_F(ReaderFixture, ADiagramCommentBelowTheScreenScrollsIntoView) {
    Launch();
    c->RemoveAllChildrenFromLayouts();
    std::map<std::string, HandDiagramData> parsed;
    HandDiagramManager::ParseHandDiagramFile(
        R"(<all><d id="low" declarer="S"><w hand="K.4.4.4"/><n hand="A.A.A.A"/><e hand="2.2.2.2"/>)"
        R"(<s hand="3.3.3.3"/><Trick lead="W" trick="SK.SA.S2.S3" winner="N"/>)"
        R"(<c cardsPlayed="0">A note long enough to take several lines under the diagram, so that it )"
        R"(reaches well below the lower edge of the screen when the diagram itself sits low.</c></d></all>)",
        parsed);
    c->handDiagramManager->handDiagrams["low"] = parsed.at("low");
    std::string page = "<page>";
    for (int i = 0; i < 11; ++i)
        page += "<Header>Part " + std::to_string(i) + "</Header>A paragraph long enough to take a few lines.<br/>";
    page += "<HandDiagram id=\"low\"/></page>";
    pugi::xml_document doc;
    doc.load_string(page.c_str());
    c->RenderPage(doc.first_child(), c->curPageLayout, 1, false);
    for (int i = 0; i < 3; ++i) Frame();
    HandDiagram* d = c->curPageLayout->gameObject()->GetComponentsInChildren<HandDiagram>().at(0);
    const engine::Rect view = c->curPageLayout->gameObject()->WorldRect();
    // The comment in this diagram has no immediate attribute, so it takes a press to bring it up,
    // even though it is set for 0 cards played.
    d->nextButton->Click();
    Frame();
    ASSERT_LT(d->commentText->gameObject()->WorldRect().y, view.y)
        << "the fixture must put the comment below the screen's edge at first";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GE(d->commentText->gameObject()->WorldRect().y, view.y);
    const engine::Rect diagram = d->gameObject()->WorldRect();
    // y + h is the upper edge. With the check on the comment above, this bounds the scroll from
    // both sides: far enough to show the end of the comment, but not so far that the top of the
    // diagram leaves the screen.
    EXPECT_LE(diagram.y + diagram.h, view.y + view.h) << "the diagram's top stays on screen";
}

struct GlossaryCase {
    const char* file;
    const char* term;
    const char* definition;
};

TEST(GlossaryParse, LineForms) {
    // The first comma outside quotes ends the term, and later commas belong to the definition.
    // Quotes around either part are removed, spaces are kept as written, and an empty definition
    // is accepted.
    const GlossaryCase cases[] = {
        {"stayman,Asks for a major, after 1NT", "stayman", "Asks for a major, after 1NT"},
        {"\"cue bid, advance\",A bid of their suit", "cue bid, advance", "A bid of their suit"},
        {"pair,\"a, b\"", "pair", "a, b"},
        {" spaced , both sides", " spaced ", " both sides"},
        {"empty,", "empty", ""},
    };
    for (const GlossaryCase& k : cases) {
        // Each form sits between different line endings: \r\n before it, two lone \r after it and
        // \n at the end. The term "next" is found only if a lone \r ends a line and blank lines
        // are passed over.
        auto terms = GlossaryPane::ParseGlossary(std::string("\r\n") + k.file + "\r\rnext,x\n");
        ASSERT_EQ(terms.count(k.term), 1u) << k.file;
        EXPECT_EQ(terms.at(k.term), k.definition) << k.file;
        EXPECT_EQ(terms.at("next"), "x");
    }
}

TEST(GlossaryParse, BadLineOrRepeatedTermCostsOnlyThatLine) {
    engine::Log::SetQuiet(true);
    // The log is shared by the whole process and is compared in full below, so lines from earlier
    // tests must go first.
    engine::Log::Clear();
    std::vector<std::string> faults;
    const auto terms = GlossaryPane::ParseGlossary(
        "good,1\nno comma here\r\n\"unclosed, term\nrepeat,first\nb,2\n\nrepeat,second\nlast,3", &faults);
    EXPECT_EQ(terms, (std::map<std::string, std::string>{{"good", "1"}, {"repeat", "first"}, {"b", "2"}, {"last", "3"}}));
    const std::vector<std::string> expected = {
        "Glossary line 2 skipped: it has no comma: no comma here",
        "Glossary line 3 skipped: the term has no closing quote: \"unclosed, term",
        "Glossary line 7 skipped: the term repeat is defined again; the first definition is kept",
    };
    EXPECT_EQ(faults, expected);
    // The same messages go to the caller's list and to the log, in the order of the lines.
    EXPECT_EQ(engine::Log::Lines(), expected);
}

TEST(GlossaryLookup, LowerCaseKeysNullEntriesAndLoops) {
    engine::Scene scene;
    GlossaryPane* pane = scene.root()->AddChild("Pane")->AddComponent<GlossaryPane>();
    pane->titleText = pane->gameObject()->AddChild("T")->AddComponent<engine::RichText>();
    pane->bodyText = pane->gameObject()->AddChild("B")->AddComponent<engine::RichText>();
    scene.root()->AddChild("Options")->AddComponent<GameOptions>();  // the body's suit colours
    pane->glossaryTerms = GlossaryPane::ParseGlossary(
        "Capital,never found\nnothing,null\nloop,>round\nround,>loop\ntwo,First.\\nSecond.\n");
    // The term asked for is put into lower case, but the keys stay as the file has them. "Capital"
    // is looked up as "capital" and misses its own entry, while "Two" below finds "two".
    EXPECT_FALSE(pane->LoadTerm("Capital"));
    EXPECT_FALSE(pane->LoadTerm("nothing"));
    engine::Log::SetQuiet(true);
    // loop points to round and round back to loop. The lookup has to notice this and return false
    // instead of following the references forever.
    EXPECT_FALSE(pane->LoadTerm("loop"));
    EXPECT_TRUE(pane->LoadTerm("Two"));
    // The title keeps the spelling that was asked for, not that of the key.
    EXPECT_EQ(pane->titleText->text(), "Two");
    // The source text holds a backslash and an n as two characters, which become a line break in
    // the body.
    EXPECT_EQ(pane->bodyText->plain(), "First.\nSecond.");
}

}  // namespace
