#pragma once

#include "WarpEngineBase.h"
#include "WarpEngineCreatorBase.h"
#include "ilTile.h"

namespace qoUndo {
class Group;
}

// The crop tool's engine under the warp manipulator: it keeps the frame's
// four corners and resamples nothing.  Each finished change of the frame is
// one step of the preview group "Crop", so that undo steps the frame back
// while the tool is open; cancelling drops the steps, and applying replaces
// them with one crop of the canvas ("CropCommand").  Main thread only.
class TpCropEngine : public WarpEngineBase
{
public:
    TpCropEngine() = default;
    ~TpCropEngine() override;

    // With a selection (mask) the first frame is the picked-up image's
    // bounds; without one it is empty.  Always true.
    bool getInitWarpImageBounds(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                                qo::vector<int>& layers, float opacity, ilTile& bounds) override;
    // The frame has no centre to move.
    bool setBias(const qoLinear::PointFlt& position, float& u, float& v, bool apply) override;
    // The left-top corner; false without a frame.
    bool getBiasPosition(qoLinear::PointFlt& position) override;
    void setResampleFilter(EResampleFilterType, int, int) override {}
    bool beginWarp() override { return true; }
    bool doWarp(ilTile&) override { return true; }
    bool bakeWarp(bool) override { return true; }
    bool endWarp() override { return true; }
    // One preview step from the old to the new state; null without both
    // states, a command creator or an undo manager.
    WarpCommand* tryTxn() override;
    // Drops the preview steps.
    void rollbackTxn() override;
    // Drops the preview steps and crops the canvas to the frame, floored to
    // whole pixels, as one "CropCommand" step.  A frame the canvas cannot
    // take (empty, or beyond the engine's limits) crops nothing.
    void commitTxn() override;

    // The crop tile of the frame: the floors of its smallest and largest
    // corners; empty without a frame.
    ilTile cropTile() const;
    // A canvas of this size is one the engine takes.
    static bool isValidCrop(const ilTile& tile);

private:
    void deletePreviewGroup();

    qoUndo::Group* m_previewGroup = nullptr;
    int m_previewGroupId = -1;
};

// What the crop tool gives its manipulator to make the crop engine.
class TpCropEngineCreator : public WarpEngineCreatorBase
{
public:
    WarpEngineBase* createWarpEngine() override { return new TpCropEngine(); }
};
