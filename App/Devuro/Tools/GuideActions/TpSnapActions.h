#pragma once

#include "TpPersistentLayerStackAction.h"
#include "qoAction.h"

class TpPenEvent;

// "SnapAction": a brush stroke snapped to the active guide.  Its pen steps
// are recorded as the brush's stroke events (down with the brush's preset
// and colour, points, up) in image-plane pixels, and its begin and finish as
// simple steps; each is executed on the active guide at once, live and in
// replay.  A replay restores the brush of each pen down and keeps the
// recorded timing.
class TpSnapAction : public TpPersistentLayerStackAction
{
public:
    explicit TpSnapAction(bool registered = true);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpSnapAction(false); }
    qoString::CString stringName() const override { return "SnapAction"; }

    // Fewer than two events replay nothing.
    bool performAction() override;
    void executeEvent(qoActionEvent* event) override;
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;

    // Record and execute a stroke event (the pen's view point times its
    // view scale).
    void down(const TpPenEvent& pen) override;
    void drag(const TpPenEvent& pen) override;
    void up(const TpPenEvent& pen) override;
};

// "SnapSwitch": snapping to the active guide switched on or off ("snap").
// False, changing nothing, without an active guide.
class TpSnapSwitchAction : public qoAction
{
public:
    explicit TpSnapSwitchAction(bool snap = true) : m_snap(snap) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "SnapSwitch"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    bool snap() const { return m_snap; }

private:
    bool m_snap;
};
