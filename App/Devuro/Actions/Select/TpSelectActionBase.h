#pragma once

#include "TpPersistentLayerStackAction.h"

class TpSelectToolLink;

// The base of the actions that replay a classic selection tool's gesture
// and its commands (bake down, paste, select all, crop) on that tool.
class TpSelectActionBase : public TpPersistentLayerStackAction
{
public:
    // The kinds of select event beyond the pen steps.
    static constexpr char kBakeDown = 5;
    static constexpr char kPaste = 7;
    static constexpr char kSelectAll = 8;
    static constexpr char kCrop = 11;

    explicit TpSelectActionBase(bool registered);

    // The tool the replay drives.
    virtual TpSelectToolLink& selectTool() = 0;

    // The commands; pen steps and other kinds go to the base.
    void executeEvent(qoActionEvent* event) override;
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;
    virtual void executeBakeDown(TpSimpleFloatEvent* event);
    virtual void executePaste();
    virtual void executeSelectAll();
    virtual void executeCrop();

    // Record and execute a command.
    void bakeDown();
    void paste();
    void selectAll();
    void crop();
};
