#pragma once

#include "PaintColor.h"
#include "TpPersistentLayerStackAction.h"
#include "qoAction.h"

// The recordable changes of the brush, the paint colour and the arrangement
// of editors and of the tool ring.  None is undoable.  An originator is the
// object that made a change, so that it does not update itself again; it is
// not recorded, and a replayed change has none.

// "BrushResize": the brush resize tool's gesture, step by step.
class TpBrushResizeAction : public TpPersistentLayerStackAction
{
public:
    explicit TpBrushResizeAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpBrushResizeAction(false); }
    qoString::CString stringName() const override { return "BrushResize"; }
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;
};

// "ChangeBrush": "brushType" (the brush id) and "flags" (bit 0: tell
// analytics).  Fails while the brush editor captures a stamp.
class TpChangeBrushAction : public qoAction
{
public:
    TpChangeBrushAction(unsigned int brushId, int flags);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeBrush"; }

    static const char* const kCaptureWarning;

private:
    unsigned int m_brushId;
    int m_flags;
};

// "ChangeColor": "color", three reals, or four when alpha is not 1.
class TpChangeColorAction : public qoAction
{
public:
    TpChangeColorAction(const PaintColor& colour, void* originator);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // Starts from opaque black; up to four numbers replace the components;
    // components within 0.0001 of 0 or 1 become exactly that.
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeColor"; }
    const PaintColor& colour() const { return m_colour; }

private:
    PaintColor m_colour;
    void* m_originator;
};

// "ChangeColorJitter": "colorJitterH", "colorJitterS", "colorJitterL".
class TpChangeColorJitterAction : public qoAction
{
public:
    TpChangeColorJitterAction(float hue, float saturation, float lightness, void* originator);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeColorJitter"; }

private:
    float m_hue, m_saturation, m_lightness;
    void* m_originator;
};

// "FlipBrush": "flipToEraser".
class TpFlipBrushAction : public qoAction
{
public:
    explicit TpFlipBrushAction(bool flipToEraser);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "FlipBrush"; }

private:
    bool m_flipToEraser;
};

// "LastBrush": "toggleBrush" returns to the previous brush.
class TpLastBrushAction : public qoAction
{
public:
    explicit TpLastBrushAction(bool toggleBrush);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "LastBrush"; }

private:
    bool m_toggleBrush;
};

// "Nub": the tool ring's "isNub", "isFullScreen", "isLeftHanded".
class TpNubAction : public qoAction
{
public:
    TpNubAction(bool isNub, bool isFullScreen, bool isLeftHanded);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "Nub"; }

private:
    bool m_isNub, m_isFullScreen, m_isLeftHanded;
};

// "DisplayEditors": "whichEditor" (1 layer pane, 2 brush palette, 3 tool
// pane, 4 colour editor, 5 marker-colour library) and "show".  Performed
// live it toggles the editor and keeps its decision; a replay applies it.
class TpDisplayEditorsAction : public qoAction
{
public:
    explicit TpDisplayEditorsAction(int whichEditor);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    bool performAction() override;
    qoString::CString stringName() const override { return "DisplayEditors"; }
    bool show() const { return m_show; }

private:
    int m_whichEditor;
    bool m_show = true;
};
