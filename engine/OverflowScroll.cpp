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
        revealTop_ = revealBottom_ = nullptr;
        scrolling_ = false;
    }
    const float maxOffset = MaxOffset();
    if (revealBottom_ && (revealBottom_->destroyed() || (revealTop_ && revealTop_->destroyed())))
        revealTop_ = revealBottom_ = nullptr;
    if (revealBottom_ && !revealWaited_) {
        revealWaited_ = true;  // this frame's layout places them
    } else if (revealBottom_) {
        // Last frame's layout placed the objects; world y grows upwards.
        const Rect view = gameObject()->WorldRect();
        const Rect bottom = revealBottom_->WorldRect();
        const float margin = 24;
        float down = view.y + margin - bottom.y;  // how far the lower edge sits below the view
        if (revealTop_) {
            const Rect top = revealTop_->WorldRect();
            down = std::min(down, view.y + view.h - margin - (top.y + top.h));
        }
        if (down > 0) {
            scrollTarget_ = std::min(maxOffset, g->scrollOffset + down);
            scrolling_ = true;
        }
        revealTop_ = revealBottom_ = nullptr;
    }
    if (scrolling_) {
        // A quick ease-out: a third of the way each frame, then the last bit at once.
        const float step = (scrollTarget_ - g->scrollOffset) / 3;
        if (std::fabs(step) < 1) {
            g->scrollOffset = scrollTarget_;
            scrolling_ = false;
        } else {
            g->scrollOffset += step;
        }
    }
    g->scrollOffset = std::clamp(g->scrollOffset, 0.0f, maxOffset);
}

void OverflowScroll::RevealInColumnOf(const GameObject* from, const GameObject* top, const GameObject* bottom) {
    for (const GameObject* o = from; o; o = o->parent())
        if (auto* scroll = o->GetComponent<OverflowScroll>()) return scroll->Reveal(top, bottom);
}

void OverflowScroll::Reveal(const GameObject* top, const GameObject* bottom) {
    revealTop_ = top;
    revealBottom_ = bottom;
    revealWaited_ = false;
}

void OverflowScroll::OnBeginDrag(const PointerEventData& e) {
    scrolling_ = false;  // the finger takes over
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
