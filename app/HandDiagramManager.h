// HandDiagramManager: reads the hand-diagram file once at start-up into records keyed by
// diagram id, and builds diagram elements from them.
#pragma once
#include <map>
#include <string>
#include "app/HandDiagramData.h"
#include "engine/Component.h"

class HandDiagram;

class HandDiagramManager : public engine::Component {
    DOVRETH_COMPONENT(HandDiagramManager)
public:
    HandDiagram* handDiagramTemplate = nullptr;
    std::map<std::string, HandDiagramData> handDiagrams;

    static constexpr const char* handDiagramFile = "lessons/handdiagrams";

    // Loads handDiagramFile into a new table. A duplicated card raises
    // std::runtime_error("Card string X duplicated in hand diagram ID"); the diagrams read
    // before it stay loaded.
    void Init();
    // The parsing step of Init on a document's text, adding to handDiagrams as it goes; a
    // later diagram replaces an earlier one of the same id.
    static void ParseHandDiagramFile(const std::string& text, std::map<std::string, HandDiagramData>& handDiagrams);

    // A new diagram element, not yet placed in a column, at 0 cards played. Throws
    // std::runtime_error naming the id when no diagram has it.
    HandDiagram* constructHandDiagram(const std::string& id);

    void RemapReferences(const engine::RefRemap& r) override { r.Fix(handDiagramTemplate); }
};
