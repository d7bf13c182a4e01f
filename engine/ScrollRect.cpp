#include "engine/ScrollRect.h"
#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/Scene.h"
#include "engine/Scrollbar.h"
#include "engine/Json.h"

namespace engine {

namespace {
float ContentHeight(GameObject* content, float width) { return PreferredHeightOf(content, width); }
}  // namespace

float ScrollRect::MaxOffset() const {
    if (!content) return 0;
    GameObject* view = viewport ? viewport : gameObject();
    Vec2 vs = view->Size();
    return std::max(0.0f, ContentHeight(content, vs.x) - vs.y);
}

void ScrollRect::SetNormalizedPosition(float v) {
    scrollOffset = (1 - std::clamp(v, 0.0f, 1.0f)) * MaxOffset();
}

float ScrollRect::NormalizedPosition() const {
    float m = MaxOffset();
    return m <= 0 ? 1.0f : 1 - scrollOffset / m;
}

void ScrollRect::Start() {
    if (verticalScrollbar) {
        // Adopt the value set on the bar before the entries were added.
        SetNormalizedPosition(verticalScrollbar->value);
        verticalScrollbar->onValueChanged = nullptr;
    }
}

void ScrollRect::RemapReferences(const RefRemap& r) {
    r.Fix(content);
    r.Fix(viewport);
    r.Fix(verticalScrollbar);
}

void ScrollRect::PlaceContent() {
    if (!content) return;
    GameObject* view = viewport ? viewport : gameObject();
    Vec2 vs = view->Size();
    float h = ContentHeight(content, vs.x);
    scrollOffset = std::clamp(scrollOffset, 0.0f, std::max(0.0f, h - vs.y));
    RectTransform& r = content->rect;
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, h};
    r.anchoredPosition = {0, scrollOffset};
    if (verticalScrollbar) {
        verticalScrollbar->size = h > 0 ? std::min(1.0f, vs.y / h) : 1.0f;
        verticalScrollbar->value = NormalizedPosition();
    }
}

void ScrollRect::Update() {
    if (dragging_ || std::fabs(velocity_) < 1) {
        velocity_ = dragging_ ? velocity_ : 0;
        return;
    }
    // Fling: keep moving after release, slowing down.
    float dt = Scene::Current() ? Scene::Current()->deltaTime : 0;
    scrollOffset += velocity_ * dt;
    velocity_ *= std::pow(0.05f, dt);
    float m = MaxOffset();
    if (scrollOffset < 0 || scrollOffset > m) {
        scrollOffset = std::clamp(scrollOffset, 0.0f, m);
        velocity_ = 0;
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    dragStartOffset_ = scrollOffset;
    lastDragY_ = e.canvasPos.y;
    velocity_ = 0;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    // Canvas y grows downward; dragging the finger up scrolls further down the content.
    scrollOffset = std::clamp(dragStartOffset_ + (e.pressCanvasPos.y - e.canvasPos.y), 0.0f, MaxOffset());
    float dt = Scene::Current() ? std::max(1e-3f, Scene::Current()->deltaTime) : 1.0f / 60;
    velocity_ = 0.5f * velocity_ + 0.5f * (lastDragY_ - e.canvasPos.y) / dt;
    lastDragY_ = e.canvasPos.y;
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::Dump(JsonWriter& w) const { w.Key("scrollOffset").Float(scrollOffset); }

}  // namespace engine
