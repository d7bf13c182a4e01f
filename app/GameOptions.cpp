#include "app/GameOptions.h"
#include "engine/Json.h"

void GameOptions::Dump(engine::JsonWriter& w) const {
    w.Key("fourColors").Bool(fourColors);
    w.Key("darkMode").Bool(darkMode);
    w.Key("holdToSkip").Bool(holdToSkip);
    w.Key("biddingStyle").Int(biddingStyle);
}
