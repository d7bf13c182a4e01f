#include "engine/OverflowScroll.h"
#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/VerticalLayoutGroup.h"

namespace engine {

VerticalLayoutGroup* OverflowScroll::Group() const { return gameObject()->GetComponent<VerticalLayoutGroup>(); }

float OverflowScroll::MaxOffset() const {
    VerticalLayoutGroup* g = Group();
    if (!g) return 0;
    Vec2 size = gameObject()->Size();
    return std::max(0.0f, g->PreferredHeight(size.x) - size.y);
}

void OverflowScroll::Update() {
    VerticalLayoutGroup* g = Group();
    if (!g) return;
    auto kids = LayoutChildren(gameObject());
    const GameObject* first = kids.empty() ? nullptr : kids.front();
    if (first != firstChild_) {
        firstChild_ = first;
        g->scrollOffset = 0;
    }
    g->scrollOffset = std::clamp(g->scrollOffset, 0.0f, MaxOffset());
}

void OverflowScroll::OnBeginDrag(const PointerEventData& e) {
    Vec2 d = e.canvasPos - e.pressCanvasPos;
    vertical_ = std::fabs(d.y) > std::fabs(d.x);
    VerticalLayoutGroup* g = Group();
    startOffset_ = g ? g->scrollOffset : 0;
}

void OverflowScroll::OnDrag(const PointerEventData& e) {
    VerticalLayoutGroup* g = Group();
    if (!vertical_ || !g) return;
    g->scrollOffset = std::clamp(startOffset_ + (e.pressCanvasPos.y - e.canvasPos.y), 0.0f, MaxOffset());
}

void OverflowScroll::OnEndDrag(const PointerEventData&) { vertical_ = false; }

void OverflowScroll::Dump(JsonWriter& w) const {
    VerticalLayoutGroup* g = Group();
    w.Key("scrollOffset").Float(g ? g->scrollOffset : 0);
}

}  // namespace engine
