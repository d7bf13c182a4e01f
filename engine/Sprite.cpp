#include "engine/Sprite.h"
#include <map>
#include <memory>

namespace engine {

namespace {
// Node-based map: pointers to registered sprites stay valid as more are added.
std::map<std::string, std::unique_ptr<Sprite>>& Registry() {
    static std::map<std::string, std::unique_ptr<Sprite>> registry;
    return registry;
}
}  // namespace

const Sprite* SpriteRegistry::Register(Sprite sprite) {
    auto& slot = Registry()[sprite.name];
    if (slot) {
        *slot = std::move(sprite);  // keep the address: images may already point at it
    } else {
        slot = std::make_unique<Sprite>(std::move(sprite));
    }
    return slot.get();
}

const Sprite* SpriteRegistry::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

}  // namespace engine
