#include "engine/Slider.h"
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"

namespace engine {

void Slider::SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    auto listeners = onValueChanged;
    for (auto& l : listeners) Scene::Guard("Slider", [&] { l(v); });
}

void Slider::Update() {
    float span = maxValue - minValue;
    float t = span > 0 ? (value_ - minValue) / span : 0;
    if (fillRect) {
        fillRect->rect.anchorMin = {0, 0};
        fillRect->rect.anchorMax = {t, 1};
        fillRect->rect.sizeDelta = {0, 0};
        fillRect->rect.anchoredPosition = {0, 0};
    }
    if (handleRect) {
        handleRect->rect.anchorMin = {t, 0.5f};
        handleRect->rect.anchorMax = {t, 0.5f};
        handleRect->rect.anchoredPosition = {0, 0};
    }
}

void Slider::SetFromCanvasX(float x) {
    Rect wr = gameObject()->WorldRect();
    float left = wr.x + Scene::kCanvasWidth / 2;
    float t = wr.w > 0 ? (x - left) / wr.w : 0;
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromCanvasX(e.canvasPos.x); }
void Slider::OnDrag(const PointerEventData& e) { SetFromCanvasX(e.canvasPos.x); }

void Slider::Dump(JsonWriter& w) const { w.Key("value").Float(value_); }

}  // namespace engine
