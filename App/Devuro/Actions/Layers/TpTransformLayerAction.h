#pragma once

#include "TpPersistentLayerStackAction.h"

// "TransformLayer": the layer transform tool's gesture, step by step, with
// its pastes and its readying for the current layer, replayed into the tool.
// The transform's undo steps are the tool's.  The puck's offset
// ("puckOffsetX", "puckOffsetY") is kept with the recording.
class TpTransformLayerAction : public TpPersistentLayerStackAction
{
public:
    // The event kinds of a paste of the clipboard's image and of the tool's
    // readying.
    static constexpr char kPaste = 5;
    static constexpr char kInit = 6;

    explicit TpTransformLayerAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpTransformLayerAction(false); }
    qoString::CString stringName() const override { return "TransformLayer"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    // A paste or a readying; other kinds go to the base.
    void executeEvent(qoActionEvent* event) override;
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;
    virtual void executePaste();
    virtual void executeInit();

    // Record and execute a paste of the clipboard's image, and the tool's
    // readying when it starts.
    void paste();
    void onInit();

    void setPuckOffset(int x, int y)
    {
        m_puckOffsetX = x;
        m_puckOffsetY = y;
    }
    int puckOffsetX() const { return m_puckOffsetX; }
    int puckOffsetY() const { return m_puckOffsetY; }

private:
    int m_puckOffsetX = 0;
    int m_puckOffsetY = 0;
};
