/*
 * Keeps the boundary, the sample tile and the interaction flag that a derived engine builds its
 * mesh from. The setters here compute no mesh: they store the new value and raise m_gridDirty, and
 * WarpEngine rebuilds from that in beginWarp or in its drawing. Boundary and sample tile may
 * therefore be set in either order, so long as both precede the drawing. The virtual operations
 * are neutral defaults, so an engine overrides just those it supports.
 */
#include "WarpEngineBase.h"

#include "WarpCommandCreator.h"

namespace {

// Indices into m_boundary; the setter and the getter must agree on them.
enum { kLeftEdge = 0, kBottomEdge = 1, kRightEdge = 2, kTopEdge = 3, kEdgeCount = 4 };

qoLinear::Point2 toPoint2(const qoLinear::PointFlt& p)
{
    return qoLinear::Point2(p.x, p.y);
}

qoLinear::PointFlt toPointFlt(const qoLinear::Point2& p)
{
    return qoLinear::PointFlt(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

} // namespace

WarpEngineBase::WarpEngineBase()
    : m_sampleTile(0, 0, 0, 0, 0, 1), m_boundTile(0, 0, 0, 0, 0, 1)
{
}

WarpEngineBase::~WarpEngineBase() = default;

bool WarpEngineBase::getInitWarpImageBounds(qo::Reference<ilSmartImage>, qo::Reference<ilSmartImage>,
                                            qo::vector<int>&, float, ilTile&)
{
    return false;
}

bool WarpEngineBase::setBias(const qoLinear::PointFlt&, float&, float&, bool)
{
    return false;
}

bool WarpEngineBase::getBiasPosition(qoLinear::PointFlt&)
{
    return false;
}

void WarpEngineBase::setResampleFilter(EResampleFilterType, int, int) {}

bool WarpEngineBase::beginWarp()
{
    return false;
}

bool WarpEngineBase::doWarp(ilTile&)
{
    return false;
}

bool WarpEngineBase::doWarpWhile(ilTile& drawn, const std::function<void()>& meanwhile)
{
    // The drawing finishes before meanwhile starts, and meanwhile runs even when doWarp fails, so
    // callers can rely on its work being done.
    const bool warped = doWarp(drawn);
    if (meanwhile)
        meanwhile();
    return warped;
}

bool WarpEngineBase::bakeWarp(bool)
{
    return false;
}

bool WarpEngineBase::endWarp()
{
    return false;
}

WarpCommand* WarpEngineBase::tryTxn()
{
    return nullptr;
}

void WarpEngineBase::rollbackTxn() {}

void WarpEngineBase::commitTxn() {}

bool WarpEngineBase::getPointFromUV(float, float, qoLinear::Point2Flt&, bool) const
{
    return false;
}

void WarpEngineBase::dump() {}

void WarpEngineBase::setBoundaryPoints(const qoLinear::PointFlt& leftTop, const qoLinear::PointFlt& leftBottom,
                                       const qoLinear::PointFlt& rightBottom, const qoLinear::PointFlt& rightTop)
{
    if (m_boundary.size() < kEdgeCount)
        m_boundary.resize(kEdgeCount);
    // Direction matters: getBoundaryPoints reads parameter 0 as the bottom corner and 1 as the top
    // one.
    m_boundary[kLeftEdge] = qoLinear::ParamLine2(toPoint2(leftBottom), toPoint2(leftTop));
    m_boundary[kBottomEdge] = qoLinear::ParamLine2(toPoint2(leftBottom), toPoint2(rightBottom));
    m_boundary[kRightEdge] = qoLinear::ParamLine2(toPoint2(rightBottom), toPoint2(rightTop));
    m_boundary[kTopEdge] = qoLinear::ParamLine2(toPoint2(leftTop), toPoint2(rightTop));
    m_gridDirty = true;
}

bool WarpEngineBase::getBoundaryPoints(qoLinear::PointFlt& leftTop, qoLinear::PointFlt& leftBottom,
                                       qoLinear::PointFlt& rightBottom, qoLinear::PointFlt& rightTop) const
{
    if (m_boundary.size() != kEdgeCount)
        return false;
    // The two side edges hold all four corners. With a left edge from (0, 0) to (0, 100),
    // eval(0.0) gives leftBottom (0, 0) and eval(1.0) gives leftTop (0, 100).
    leftBottom = toPointFlt(m_boundary[kLeftEdge].eval(0.0));
    leftTop = toPointFlt(m_boundary[kLeftEdge].eval(1.0));
    rightBottom = toPointFlt(m_boundary[kRightEdge].eval(0.0));
    rightTop = toPointFlt(m_boundary[kRightEdge].eval(1.0));
    return true;
}

void WarpEngineBase::setSampleTile(const ilTile& tile)
{
    m_sampleTile = tile;
    m_gridDirty = true;
}

void WarpEngineBase::setInInteraction(bool inInteraction)
{
    // Repeating the current value must not force a rebuild of the mesh.
    if (inInteraction == m_inInteraction)
        return;
    m_inInteraction = inInteraction;
    m_gridDirty = true;
}

WarpCommandState* WarpEngineBase::newCommandState()
{
    return m_commandCreator ? m_commandCreator->createCommandState() : nullptr;
}

ilTile WarpEngineBase::getBoundTile() const
{
    // z and nz are fixed here, whatever m_boundTile holds in them.
    return ilTile(m_boundTile.x, m_boundTile.y, 0, m_boundTile.nx, m_boundTile.ny, 1);
}
