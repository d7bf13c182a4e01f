/*
 * Creates named child objects under a parent, gives them a rect and attaches image, text or button
 * components. Each maker first stretches its new object over the parent with Fill, so a caller
 * that wants another box sets the rect again afterwards, as MakeGlyph and BarButton do. The makers
 * build on one another: a bar button is a button plus a glyph, and both of those go through
 * MakeImage. Nothing is kept between calls; the parent's tree holds the result.
 */
#include "scene/UiFactory.h"
#include "engine/Sprite.h"

namespace ui {

void Fill(GameObject* o, float left, float right, float top, float bottom) {
    auto& r = o->rect;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 0.5f};
    // With stretched anchors the size is relative to the parent, so insets make it negative. Left
    // 10 and right 30 give a width of the parent's less 40, with the centre moved by -10.
    r.sizeDelta = {-(left + right), -(top + bottom)};
    r.anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void Pin(GameObject* o, float ax, float ay, float w, float h, Vec2 pos) {
    auto& r = o->rect;
    r.anchorMin = r.anchorMax = {ax, ay};
    r.pivot = {ax, ay};
    r.sizeDelta = {w, h};
    r.anchoredPosition = pos;
}

void TopBand(GameObject* o, float height, float offsetFromTop) {
    auto& r = o->rect;
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, height};
    // Y grows upwards, so a distance down from the top edge is negative.
    r.anchoredPosition = {0, -offsetFromTop};
}

void BottomBand(GameObject* o, float height) {
    auto& r = o->rect;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.sizeDelta = {0, height};
    r.anchoredPosition = {0, 0};
}

GameObject* Empty(GameObject* parent, const std::string& name) {
    GameObject* o = parent->AddChild(name);
    Fill(o);
    return o;
}

engine::Image* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, Color color) {
    GameObject* o = parent->AddChild(name);
    Fill(o);
    auto* img = o->AddComponent<engine::Image>();
    // An empty name skips the registry lookup and leaves a plain image without a sprite.
    img->sprite = sprite.empty() ? nullptr : engine::SpriteRegistry::Find(sprite);
    img->color = color;
    return img;
}

engine::RichText* MakeText(GameObject* parent, const std::string& name, const std::string& text, float size,
                           Color color, engine::TextAlign align, bool bold) {
    GameObject* o = parent->AddChild(name);
    Fill(o);
    auto* t = o->AddComponent<engine::RichText>();
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->style().bold = bold;
    t->color = color;
    t->SetText(text);
    return t;
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite, Color face) {
    GameObject* o = parent->AddChild(name);
    Fill(o);
    auto* faceImg = MakeImage(o, name + " Face", sprite, face);
    auto* b = o->AddComponent<engine::Button>();
    b->targetGraphic = faceImg;
    return b;
}

engine::Image* MakeGlyph(GameObject* parent, const std::string& name, const std::string& sprite, Color color,
                         float size) {
    auto* img = MakeImage(parent, name, sprite, color);
    Pin(img->gameObject(), 0.5f, 0.5f, size, size);
    // Keeps the glyph from taking touches meant for the control beneath it.
    img->raycastTarget = false;
    return img;
}

engine::Button* BarButton(GameObject* bar, const std::string& name, float side, const std::string& glyphName,
                          const std::string& sprite, float glyphSize) {
    // Alpha 0 hides the face, so only the glyph shows.
    engine::Button* b = MakeButton(bar, name, "", {1, 1, 1, 0});
    GameObject* o = b->gameObject();
    o->rect.anchorMin = {side, 0};
    o->rect.anchorMax = {side, 1};
    o->rect.pivot = {side, 0.5f};
    o->rect.sizeDelta = {BAR_BUTTON_WIDTH, 0};
    o->rect.anchoredPosition = {0, 0};
    // The glyph sits in the bar's lower, 75-unit band, level with the title.
    engine::Image* glyph = MakeGlyph(o, glyphName, sprite, {1, 1, 1, 1}, glyphSize);
    // Replaces the centre anchor set by MakeGlyph but keeps its size; 37.5 is half of 75.
    glyph->gameObject()->rect.anchorMin = glyph->gameObject()->rect.anchorMax = {0.5f, 0};
    glyph->gameObject()->rect.pivot = {0.5f, 0.5f};
    glyph->gameObject()->rect.anchoredPosition = {0, 37.5f};
    return b;
}

}  // namespace ui
