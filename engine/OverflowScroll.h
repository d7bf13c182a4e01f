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
    // Scrolls, over the next few frames, just far enough that bottom's lower edge comes into
    // view, but never so far that top's upper edge leaves it: what a reader has just made
    // appear (a quiz's verdict and explanation) is brought up on screen. Both are objects laid
    // out inside this column; their places are read once this frame's layout has run.
    void Reveal(const GameObject* top, const GameObject* bottom);
    // Reveal on the nearest column above `from` (itself included) that scrolls, if any.
    static void RevealInColumnOf(const GameObject* from, const GameObject* top, const GameObject* bottom);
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
    const GameObject* revealTop_ = nullptr;
    const GameObject* revealBottom_ = nullptr;
    bool revealWaited_ = false;  // a layout has run since Reveal
    bool scrolling_ = false;     // easing towards scrollTarget_
    float scrollTarget_ = 0;
    bool vertical_ = false;
};

}  // namespace engine
