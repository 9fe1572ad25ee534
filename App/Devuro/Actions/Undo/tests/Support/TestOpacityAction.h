#pragma once

#include "qoAction.h"

// A layer's opacity change as a recordable action of the tests, registered as
// "TestOpacityAction": an undo step of the layer transparency command, the
// old opacity read when it is performed.  Properties "opacity" (a real) and
// "layer" (the index in the current stack).
class TestOpacityAction : public qoAction
{
public:
    static const char* const kTypeName;

    TestOpacityAction(float opacity = 1, int layer = 1);

    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    // What the command answers.
    bool performAction() override;
    qoString::CString stringName() const override;

private:
    float m_opacity;
    int m_layer;
};
