#pragma once

class TpTransformLayerAction;
class TpTransformLayerCommand;
class ilVQMemoryImg;

// How the layer actions and undo steps reach the layer transform tool, the
// quick transform tool and the tool manager's bake-down.  The tools'
// adapters install the layer transform tool and the bake-down behind it;
// the quick transform tool is a stand-in answer until tool 32 is built (its
// work removes it).  With nothing installed there is no tool: the questions answer
// "none" and the calls do nothing.  Main thread only.
class TpToolsLink
{
public:
    virtual ~TpToolsLink();

    // Whether the layer transform tool (tool id 4) exists.
    virtual bool hasTransformTool();
    // The tool shows the transform after, or before, the command's change.
    virtual void onRedo(const TpTransformLayerCommand& command);
    virtual void onUndo(const TpTransformLayerCommand& command);
    // The tool moves its frame to the text layer's new offset.
    virtual void updateTextLayerOffset(int stack);
    // The tool pastes the image, centred in the view, as a layer it
    // transforms; whether it did (false without the tool).
    // With no image it pastes the clipboard's.
    virtual bool performPaste(ilVQMemoryImg* image);
    // The tool readies itself for the current layer.
    virtual void performInit();
    // A replayed transform gesture, step by step (points in screen
    // coordinates).
    virtual void onStart(TpTransformLayerAction& action);
    virtual void onFinish();
    virtual void onDown(float x, float y);
    virtual void onDrag(float x, float y);
    virtual void onUp(float x, float y);

    // Whether the quick transform tool (tool id 32) is the active one, and
    // its clearing of what it transforms.
    virtual bool isQuickTransformActive();
    virtual void onQuickTransformClear();
    // The drawing tools (the fill) commit what they have pending.
    virtual void bakeDownDrawingTools(bool commit);

    // The installed tools, else none.
    static TpToolsLink& theOne();
    // Borrowed; null removes them.
    static void install(TpToolsLink* tools);
};
