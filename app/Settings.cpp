#include "app/Settings.h"
#include <vector>
#include "app/ChapterButton.h"
#include "app/EntryScreens.h"
#include "app/Formatter.h"
#include "app/Auction.h"
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/HandDiagram.h"
#include "app/HandDiagramManager.h"
#include "app/MenuPanel.h"
#include "app/Navigator.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RichText.h"

using engine::GameObject;
using engine::PreferenceStore;

namespace {

// Components of a template's tree. The template's own root counts whatever its flag says
// (templates wait in a hidden holder); below it, hidden objects are skipped unless asked for.
template <class T>
void CollectRec(GameObject* o, bool includeInactive, std::vector<T*>& out) {
    for (auto& comp : o->components())
        if (auto t = dynamic_cast<T*>(comp.get())) out.push_back(t);
    for (auto& child : o->children())
        if (includeInactive || child->activeSelf()) CollectRec(child.get(), includeInactive, out);
}

template <class T>
std::vector<T*> InTemplate(const engine::Component* templateComponent, bool includeInactive) {
    std::vector<T*> out;
    if (templateComponent) CollectRec(templateComponent->gameObject(), includeInactive, out);
    return out;
}

template <class T>
std::vector<T*> InTemplate(GameObject* templateObject, bool includeInactive) {
    std::vector<T*> out;
    if (templateObject) CollectRec(templateObject, includeInactive, out);
    return out;
}

}  // namespace

// ---- start-up and the toggles ------------------------------------------------------------

void Settings::RestoreOptions() {
    GameOptions& o = *renderer->options;
    PreferenceStore& prefs = Prefs();
    o.fourColors = !prefs.HasKey("fourColors") || prefs.GetInt("fourColors") != 0;
    Set4ColorText();
    o.darkMode = prefs.GetInt("darkMode", 0) != 0;
    UpdateForDarkMode();
    o.holdToSkip = prefs.GetInt("holdToSkip", 0) != 0;
    SetHoldToSkipText();
    o.biddingStyle = prefs.GetInt("biddingStyle", 0);
    SetBiddingStyleText();
}

void Settings::Toggle4ColorCards() {
    GameOptions& o = *renderer->options;
    o.fourColors = !o.fourColors;
    Set4ColorText();
    Prefs().SetInt("fourColors", o.fourColors ? 1 : 0);
    Prefs().Save();
}

void Settings::ToggleDarkMode() {
    GameOptions& o = *renderer->options;
    o.darkMode = !o.darkMode;
    UpdateForDarkMode();
    Prefs().SetInt("darkMode", o.darkMode ? 1 : 0);
    Prefs().Save();
}

void Settings::ToggleHoldToSkip() {
    GameOptions& o = *renderer->options;
    o.holdToSkip = !o.holdToSkip;
    SetHoldToSkipText();
    Prefs().SetInt("holdToSkip", o.holdToSkip ? 1 : 0);
    Prefs().Save();
}

void Settings::ToggleBiddingStyle() {
    GameOptions& o = *renderer->options;
    o.biddingStyle = o.biddingStyle == 0 ? 1 : 0;
    SetBiddingStyleText();
    Prefs().SetInt("biddingStyle", o.biddingStyle);
    Prefs().Save();
}

void Settings::Set4ColorText() {
    GameOptions& o = *renderer->options;
    const bool four = o.fourColors;
    SetLabel(fourColorText, four ? "4-Color Cards: On" : "4-Color Cards: Off");
    // The sample keeps the light spade colour in the dark theme too.
    SetLabel(fourColorSuitText, Formatter::GetFormatString(o.SuitHex(0, false), 0) +
                                    Formatter::GetFormatString(o.SuitHex(1, false), 1) +
                                    Formatter::GetFormatString(o.SuitHex(2, false), 2) +
                                    Formatter::GetFormatString(o.SuitHex(3, false), 3));
}

void Settings::SetHoldToSkipText() {
    GameOptions& o = *renderer->options;
    SetLabel(holdToSkipText, o.holdToSkip ? "Hold-To-Skip Mode: On" : "Hold-To-Skip Mode: Off");
}

void Settings::SetBiddingStyleText() {
    GameOptions& o = *renderer->options;
    if (o.biddingStyle == static_cast<int>(BiddingStyle::SAYC))
        SetLabel(biddingStyleText, "Style: Standard American");
    else if (o.biddingStyle == static_cast<int>(BiddingStyle::TWO_OVER_ONE))
        SetLabel(biddingStyleText, "Style: 2-Over-1 Game Forcing");
}

// ---- the theme --------------------------------------------------------------------------

void Settings::UpdateForDarkMode() {
    const PageRenderer& r = *renderer;
    const Navigator& n = *navigator;
    const GameOptions& o = *r.options;
    const bool dark = o.darkMode;
    const engine::Color background = dark ? o.darkModeBackgroundColor : o.lightModeBackgroundColor;
    const engine::Color text = dark ? o.darkModeTextColor : o.lightModeTextColor;
    const engine::Color table = dark ? o.darkModeTableColor : o.lightModeTableColor;
    const engine::ColorBlock& buttonColors = dark ? o.darkModeButtonColorBlock : o.lightModeButtonColorBlock;
    const engine::Color glyph = dark ? o.darkModeButtonGlyphColor : o.lightModeButtonGlyphColor;
    const engine::Color progress = dark ? o.darkModeProgressColor : o.lightModeProgressColor;

    if (darkModeText) darkModeText->SetText(dark ? "Dark Mode: On" : "Dark Mode: Off");
    if (this->background) this->background->color = background;
    for (engine::RichText* t : {r.textTemplate, r.headerTemplate, r.subheaderTemplate})
        if (t) t->color = text;
    if (r.chapterButtonTemplate)
        if (auto* b = r.chapterButtonTemplate->gameObject()->GetComponent<engine::Button>()) b->colors = buttonColors;
    for (auto* t : InTemplate<engine::RichText>(entryScreens->homePageTemplate, false)) t->color = text;
    for (auto* t : InTemplate<engine::RichText>(r.quizTemplate, false)) t->color = {text.r, text.g, text.b, t->color.a};
    for (auto* t : InTemplate<engine::RichText>(r.optionButtonTemplate, false)) t->color = text;
    for (auto* t : InTemplate<engine::RichText>(r.chapterButtonTemplate, false)) t->color = text;
    for (auto* i : InTemplate<engine::Image>(r.chapterButtonTemplate, false))
        if (i->gameObject()->name == "Progress Bar") i->color = progress;
    for (auto* i : InTemplate<engine::Image>(r.dealTemplate, false))
        if (i->gameObject()->name == "Background") i->color = table;
    for (auto* i : InTemplate<engine::Image>(r.handTemplate, true)) {
        if (i->gameObject()->name == "Background") i->color = table;
        if (i->gameObject()->name == "Background Shadow") i->gameObject()->SetActive(!dark);
    }
    for (auto* i : InTemplate<engine::Image>(r.auctionTemplate, true))
        if (i->gameObject()->name == "Auction Shadow") i->gameObject()->SetActive(!dark);
    for (engine::Button* b : {n.homeButton, n.nextButton, n.prevButton})
        if (b) b->colors = buttonColors;
    for (engine::Button* b : {n.prevButton, n.homeButton, n.nextButton})
        for (auto* i : InTemplate<engine::Image>(b, true)) {
            const std::string& name = i->gameObject()->name;
            if (name == "Prev Arrow" || name == "Home Icon" || name == "Next Arrow") i->color = glyph;
        }
    ThemeTheRest(background, text, buttonColors);
}

void Settings::ThemeTheRest(const engine::Color& background, const engine::Color& text,
                            const engine::ColorBlock& buttonColors) {
    const PageRenderer& r = *renderer;
    const bool dark = r.options->darkMode;
    const engine::Color face = buttonColors.normalColor;
    // Secondary text (hints) is the text colour, a little faded: it keeps 4.5:1 on either face.
    const engine::Color muted{text.r, text.g, text.b, 0.78f};
    if (navBar) navBar->color = background;

    // Panels: their background, their rows' faces and every label on them.
    for (engine::Image* panel : {menuPanel ? menuPanel->menu : nullptr, menuPanel ? menuPanel->credits : nullptr}) {
        if (!panel) continue;
        panel->color = background;
        // The rows, not the see-through close control in the panel's bar.
        for (auto* b : InTemplate<engine::Button>(panel, true))
            if (b->targetGraphic && b->gameObject()->name != "Close Button") b->colors = buttonColors;
        for (auto* t : InTemplate<engine::RichText>(panel, true)) {
            // The bars keep their white titles; the suit sample keeps its own colours on its chip.
            const std::string& name = t->gameObject()->name;
            if (name != "Title" && name != "Suit Sample") t->color = text;
        }
    }

    if (r.glossaryPane && r.glossaryPane->titleText) {
        engine::GameObject* card = r.glossaryPane->titleText->gameObject()->parent();
        if (auto* image = card->GetComponent<engine::Image>()) image->color = face;
        for (auto* t : InTemplate<engine::RichText>(card, true))
            t->color = t->gameObject()->name == "Glossary Hint" ? muted : text;
    }

    for (auto* b : InTemplate<engine::Button>(entryScreens->homePageTemplate, false)) b->colors = buttonColors;

    if (engine::GameObject* auction = r.auctionTemplate) {
        for (auto* i : InTemplate<engine::Image>(auction, true))
            if (i->gameObject()->name == "Auction Panel") i->color = face;
        if (auto* a = auction->GetComponent<Auction>()) {
            a->nonVulnerableColor = dark ? engine::Color{0.255f, 0.27f, 0.29f, 1} : engine::Color{0.94f, 0.94f, 0.92f, 1};
            a->nonVulnerableTextColor = text;
            for (engine::Image* seat : {a->westBackground, a->northBackground, a->eastBackground, a->southBackground})
                if (seat) {
                    seat->color = a->nonVulnerableColor;
                    if (auto* letter = seat->gameObject()->GetComponentInChildren<engine::RichText>()) letter->color = text;
                }
        }
    }
    if (r.callTemplate) r.callTemplate->color = text;
    // The table's contract and score boxes: the theme's face and text; their suits take the
    // theme's palette when the deal formats them.
    for (auto* i : InTemplate<engine::Image>(r.dealTemplate, true)) {
        const std::string& name = i->gameObject()->name;
        if (name == "Contract Box" || name == "Score Box") i->color = dark ? face : engine::Color{0.98f, 0.98f, 0.97f, 1};
    }
    for (auto* t : InTemplate<engine::RichText>(r.dealTemplate, true)) {
        const std::string& name = t->gameObject()->name;
        if (name == "Contract Text" || name == "Score Text") t->color = text;
    }

    if (r.handDiagramManager && r.handDiagramManager->handDiagramTemplate) {
        HandDiagram* diagram = r.handDiagramManager->handDiagramTemplate;
        if (engine::RichText* comment = diagram->commentText) comment->color = text;
        // The diagram is a card of the page's theme: its face, a rim a step lighter or
        // darker, the hands in the text colour (their suits follow in GetSuitGlyphText).
        for (auto* i : InTemplate<engine::Image>(diagram, true)) {
            const std::string& name = i->gameObject()->name;
            if (name == "Card") i->color = dark ? face : engine::Color{1, 1, 1, 1};
            else if (name == "Border")
                i->color = dark ? engine::Color{0.30f, 0.32f, 0.35f, 1} : engine::Color{0.80f, 0.82f, 0.85f, 1};
            else if (name == "Prev Arrow" || name == "Next Arrow")
                i->color = dark ? r.options->darkModeButtonGlyphColor : r.options->lightModeButtonGlyphColor;
        }
        for (engine::RichText* hand : {diagram->northText, diagram->eastText, diagram->southText, diagram->westText})
            if (hand) hand->color = dark ? text : engine::Color{0, 0, 0, 1};
        // The step buttons sit on the card: a face a shade off it in either theme.
        engine::ColorBlock steps = buttonColors;
        steps.normalColor = dark ? engine::Color{0.24f, 0.25f, 0.28f, 1} : engine::Color{0.925f, 0.935f, 0.945f, 1};
        steps.disabledColor = {steps.normalColor.r, steps.normalColor.g, steps.normalColor.b, 0.45f};
        for (engine::Button* b : {diagram->prevButton, diagram->nextButton})
            if (b) b->colors = steps;
    }
}

void Settings::RemapReferences(const engine::RefRemap& r) {
    r.Fix(background), r.Fix(fourColorText), r.Fix(fourColorSuitText), r.Fix(darkModeText), r.Fix(holdToSkipText);
    r.Fix(biddingStyleText), r.Fix(navBar);
}
