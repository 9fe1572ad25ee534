#pragma once

#include "ReusedAddress.h"
#include "TpPersistentLayerStackAction.h"

// A persistent action of the tests, registered as "TestPersistentAction": it
// behaves like a tool's gesture action.  Its down and begin steps start a
// gesture, its up and finish steps end it (the playback manager's gesture
// flag), and it takes scroll events too.  It logs every step it executes with
// its point in screen coordinates ("down 1.0 2.0"), "scroll <hit part>
// <position>" for a scroll event, "perform" when replayed, and "destroy".
class TestPersistentAction : public TpPersistentLayerStackAction, public ReusedAddress
{
public:
    static const char* const kTypeName;

    explicit TestPersistentAction(bool registered);
    ~TestPersistentAction() override;

    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    bool performAction() override;
    qoString::CString stringName() const override;
    qoPersistentAction* newInstance() override;
    void executeEvent(qoActionEvent* event) override;

    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;

    // The live scroll input: one scroll event, executed at once.
    void scroll(int orientation, int hitPart, float position);
};
