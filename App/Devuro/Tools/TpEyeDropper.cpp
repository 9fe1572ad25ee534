/*
 * Gets pickers from a creator function that has to be installed first, and gives them a shared
 * colour preview and a delayed magnifier. A wait begun by delayShowMagnifier() ends in
 * showMagnifier() through the timer's signal. Hiding the magnifier also drops a wait that is still
 * running.
 */
#include "TpEyeDropper.h"

#include "PaintColor.h"
#include "TpCanvasNeighbours.h"
#include "TpRazereVivaController.h"
#include "TpToolNeighbours.h"
#include "qoTimer.h"

namespace {

constexpr unsigned kMagnifierDelayMilliseconds = 200;

TpEyeDropper::Creator sCreator = nullptr;

} // namespace

std::unique_ptr<TpEyeDropper> TpEyeDropper::createInstance(TpEyeDropperTool* tool)
{
    return sCreator ? sCreator(tool) : nullptr;
}

void TpEyeDropper::installCreator(Creator creator)
{
    sCreator = creator;
}

TpEyeDropper::TpEyeDropper(TpEyeDropperTool* tool) : m_tool(tool) {}

TpEyeDropper::~TpEyeDropper() = default;

void TpEyeDropper::onColorChanged(const PaintColor& colour)
{
    TpToolNeighbours& n = TpToolNeighbours::theOne();
    n.colorEditorPreviewColor(colour);
    n.colorPadPreviewColor(colour, this);
    if (TpRazereVivaController::currentRazereVivaController() && TpCanvasNeighbours::theOne().hasZavedu())
        n.setZaveduColor(colour);
}

void TpEyeDropper::delayShowMagnifier()
{
    // The timer is made at the first wait and then reused, so the callback is added only once.
    if (!m_showTimer) {
        m_showTimer = std::make_unique<qoTimer>(kMagnifierDelayMilliseconds, this, false);
        m_showTimer->fireSignal().addCallback(
            new qoRTB::FunctionVoidMember<TpEyeDropper>(this, &TpEyeDropper::showMagnifier), m_signalClient);
    }
    m_showTimer->stop();
    m_showTimer->start();
}

void TpEyeDropper::showMagnifier()
{
    m_magnifierShown = true;
    // A direct call can come before the wait runs out; stopping the timer keeps it from showing
    // the magnifier a second time.
    if (m_showTimer)
        m_showTimer->stop();
    TpToolNeighbours::theOne().magnifierShown();
}

void TpEyeDropper::hideMagnifier()
{
    if (m_showTimer)
        m_showTimer->stop();
    m_magnifierShown = false;
}
