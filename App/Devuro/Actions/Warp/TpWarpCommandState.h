#pragma once

#include <map>
#include <memory>

#include "WarpCommandState.h"
#include "ilTile.h"
#include "qoLinearVector.h"
#include "qoReference.h"

class ilSmartImage;

// The warp engine's state at one step: the manipulator's four corners, the
// bias, the sample tile and private copies of each warped layer's source
// and result images, so that later drags cannot change what undo puts back.
class TpWarpCommandState : public WarpCommandState
{
public:
    // A layer's copies; either may be null.
    struct LayerImages
    {
        qo::Reference<ilSmartImage> m_source;
        qo::Reference<ilSmartImage> m_result;
    };

    TpWarpCommandState();
    ~TpWarpCommandState() override;

    // Keeps the engine's state.  False, with nothing touched, for an engine
    // that is no warp engine or has no corners or bias yet.
    bool cache(WarpEngineBase* engine) override;
    // Gives the engine the kept state back; false for an engine that is no
    // warp engine.
    bool restore(WarpEngineBase* engine) override;

    const ilTile& sampleTile() const { return m_sampleTile; }
    // Per layer id its copies; null for a layer the engine knew nothing of.
    const std::map<int, std::unique_ptr<LayerImages>>& layers() const { return m_layers; }

private:
    qoLinear::PointFlt m_leftTop{}, m_leftBottom{}, m_rightBottom{}, m_rightTop{};
    qoLinear::PointFlt m_bias{};
    ilTile m_sampleTile;
    std::map<int, std::unique_ptr<LayerImages>> m_layers;
};
