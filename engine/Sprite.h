// Sprites: named artwork drawn with Cairo in code, so it is crisp at any pixel scale.
// A sprite draws itself into a w x h box (cairo user space, origin top-left, y down) and
// decides how the tint applies (most fill their shape with it). The renderer caches the
// result per pixel size and tint, so drawing code may be as detailed as it likes.
#pragma once
#include <functional>
#include <string>
#include "engine/Math.h"

typedef struct _cairo cairo_t;

namespace engine {

struct Sprite {
    std::string name;
    std::function<void(cairo_t* cr, double w, double h, const Color& tint)> draw;
    // Above 0: the sprite is a nine-slice. In any box at least 2 * slice units each way,
    // what it draws is its four slice x slice corners, edges that repeat one row or column
    // along their length, and a centre of one colour. The renderer then rasterises one small
    // box and stretches it, instead of one raster per size (panels, shadows).
    float slice = 0;
    // At 0 or above: with an opaque tint, what it draws covers the box wholly but for its
    // four corner squares of this many units (a rounded panel's corners), so the scene need
    // not paint what lies under the rest.
    float opaqueInset = -1;
};

// Process-wide registry; sprites live as long as the program.
class SpriteRegistry {
public:
    static const Sprite* Register(Sprite sprite);  // replaces a sprite of the same name
    static const Sprite* Find(const std::string& name);  // nullptr when unknown
    // The rich-text sprite sheet: index i of "<sprite=i>" names the sprite "text/i".
    static const Sprite* TextSprite(int index) { return Find("text/" + std::to_string(index)); }
};

}  // namespace engine
