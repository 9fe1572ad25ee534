#pragma once

class TpTransformLayerCommand;
class ilVQMemoryImg;

// Stand-in: how the layer undo steps reach the layer transform tool, which is
// not built yet.  The layer transform tool is installed behind this link
// (or calls it directly and removes it).  Until then there is no tool: the
// question answers "none" and the calls do nothing.  Main thread only.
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
    virtual bool performPaste(ilVQMemoryImg* image);

    // The installed tools, else none.
    static TpToolsLink& theOne();
    // Borrowed; null removes them.
    static void install(TpToolsLink* tools);
};
