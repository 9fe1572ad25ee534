#pragma once

#include "ColorSequence.h"
#include "PaintColor.h"
#include "TpPersistentLayerStackAction.h"
#include "qoAction.h"

// The fill tool's recordable fills: a solid fill from a seed, and linear and
// radial gradients whose pen steps drive the gradient sub-tool.

// "SolidFillAction": a flood fill from ("seedX", "seedY") with "tolerance",
// "fillColor" (red, green, blue, alpha) and "useAllLayer".  Answers whether
// the fill was made; the undo step is the fill's.
class TpSolidFillAction : public qoAction
{
public:
    TpSolidFillAction() = default;
    // Switches the fill tool to its solid sub-tool.
    TpSolidFillAction(int seedX, int seedY, int tolerance, const PaintColor& colour, bool useAllLayers);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "SolidFillAction"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    const PaintColor& colour() const { return m_colour; }

private:
    int m_seedX = 0;
    int m_seedY = 0;
    int m_tolerance = 0;
    PaintColor m_colour{0, 0, 0, 0};
    bool m_useAllLayers = false;
};

// The gradients' shared part: "useAllLayer", "tolerance" and the colour
// stops, "colors" (per stop, under its index: red, green, blue, alpha and
// the position).
class TpGradientFillAction : public TpPersistentLayerStackAction
{
public:
    TpGradientFillAction(const ColorSequence& colours, bool useAllLayers, int tolerance, bool registered);
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;

    const ColorSequence& colours() const { return m_colours; }
    int tolerance() const { return m_tolerance; }
    bool useAllLayers() const { return m_useAllLayers; }

protected:
    // The fill tool's sub-tool of this gradient, with the sub-tool made
    // current first.
    virtual int subTool() const = 0;

    ColorSequence m_colours;
    bool m_useAllLayers;
    int m_tolerance;
};

// "LinearFillAction".
class TpLinearFillAction : public TpGradientFillAction
{
public:
    TpLinearFillAction(const ColorSequence& colours = ColorSequence(), bool useAllLayers = false, int tolerance = 1,
                       bool registered = true);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override;
    qoString::CString stringName() const override { return "LinearFillAction"; }

protected:
    int subTool() const override { return 1; }
};

// "RadialFillAction".
class TpRadialFillAction : public TpGradientFillAction
{
public:
    TpRadialFillAction(const ColorSequence& colours = ColorSequence(), bool useAllLayers = false, int tolerance = 1,
                       bool registered = true);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override;
    qoString::CString stringName() const override { return "RadialFillAction"; }

protected:
    int subTool() const override { return 2; }
};
