/*
 * Copies a warp engine's geometry and layer images into this state and writes them back later.
 * Images are copied both in cache and in restore, so neither side draws into the other's. A
 * successful cache has to come first, as restore writes whatever the members hold.
 */
#include "TpWarpCommandState.h"

#include "WarpEngine.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// A private copy of the image over its bounds; null for none.
qo::Reference<ilSmartImage> copyOf(ilSmartImage* image)
{
    if (!image)
        return nullptr;
    qo::Reference<ilSmartImage> copy(new ilSmartImage(NullPixel));
    const ilTile box = image->getBounds();
    // Source and destination use the same coordinates, so the copy keeps the image's position.
    copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    return copy;
}

} // namespace

TpWarpCommandState::TpWarpCommandState() : m_sampleTile(0, 0, 0, 0, 0, 1) {}

TpWarpCommandState::~TpWarpCommandState() = default;

bool TpWarpCommandState::cache(WarpEngineBase* engine)
{
    WarpEngine* warp = dynamic_cast<WarpEngine*>(engine);
    if (!warp)
        return false;
    qoLinear::PointFlt corners[4], bias;
    // Read into locals, so the members change only once both reads have succeeded.
    if (!warp->getBoundaryPoints(corners[0], corners[1], corners[2], corners[3]) || !warp->getBiasPosition(bias))
        return false;
    m_leftTop = corners[0];
    m_leftBottom = corners[1];
    m_rightBottom = corners[2];
    m_rightTop = corners[3];
    m_bias = bias;
    m_sampleTile = warp->getSampleTile();
    m_layers.clear();
    WarpEngine::LayerInfoMap info;
    warp->getLayersInfo(info);
    for (auto it = info.begin(); it != info.end(); ++it) {
        // Creates the entry even when the engine has no record for the layer; it then stays null,
        // and restore passes that null on.
        std::unique_ptr<LayerImages>& kept = m_layers[it.key()];
        if (WarpEngine::LayerInfo* layer = it.value())
            kept.reset(new LayerImages{copyOf(layer->m_source.get()), copyOf(layer->m_result.get())});
    }
    return true;
}

bool TpWarpCommandState::restore(WarpEngineBase* engine)
{
    WarpEngine* warp = dynamic_cast<WarpEngine*>(engine);
    if (!warp)
        return false;
    warp->setBoundaryPoints(m_leftTop, m_leftBottom, m_rightBottom, m_rightTop);
    float u = 0, v = 0;
    warp->setBias(m_bias, u, v, false);
    warp->setSampleTile(m_sampleTile);
    // The engine draws into its records' images, so it gets copies of its
    // own and this state stays as it was kept.
    WarpEngine::LayerInfoMap info;
    // Holds a counted reference to each new record until setLayersInfo has returned.
    qo::vector<qo::Reference<WarpEngine::LayerInfo>> made;
    for (const auto& layer : m_layers) {
        WarpEngine::LayerInfo* record = nullptr;
        if (layer.second) {
            record = new WarpEngine::LayerInfo();
            record->m_source = copyOf(layer.second->m_source.get());
            record->m_result = copyOf(layer.second->m_result.get());
            made.append(qo::Reference<WarpEngine::LayerInfo>(record));
        }
        // Entered for a null record too, so the engine gets the same layer ids that were kept.
        info[layer.first] = record;
    }
    warp->setLayersInfo(info);
    return true;
}
