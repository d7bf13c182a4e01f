// Graphic: a component that draws into its object's rect and can be hit by the pointer.
#pragma once
#include "engine/Component.h"

typedef struct _cairo cairo_t;

namespace engine {

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Color color;
    // A colour that a Button multiplies in for its state (normal, pressed, disabled, ...).
    Color stateTint;
    bool raycastTarget = true;
    // Draws into a box of w x h units whose top-left is cairo's origin (y down).
    virtual void Draw(cairo_t* cr, float w, float h) = 0;
    Color EffectiveColor() const { return color * stateTint; }
};

}  // namespace engine
