#pragma once

#include "qoAction.h"

// The recordable edits of the selected pixels, carried out by the selection
// tools; their undo steps are the tools' own.

// "Clear": the selected pixels cleared, by the quick transform tool while it
// transforms, else by the selection tool.
class TpClearAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "Clear"; }
};

// "Copy": the selected pixels to the clipboard, from the current layer
// ("copyShallow") or from all layers merged.
class TpCopyAction : public qoAction
{
public:
    explicit TpCopyAction(bool shallow = true) : m_shallow(shallow) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "Copy"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    bool shallow() const { return m_shallow; }

private:
    bool m_shallow;
};

// "Cut": the selected pixels to the clipboard and out of the layer.
class TpCutAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "Cut"; }
};
