#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

RectTransform& Component::rectTransform() const { return gameObject_->rect; }

int Component::StartRoutine(std::function<bool(float dt)> routine) {
    Scene* s = gameObject_ ? gameObject_->scene() : Scene::Current();
    if (!s) return 0;
    return s->AddRoutine(this, std::move(routine));
}

void Component::StopRoutine(int id) {
    if (Scene* s = Scene::Current()) s->RemoveRoutine(this, id);
}

void Component::StopAllRoutines() {
    if (Scene* s = Scene::Current()) s->RemoveRoutines(this);
}

}  // namespace engine
