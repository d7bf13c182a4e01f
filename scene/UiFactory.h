// Small builders for scene objects, so the scene files read as layout, not plumbing.
#pragma once
#include <string>
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RichText.h"

namespace ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Anchors: fill the parent with insets (left, right, top, bottom) in units.
void Fill(GameObject* o, float left = 0, float right = 0, float top = 0, float bottom = 0);
// A box of size (w, h) pinned at anchor (ax, ay) of the parent, with its pivot there, offset by pos.
void Pin(GameObject* o, float ax, float ay, float w, float h, Vec2 pos = {0, 0});
// Stretches across the parent's width at the top (or bottom) with the given height.
void TopBand(GameObject* o, float height, float offsetFromTop = 0);
void BottomBand(GameObject* o, float height);

GameObject* Empty(GameObject* parent, const std::string& name);
engine::Image* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, Color color);
engine::RichText* MakeText(GameObject* parent, const std::string& name, const std::string& text, float size,
                           Color color, engine::TextAlign align = engine::TextAlign::Left, bool bold = false);
// A button whose face is an image child named name + " Face" (so a shadow can sit beneath it);
// the button's target graphic is that face.
engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite, Color face);
engine::Image* MakeGlyph(GameObject* parent, const std::string& name, const std::string& sprite, Color color,
                         float size);

// A top bar control's width: a thumb's.
constexpr float BAR_BUTTON_WIDTH = 110;
// A control in a top bar: the bar's whole height and a thumb's width, at its left (side 0) or
// right (side 1) end, so it is a full target whichever height the screen gives the bar.
engine::Button* BarButton(GameObject* bar, const std::string& name, float side, const std::string& glyphName,
                          const std::string& sprite, float glyphSize);

}  // namespace ui
