// RectTransform: placement of a UI object inside its parent's rectangle, as in common 2D UI
// layers. Coordinates are canvas units with y pointing up. The parent's rect has its origin
// at the parent's pivot. Anchors are fractions of the parent's rect; sizeDelta is added to
// the anchored span; anchoredPosition moves the pivot from its anchor reference point.
#pragma once
#include "engine/Math.h"

namespace engine {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Own rect in the parent's space (origin at the parent's pivot), given the parent's rect.
    Rect RectInParent(const Rect& parentRect) const;
    // Pivot position in the parent's space.
    Vec2 LocalPosition(const Rect& parentRect) const;
    // Sets anchoredPosition so that the pivot lands at p in the parent's space.
    void SetLocalPosition(Vec2 p, const Rect& parentRect);
    // Own rect in own space (origin at the pivot).
    Rect LocalRect(const Rect& parentRect) const;
    Vec2 Size(const Rect& parentRect) const;

    // Convenience setters.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void StretchFull() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }
};

}  // namespace engine
