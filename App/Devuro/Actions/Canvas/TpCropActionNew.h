#pragma once

#include "TpPersistentLayerStackAction.h"

// "CropNew": the crop tool's gesture, step by step, and the sizes typed for
// its region, replayed into the crop tool.  The crop itself, with its undo,
// is the tool's when it commits.
class TpCropActionNew : public TpPersistentLayerStackAction
{
public:
    // The event kind of a typed region size (x the width, y the height).
    static const char kResizeRegion = 5;

    explicit TpCropActionNew(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpCropActionNew(false); }
    qoString::CString stringName() const override { return "CropNew"; }

    // A typed region size; other kinds go to the base.
    void executeEvent(qoActionEvent* event) override;
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;
    void executeResizeRegion(int width, int height);

    // Records and executes a size the user typed for the crop region.
    void resizeRegion(int width, int height);
};
