// OverflowScroll: lets a vertical layout group that holds more than it can show be dragged
// up and down. Only a mostly vertical drag scrolls, so sideways page drags pass by; when the
// group's first child changes (a new page) it returns to the top.
#pragma once
#include "engine/Component.h"

namespace engine {

class VerticalLayoutGroup;

class OverflowScroll : public Component {
    DOVRETH_COMPONENT(OverflowScroll)
public:
    float MaxOffset() const;
    void Update() override;
    void Dump(JsonWriter& w) const override;
    bool HandlesDrag() const override { return true; }
    bool HandlesWheel() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    VerticalLayoutGroup* Group() const;
    const GameObject* firstChild_ = nullptr;
    float startOffset_ = 0;
    bool vertical_ = false;
};

}  // namespace engine
