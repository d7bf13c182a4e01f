#include "app/GameOptions.h"
#include "engine/Json.h"

const std::string& GameOptions::SuitHex(int suit, bool dark) const {
    if (!fourColors && suit == 2) suit = 1;
    if (!fourColors && suit == 3) suit = 0;
    switch (suit) {
        case 1: return dark ? darkModeHeartHex : heartHex;
        case 2: return dark ? darkModeDiamondHex : diamondHex;
        case 3: return dark ? darkModeClubHex : clubHex;
        default: return dark ? darkModeSpadeHex : spadeHex;
    }
}

void GameOptions::Dump(engine::JsonWriter& w) const {
    w.Key("fourColors").Bool(fourColors);
    w.Key("darkMode").Bool(darkMode);
    w.Key("holdToSkip").Bool(holdToSkip);
    w.Key("biddingStyle").Int(biddingStyle);
}
