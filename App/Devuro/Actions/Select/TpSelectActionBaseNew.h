#pragma once

#include "TpPersistentLayerStackAction.h"

class TpSelectToolLink;

// The base of the actions that replay the mask-based selection tool's
// gesture and its commands (select all, deselect, invert, crop, shape,
// operation mode and magic-wand settings) on that tool.  A recorded paste
// is ignored: the mask-based tool pastes through the layer actions.
class TpSelectActionBaseNew : public TpPersistentLayerStackAction
{
public:
    // The kinds of select event beyond the pen steps.
    static constexpr char kBakeDown = 5;
    static constexpr char kSelectAll = 8;
    static constexpr char kDeselect = 9;
    static constexpr char kInvertSelection = 10;
    static constexpr char kCrop = 11;
    static constexpr char kFirstShapeType = 12; // to 16: shapes 0 to 4
    static constexpr char kFirstOperationMode = 17; // to 19: modes 0 to 2
    static constexpr char kMagicWandUseAllLayers = 20;
    static constexpr char kMagicWandTolerance = 21;
    // A whole move of the selection by keys: x and y the whole-pixel offset.
    static constexpr char kMoveSelection = 22;

    explicit TpSelectActionBaseNew(bool registered);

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
    virtual void executeSelectAll();
    virtual void executeDeselect();
    virtual void executeInvertSelection();
    virtual void executeCrop();
    virtual void executeChangeShapeType(int shape);
    virtual void executeChangeOperationMode(int mode);
    virtual void executeChangeMagicWandUseAllLayers(bool all);
    virtual void executeChangeMagicWandTolerance(int tolerance);
    virtual void executeMoveSelection(int dx, int dy);

    // Record and execute a command.  A shape outside 0 to 4, or a mode
    // outside 0 to 2, records nothing.
    void selectAll();
    void deselect();
    void invertSelection();
    void crop();
    void setShapeType(int shape);
    void setOperationMode(int mode);
    void setMagicWandUseAllLayers(bool all);
    void setMagicWandTolerance(int tolerance);
    void moveSelection(int dx, int dy);
};
