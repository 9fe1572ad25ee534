/*
 * Makes an object owned by the test answer as a service owned by the registry: the constructor
 * installs a small forwarder that refers to it, and the destructor removes the forwarder again.
 * The nesting depth decides the busy state and is mirrored into the neighbours' m_busy.
 */
#include "StandInCanvasViewPort.h"

#include <memory>

#include "StandInNeighbours.h"
#include "TpServiceRegistry.h"

namespace {

// The registry owns what it holds; this forwards to the test's stand-in.
class Forward : public CanvasViewPort
{
public:
    explicit Forward(StandInCanvasViewPort& to) : m_to(to) {}
    bool hasCanvasView() override { return m_to.hasCanvasView(); }
    void beginLayerStackBusy() override { m_to.beginLayerStackBusy(); }
    void endLayerStackBusy() override { m_to.endLayerStackBusy(); }
    bool isLayerStackBusy() override { return m_to.isLayerStackBusy(); }

private:
    StandInCanvasViewPort& m_to;
};

} // namespace

StandInCanvasViewPort::StandInCanvasViewPort(StandInNeighbours& neighbours) : m_neighbours(neighbours)
{
    TpServiceRegistry::theOne().install<CanvasViewPort>(std::make_unique<Forward>(*this));
}

StandInCanvasViewPort::~StandInCanvasViewPort() { TpServiceRegistry::theOne().remove<CanvasViewPort>(); }

void StandInCanvasViewPort::beginLayerStackBusy()
{
    ++m_depth;
    ++m_marks;
    m_neighbours.m_busy = true;
}

void StandInCanvasViewPort::endLayerStackBusy()
{
    // An end without a begin stays at 0, so the next begin still counts to 1.
    if (m_depth > 0)
        --m_depth;
    // After two begins, the first end leaves the mark set and the second clears it.
    m_neighbours.m_busy = m_depth > 0;
}
