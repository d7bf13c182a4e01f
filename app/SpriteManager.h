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
};
