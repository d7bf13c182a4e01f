// ContactInfo: a clickable item that opens the maker's contact address.
#pragma once
#include "engine/Component.h"
#include "engine/Scene.h"

class ContactInfo : public engine::Component {
    DOVRETH_COMPONENT(ContactInfo)
public:
    // The same address as the "email" link of TextLink.
    static constexpr const char* ADDRESS = "mailto:hello@dovreth.app";
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const engine::PointerEventData&) override {
        if (engine::Scene* scene = engine::Scene::Current()) scene->OpenURL(ADDRESS);
    }
};
