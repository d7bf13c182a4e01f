#include "engine/RichText.h"
#include <cairo.h>
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Scene.h"

namespace engine {

void RichText::Sync(float w) {
    TextStyle s = style_;
    s.color = EffectiveColor();
    layout_.SetStyle(s);
    layout_.SetWidth(w);
}

float RichText::PreferredHeight(float width) {
    if (layout_.markup().empty()) return 0;  // an empty label takes no room in a column
    float inner = (width - marginLeft - marginRight) / scale;
    Sync(inner);
    return layout_.PreferredHeight(inner) * scale + marginTop + marginBottom;
}

float RichText::PreferredWidth() {
    Sync(gameObject() ? gameObject()->Size().x / scale : 0);
    return layout_.PreferredWidth() * scale;
}

float RichText::FittedScale(float w) {
    float s = scale;
    if (minFitScale < 1.0f && !style_.wrap) {
        Sync((w - marginLeft - marginRight) / s);
        const float natural = layout_.PreferredWidth() * s;
        const float room = w - marginLeft - marginRight;
        if (natural > room && natural > 0) s *= std::max(minFitScale, room / natural);
    }
    return s;
}

void RichText::Draw(cairo_t* cr, float w, float h) {
    float s = FittedScale(w);
    float iw = (w - marginLeft - marginRight) / s, ih = (h - marginTop - marginBottom) / s;
    Sync(iw);
    if (minFitScale < 1.0f) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
    }
    cairo_translate(cr, marginLeft, marginTop);
    cairo_scale(cr, s, s);
    layout_.Draw(cr, iw, ih, 1.0f);
}

bool RichText::WarmGlyphs(float ppu, float w) {
    if (layout_.markup().empty()) return false;
    float s = FittedScale(w);
    Sync((w - marginLeft - marginRight) / s);
    return layout_.WarmGlyphs(static_cast<double>(ppu) * s);
}

void RichText::HashDrawState(StateHash& h) const {
    h.Add(layout_.markup()).Add(style_.fontSize).Add(style_.bold).Add(style_.italic).Add(style_.letterSpacing);
    h.Add(style_.lineSpacing).Add(static_cast<int>(style_.align)).Add(static_cast<int>(style_.valign));
    h.Add(style_.wrap).Add(style_.family).Add(style_.linkMarkColor);
    h.Add(marginLeft).Add(marginRight).Add(marginTop).Add(marginBottom).Add(scale).Add(minFitScale);
}

Rect RichText::DrawBounds(float w, float h) {
    if (layout_.markup().empty()) return {0, 0, 0, 0};
    if (minFitScale < 1.0f) return {0, 0, w, h};  // Draw clips to the box
    float s = FittedScale(w);
    float iw = (w - marginLeft - marginRight) / s, ih = (h - marginTop - marginBottom) / s;
    Sync(iw);
    Rect ink = layout_.InkBounds(iw, ih);
    return {marginLeft + ink.x * s, marginTop + ink.y * s, ink.w * s, ink.h * s};
}

namespace {
// Canvas rect (top-left origin) of an object, from its world rect.
Rect CanvasRectOf(const GameObject* o) {
    Rect wr = o->WorldRect();
    Scene* s = o->scene();
    float ch = s ? s->canvasHeight() : 0;
    return {wr.x + Scene::kCanvasWidth / 2, ch / 2 - (wr.y + wr.h), wr.w, wr.h};
}
}  // namespace

Rect RichText::Inner(const Rect& r) const {
    return {r.x + marginLeft, r.y + marginTop, r.w - marginLeft - marginRight, r.h - marginTop - marginBottom};
}

std::optional<LinkHit> RichText::LinkAtCanvasPoint(Vec2 p) {
    if (!gameObject()) return std::nullopt;
    Rect r = Inner(CanvasRectOf(gameObject()));
    Sync(r.w / scale);
    return layout_.LinkAt({(p.x - r.x) / scale, (p.y - r.y) / scale}, r.w / scale, r.h / scale);
}

std::optional<Rect> RichText::FindPlainCanvasRect(const std::string& needle) {
    if (!gameObject()) return std::nullopt;
    Rect r = Inner(CanvasRectOf(gameObject()));
    Sync(r.w / scale);
    auto local = layout_.FindPlain(needle, r.w / scale, r.h / scale);
    if (!local) return std::nullopt;
    return Rect{local->x * scale + r.x, local->y * scale + r.y, local->w * scale, local->h * scale};
}

std::optional<Rect> RichText::InkCanvasRect() {
    if (!gameObject()) return std::nullopt;
    const Rect box = CanvasRectOf(gameObject());
    const float s = FittedScale(box.w);
    const Rect r = Inner(box);
    Sync(r.w / s);
    auto local = layout_.InkRect(r.w / s, r.h / s);
    if (!local) return std::nullopt;
    Rect ink{local->x * s + r.x, local->y * s + r.y, local->w * s, local->h * s};
    // A shrink-to-fit label cuts what still overflows at its box.
    return minFitScale < 1.0f ? ink.Intersect(box) : ink;
}

void RichText::Dump(JsonWriter& w) const {
    w.Key("text").String(layout_.markup());
    w.Key("plain").String(layout_.Plain());
    w.Key("color").BeginArray().Float(color.r).Float(color.g).Float(color.b).Float(color.a).EndArray();
    w.Key("fontSize").Float(style_.fontSize);
}

}  // namespace engine
