// VerticalLayoutGroup: stacks children top to bottom in sibling order.
#pragma once
#include "engine/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
    DOVRETH_COMPONENT(VerticalLayoutGroup)
public:
    bool childControlWidth = true;    // children take the content width
    bool childControlHeight = true;   // children take their preferred height
    float scrollOffset = 0;           // units the children are moved up (see OverflowScroll)
    float PreferredHeight(float width) override;
    void SetLayout() override;
};

}  // namespace engine
