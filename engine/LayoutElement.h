// LayoutElement: overrides how a layout group sizes this object.
#pragma once
#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
    DOVRETH_COMPONENT(LayoutElement)
public:
    LayoutElement* AsLayoutElement() final { return this; }
    float minHeight = -1;       // < 0: not set
    float preferredHeight = -1; // < 0: not set
    float flexibleHeight = 0;   // > 0: takes a share of a vertical group's leftover height
    bool ignoreLayout = false;
    void Dump(JsonWriter& w) const override;
};

}  // namespace engine
