#include "engine/Scrollbar.h"
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Json.h"

namespace engine {

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    value = v;
    if (onValueChanged) onValueChanged(v);
}

void Scrollbar::Update() {
    if (!handle) return;
    // Bottom-to-top: value 1 puts the handle at the top of the track.
    float s = std::clamp(size, 0.05f, 1.0f);
    handle->rect.anchorMin = {0, (1 - s) * value};
    handle->rect.anchorMax = {1, (1 - s) * value + s};
    handle->rect.sizeDelta = {0, 0};
    handle->rect.anchoredPosition = {0, 0};
    handle->SetActive(s < 0.999f);
}

void Scrollbar::Dump(JsonWriter& w) const { w.Key("value").Float(value); }

}  // namespace engine
