#pragma once

#include <functional>

#include "ResampleFilter.h"
#include "WarpCommandState.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "qoLinearLine.h"
#include "qoLinearVector.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoVector.h"

class WarpCommand;
class WarpCommandCreator;

// What the warp manipulator drives: a four-cornered boundary onto which the
// sample tile of the source is mapped.  Canvas coordinates grow upwards, so
// the bottom corners have the smaller y.  The mesh engine and the crop tool's
// meshless engine implement it; every operation reports by its result, and
// the base class answers false (or does nothing) for each.
class WarpEngineBase
{
public:
    WarpEngineBase();
    virtual ~WarpEngineBase();

    WarpEngineBase(const WarpEngineBase&) = delete;
    WarpEngineBase& operator=(const WarpEngineBase&) = delete;

    // Starts a warp of the layers (or of the selected pixels, when image holds
    // them); bounds receives the region to warp.
    virtual bool getInitWarpImageBounds(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                                        qo::vector<int>& layers, float opacity, ilTile& bounds);
    // Moves the image's centre to the position; (u, v) receive the texture
    // coordinate found there.  Without apply, the next rebuild folds it in.
    virtual bool setBias(const qoLinear::PointFlt& position, float& u, float& v, bool apply);
    virtual bool getBiasPosition(qoLinear::PointFlt& position);
    virtual void setResampleFilter(EResampleFilterType type, int width, int height);
    virtual bool beginWarp();
    virtual bool doWarp(ilTile& drawn);
    // doWarp, with meanwhile run once on the calling thread: while the
    // drawing's own threads work, where it has them, or else after it.
    // meanwhile must touch nothing the drawing reads or writes.
    virtual bool doWarpWhile(ilTile& drawn, const std::function<void()>& meanwhile);
    virtual bool bakeWarp(bool apply);
    virtual bool endWarp();
    // Records the step from the old to the new state; the new command or null.
    virtual WarpCommand* tryTxn();
    virtual void rollbackTxn();
    virtual void commitTxn();
    virtual bool getPointFromUV(float u, float v, qoLinear::Point2Flt& point, bool unbiased) const;
    virtual void dump();

    void setBoundaryPoints(const qoLinear::PointFlt& leftTop, const qoLinear::PointFlt& leftBottom,
                           const qoLinear::PointFlt& rightBottom, const qoLinear::PointFlt& rightTop);
    // False unless the boundary has its four edges; z is 0.
    bool getBoundaryPoints(qoLinear::PointFlt& leftTop, qoLinear::PointFlt& leftBottom,
                           qoLinear::PointFlt& rightBottom, qoLinear::PointFlt& rightTop) const;

    void setSampleTile(const ilTile& tile);
    const ilTile& getSampleTile() const { return m_sampleTile; }

    // The interaction flag selects the coarser mesh while the user drags.
    void setInInteraction(bool inInteraction);
    bool isInInteraction() const { return m_inInteraction; }

    // The output region: the integer bounding box of the mesh, z 0 and nz 1.
    ilTile getBoundTile() const;

    // The creator of the warp's commands and states; borrowed.
    void setWarpCommandCreator(WarpCommandCreator* creator) { m_commandCreator = creator; }
    WarpCommandCreator* getWarpCommandCreator() const { return m_commandCreator; }
    // A new, empty state from the command creator; null without one.
    WarpCommandState* newCommandState();
    // The states at the start and at the end of the current step.
    void setOldCommandState(WarpCommandState* state) { m_oldState = state; }
    void setNewCommandState(WarpCommandState* state) { m_newState = state; }
    WarpCommandState* getOldCommandState() const { return m_oldState.get(); }
    WarpCommandState* getNewCommandState() const { return m_newState.get(); }

protected:
    // Empty, or the edges left (leftBottom to leftTop), bottom (leftBottom to
    // rightBottom), right (rightBottom to rightTop) and top (leftTop to rightTop).
    qo::vector<qoLinear::ParamLine2> m_boundary;
    ilTile m_sampleTile;
    ilTile m_boundTile;
    // The mesh must be rebuilt before it is next used.
    bool m_gridDirty = false;
    bool m_inInteraction = false;
    WarpCommandCreator* m_commandCreator = nullptr;
    qo::Reference<WarpCommandState> m_oldState;
    qo::Reference<WarpCommandState> m_newState;
};
