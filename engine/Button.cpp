#include "engine/Button.h"
#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Json.h"
#include "engine/Scene.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic && gameObject()) targetGraphic = gameObject()->GetComponent<Graphic>();
}

Color Button::StateColor() const {
    const Color& c = !interactable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    return {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)};
}

void Button::Update() {
    if (!targetGraphic) return;
    Color want = StateColor();
    float dt = Scene::Current() ? Scene::Current()->deltaTime : 0;
    if (firstUpdate_ || colors.fadeDuration <= 0) {
        firstUpdate_ = false;
        shownTint_ = fadeTo_ = want;
        fadeTime_ = colors.fadeDuration;
    } else {
        if (!(want == fadeTo_)) {
            fadeFrom_ = shownTint_;
            fadeTo_ = want;
            fadeTime_ = 0;
        }
        fadeTime_ = std::min(colors.fadeDuration, fadeTime_ + dt);
        float t = fadeTime_ / colors.fadeDuration;
        // Until the fade ends the window must not sleep: it would stop half faded.
        if (t < 1 && Scene::Current()) Scene::Current()->KeepAnimating();
        shownTint_ = {fadeFrom_.r + (fadeTo_.r - fadeFrom_.r) * t, fadeFrom_.g + (fadeTo_.g - fadeFrom_.g) * t,
                      fadeFrom_.b + (fadeTo_.b - fadeFrom_.b) * t, fadeFrom_.a + (fadeTo_.a - fadeFrom_.a) * t};
    }
    targetGraphic->stateTint = shownTint_;
    if (fadeChildren)
        for (auto& child : gameObject()->children())
            if (Graphic* g = child->GetComponent<Graphic>(); g && g != targetGraphic)  // a face of its own keeps its tint
                g->stateTint = {1, 1, 1, shownTint_.a};
}

void Button::Click() {
    if (!interactable) return;
    // Copy: a listener may clear the page this button lives on, or add listeners.
    auto listeners = onClick;
    for (auto& l : listeners) Scene::Guard("Button", [&] { l.call(l.target); });
}

void Button::OnPointerDown(const PointerEventData&) {
    if (interactable) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::RemapReferences(const RefRemap& r) {
    r.Fix(targetGraphic);
    for (auto& l : onClick) r.Fix(l.target);
}

void Button::Dump(JsonWriter& w) const { w.Key("interactable").Bool(interactable); }

}  // namespace engine
