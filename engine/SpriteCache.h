// SpriteCache: sprites rasterised once per pixel size and tint colour. Drawing a sprite from
// code every frame would cost far more than painting a cached surface.
#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class SpriteCache {
public:
    // Paints sprite into the w x h unit box at the current cairo origin, tinted, with alpha
    // taken from tint.a (the cached raster is made at full opacity).
    static void Paint(cairo_t* cr, const Sprite* sprite, float w, float h, const Color& tint);
    static void Clear();
    static size_t Size();
};

}  // namespace engine
