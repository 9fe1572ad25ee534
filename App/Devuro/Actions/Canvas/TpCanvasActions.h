#pragma once

#include "qoAction.h"

// The recordable changes of the whole canvas or of the current layer's
// pixels.  Each is one undo step, made by its canvas command.

// "FlipCanvas": the canvas or the current layer flipped top to bottom
// ("flipVertical") or mirrored left to right, ("flipLayerOnly") the layer
// alone.  Answers whether the flip was made.
class TpFlipAction : public qoAction
{
public:
    TpFlipAction(bool vertical = true, bool layerOnly = false) : m_vertical(vertical), m_layerOnly(layerOnly) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "FlipCanvas"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    bool m_vertical;
    bool m_layerOnly;
};

// "RotateCanvas": the canvas turned a quarter, clockwise with
// "rotateRight".  Answers whether the turn was made.
class TpRotateAction : public qoAction
{
public:
    explicit TpRotateAction(bool right = true) : m_right(right) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "RotateCanvas"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    bool m_right;
};

// "ImageColor": a colour adjustment of the current layer: "type" (0
// brightness and contrast, 1 hue, saturation and lightness, 2 colour
// balance, 3 grayscale, 4 invert) with "parm1" to "parm3" and the switch
// "parm4".  A recording that lacks the type, or a value the type reads,
// fails rather than adjusting by a guess.
class TpImageColorAction : public qoAction
{
public:
    TpImageColorAction() = default;
    TpImageColorAction(int type, float parm1, float parm2, float parm3, bool parm4);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ImageColor"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    // How many of parm1 to parm4 the type reads.
    static int valuesRead(int type);

    int m_type = -1;
    float m_parms[3] = {0, 0, 0};
    bool m_parm4 = false;
    int m_valuesGiven = 4; // the leading values a recording holds
    bool m_typeGiven = true;
};
