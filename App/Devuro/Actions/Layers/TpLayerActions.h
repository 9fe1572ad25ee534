#pragma once

#include "PaintColor.h"
#include "qoAction.h"
#include "qoVector.h"

// The recordable changes of layer properties, each one undo step made by its
// layer command.

// "LayerTransparency": one opacity ("transparency", 0 to 1) for the layers
// listed ("layerIndex"), with their old opacities ("oldTransparency") for
// undo.  An opacity outside 0 to 1, or none, is refused.
class TpLayerTransparencyAction : public qoAction
{
public:
    TpLayerTransparencyAction() = default;
    TpLayerTransparencyAction(float opacity, const qo::vector<float>& oldOpacities, const qo::vector<int>& layers);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "LayerTransparency"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    float m_opacity = -1.0f;
    qo::vector<float> m_oldOpacities;
    qo::vector<int> m_layers;
};

// "ChangeLayer": another layer ("layerIndex" of "currentLayerStackHandle")
// made current, from "oldLayerIndex" of "oldLayerStackHandle".  Nothing
// happens without "makeCurrent"; without a layer it fails.
class TpChangeLayerAction : public qoAction
{
public:
    TpChangeLayerAction() = default;
    TpChangeLayerAction(bool makeCurrent, int stack, int index, int oldStack, int oldIndex);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeLayer"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    bool m_makeCurrent = true;
    int m_index = -1;
    int m_stack = -2; // the current stack unless recorded
    int m_oldIndex = -1;
    int m_oldStack = -2;
};

// "ChangeBackground": the canvas background switched ("newState") and
// coloured ("newColor", packed ABGR), with the old pair for undo.
class TpChangeBackgroundAction : public qoAction
{
public:
    TpChangeBackgroundAction() = default;
    TpChangeBackgroundAction(const PaintColor& newColor, bool newState, const PaintColor& oldColor, bool oldState);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "ChangeBackground"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

private:
    bool m_oldState = false;
    unsigned int m_oldColor = 0;
    bool m_newState = false;
    unsigned int m_newColor = 0;
};
