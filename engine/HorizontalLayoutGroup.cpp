#include "engine/HorizontalLayoutGroup.h"
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/LayoutPlacement.h"

namespace engine {

float HorizontalLayoutGroup::PreferredHeight(float width) {
    auto kids = LayoutChildren(gameObject());
    float inner = width - padding.left - padding.right;
    float each = kids.empty() ? 0 : (inner - spacing * (kids.size() - 1)) / kids.size();
    float h = 0;
    for (GameObject* ch : kids) h = std::max(h, PreferredHeightOf(ch, childForceExpandWidth ? each : ch->Size().x));
    return h + padding.top + padding.bottom;
}

void HorizontalLayoutGroup::SetLayout() {
    Vec2 size = gameObject()->Size();
    auto kids = LayoutChildren(gameObject());
    if (kids.empty()) return;
    float inner = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float each = (inner - spacing * (kids.size() - 1)) / kids.size();
    float total = 0;
    for (GameObject* ch : kids) total += childForceExpandWidth ? each : ch->Size().x;
    total += spacing * (kids.size() - 1);
    float x = padding.left;
    if (childAlignment != ChildAlignment::UpperLeft) x += (inner - total) / 2;
    for (GameObject* ch : kids) {
        float w = childForceExpandWidth ? each : ch->Size().x;
        float h = childControlHeight ? innerH : ch->Size().y;
        PlaceChild(ch, x, padding.top + (innerH - h) / 2, w, h);
        x += w + spacing;
    }
}

}  // namespace engine
