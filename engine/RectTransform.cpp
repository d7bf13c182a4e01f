#include "engine/RectTransform.h"

namespace engine {

Vec2 RectTransform::Size(const Rect& p) const {
    return {(anchorMax.x - anchorMin.x) * p.w + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.h + sizeDelta.y};
}

Vec2 RectTransform::LocalPosition(const Rect& p) const {
    // The anchor reference point is the pivot-weighted point of the anchor box.
    float aMinX = p.x + anchorMin.x * p.w, aMaxX = p.x + anchorMax.x * p.w;
    float aMinY = p.y + anchorMin.y * p.h, aMaxY = p.y + anchorMax.y * p.h;
    return {aMinX + (aMaxX - aMinX) * pivot.x + anchoredPosition.x,
            aMinY + (aMaxY - aMinY) * pivot.y + anchoredPosition.y};
}

void RectTransform::SetLocalPosition(Vec2 target, const Rect& p) {
    Vec2 current = LocalPosition(p);
    anchoredPosition.x += target.x - current.x;
    anchoredPosition.y += target.y - current.y;
}

Rect RectTransform::LocalRect(const Rect& p) const {
    Vec2 s = Size(p);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::RectInParent(const Rect& p) const {
    Vec2 pos = LocalPosition(p);
    Rect r = LocalRect(p);
    return {pos.x + r.x, pos.y + r.y, r.w, r.h};
}

}  // namespace engine
