#pragma once

#include <vector>

#include "TpPersistentLayerStackAction.h"
#include "qoReference.h"

class ilVQMemoryImg;

// "TransformLayer": the layer transform tool's gesture, step by step, with
// its pastes and its readying for the current layer, replayed into the tool.
// The transform's undo steps are the tool's.  The puck's offset
// ("puckOffsetX", "puckOffsetY") and the pasted images, in the order of
// their paste events ("pastedImages"), are kept with the recording, so that
// a replay pastes what the live run pasted, without the clipboard.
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

    // Record and execute a paste of the image (held with the recording;
    // null: none, as a recording without images replays), and the tool's
    // readying when it starts.
    void paste(ilVQMemoryImg* image = nullptr);
    void onInit();

    void setPuckOffset(int x, int y)
    {
        m_puckOffsetX = x;
        m_puckOffsetY = y;
    }
    int puckOffsetX() const { return m_puckOffsetX; }
    int puckOffsetY() const { return m_puckOffsetY; }

private:
    std::vector<qo::Reference<ilVQMemoryImg>> m_pastedImages;
    // The image of the paste event being executed.
    size_t m_nextPaste = 0;
    int m_puckOffsetX = 0;
    int m_puckOffsetY = 0;
};
