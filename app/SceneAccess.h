// How the Controller's rooms reach the scene: its preference store and its packaged resources,
// and the small helpers for the bars' labels and buttons that several rooms share.
#pragma once
#include <string>
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"

inline engine::PreferenceStore& Prefs() {
    // Without a store (a bare scene in a tool) the app still runs; nothing is kept.
    static engine::PreferenceStore memoryOnly;
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->prefs ? *scene->prefs : memoryOnly;
}

inline const engine::Resources& Resources() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || !scene->resources) throw engine::ResourceError("No resources to read content from");
    return *scene->resources;
}

inline void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// Whether c is there and shown: its object and every parent above it are active.
inline bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

inline void SetLabel(engine::RichText* label, const std::string& text) {
    if (label) label->SetText(text);
}
