#include "app/SpriteManager.h"

void SpriteManager::LoadDefaultSprites() {
    auto load = [](char suit) {
        std::vector<const engine::Sprite*> faces;
        for (int offset = 0; offset < 13; ++offset)
            faces.push_back(engine::SpriteRegistry::Find(std::string("card/") + suit + std::to_string(offset)));
        return faces;
    };
    spadesSmall = load('S');
    heartsSmall = load('H');
    diamondsSmall = load('D');
    clubsSmall = load('C');
    inactiveButton = engine::SpriteRegistry::Find("quiz/inactive");
    activeButton = engine::SpriteRegistry::Find("quiz/active");
}
