#pragma once

#include <utility>
#include <vector>

#include "TpPersistentLayerStackAction.h"

// A brush stroke as a recordable action of the tests, registered as
// "TestStrokeAction", until the brush tool's "Brush" action exists: a pen
// gesture whose down step begins an engine stroke with its first point, drag
// steps add points and the up step adds the last point and ends the stroke.
// It paints with whatever brush the paint manager holds, at a radius of 3.
// Its steps start and end a gesture, as a tool's do.
class TestStrokeAction : public TpPersistentLayerStackAction
{
public:
    static const char* const kTypeName;

    explicit TestStrokeAction(bool registered);

    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    qoString::CString stringName() const override;
    qoPersistentAction* newInstance() override;

    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;

    // A whole live stroke through the screen points (at least two), handed
    // back to the playback manager as a tool hands back its action.
    static void paint(const std::vector<std::pair<float, float>>& screenPoints);
};
