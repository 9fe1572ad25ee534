#pragma once

#include "TpStrokeEvents.h"
#include "qoPersistentAction.h"

class TpBrush;

// The recordable "Brush" action: each pen sample of the brush becomes a
// time-stamped stroke event, which is executed at once (that is what
// paints) and kept for recording.  Replay executes the same events, spaced
// as they were recorded, so a replayed stroke is painted by the code that
// painted the live one.  Positions given to the input calls are screen
// pixels.  Main thread only.
class TpBrushAction : public qoPersistentAction
{
public:
    explicit TpBrushAction(bool registered);
    ~TpBrushAction() override;

    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    void down(float x, float y, float pressure, float rotation, float tiltX, float tiltY, unsigned flags);
    void drag(float x, float y, float pressure, float rotation, float tiltX, float tiltY);
    void up(float x, float y, float pressure, float rotation, float tiltX, float tiltY);

    qoAction* interruptAction() override;
    bool performAction() override;
    qoString::CString stringName() const override;
    void executeEvent(qoActionEvent* event) override;
    qoPersistentAction* newInstance() override;

private:
    // The running absolute sample, which deltas are applied to.
    TpStrokePointEvent m_lastSample;
    // The next drag is recorded as a full point: after a pen down and after
    // an interruption, when the previous sample went with the older piece.
    bool m_nextDragIsPoint = true;
};
