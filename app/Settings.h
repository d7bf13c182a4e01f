// Settings: the menu's four options (4-colour cards, dark mode, hold-to-skip, the bidding
// style), read back at start-up and saved when toggled, with the labels that show them and the
// light or dark theme of the background, the element templates and the navigation buttons.
#pragma once

namespace engine {
struct Color;
struct ColorBlock;
class Image;
class RefRemap;
class RichText;
}  // namespace engine
class EntryScreens;
class MenuPanel;
class Navigator;
class PageRenderer;

class Settings {
public:
    // Scene references: the background and the option labels.
    engine::Image* background = nullptr;
    engine::Image* navBar = nullptr;  // the strip behind the page buttons
    engine::RichText* fourColorText = nullptr;
    engine::RichText* fourColorSuitText = nullptr;
    engine::RichText* darkModeText = nullptr;
    engine::RichText* holdToSkipText = nullptr;
    engine::RichText* biddingStyleText = nullptr;

    // Set by the Controller: the rooms whose options, templates and buttons the theme colours.
    PageRenderer* renderer = nullptr;
    const EntryScreens* entryScreens = nullptr;
    const Navigator* navigator = nullptr;
    const MenuPanel* menuPanel = nullptr;

    // Reads the four options from the preference store and brings labels and theme in line.
    void RestoreOptions();
    // Each toggle flips its option, updates its label (and the theme) and saves it; the
    // caller rebuilds the screen where the option changes what a page shows.
    void Toggle4ColorCards();
    void ToggleDarkMode();
    void ToggleHoldToSkip();
    void ToggleBiddingStyle();
    void Set4ColorText();
    // The theme's steps for the templates, the background and the page buttons, then the same
    // for everything else a reader sees: the bar behind the page buttons, the menu and the
    // credits, the glossary card, the home screen's choices, the auction's panel and seats,
    // and the comments of hand diagrams.
    void UpdateForDarkMode();
    void SetHoldToSkipText();
    void SetBiddingStyleText();

    void RemapReferences(const engine::RefRemap& r);

private:
    // UpdateForDarkMode's further steps.
    void ThemeTheRest(const engine::Color& background, const engine::Color& text, const engine::ColorBlock& buttonColors);
};
