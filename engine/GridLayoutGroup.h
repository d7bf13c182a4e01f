// GridLayoutGroup: fills cells of cellSize row by row, constraintCount columns. With
// flexibleCellHeight each row is as tall as its tallest child wants (long options wrap);
// with fitWidth the cell width is the content width shared by the columns.
#pragma once
#include "engine/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    DOVRETH_COMPONENT(GridLayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    int constraintCount = 4;
    bool fitWidth = false;
    bool flexibleCellHeight = false;
    float PreferredHeight(float width) override;
    void SetLayout() override;
    void Dump(JsonWriter& w) const override;

private:
    float CellWidth(float width) const;
};

}  // namespace engine
