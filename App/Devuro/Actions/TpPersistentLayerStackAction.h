#pragma once

#include "qoPersistentAction.h"

class TpPenEvent;
class TpSimpleFloatEvent;

// The base of the persistent actions driven by pen gestures on the canvas
// (pan and zoom, brush resizing, selections, crop, warp, fills, layer
// transform, guide snapping).  It records each step as a simple-float event
// in layer-stack coordinates, so that a replay follows the canvas content
// however the view has moved since, and hands each executed step back to the
// tool in screen coordinates through the five per-step operations.
class TpPersistentLayerStackAction : public qoPersistentAction
{
public:
    explicit TpPersistentLayerStackAction(bool registered);

    // Dispatches a simple-float event by its kind; other kinds of event, and
    // kinds this class does not know, do nothing here.
    void executeEvent(qoActionEvent* event) override;

    // The per-step operations, with the point in screen coordinates; the
    // base versions do nothing.
    virtual void executeBegin(TpSimpleFloatEvent* event);
    virtual void executeFinish(TpSimpleFloatEvent* event);
    virtual void executeDown(TpSimpleFloatEvent* event);
    virtual void executeDrag(TpSimpleFloatEvent* event);
    virtual void executeUp(TpSimpleFloatEvent* event);

    // Record a step.  begin and finish take a point in screen coordinates;
    // the pen steps take the pen's view position times its view scale.
    virtual void begin(float x, float y);
    virtual void finish(float x, float y);
    virtual void down(const TpPenEvent& pen);
    virtual void drag(const TpPenEvent& pen);
    virtual void up(const TpPenEvent& pen);

private:
    // Converts the screen point and inputs a step of that kind.
    void inputStep(char type, float x, float y);
};
