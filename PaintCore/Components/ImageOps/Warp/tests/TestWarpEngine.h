#pragma once

#include "WarpEngineBase.h"
#include "WarpEngineCreatorBase.h"

#include <string>

namespace qoUndo {
class Group;
class Manager;
}

// A meshless engine in the crop tool's manner: it keeps a boundary and
// answers as an engine would, logging every call the manipulator makes.
// Texture coordinates run over the boundary's bounding box.  Steps become
// commands of a "WarpLayers" preview group in the given undo manager.
namespace warptest {

class TestWarpEngineCreator;

class TestWarpEngine : public WarpEngineBase
{
public:
    explicit TestWarpEngine(TestWarpEngineCreator* creator);
    ~TestWarpEngine() override;

    bool getInitWarpImageBounds(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                                qo::vector<int>& layers, float opacity, ilTile& bounds) override;
    bool setBias(const qoLinear::PointFlt& position, float& u, float& v, bool apply) override;
    bool getBiasPosition(qoLinear::PointFlt& position) override;
    void setResampleFilter(EResampleFilterType type, int width, int height) override;
    bool beginWarp() override;
    bool doWarp(ilTile& drawn) override;
    bool endWarp() override;
    WarpCommand* tryTxn() override;
    void rollbackTxn() override;
    void commitTxn() override;
    bool getPointFromUV(float u, float v, qoLinear::Point2Flt& point, bool unbiased) const override;

    qoUndo::Group* undoGroup() const { return m_group; }

private:
    void note(const std::string& entry);
    // The boundary's bounding box; false without a boundary or with no area.
    bool box(float& x, float& y, float& width, float& height) const;

    TestWarpEngineCreator* m_creator;  // borrowed; outlives the engine
    qoUndo::Group* m_group = nullptr;  // the preview group of this warp, once a step is recorded
    float m_biasU = 0.5f;
    float m_biasV = 0.5f;
};

class TestWarpEngineCreator : public WarpEngineCreatorBase
{
public:
    WarpEngineBase* createWarpEngine() override;

    // What the engines do.
    ilTile initBounds{0, 0, 0, 100, 100, 1};
    bool failInit = false;
    bool failDoWarp = false;
    bool failBias = false;
    qoUndo::Manager* undoManager = nullptr;

    // Calls of every engine made, separated by spaces: "init", "bias",
    // "filter(0)", "begin", "draw", "end", "try(1)" (a command made) or
    // "try(0)", "rollback", "commit".
    std::string log;
    std::string takeLog();
    TestWarpEngine* engine = nullptr;  // the live engine, if any
    int commandsRecorded = 0;
};

} // namespace warptest
