#include "engine/Image.h"
#include <algorithm>
#include <cairo.h>
#include "engine/Json.h"
#include "engine/SpriteCache.h"

namespace engine {

void Image::Draw(cairo_t* cr, float w, float h) {
    Color c = EffectiveColor();
    if (c.a <= 0) return;
    if (filled) {
        float f = fillAmount < 0 ? 0 : (fillAmount > 1 ? 1 : fillAmount);
        if (f <= 0) return;
        cairo_rectangle(cr, 0, 0, w * f, h);
        cairo_clip(cr);
    }
    if (sprite) {
        SpriteCache::Paint(cr, sprite, w, h, c);
        return;
    }
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

Rect Image::OpaqueRect(float w, float h) const {
    if (EffectiveColor().a < 1) return {};
    float inset = 0;
    if (sprite) {
        if (sprite->opaqueInset < 0) return {};
        inset = sprite->opaqueInset;
    }
    // Only the corner squares may show through: of the two bands that cross the box between
    // them, the larger. Along a panel's long side it hides the inner part of the shadow
    // under it.
    const float right = filled ? std::min(w, w * std::clamp(fillAmount, 0.0f, 1.0f)) : w;
    const Rect wide{0, inset, right, h - 2 * inset};
    const Rect tall{inset, 0, std::min(right, w - inset) - inset, h};
    const bool wideOk = wide.w > 0 && wide.h > 0, tallOk = tall.w > 0 && tall.h > 0;
    if (!wideOk && !tallOk) return {};
    if (!tallOk) return wide;
    if (!wideOk) return tall;
    return wide.w * wide.h >= tall.w * tall.h ? wide : tall;
}

void Image::HashDrawState(StateHash& h) const { h.Add(sprite).Add(filled).Add(fillAmount); }

void Image::Dump(JsonWriter& w) const {
    w.Key("color").BeginArray().Float(color.r).Float(color.g).Float(color.b).Float(color.a).EndArray();
    w.Key("fill").Float(fillAmount);
    w.Key("sprite");
    if (sprite)
        w.String(sprite->name);
    else
        w.Null();
}

}  // namespace engine
