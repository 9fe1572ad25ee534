#pragma once

#include "TpUnits.h"
#include "qoAction.h"

// The recordable changes of the canvas's size: without scaling (a new size
// with anchors, or grown upward) and with scaling (a new image size and
// resolution).  Each is one undo step.  A recording that lacks a key the
// action needs fails rather than guessing the value.

// "CanvasSize": the canvas made "width" × "height" (16 to 30000 a side,
// within the engine's pixel limit); "anchorX" and "anchorY" keep the centre
// (0), the far edge (above 0) or the origin (below 0) in place.
class TpCanvasSizeAction : public qoAction
{
public:
    TpCanvasSizeAction() = default;
    TpCanvasSizeAction(int width, int height, int anchorX, int anchorY);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "CanvasSize"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    int m_width = 0;
    int m_height = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    bool m_complete = true; // every key was given
};

// "GrowCanvas": the canvas grown at the top by "dy" pixels, at most to the
// engine's limits.  Without "dy" (or 0) it grows by 0.6 of the view's height
// and records that amount.
class TpGrowCanvasAction : public qoAction
{
public:
    explicit TpGrowCanvasAction(int dy = 0) : m_dy(dy) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False for a negative amount, or without a view to measure.
    bool performAction() override;
    qoString::CString stringName() const override { return "GrowCanvas"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    // Grows the current canvas upward; a canvas that cannot grow stays as
    // it is.  False for a negative amount.
    static bool OnGrowCanvas(int dy);
    int dy() const { return m_dy; }

private:
    int m_dy;
};

// "ImageSize": the canvas and its layers scaled to "width" × "height" about
// the centre, with the document's "resolution" in "resolutionUnit" (the
// unit's name).
class TpImageSizeAction : public qoAction
{
public:
    TpImageSizeAction() = default;
    TpImageSizeAction(int width, int height, float resolution, TpUnits::ResolutionUnit unit);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // The sizes the canvas can be scaled to.
    static bool takesSize(int width, int height);
    bool performAction() override;
    qoString::CString stringName() const override { return "ImageSize"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    int m_width = 0;
    int m_height = 0;
    float m_resolution = 0;
    int m_unit = -1; // -1: none given, or a name no unit has
    bool m_complete = true;
};
