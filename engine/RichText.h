// RichText: a label showing the rich-text tag language (see RichTextLayout.h).
#pragma once
#include <optional>
#include <string>
#include "engine/Graphic.h"
#include "engine/RichTextLayout.h"

namespace engine {

class RichText : public Graphic {
    DOVRETH_COMPONENT(RichText)
public:
    RichText* AsRichText() final { return this; }
    RichText() { raycastTarget = false; }
    RichText(const RichText& o) = default;

    const std::string& text() const { return layout_.markup(); }
    void SetText(const std::string& markup) { layout_.SetMarkup(markup); }
    // Plain shown text: tags removed, suit sprites as their symbols.
    const std::string& plain() { return layout_.Plain(); }

    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float size) { style_.fontSize = size; }
    TextAlign alignment() const { return style_.align; }
    void SetAlignment(TextAlign a) { style_.align = a; }
    TextVAlign verticalAlignment() const { return style_.valign; }
    void SetVerticalAlignment(TextVAlign v) { style_.valign = v; }
    // Inner margins (left, right, top, bottom) between the label's box and its text.
    float marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    // Magnifies the drawn text as a transform's scale would: the text is laid out in a box
    // 1/scale the size of the label's and drawn scale times larger. Font sizes stay as set.
    float scale = 1.0f;
    // Below 1: a single-line label whose text is wider than its box is drawn smaller, down
    // to this share of its size, so a long title stays inside its box instead of running
    // into its neighbours. What is still too wide after that is cut at the box's edges.
    float minFitScale = 1.0f;
    TextStyle& style() { return style_; }
    const TextStyle& style() const { return style_; }

    // Height of the text wrapped at width (layout groups ask this).
    float PreferredHeight(float width);
    float PreferredWidth();
    // The link under a canvas point (top-left origin, y down), or none.
    std::optional<LinkHit> LinkAtCanvasPoint(Vec2 canvasPoint);
    // Canvas rect (top-left origin, y down) of the first occurrence of needle in the plain text.
    std::optional<Rect> FindPlainCanvasRect(const std::string& needle);
    // Canvas rect (top-left origin, y down) of the glyphs as drawn, shrink-to-fit included;
    // none when nothing would be drawn.
    std::optional<Rect> InkCanvasRect();

    void Draw(cairo_t* cr, float w, float h) override;
    // Makes the glyphs Draw would paint in a box w units wide at ppu pixels a unit, painting
    // nothing (see RichTextLayout::WarmGlyphs). Returns whether it had any to make.
    bool WarmGlyphs(float ppu, float w);
    void HashDrawState(StateHash& h) const override;
    Rect DrawBounds(float w, float h) override;
    void Dump(JsonWriter& w) const override;

private:
    void Sync(float w);
    // The scale Draw uses in a box w units wide (a title too wide for its box shrinks).
    float FittedScale(float w);
    Rect Inner(const Rect& canvasRect) const;
    TextStyle style_;
    mutable RichTextLayout layout_;
};

}  // namespace engine
