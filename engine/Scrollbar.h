// Scrollbar: value 0..1 (1 is the top for a bottom-to-top bar) and the handle drawn in it.
#pragma once
#include <functional>
#include <vector>
#include "engine/Component.h"

namespace engine {

class Scrollbar : public Component {
    DOVRETH_COMPONENT(Scrollbar)
public:
    float value = 1.0f;
    float size = 1.0f;            // visible fraction, set by the scroll view
    GameObject* handle = nullptr; // its rect is placed from value and size
    std::function<void(float)> onValueChanged;
    void SetValue(float v);
    void Update() override;
    void RemapReferences(const RefRemap& r) override { r.Fix(handle); }
    void Dump(JsonWriter& w) const override;
};

}  // namespace engine
