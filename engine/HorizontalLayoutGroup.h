// HorizontalLayoutGroup: places children left to right; with childForceExpandWidth the
// content width is shared equally.
#pragma once
#include "engine/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
    DOVRETH_COMPONENT(HorizontalLayoutGroup)
public:
    bool childForceExpandWidth = true;
    bool childControlHeight = true;   // children take the content height
    float PreferredHeight(float width) override;
    void SetLayout() override;
};

}  // namespace engine
