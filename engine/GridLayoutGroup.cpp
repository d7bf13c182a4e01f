#include "engine/GridLayoutGroup.h"
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/LayoutPlacement.h"

namespace engine {

float GridLayoutGroup::CellWidth(float width) const {
    int cols = std::max(1, constraintCount);
    if (!fitWidth) return cellSize.x;
    return (width - padding.left - padding.right - cellSpacing.x * (cols - 1)) / cols;
}

float GridLayoutGroup::PreferredHeight(float width) {
    auto kids = LayoutChildren(gameObject());
    int cols = std::max(1, constraintCount);
    float cw = CellWidth(width);
    float h = padding.top + padding.bottom;
    for (size_t row = 0; row * cols < kids.size(); ++row) {
        float rh = cellSize.y;
        if (flexibleCellHeight)
            for (size_t i = row * cols; i < std::min(kids.size(), (row + 1) * cols); ++i)
                rh = std::max(rh, PreferredHeightOf(kids[i], cw));
        if (row > 0) h += cellSpacing.y;
        h += rh;
    }
    return h;
}

void GridLayoutGroup::SetLayout() {
    Vec2 size = gameObject()->Size();
    auto kids = LayoutChildren(gameObject());
    int cols = std::max(1, constraintCount);
    float cw = CellWidth(size.x);
    float rowWidth = cw * cols + cellSpacing.x * (cols - 1);
    float x0 = padding.left;
    if (childAlignment != ChildAlignment::UpperLeft)
        x0 += (size.x - padding.left - padding.right - rowWidth) / 2;
    float y = padding.top;
    for (size_t row = 0; row * cols < kids.size(); ++row) {
        size_t end = std::min(kids.size(), (row + 1) * cols);
        float rh = cellSize.y;
        if (flexibleCellHeight)
            for (size_t i = row * cols; i < end; ++i) rh = std::max(rh, PreferredHeightOf(kids[i], cw));
        for (size_t i = row * cols; i < end; ++i)
            PlaceChild(kids[i], x0 + (i - row * cols) * (cw + cellSpacing.x), y, cw, rh);
        y += rh + cellSpacing.y;
    }
}

void GridLayoutGroup::Dump(JsonWriter& w) const {
    LayoutGroup::Dump(w);
    w.Key("cellSize").BeginArray().Float(cellSize.x).Float(cellSize.y).EndArray();
}

}  // namespace engine
