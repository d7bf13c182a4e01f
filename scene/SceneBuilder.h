// BuildScene: the app's whole scene — managers, background, top bar, the three page columns,
// the navigation bar, the menu, the credits, the glossary overlay and the element templates —
// wired to the Controller, which it returns.
#pragma once

namespace engine { class Scene; }
class Controller;

Controller* BuildScene(engine::Scene& scene);
