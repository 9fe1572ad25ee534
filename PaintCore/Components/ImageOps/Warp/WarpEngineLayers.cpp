#include "WarpEngine.h"

#include "LayerTypes.h"
#include "PaintManager.h"
#include "PaintUndoRecords.h"
#include "PolygonShader.h"
#include "ilPixel.h"
#include "ilQOTiledImage.h"
#include "ilSmartImage.h"

namespace {

bool hasExtent(const ilTile& tile)
{
    return tile.nx >= 1 && tile.ny >= 1 && tile.nz >= 1;
}

ilTile emptyTile()
{
    return ilTile(0, 0, 0, 0, 0, 1);
}

// The bounding box of two boxes, an empty one adding nothing.
ilTile unite(const ilTile& a, const ilTile& b)
{
    if (!hasExtent(a))
        return b;
    if (!hasExtent(b))
        return a;
    return ilTileUnion(a, b);
}

void* layerHandle(int index)
{
    return PaintCore.GetLayerHandle(index, -2, true);
}

} // namespace

// ---- starting a warp -----------------------------------------------------------

bool WarpEngine::getInitWarpImageBounds(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                                        qo::vector<int>& layers, float opacity, ilTile& bounds)
{
    qo::vector<int> leaves;
    PaintCore.GetLeafLayers(layers, leaves, -2);
    if (PaintCore.UndoEnable() && !leaves.empty()) {
        int slot = -2;
        m_undoRecord = new PntUndoLayersImageChange(&PaintCore, -2, PaintCore.LayerStackFromHandle(slot),
                                                    leaves.size(), leaves.data(), "ZuzLayerTrans");
        m_savedUndoSuspension = PaintCore.SuspendUndo(true);
        m_suspendedUndo = true;
    }

    m_imageBounds = emptyTile();
    m_layers.clear();
    m_tempLayer = m_liftedLayer = nullptr;
    if (image)
        m_imageBounds = image->getBounds();

    qo::vector<int> warped;
    if (!hasExtent(m_imageBounds)) {
        warped = layers;
    } else {
        m_liftedLayer = PaintCore.GetLayerHandle(-2, -2, true);
        int x = 0, y = 0;
        clearLayerImageByMask(mask, m_savedLayerImage, x, y);
        int index = -1;
        m_tempLayer = insertTempLayer(image.get(), 0, 0, opacity, index);
        if (index > 0) {
            warped.append(index);
        } else if (m_savedLayerImage) {
            // No layer to lift them onto: the pixels go back where they were.
            PaintCore.ReplaceLayerImage(m_savedLayerImage.get(), m_liftedLayer, -2, false, false);
            m_savedLayerImage.reset();
            m_imageBounds = emptyTile();
        }
    }

    ilTile layerBounds = emptyTile();
    if (!warped.empty()) {
        qo::vector<int> warpedLeaves;
        PaintCore.GetLeafLayers(warped, warpedLeaves, -2);
        for (const int leaf : warpedLeaves) {
            m_layers[leaf] = nullptr;
            int x = 0, y = 0, width = 0, height = 0;
            PaintCore.GetLayerBounds(x, y, width, height, true, leaf, -2, false);
            layerBounds = unite(layerBounds, ilTile(x, y, 0, width, height, 1));
        }
    }
    bounds = hasExtent(m_imageBounds) ? m_imageBounds : layerBounds;
    if (hasExtent(bounds) && !m_layers.empty())
        return true;
    // Nothing to warp: the manipulator drops the engine, which must not
    // leave the engine's undo switched off behind it.
    m_undoRecord.reset();
    restoreUndoSuspension();
    return false;
}

void WarpEngine::clearLayerImageByMask(qo::Reference<ilSmartImage> mask, qo::Reference<ilSmartImage>& savedLayerImage,
                                       int& x, int& y)
{
    if (ilSmartImage* layerImage = PaintCore.GetRawLayerImage(x, y, kCurrentLayerHandle, -2))
        savedLayerImage = layerImage->Replicate();

    // The layer is cleared through the mask given, standing in for the
    // selection for that moment.  Replacing copies pixels into the mask
    // layer's own image, so what it held is kept as a copy.
    void* maskHandle = PaintCore.GetSelectionMaskHandle(-2);
    int maskX = 0, maskY = 0;
    ilSmartImage* selection = PaintCore.GetRawLayerImage(maskX, maskY, maskHandle, -2);
    const qo::Reference<ilSmartImage> savedSelection = selection ? selection->Replicate() : nullptr;
    if (mask) {
        // The mask may be a view seeded by the selection's own image, which
        // the replacement overwrites: it goes in as a copy of its own.
        const qo::Reference<ilSmartImage> copy(new ilSmartImage(mask->getFill()));
        const ilTile box = mask->getBounds();
        copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, mask.get(), box.x, box.y, 0, nullptr, 1);
        PaintCore.ReplaceLayerImage(copy.get(), maskHandle, -2, false, false);
        PaintCore.MakeMaskComposite(-2);
    }
    PaintCore.ClearLayerImageBySelMask(kCurrentLayerHandle, false);
    if (mask && savedSelection) {
        PaintCore.ReplaceLayerImage(savedSelection.get(), maskHandle, -2, false, false);
        PaintCore.MakeMaskComposite(-2);
    }
}

void* WarpEngine::insertTempLayer(ilSmartImage* image, int x, int y, float opacity, int& index)
{
    index = -1;
    const PSDBlendMode mode = PaintCore.GetLayerBlendMode(kCurrentLayerHandle, -2);
    void* handle = PaintCore.AddLayer(image, nullptr, false, false, false, -2, false, x, y, -2, true, false, false,
                                      nullptr, true);
    if (handle == kNoLayerHandle)
        return nullptr;
    int stack = -1;
    // The index in the whole stack: the layers map and the layer calls key
    // layers by it, also inside a group.
    PaintCore.GetLayerFromHandle(handle, index, stack);
    PaintCore.SetLayerOpacity(opacity, index, -2);
    PaintCore.SetLayerFlags(PaintCore.GetLayerFlags(handle, -2) | kTempLayerFlag, handle, -2);
    PaintCore.SetLayerBlendMode(mode, handle, -2);
    return handle;
}

void WarpEngine::mergeTempLayer(bool)
{
    // The layer flagged as temporary, which need not be current any more.
    const int index = PaintCore.GetTempLayerIndex(-2);
    if (index < 2)
        return;
    void* temp = layerHandle(index);
    PaintCore.SetCurrentLayer(index - 1, -2, false, false, true);
    const float opacity = PaintCore.GetLayerOpacity(index - 1, -2);
    if (opacity != 1.0f) {
        // Merging bakes the lower layer's opacity into its pixels; it is
        // kept as an opacity instead.
        PaintCore.SetLayerOpacity(1.0f, index - 1, -2);
        PaintCore.SetLayerOpacity(1.0f, index, -2);
        PaintCore.MergeLayerWithBelow(temp);
        PaintCore.SetLayerOpacity(opacity, index - 1, -2);
    } else {
        PaintCore.MergeLayerWithBelow(temp);
    }
}

// ---- source images and drawing --------------------------------------------------

bool WarpEngine::beginWarp()
{
    rebuildDirtyGrid();
    updateSampleImage();
    return true;
}

void WarpEngine::updateSampleImage()
{
    const ilTile& s = m_sampleTile;
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
        if (!it.value())
            it.value() = new LayerInfo;
        LayerInfo& info = *it.value();
        if (info.m_source)
            continue;
        int ox = 0, oy = 0;
        ilSmartImage* image = PaintCore.GetRawLayerImage(ox, oy, layerHandle(it.key()), -1);
        if (!image)
            continue;
        info.m_source = new ilSmartImage(NullPixel);
        info.m_source->copyTile3D(s.x, s.y, 0, s.nx, s.ny, 1, image, s.x - ox, s.y - oy, 0, nullptr, 1);
        m_redrawNeeded = true;
    }
}

void WarpEngine::writeLayer(int index, ilSmartImage* image, const ilTile& copyBox, const ilTile& clearBox)
{
    if (!image)
        return;
    void* handle = layerHandle(index);
    int ox = 0, oy = 0;
    ilSmartImage* raw = PaintCore.GetRawLayerImage(ox, oy, handle, -2);
    if (!raw)
        return;
    // A copy sharing the layer's pages: the layer takes it back through the
    // engine, which copies it into its own image.
    const qo::Reference<ilSmartImage> layerImage = raw->Replicate();
    if (hasExtent(layerImage->getBounds()) && hasExtent(clearBox))
        layerImage->fillTile3D(clearBox.x - ox, clearBox.y - oy, 0, clearBox.nx, clearBox.ny, 1,
                               layerImage->getFill().getData(), nullptr, nullptr);
    if (hasExtent(copyBox))
        layerImage->copyTile3D(copyBox.x - ox, copyBox.y - oy, 0, copyBox.nx, copyBox.ny, 1, image, copyBox.x,
                               copyBox.y, 0, nullptr, 1);
    PaintCore.ReplaceLayerImage(layerImage.get(), handle, -2, false, false);
}

bool WarpEngine::doWarp(ilTile& drawn)
{
    return doWarpWhile(drawn, nullptr);
}

bool WarpEngine::doWarpWhile(ilTile& drawn, const std::function<void()>& meanwhile)
{
    // Once: in the first layer's drawing, or after all when none drew.
    bool ran = false;
    const std::function<void()> once = [&] {
        if (!ran && meanwhile)
            meanwhile();
        ran = true;
    };
    const bool warped = drawLayers(drawn, once);
    once();
    return warped;
}

bool WarpEngine::drawLayers(ilTile& drawn, const std::function<void()>& meanwhile)
{
    if (!hasExtent(m_sampleTile))
        return false;
    const ilTile clearBox = unite(m_outputTile, m_sampleTile);
    if (!rebuildDirtyGrid() && !m_redrawNeeded)
        return false;
    m_redrawNeeded = false;
    const ilTile bound = getBoundTile();
    if (bound.nx < 1 || bound.ny < 1)
        return false;
    m_outputTile = bound;
    drawn = bound;

    const qo::Reference<ResampleFilter> filter = _ensureCreateResampleFilter();
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
        LayerInfo* info = it.value().get();
        if (!info || !info->m_source || !filter)
            continue;
        ilSmartImage* source = info->m_source.get();
        DrawSource& tiled = m_drawSources[it.key()];
        if (tiled.m_image.get() != source || !(tiled.m_box == m_sampleTile)) {
            tiled.m_image = source;
            tiled.m_box = m_sampleTile;
            tiled.m_tiles = new ilQOTiledImage(m_sampleTile, source->getFill());
            tiled.m_tiles->copyFromSmartImage(source, m_sampleTile);
        }
        const qo::Reference<ilQOTiledImage> sourceTiles = tiled.m_tiles;
        const qo::Reference<ilQOTiledImage> target(new ilQOTiledImage(bound, NullPixel));
        const qo::Reference<PolygonShader> shader(new PolygonShader(false));
        shader->enableThreaded(false);
        if (!shader->init(sourceTiles, m_sampleTile, target, bound, qo::vector<PolygonShader::Point>()))
            continue;
        shader->beginDraw(0, 0, true, filter);
        _doWarp(shader.get(), meanwhile);
        shader->endDraw();

        if (!info->m_result)
            info->m_result = new ilSmartImage(source->getFill());
        target->copyToSmartImage(info->m_result.get(), bound);
        writeLayer(it.key(), info->m_result.get(), bound, clearBox);
    }
    if (!m_inInteraction)
        PaintCore.ForceUpdate();
    return true;
}

bool WarpEngine::endWarp()
{
    PaintCore.ForceUpdate();
    return true;
}

// ---- the end of a warp -----------------------------------------------------------

bool WarpEngine::bakeWarp(bool apply)
{
    const ilTile bound = getBoundTile();
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it) {
        LayerInfo* info = it.value().get();
        if (!info)
            break;
        // What the last draw wrote is cleared too, should the boundary have
        // moved since.
        if (apply && info->m_result)
            writeLayer(it.key(), info->m_result.get(), bound, unite(m_sampleTile, m_outputTile));
        else if (!apply && info->m_source)
            writeLayer(it.key(), info->m_source.get(), m_sampleTile, unite(bound, m_outputTile));
        info->m_source.reset();
        info->m_result.reset();
    }
    m_drawSources.clear();

    if (hasExtent(m_imageBounds)) {
        if (apply) {
            mergeTempLayer(true);
        } else {
            // The temporary layer by its handle, wherever the current layer
            // went meanwhile, and the lifted pixels back where they came from.
            int index = -1, stack = -1;
            PaintCore.GetLayerFromHandle(m_tempLayer, index, stack);
            if (index > 0 && (PaintCore.GetLayerFlags(m_tempLayer, -2) & kTempLayerFlag)) {
                PaintCore.SetCurrentLayer(index, -2, false, false, true);
                PaintCore.DeleteCurrentLayer(-2);
            }
            if (m_savedLayerImage) {
                int liftedIndex = -1;
                PaintCore.GetLayerFromHandle(m_liftedLayer, liftedIndex, stack);
                if (liftedIndex > 0) {
                    PaintCore.ReplaceLayerImage(m_savedLayerImage.get(), m_liftedLayer, -2, false, false);
                    PaintCore.SetCurrentLayer(liftedIndex, -2, false, false, true);
                }
            }
        }
        m_savedLayerImage.reset();
        m_tempLayer = m_liftedLayer = nullptr;
    }
    return true;
}

void WarpEngine::restoreUndoSuspension()
{
    if (!m_suspendedUndo)
        return;
    PaintCore.SuspendUndo(m_savedUndoSuspension);
    m_suspendedUndo = false;
}

// ---- the layers of a state -------------------------------------------------------

void WarpEngine::getLayersInfo(LayerInfoMap& info) const
{
    info.clear();
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it)
        info[it.key()] = it.value().get();
}

void WarpEngine::setLayersInfo(LayerInfoMap& info)
{
    m_layers.clear();
    for (auto it = info.begin(); it != info.end(); ++it)
        m_layers[it.key()] = it.value();
}
