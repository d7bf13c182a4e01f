#include "engine/LayoutGroup.h"
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/LayoutElement.h"
#include "engine/RichText.h"

namespace engine {

void LayoutGroup::Dump(JsonWriter& w) const {
    w.Key("padding").BeginArray().Float(padding.left).Float(padding.right).Float(padding.top).Float(padding.bottom).EndArray();
    w.Key("spacing").Float(spacing);
}

std::vector<GameObject*> LayoutChildren(GameObject* o) {
    std::vector<GameObject*> out;
    for (auto& ch : o->children()) {
        if (!ch->activeSelf()) continue;
        auto le = ch->GetComponent<LayoutElement>();
        if (le && le->enabled && le->ignoreLayout) continue;
        out.push_back(ch.get());
    }
    return out;
}

float PreferredHeightOf(GameObject* o, float width) {
    auto le = o->GetComponent<LayoutElement>();
    if (le && le->enabled && le->preferredHeight >= 0) return std::max(le->preferredHeight, le->minHeight);
    float h = -1;
    if (auto g = o->GetComponent<LayoutGroup>(); g && g->enabled)
        h = g->PreferredHeight(width);
    else if (auto t = o->GetComponent<RichText>(); t && t->enabled)
        h = t->PreferredHeight(width);
    // A plain object keeps its own height, unless it stretches with its parent: then it has
    // no height of its own and only its minimum counts.
    if (h < 0) h = o->rect.anchorMin.y == o->rect.anchorMax.y ? o->Size().y : 0;
    if (le && le->enabled && le->minHeight >= 0) h = std::max(h, le->minHeight);
    return h;
}

}  // namespace engine
