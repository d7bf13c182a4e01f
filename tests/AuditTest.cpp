// The screen audit's checks, each on a small screen made to hold its one fault: a card with
// no height and text on it, light text on white, a button too small for a thumb, and a trick
// whose cards hide each other's index. The same screens without the fault pass clean.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "app/Deal.h"
#include "app/Hand.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/OverflowScroll.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "scene/SceneBuilder.h"
#include "scene/UiFactory.h"
#include "tools/audit/ScreenCheck.h"
#include "tools/audit/TableCards.h"

using engine::Color;
using engine::GameObject;

namespace {

const Color WHITE{1, 1, 1, 1};
const Color INK{0.118f, 0.137f, 0.157f, 1};

const Color LIGHT_BAR{0.9f, 0.9f, 0.9f, 1};

// A phone-shaped screen on a white background under a top bar, light unless the case says
// otherwise; build adds what the case is about, beneath the bar.
std::vector<ScreenCheck::Finding> CheckScreen(const std::function<void(GameObject* root)>& build,
                                              Color barColor = LIGHT_BAR) {
    engine::Scene scene(540, 1170);
    GameObject* root = scene.root();
    ui::Fill(ui::MakeImage(root, "Background", "", WHITE)->gameObject());
    build(root);
    engine::Image* bar = ui::MakeImage(root, "Top Bar", "", barColor);
    ui::TopBand(bar->gameObject(), 115);
    ScreenCheck check(scene, "fixture (light, 540x1170)");
    check.bars.push_back(bar->gameObject());
    check.RunAll();
    return check.findings();
}

std::string Lines(const std::vector<ScreenCheck::Finding>& findings) {
    std::string s;
    for (const auto& f : findings) s += f.check + ": " + f.line + "\n";
    return s;
}

struct Case {
    const char* name;
    const char* check;    // the check that must speak up, or "" for none
    const char* mention;  // a piece of its line
    std::function<void(GameObject*)> build;
    Color barColor = LIGHT_BAR;
};

void Card(GameObject* root, float height, Color ink) {
    engine::Image* card = ui::MakeImage(root, "Glossary Card", "ui/rounded", {0.95f, 0.95f, 0.95f, 1});
    ui::Pin(card->gameObject(), 0.5f, 0.5f, 800, height);
    engine::RichText* t = ui::MakeText(card->gameObject(), "Body", "A contract of six or seven", 34, ink);
    ui::Pin(t->gameObject(), 0.5f, 0.5f, 700, 60);
}

void ButtonOf(GameObject* root, float size) {
    engine::Button* b = ui::MakeButton(root, "Step Button", "ui/rounded", {0.2f, 0.4f, 0.3f, 1});
    ui::Pin(b->gameObject(), 0.5f, 0.5f, size, size);
}

// Page text scrolled up until it runs under the top bar's lower edge.
void ScrolledUnderBar(GameObject* root) {
    GameObject* column = ui::Empty(root, "Page Column");
    column->AddComponent<engine::OverflowScroll>();
    ui::Pin(ui::MakeText(column, "Page Text", "Under the bar", 34, INK)->gameObject(), 0.5f, 1, 400, 50, {0, -100});
}

void FadedButton(GameObject* root, bool interactable) {
    engine::Button* b = ui::MakeButton(root, "Undo Button", "ui/rounded", WHITE);
    ui::Pin(b->gameObject(), 0.5f, 0.5f, 200, 100);
    b->interactable = interactable;
    ui::Fill(ui::MakeText(b->gameObject(), "Label", "Undo", 34, {0.75f, 0.75f, 0.75f, 1})->gameObject());
}

const Case CASES[] = {
    {"clean card", "", "", [](GameObject* r) { Card(r, 160, INK); }},
    {"card of no height", "placement", "spills out of its container Glossary Card (800x0)",
     [](GameObject* r) { Card(r, 0, INK); }},
    {"light text on white", "contrast", "\"A contract of six or seven\" (Body) contrast",
     [](GameObject* r) { Card(r, 160, {0.7f, 0.7f, 0.7f, 1}); }},
    {"big button", "", "", [](GameObject* r) { ButtonOf(r, 100); }},
    {"faded label on a disabled button", "", "", [](GameObject* r) { FadedButton(r, false); }},
    {"faded label on a working button", "contrast", "\"Undo\" (Label) contrast", [](GameObject* r) { FadedButton(r, true); }},
    {"60-unit button", "target", "button Step Button is 60x60, needs 96x96", [](GameObject* r) { ButtonOf(r, 60); }},
    {"two labels on one spot", "placement", "overlaps text",
     [](GameObject* r) {
         for (const char* n : {"First", "Second"})
             ui::Pin(ui::MakeText(r, n, "Overlap", 34, INK)->gameObject(), 0.5f, 0.5f, 300, 50);
     }},
    {"suits as glyphs", "", "", [](GameObject* r) {
         ui::Pin(ui::MakeText(r, "Title", "Strong 2<sprite=3>! Stop!", 34, INK)->gameObject(), 0.5f, 0.5f, 600, 50);
     }},
    {"a raw suit marker", "markup", "\"After the Strong 2!C\" (Title) shows the raw suit marker !C", [](GameObject* r) {
         ui::Pin(ui::MakeText(r, "Title", "After the Strong 2!C", 34, INK)->gameObject(), 0.5f, 0.5f, 600, 50);
     }},
    {"label under the top bar", "placement", "text \"Under the bar\" (Page Text) lies under the Top Bar", [](GameObject* r) {
         ui::Pin(ui::MakeText(r, "Page Text", "Under the bar", 34, INK)->gameObject(), 0.5f, 1, 400, 50, {0, -20});
     }},
    // An opaque bar hides scrolled text where they meet, so the dark ink is read only on the
    // white beside it; a see-through bar shows the text over its controls.
    {"scrolled text under an opaque dark bar", "", "", ScrolledUnderBar, {0.286f, 0.286f, 0.286f, 1}},
    {"scrolled text under a see-through bar", "placement", "text \"Under the bar\" (Page Text) lies under the Top Bar",
     ScrolledUnderBar, {0.9f, 0.9f, 0.9f, 0.5f}},
};

TEST(ScreenCheckTest, EachCheckCatchesItsFault) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const std::vector<ScreenCheck::Finding> findings = CheckScreen(c.build, c.barColor);
        if (std::string(c.check).empty()) {
            EXPECT_TRUE(findings.empty()) << Lines(findings);
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << Lines(findings);
        EXPECT_EQ(findings[0].check, c.check);
        EXPECT_NE(findings[0].line.find(c.mention), std::string::npos) << findings[0].line;
        EXPECT_EQ(findings[0].line.rfind("fixture (light, 540x1170): ", 0), 0u) << findings[0].line;
    }
}

TEST(ScreenCheckTest, ContrastRatioFollowsWcag) {
    EXPECT_NEAR(ScreenCheck::ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 0.01f);
    EXPECT_NEAR(ScreenCheck::ContrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0f, 0.01f);
    // #767676 on white is the lightest grey that passes 4.5:1.
    EXPECT_NEAR(ScreenCheck::ContrastRatio({118 / 255.f, 118 / 255.f, 118 / 255.f, 1}, {1, 1, 1, 1}), 4.54f, 0.02f);
}

// Two cards of a trick on a real table: North's and East's, placed apart or on top of each other.
std::vector<ScreenCheck::Finding> CheckTrick(engine::Vec2 northAt, engine::Vec2 eastAt) {
    engine::Scene scene(540, 1170);
    BuildScene(scene);
    GameObject* table = nullptr;
    for (auto& o : scene.root()->Find("Templates")->children())
        if (o->GetComponent<Deal>()) table = o.get();
    Deal* deal = engine::Instantiate(table, scene.root())->GetComponent<Deal>();
    deal->gameObject()->SetActive(true);
    for (auto [hand, dir, card, at] : {std::tuple{deal->northHand, "N", "SK", northAt},
                                       std::tuple{deal->eastHand, "E", "H9", eastAt}}) {
        hand->direction = dir;
        hand->cardStrings[0] = card;
        hand->played[0] = true;
        hand->hidden[0] = false;
        hand->cards[0]->color = WHITE;
        // The hand's pivot sits in the table; the card goes to a point of the table.
        const engine::Vec2 pivot = hand->gameObject()->GetLocalPosition();
        hand->cards[0]->gameObject()->SetLocalPosition(at - pivot);
    }
    scene.Layout();
    ScreenCheck check(scene, "trick (light, 540x1170)");
    check.tricks.push_back(TableCards::Of(*deal));
    EXPECT_EQ(check.tricks[0].size(), 2u);
    check.CheckCards();
    return check.findings();
}

TEST(ScreenCheckTest, TrickCardsKeepTheirIndexCorners) {
    EXPECT_TRUE(CheckTrick({0, 60}, {100, 0}).empty()) << Lines(CheckTrick({0, 60}, {100, 0}));
    // East's card lies over North's top-left corner, and North's over East's.
    auto findings = CheckTrick({0, 0}, {20, -20});
    ASSERT_EQ(findings.size(), 2u) << Lines(findings);
    EXPECT_EQ(findings[0].check, "cards");
    EXPECT_NE(Lines(findings).find("the index of North's \u2660K is hidden when East's \u26659 is played after it"),
              std::string::npos)
        << Lines(findings);
}

}  // namespace
