#include "app/reading/ReadingStyle.h"
#include "app/GameOptions.h"
#include "app/GlossaryPane.h"
#include "app/HandDiagram.h"
#include "app/HandDiagramManager.h"
#include "app/PageRenderer.h"
#include "app/SceneAccess.h"
#include "app/TextLink.h"
#include "engine/GameObject.h"
#include "engine/RichText.h"

namespace {

const char* TEXT_SIZE_LABELS[ReadingStyle::SIZES] = {"Text Size: Normal", "Text Size: Large", "Text Size: Larger"};

// Labels of a template's tree, hidden parts included.
std::vector<engine::RichText*> LabelsIn(engine::GameObject* o) {
    return o ? o->GetComponentsInChildren<engine::RichText>(true) : std::vector<engine::RichText*>{};
}

bool CarriesLinks(const engine::RichText* label) { return label->gameObject()->GetComponent<TextLink>() != nullptr; }

// The templates whose labels show the course's words, and the comment label of a diagram.
std::vector<engine::RichText*> ReadingLabels(const PageRenderer& r) {
    std::vector<engine::RichText*> labels = {r.textTemplate, r.headerTemplate, r.subheaderTemplate};
    for (engine::GameObject* t : {r.quizTemplate, r.optionButtonTemplate})
        for (engine::RichText* label : LabelsIn(t)) labels.push_back(label);
    if (r.handDiagramManager && r.handDiagramManager->handDiagramTemplate)
        labels.push_back(r.handDiagramManager->handDiagramTemplate->commentText);
    return labels;
}

}  // namespace

void ReadingStyle::Gather() {
    if (gathered_ || !renderer) return;
    gathered_ = true;
    std::vector<engine::RichText*> labels = ReadingLabels(*renderer);
    if (renderer->glossaryPane) {
        labels.push_back(renderer->glossaryPane->titleText);
        labels.push_back(renderer->glossaryPane->bodyText);
    }
    for (engine::RichText* label : LabelsIn(glossaryTermTemplate)) labels.push_back(label);
    for (engine::RichText* label : labels)
        if (label) scaled_.push_back({label, label->fontSize()});
}

void ReadingStyle::RestoreTextSize() {
    const int stored = Prefs().GetInt("textSize", 0);
    textSize = stored >= 0 && stored < SIZES ? stored : 0;
    ApplyTextSize();
    SetTextSizeText();
}

void ReadingStyle::ToggleTextSize() {
    textSize = (textSize + 1) % SIZES;
    ApplyTextSize();
    SetTextSizeText();
    Prefs().SetInt("textSize", textSize);
    Prefs().Save();
}

void ReadingStyle::SetTextSizeText() { SetLabel(textSizeText, TEXT_SIZE_LABELS[textSize]); }

void ReadingStyle::ApplyTextSize() {
    Gather();
    for (const Scaled& s : scaled_) s.label->SetFontSize(s.baseSize * SCALES[textSize]);
}

void ReadingStyle::ApplyLinkMarks() {
    if (!renderer || !renderer->options) return;
    const GameOptions& o = *renderer->options;
    const engine::Color accent = o.darkMode ? o.darkModeAccentColor : o.lightModeAccentColor;
    for (engine::RichText* label : ReadingLabels(*renderer))
        if (label && CarriesLinks(label)) label->style().linkMarkColor = accent;
}

void ReadingStyle::RemapReferences(const engine::RefRemap& r) {
    r.Fix(textSizeText), r.Fix(glossaryTermTemplate);
    for (Scaled& s : scaled_) r.Fix(s.label);
}
