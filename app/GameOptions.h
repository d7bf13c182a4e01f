// GameOptions: the four user options and every colour of the two themes. The scene sets the
// colours; the options start from the saved state.
#pragma once
#include <string>
#include "engine/Button.h"
#include "engine/Component.h"

enum class BiddingStyle : int { SAYC = 0, TWO_OVER_ONE = 1 };

class GameOptions : public engine::Component {
    DOVRETH_COMPONENT(GameOptions)
public:
    bool fourColors = true;
    bool darkMode = false;
    bool holdToSkip = false;
    int biddingStyle = 0;  // a BiddingStyle value; kept as stored, so unknown values survive

    // Card-face suit colours.
    engine::Color spadeColor{0, 0, 0, 1};
    engine::Color heartColor{0.878f, 0, 0, 1};
    engine::Color diamondColor{0.722f, 0.290f, 0.0f, 1};
    engine::Color clubColor{0.102f, 0.498f, 0.216f, 1};
    // Rich-text suit colours.
    std::string spadeHex = "#000000";
    std::string darkModeSpadeHex = "#F0F0F0";
    std::string heartHex = "#E00000";
    std::string diamondHex = "#B84A00";
    std::string clubHex = "#1A7F37";
    // Rich text on the dark background: the light colours lose their contrast there.
    std::string darkModeHeartHex = "#FF6B6B";
    std::string darkModeDiamondHex = "#FF8C42";
    std::string darkModeClubHex = "#3CC46A";
    // The rich-text colour of a suit (0 spades, 1 hearts, 2 diamonds, 3 clubs; anything else
    // counts as spades) in the light or the dark palette. With two colours, diamonds take the
    // hearts' and clubs the spades'.
    const std::string& SuitHex(int suit, bool dark) const;

    engine::Color lightModeBackgroundColor{0.969f, 0.961f, 0.941f, 1};
    engine::Color darkModeBackgroundColor{0.071f, 0.078f, 0.086f, 1};
    engine::Color lightModeTextColor{0.118f, 0.137f, 0.157f, 1};
    engine::Color darkModeTextColor{0.910f, 0.902f, 0.890f, 1};
    engine::Color lightModeTableColor{0.122f, 0.420f, 0.263f, 1};
    engine::Color darkModeTableColor{0.078f, 0.271f, 0.173f, 1};
    engine::ColorBlock lightModeButtonColorBlock;
    engine::ColorBlock darkModeButtonColorBlock;
    engine::Color lightModeButtonGlyphColor{0.286f, 0.286f, 0.286f, 1};
    engine::Color darkModeButtonGlyphColor{0.85f, 0.85f, 0.85f, 1};
    engine::Color lightModeProgressColor{0.188f, 0.569f, 0.251f, 1};
    engine::Color darkModeProgressColor{0.3f, 0.72f, 0.4f, 1};
    // Marks what can be tapped inside text: the underline of glossary links.
    engine::Color lightModeAccentColor{0.180f, 0.490f, 0.196f, 1};
    engine::Color darkModeAccentColor{0.40f, 0.78f, 0.49f, 1};

    void Dump(engine::JsonWriter& w) const override;
};
