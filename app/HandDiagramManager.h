// HandDiagramManager: reads the hand-diagram file once at start-up and builds diagram
// elements from its records. Loading arrives with the hand-diagram elements; until then
// Init reads nothing.
#pragma once
#include "engine/Component.h"

class HandDiagram;

class HandDiagramManager : public engine::Component {
    DOVRETH_COMPONENT(HandDiagramManager)
public:
    HandDiagram* handDiagramTemplate = nullptr;

    void Init() {}
};
