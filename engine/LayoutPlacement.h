// Placing a child inside its group: pinned to the group's top-left, keeping its pivot.
#pragma once
#include "engine/GameObject.h"

namespace engine {

// x, y: offset of the child's top-left corner from the group's top-left (y down), in units.
inline void PlaceChild(GameObject* child, float x, float y, float w, float h) {
    RectTransform& r = child->rect;
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = {w, h};
    r.anchoredPosition = {x + r.pivot.x * w, -(y + (1 - r.pivot.y) * h)};
}

}  // namespace engine
