// Mask: clips the drawing and hit-testing of its object's descendants to its rect.
#pragma once
#include "engine/Component.h"

namespace engine {

class Mask : public Component {
    DOVRETH_COMPONENT(Mask)
public:
    Mask* AsMask() final { return this; }
};

}  // namespace engine
