#include "app/SwipeDetector.h"
#include <cmath>
#include "app/GlossaryPane.h"
#include "app/MenuPanel.h"
#include "app/Navigator.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/VerticalLayoutGroup.h"

namespace {

// The column's move lasts one frame: the Controller puts it back at rest before this runs.
void MoveColumn(const Navigator* navigator, float dx) {
    if (!navigator || !navigator->renderer->curPageLayout) return;
    engine::GameObject* column = navigator->renderer->curPageLayout->gameObject();
    engine::Vec2 p = column->GetLocalPosition();
    column->SetLocalPosition({p.x + dx, p.y});
}

}  // namespace

void SwipeDetector::Update() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !navigator) return;
    const engine::InputState& input = scene->input();
    const float screenWidth = scene->ViewWidth();
    scalingFactor = scene->ScreenToWorld({1, 0}).x - scene->ScreenToWorld({0, 0}).x;

    // The page lies behind the glossary, the menu and the credits while they are open: a drag
    // there is meant for them (or for nothing), never a page turn out of sight.
    if (OverlayOpen()) {
        touchActive = false;
        return;
    }
    if (animating) {
        const float step = static_cast<float>(std::cos(std::fabs(dxInScreens) * M_PI / 2.1)) * animationSpeed *
                           scene->deltaTime;
        dxInScreens += forwards ? -step : step;
        if (dxInScreens <= -1) {
            navigator->LoadNextPage();
            animating = false;
        } else if (dxInScreens >= 1) {
            navigator->LoadPrevPage();
            animating = false;
        } else {
            MoveColumn(navigator, dxInScreens * screenWidth * scalingFactor);
        }
        return;
    }
    if (!touchActive) {
        // A new press starts from rest: the offset left by the last flip must not make the
        // tap that follows look like the end of a drag (a glossary link would refuse it).
        if (input.pointerDown) dxInScreens = 0;
        if (input.pointerDown && navigator->curPage != 0) {
            touchActive = true;
            startX = input.pointer.x;
            startY = input.pointer.y;
            axis = Axis::UNDECIDED;
        }
        return;
    }
    const float dx = input.pointer.x - startX;
    const float dy = input.pointer.y - startY;
    // The drag's direction is settled once it leaves the tap slop, as a phone does: a drag
    // that is more vertical than horizontal is a scroll, and stays one to its end.
    if (axis == Axis::UNDECIDED && std::hypot(dx, dy) * scalingFactor > axisSlop)
        axis = std::fabs(dy) > std::fabs(dx) ? Axis::VERTICAL : Axis::HORIZONTAL;
    if (axis == Axis::UNDECIDED && input.pointerUp && std::fabs(dy) > std::fabs(dx)) axis = Axis::VERTICAL;
    if (axis == Axis::VERTICAL) {
        if (input.pointerUp) touchActive = false;
        dxInScreens = 0;
        return;
    }
    if (input.pointerUp) {
        MoveColumn(navigator, dx * scalingFactor);
        touchActive = false;
        dxInScreens = dx / screenWidth;
        if (dxInScreens < -flipThresholdInScreens && navigator->curPage != 0) {
            animating = true;
            forwards = true;
        } else if (dxInScreens > flipThresholdInScreens) {
            animating = true;
            forwards = false;
        }
    } else if (input.pointerHeld) {
        dxInScreens = dx / screenWidth;
        MoveColumn(navigator, dx * scalingFactor);
    }
}

bool SwipeDetector::OverlayOpen() const {
    if (Shown(navigator->renderer->glossaryPane)) return true;
    if (glossaryScreen && glossaryScreen->activeInHierarchy()) return true;
    if (!menuPanel) return false;
    if (Shown(menuPanel->credits)) return true;
    // The menu counts from the moment it starts to slide in until it has slid fully out.
    return menuPanel->menuTarget < 1.0f || menuPanel->menuProgress < 1.0f;
}

void SwipeDetector::Dump(engine::JsonWriter& w) const {
    w.Key("touchActive").Bool(touchActive);
    w.Key("animating").Bool(animating);
    w.Key("dxInScreens").Float(dxInScreens);
}
