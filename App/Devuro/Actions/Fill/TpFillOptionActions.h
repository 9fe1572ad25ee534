#pragma once

#include "qoAction.h"

// The fill tool's shared options as recorded changes.  Performed live, an
// option action takes the fill tool's own value (which the tool stored
// before recording it); replayed, it applies the recorded one.  Either way
// the value goes to the current sub-tool.  Without the fill tool they do
// nothing and answer false.

// "ChangeFloodFillSampleOption": "useAllLayer", sample every layer or the
// current one.
class TpFloodFillChangeSampleOptionAction : public qoAction
{
public:
    explicit TpFloodFillChangeSampleOptionAction(bool useAllLayers = false) : m_useAllLayers(useAllLayers) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeFloodFillSampleOption"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    bool useAllLayers() const { return m_useAllLayers; }

private:
    bool m_useAllLayers;
};

// "ChangeFloodFillTolerance": "tolerance".
class TpFloodFillChangeToleranceAction : public qoAction
{
public:
    explicit TpFloodFillChangeToleranceAction(int tolerance = 1) : m_tolerance(tolerance) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeFloodFillTolerance"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    int tolerance() const { return m_tolerance; }

private:
    int m_tolerance;
};

// "GradientFillReverseOption": the current gradient's colour stops turned
// round; false when the current sub-tool is no gradient.
class TpGradientFillReverseAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "GradientFillReverseOption"; }
};
