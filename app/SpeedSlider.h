// SpeedSlider: labels the menu's text-speed slider with the value it is set to.
#pragma once
#include "engine/Component.h"
#include "engine/RichText.h"

class SpeedSlider : public engine::Component {
    DOVRETH_COMPONENT(SpeedSlider)
public:
    engine::RichText* text = nullptr;

    void RemapReferences(const engine::RefRemap& r) override { r.Fix(text); }

    // The slider's value-changed action; whole values 1 to 4 have a label.
    void UpdateSpeed(float speed) {
        if (!text) return;
        switch (static_cast<int>(speed)) {
            case 1: text->SetText("Text Speed: Slow"); break;
            case 2: text->SetText("Text Speed: Medium"); break;
            case 3: text->SetText("Text Speed: Fast"); break;
            case 4: text->SetText("Text Speed: Immediate"); break;
            default: break;
        }
    }
};
