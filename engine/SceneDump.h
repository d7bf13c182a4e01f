// SceneDump: the whole scene tree as one JSON document, inactive objects included.
#pragma once
#include <string>

namespace engine {

class Scene;

class SceneDump {
public:
    static std::string ToJson(Scene& scene, bool pretty = true);
};

}  // namespace engine
