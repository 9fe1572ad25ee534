/*
 * Turns the frame's corners into preview undo steps while the tool is open and into one canvas
 * crop at the end. tryTxn opens the preview group when first needed and adds to it afterwards;
 * rollbackTxn and commitTxn both delete it, and commitTxn then crops to the tile computed from the
 * corners.
 */
#include "TpCropEngine.h"

#include <algorithm>
#include <cmath>

#include "PaintManager.h"
#include "TpCropCommand.h"
#include "WarpCommandCreator.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

TpCropEngine::~TpCropEngine() = default;

bool TpCropEngine::getInitWarpImageBounds(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                                          qo::vector<int>&, float, ilTile& bounds)
{
    bounds = ilTile(0, 0, 0, 0, 0, 1);
    if (mask && image)
        bounds = image->getBounds();
    return true;
}

bool TpCropEngine::setBias(const qoLinear::PointFlt&, float&, float&, bool) { return false; }

bool TpCropEngine::getBiasPosition(qoLinear::PointFlt& position)
{
    qoLinear::PointFlt lb, rb, rt;
    return getBoundaryPoints(position, lb, rb, rt);
}

WarpCommand* TpCropEngine::tryTxn()
{
    if (!m_commandCreator || !m_newState || !m_oldState)
        return nullptr;
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // The stored pointer is only compared, never followed, until the manager confirms that the
    // group with this id is still the same one.
    if (!manager)
        return nullptr;
    // The history may have dropped the group (its limits): start another.
    if (m_previewGroup && manager->findGroupWithID(m_previewGroupId) != m_previewGroup)
        m_previewGroup = nullptr;
    if (!m_previewGroup) {
        m_previewGroup = manager->newGroup("Crop", false, false);
        if (!m_previewGroup)
            return nullptr;
        m_previewGroupId = m_previewGroup->getID();
        m_previewGroup->setCommandUndoRedoStep(1);
        m_previewGroup->setAsPreview(true);
    }
    return m_commandCreator->createCommand(m_previewGroup, nullptr, m_oldState, m_newState);
}

void TpCropEngine::deletePreviewGroup()
{
    qoUndo::Group* group = m_previewGroup;
    m_previewGroup = nullptr;
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // A group the manager no longer lists must not be deleted here, since the pointer may be
    // stale; the member is cleared in either case.
    if (group && manager && manager->findGroupWithID(m_previewGroupId) == group)
        delete group;
}

void TpCropEngine::rollbackTxn()
{
    bakeWarp(false);
    deletePreviewGroup();
}

void TpCropEngine::commitTxn()
{
    // No group means no preview steps to drop, but the crop below still goes ahead with the frame
    // as it stands.
    if (m_previewGroup) {
        deletePreviewGroup();
        bakeWarp(true);
    }
    const ilTile crop = cropTile();
    if (!isValidCrop(crop))
        return;
    TpCropCommand::performCommand(TpCropCommand::canvasTile(), crop, true, nullptr);
}

ilTile TpCropEngine::cropTile() const
{
    qoLinear::PointFlt p[4];
    if (!getBoundaryPoints(p[0], p[1], p[2], p[3]))
        return ilTile(0, 0, 0, 0, 0, 1);
    // Smallest and largest over all four corners, so the size never comes out negative, whichever
    // corner lies where.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const qoLinear::PointFlt& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Corners far beyond any canvas make no tile rather than an overflow.
    const float limit = 1e9f;
    // Written as a negated "all within" so that a NaN corner, which fails every comparison, also
    // gives the empty tile. Within 1e9 either way, the width and height stay below 2e9 and fit an
    // int.
    if (!(std::fabs(x0) < limit && std::fabs(x1) < limit && std::fabs(y0) < limit && std::fabs(y1) < limit))
        return ilTile(0, 0, 0, 0, 0, 1);
    const int left = int(std::floor(x0)), bottom = int(std::floor(y0));
    // Both edges are floored before subtracting: x from 10.7 to 50.2 gives left 10 and width 50 -
    // 10 = 40.
    return ilTile(left, bottom, 0, int(std::floor(x1)) - left, int(std::floor(y1)) - bottom, 1);
}

bool TpCropEngine::isValidCrop(const ilTile& tile)
{
    return !tile.isEmpty() && PaintCore.isValidSize(tile.nx, tile.ny);
}
