// PrivacyPolicy: a clickable item that opens the privacy-policy page.
#pragma once
#include "engine/Component.h"
#include "engine/Scene.h"

class PrivacyPolicy : public engine::Component {
    DOVRETH_COMPONENT(PrivacyPolicy)
public:
    static constexpr const char* ADDRESS = "https://dovreth.app/privacy";
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const engine::PointerEventData&) override {
        if (engine::Scene* scene = engine::Scene::Current()) scene->OpenURL(ADDRESS);
    }
};
