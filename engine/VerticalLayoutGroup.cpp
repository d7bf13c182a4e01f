#include "engine/VerticalLayoutGroup.h"
#include "engine/GameObject.h"
#include "engine/LayoutPlacement.h"

namespace engine {

float VerticalLayoutGroup::PreferredHeight(float width) {
    float inner = width - padding.left - padding.right;
    auto kids = LayoutChildren(gameObject());
    float h = padding.top + padding.bottom;
    for (size_t i = 0; i < kids.size(); ++i) {
        h += childControlHeight ? PreferredHeightOf(kids[i], childControlWidth ? inner : kids[i]->Size().x)
                                : kids[i]->Size().y;
        if (i + 1 < kids.size()) h += spacing;
    }
    return h;
}

void VerticalLayoutGroup::SetLayout() {
    Vec2 size = gameObject()->Size();
    float inner = size.x - padding.left - padding.right;
    float y = padding.top;
    for (GameObject* ch : LayoutChildren(gameObject())) {
        float w = childControlWidth ? inner : ch->Size().x;
        float h = childControlHeight ? PreferredHeightOf(ch, w) : ch->Size().y;
        float x = padding.left;
        if (childAlignment != ChildAlignment::UpperLeft) x += (inner - w) / 2;
        PlaceChild(ch, x, y, w, h);
        y += h + spacing;
    }
}

}  // namespace engine
