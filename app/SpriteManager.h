// SpriteManager: the scene's one holder of shared artwork: small suit sprites for card
// corners and the two states of a quiz option button.
#pragma once
#include <vector>
#include "engine/Component.h"
#include "engine/Sprite.h"

class SpriteManager : public engine::Component {
    DOVRETH_COMPONENT(SpriteManager)
public:
    std::vector<const engine::Sprite*> clubsSmall, diamondsSmall, heartsSmall, spadesSmall;
    const engine::Sprite* inactiveButton = nullptr;
    const engine::Sprite* activeButton = nullptr;

    // Fills the four face arrays (13 each, indexed by rank offset: A 0, 2..9 1..8, T 9, J 10,
    // Q 11, K 12) from the registry's "card/<S|H|D|C><offset>" sprites and the two button looks
    // from "quiz/inactive" and "quiz/active". The scene registers its artwork before this;
    // a name not registered yet leaves a null sprite.
    void LoadDefaultSprites();
};
