// Slider: a value between minValue and maxValue, shown as a filled track with a knob.
#pragma once
#include <functional>
#include <vector>
#include "engine/Component.h"

namespace engine {

class Slider : public Component {
    DOVRETH_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    GameObject* fillRect = nullptr;    // stretched from the left to the value
    GameObject* handleRect = nullptr;  // centred on the value
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);  // clamps; calls the listeners when it changed
    void Update() override;
    void RemapReferences(const RefRemap& r) override { r.Fix(fillRect); r.Fix(handleRect); }
    void Dump(JsonWriter& w) const override;
    bool HandlesPointer() const override { return interactable; }
    bool HandlesDrag() const override { return interactable; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void SetFromCanvasX(float x);
    float value_ = 0;
};

}  // namespace engine
