// GlossaryPane: the overlay that shows one glossary entry. It reads the glossary once at
// start-up; the Controller shows it, and any click on the pane hides it again.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "engine/Component.h"

namespace engine { class RichText; }
class GlossaryPane : public engine::Component {
    DOVRETH_COMPONENT(GlossaryPane)
public:
    engine::RichText* titleText = nullptr;
    engine::RichText* bodyText = nullptr;
    // Term, as the file writes it, to its definition as written.
    std::map<std::string, std::string> glossaryTerms;

    // Reads "lessons/glossary"; throws only when the file cannot be read.
    void Init();
    // Fills the labels with the entry for term (following cross-references) and returns true;
    // false, labels untouched, when there is no entry.
    bool LoadTerm(const std::string& term);
    // The file's content, split into terms; what Init does after loading the resource. A
    // malformed line, or a term defined again, is skipped alone (the first definition stays):
    // one line naming its line number is logged, and added to faults when given.
    static std::map<std::string, std::string> ParseGlossary(const std::string& text,
                                                            std::vector<std::string>* faults = nullptr);

    void RemapReferences(const engine::RefRemap& r) override;
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const engine::PointerEventData&) override;
};
