#include "scene/ReadingAidsScene.h"
#include "app/Controller.h"
#include "app/GameOptions.h"
#include "engine/Button.h"
#include "engine/LayoutElement.h"
#include "engine/Mask.h"
#include "engine/ScrollRect.h"
#include "engine/Scrollbar.h"
#include "engine/TextField.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/ReaderTemplates.h"
#include "scene/UiFactory.h"

using namespace engine;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kBarGrey{0.286f, 0.286f, 0.286f, 1};
const Color kBadge{0.180f, 0.490f, 0.196f, 1};
constexpr float ROW_MIN_HEIGHT = 96;
constexpr float SEARCH_HEIGHT = 96;
constexpr float SEARCH_MARGIN = 24;

// A decoration that the card's column leaves out of its layout.
void OutOfLayout(GameObject* o) { o->AddComponent<LayoutElement>()->ignoreLayout = true; }

}  // namespace

GameObject* BuildContinueCardTemplate(GameObject* holder, GameOptions* o) {
    // Its icon's arrow sits a little right of the badge's centre, where it looks centred.
    HomeCard card = BuildHomeCard(holder, o, "Continue Button", 150, "icon/next", kBadge, 96, 52, {3, 0});
    GameObject* root = card.root;
    for (Image* deco : {card.shadow, card.face, card.badge, card.arrow}) OutOfLayout(deco->gameObject());

    // The place can be long ("Continue: Opening the Bidding · Third and Fourth Seat"): the
    // card grows with its wrapped title.
    auto* column = root->AddComponent<VerticalLayoutGroup>();
    column->padding = {156, 70, 30, 30};
    column->spacing = 6;
    RichText* title = ui::MakeText(root, "Title", "Continue", 36, o->lightModeTextColor, TextAlign::Left, true);
    title->raycastTarget = false;
    RichText* line = ui::MakeText(root, "Line", "Back to the page you read last.", 27, o->lightModeTextColor);
    line->color.a = 0.72f;
    line->raycastTarget = false;
    return root;
}

void BuildGlossaryScreen(GameObject* root, GameObject* holder, Controller* c, GameOptions* o) {
    GlossaryScreen& g = c->glossaryScreen;
    g.screen = ui::MakeImage(root, "Glossary Screen", "", o->lightModeBackgroundColor);
    GameObject* screen = g.screen->gameObject();

    // ---- top bar: back on the left, the title in the middle ----
    g.topBar = ui::MakeImage(screen, "Glossary Top Bar", "", kBarGrey);
    GameObject* bar = g.topBar->gameObject();
    ui::TopBand(bar, 115);
    RichText* title = ui::MakeText(bar, "Title", "Glossary", 38, kWhite, TextAlign::Center, true);
    ui::Fill(title->gameObject(), 0, 0, 0, 0);
    title->gameObject()->rect.anchorMax = {1, 0};
    title->gameObject()->rect.pivot = {0.5f, 0};
    title->gameObject()->rect.sizeDelta = {-2 * ui::BAR_BUTTON_WIDTH, 75};
    title->SetVerticalAlignment(TextVAlign::Middle);
    Button* back = ui::BarButton(bar, "Glossary Back Button", 0, "Back Icon", "icon/back", 34);
    back->onClick.push_back({c, [](Component* t) { static_cast<Controller*>(t)->CloseGlossaryScreen(); }});

    // ---- body: the search field above the list ----
    GameObject* body = screen->AddChild("Glossary Screen Body");
    ui::Fill(body, 0, 0, 115, 0);
    g.body = body;
    g.searchBox = ui::MakeImage(body, "Glossary Search", "ui/rounded", kWhite);
    GameObject* search = g.searchBox->gameObject();
    ui::TopBand(search, SEARCH_HEIGHT, SEARCH_MARGIN);
    search->rect.sizeDelta.x = -2 * SEARCH_MARGIN;
    Image* lens = ui::MakeGlyph(search, "Search Icon", "icon/search", {0.45f, 0.47f, 0.5f, 1}, 36);
    ui::Pin(lens->gameObject(), 0, 0.5f, 36, 36, {28, 0});
    RichText* typed = ui::MakeText(search, "Search Text", "", 34, o->lightModeTextColor);
    ui::Fill(typed->gameObject(), 84, 28, 0, 0);
    typed->SetVerticalAlignment(TextVAlign::Middle);
    typed->style().wrap = false;
    g.searchField = search->AddComponent<TextField>();
    g.searchField->label = typed;
    g.searchField->placeholder = "Search the glossary";

    GameObject* listObject = body->AddChild("Glossary List");
    ui::Fill(listObject, 0, 0, SEARCH_HEIGHT + 2 * SEARCH_MARGIN, 0);
    g.list = listObject->AddComponent<ScrollRect>();
    GameObject* viewport = ui::Empty(listObject, "Viewport");
    viewport->AddComponent<Mask>();
    viewport->AddComponent<Image>()->color = {1, 1, 1, 0};  // catches drags between rows
    GameObject* content = ui::Empty(viewport, "Content");
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->padding = {SEARCH_MARGIN, SEARCH_MARGIN, 0, 60};
    column->spacing = 0;
    g.list->content = content;
    g.list->viewport = viewport;
    GameObject* barObject = listObject->AddChild("Scrollbar");
    barObject->rect.anchorMin = {1, 0};
    barObject->rect.anchorMax = {1, 1};
    barObject->rect.pivot = {1, 0.5f};
    barObject->rect.sizeDelta = {8, -24};
    barObject->rect.anchoredPosition = {-6, 0};
    auto* scrollbar = barObject->AddComponent<Scrollbar>();
    Image* handle = ui::MakeImage(barObject, "Handle", "ui/pill", {0, 0, 0, 0.22f});
    handle->raycastTarget = false;
    scrollbar->handle = handle->gameObject();
    g.list->verticalScrollbar = scrollbar;
    g.noMatchText = ui::MakeText(content, "No Match", "No term matches what you typed.", 32,
                                 o->lightModeTextColor, TextAlign::Center);
    g.noMatchText->marginTop = 40;
    g.noMatchText->gameObject()->SetActive(false);

    // The pane hangs here while the screen is open, over everything on it.
    g.paneHost = ui::Empty(screen, "Glossary Pane Host");

    // ---- one row: the term, a full-width target ----
    GameObject* row = holder->AddChild("Glossary Term");
    ui::Fill(row);
    row->AddComponent<LayoutElement>()->minHeight = ROW_MIN_HEIGHT;
    Image* rowFace = row->AddComponent<Image>();
    rowFace->color = kWhite;
    auto* rowButton = row->AddComponent<Button>();
    rowButton->targetGraphic = rowFace;
    rowButton->colors = o->lightModeButtonColorBlock;
    auto* inset = row->AddComponent<VerticalLayoutGroup>();
    inset->padding = {24, 24, 26, 26};
    RichText* term = ui::MakeText(row, "Term", "", 34, o->lightModeTextColor);
    term->raycastTarget = false;
    Image* separator = ui::MakeImage(row, "Separator", "", {0, 0, 0, 0.12f});
    ui::BottomBand(separator->gameObject(), 2);
    separator->raycastTarget = false;
    OutOfLayout(separator->gameObject());
    g.termTemplate = row;

    screen->SetActive(false);
}
