/*
 * Answers engine calls with arithmetic on the boundary's bounding box and logs them in the
 * creator, so the log outlives the engine. The creator also holds the switches that make calls
 * fail. The bias is kept as a fraction of the box and so moves with the boundary. Steps from
 * tryTxn gather in one preview group, which lasts until commit, rollback or the engine's end.
 */
#include "TestWarpEngine.h"

#include "WarpCommandCreator.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

#include <algorithm>

namespace warptest {

using qoLinear::PointFlt;

TestWarpEngine::TestWarpEngine(TestWarpEngineCreator* creator) : m_creator(creator)
{
    m_creator->engine = this;
}

TestWarpEngine::~TestWarpEngine()
{
    delete m_group;
    // A newer engine may have registered itself meanwhile; its pointer must not be cleared.
    if (m_creator->engine == this)
        m_creator->engine = nullptr;
}

void TestWarpEngine::note(const std::string& entry)
{
    if (!m_creator->log.empty())
        m_creator->log += ' ';
    m_creator->log += entry;
}

bool TestWarpEngine::box(float& x, float& y, float& width, float& height) const
{
    PointFlt lt, lb, rb, rt;
    if (!getBoundaryPoints(lt, lb, rb, rt))
        return false;
    x = std::min({lt.x, lb.x, rb.x, rt.x});
    y = std::min({lt.y, lb.y, rb.y, rt.y});
    width = std::max({lt.x, lb.x, rb.x, rt.x}) - x;
    height = std::max({lt.y, lb.y, rb.y, rt.y}) - y;
    // setBias divides by both sizes, so a box without area counts as none.
    return width > 0 && height > 0;
}

bool TestWarpEngine::getInitWarpImageBounds(qo::Reference<ilSmartImage>, qo::Reference<ilSmartImage>,
                                            qo::vector<int>&, float, ilTile& bounds)
{
    // Logged before the failure switch is read, so failed calls show up too.
    note("init");
    if (m_creator->failInit)
        return false;
    bounds = m_creator->initBounds;
    return true;
}

bool TestWarpEngine::setBias(const PointFlt& position, float& u, float& v, bool)
{
    note("bias");
    float x, y, width, height;
    if (m_creator->failBias || !box(x, y, width, height))
        return false;
    // In a box from (0, 0) to (100, 100), position (25, 60) gives 0.25 and 0.6; if the box grows
    // to 200 wide, getBiasPosition returns x = 50.
    u = m_biasU = (position.x - x) / width;
    v = m_biasV = (position.y - y) / height;
    return true;
}

bool TestWarpEngine::getBiasPosition(PointFlt& position)
{
    qoLinear::Point2Flt point;
    if (!getPointFromUV(m_biasU, m_biasV, point, true))
        return false;
    position = PointFlt(point.x, point.y, 0.0f);
    return true;
}

bool TestWarpEngine::getPointFromUV(float u, float v, qoLinear::Point2Flt& point, bool) const
{
    float x, y, width, height;
    if (!box(x, y, width, height))
        return false;
    point = qoLinear::Point2Flt(x + u * width, y + v * height);
    return true;
}

void TestWarpEngine::setResampleFilter(EResampleFilterType type, int, int)
{
    note("filter(" + std::to_string(int(type)) + ")");
}

bool TestWarpEngine::beginWarp()
{
    note("begin");
    return true;
}

bool TestWarpEngine::doWarp(ilTile& drawn)
{
    note("draw");
    float x, y, width, height;
    if (m_creator->failDoWarp || !box(x, y, width, height))
        return false;
    m_boundTile = ilTile(int(x), int(y), 0, int(width) + 1, int(height) + 1, 1);
    drawn = m_boundTile;
    return true;
}

bool TestWarpEngine::endWarp()
{
    note("end");
    return true;
}

WarpCommand* TestWarpEngine::tryTxn()
{
    // A step needs the command creator, both states and an undo manager; lacking one, it is logged
    // as "try(0)" and no group is made.
    if (!m_commandCreator || !m_oldState || !m_newState || !m_creator->undoManager) {
        note("try(0)");
        return nullptr;
    }
    // Only the first step makes the group; later ones join it until it is deleted.
    if (!m_group) {
        m_group = m_creator->undoManager->newGroup("WarpLayers", false, false);
        m_group->setCommandUndoRedoStep(1);
        m_group->setAsPreview(true);
    }
    note("try(1)");
    ++m_creator->commandsRecorded;
    return m_commandCreator->createCommand(m_group, nullptr, m_oldState, m_newState);
}

void TestWarpEngine::rollbackTxn()
{
    note("rollback");
    delete m_group;
    m_group = nullptr;
}

void TestWarpEngine::commitTxn()
{
    note("commit");
    // Deletes the group just as rollbackTxn does, so only the log tells the two apart. Commands
    // returned by tryTxn are gone afterwards.
    delete m_group;
    m_group = nullptr;
}

WarpEngineBase* TestWarpEngineCreator::createWarpEngine()
{
    return new TestWarpEngine(this);
}

std::string TestWarpEngineCreator::takeLog()
{
    std::string taken;
    // The swap empties the log, so the next check sees only later calls.
    taken.swap(log);
    return taken;
}

} // namespace warptest
