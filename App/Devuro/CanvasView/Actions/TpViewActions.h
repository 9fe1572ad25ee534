#pragma once

#include "TpPersistentLayerStackAction.h"
#include "TpScrollBar.h"
#include "qoAction.h"
#include "qoPersistentAction.h"

// The recordable changes of how the canvas is shown.  None changes the
// document, so none makes undo steps.

// "ActualSize": the canvas at scale 1, aligned to the top.
class TpActualSizeAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ActualSize"; }
};

// "ZoomToFit": the canvas fitted into the view.
class TpZoomToFitAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ZoomToFit"; }
};

// "PanZoom": the pan-zoom tool's gesture, step by step, with the offsets of
// its puck ("puckOffsetX", "puckOffsetY").
class TpPanZoomAction : public TpPersistentLayerStackAction
{
public:
    explicit TpPanZoomAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpPanZoomAction(false); }
    qoString::CString stringName() const override { return "PanZoom"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;

    int puckOffsetX() const { return m_puckOffsetX; }
    int puckOffsetY() const { return m_puckOffsetY; }

private:
    int m_puckOffsetX = 0;
    int m_puckOffsetY = 0;
};

// "Scroll": the scroll tool's scroll-bar steps, replayed at their times.
class TpScrollAction : public qoPersistentAction
{
public:
    explicit TpScrollAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpScrollAction(false); }
    qoString::CString stringName() const override { return "Scroll"; }
    void executeEvent(qoActionEvent* event) override;

    // The live step: records a scroll event and executes it.
    void scroll(TpScrollBar::Orientation orientation, TpScrollBar::HitPart hitPart, float position);
};
