/*
 * Changes the canvas's size from recorded or given numbers, with or without scaling the layers.
 * Each action checks its numbers, reads the present canvas through TpCropCommand::canvasTile,
 * works out the new tile and passes both tiles to a command that makes the change. The origin of
 * the new tile decides which part of the picture stays in place, so the size has to be settled
 * before the origin is computed. Actions read from a dictionary remember in m_complete whether the
 * keys they need were there, and performAction refuses when one was not.
 */
#include "TpCanvasSizeActions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PaintManager.h"
#include "TpActionSupport.h"
#include "TpCanvasViewLink.h"
#include "TpCropCommand.h"
#include "TpDevuroDocument.h"
#include "TpGrowCanvasCommand.h"
#include "TpLayerCommandSupport.h"
#include "TpScaleCanvasCommand.h"
#include "qoAlertMessage.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

using TpActionSupport::baseProperties;
using TpActionSupport::create;

namespace {

// The side limits for resizing without scaling; the engine's own limit is tested besides.
const int kMinSide = 16, kMaxSide = 30000;

// Reads an int key; false when it is absent.
bool readInt(qoDictionary* properties, const wchar_t* key, int& value)
{
    qoNumberValue* number = properties->numberValueForKey(key);
    if (number)
        value = number->intValue();
    return number != nullptr;
}

// The origin that keeps the anchored part of the old extent in place.
int anchoredOrigin(int origin, int oldExtent, int newExtent, int anchor)
{
    // For an origin of 0 and a side going from 100 to 160, growth is 60: anchor 0 gives -30, an
    // anchor above 0 gives -60, and one below 0 leaves 0. Shrinking works alike with a negative
    // growth.
    const std::int64_t growth = std::int64_t(newExtent) - oldExtent;
    if (anchor == 0)
        return int(origin - growth / 2);
    return anchor > 0 ? int(origin - growth) : origin;
}

} // namespace

TpCanvasSizeAction::TpCanvasSizeAction(int width, int height, int anchorX, int anchorY)
    : m_width(width), m_height(height), m_anchorX(anchorX), m_anchorY(anchorY)
{
}

qoAction* TpCanvasSizeAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpCanvasSizeAction>(properties, events);
}

void TpCanvasSizeAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    m_complete = readInt(properties, L"width", m_width);
    // The read stands before the && so that it is made even when an earlier key was missing.
    m_complete = readInt(properties, L"height", m_height) && m_complete;
    m_complete = readInt(properties, L"anchorX", m_anchorX) && m_complete;
    m_complete = readInt(properties, L"anchorY", m_anchorY) && m_complete;
}

qoDictionary* TpCanvasSizeAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"width", new qoNumberValue(m_width));
    values->setValueForKey(L"height", new qoNumberValue(m_height));
    values->setValueForKey(L"anchorX", new qoNumberValue(m_anchorX));
    values->setValueForKey(L"anchorY", new qoNumberValue(m_anchorY));
    return values;
}

bool TpCanvasSizeAction::performAction()
{
    if (!m_complete || m_width < kMinSide || m_width > kMaxSide || m_height < kMinSide || m_height > kMaxSide)
        return false;
    // A size the engine refuses would be cut to 8192 a side after the
    // anchored origin was chosen, losing what the anchors keep.
    if (!PaintCore.isValidSize(m_width, m_height))
        return false;
    const ilTile old = TpCropCommand::canvasTile();
    // The same size again counts as a failure and leaves no undo step, whatever the anchors.
    if (m_width == old.nx && m_height == old.ny)
        return false;
    const ilTile wanted(anchoredOrigin(old.x, old.nx, m_width, m_anchorX),
                        anchoredOrigin(old.y, old.ny, m_height, m_anchorY), 0, m_width, m_height, 1);
    // Growing is allowed, as the command would otherwise cut the wanted tile to the old one. The
    // null group has it open a step of its own.
    return TpCropCommand::performCommand(old, wanted, true, nullptr);
}

qoAction* TpGrowCanvasAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpGrowCanvasAction>(properties, events);
}

void TpGrowCanvasAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    // The result is not needed: without the key m_dy keeps its value, and 0 has performAction
    // measure the view.
    readInt(properties, L"dy", m_dy);
}

qoDictionary* TpGrowCanvasAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"dy", new qoNumberValue(m_dy));
    return values;
}

bool TpGrowCanvasAction::performAction()
{
    if (m_dy == 0) {
        TpCanvasViewLink& view = TpCanvasViewLink::theOne();
        if (!view.hasController())
            return false;
        // Kept in the member so that properties() writes the amount really used: a view 1000 high
        // gives 600, and a replay grows by 600 whatever its view.
        m_dy = int(float(view.viewHeight()) * 0.6f);
    }
    return OnGrowCanvas(m_dy);
}

bool TpGrowCanvasAction::OnGrowCanvas(int dy)
{
    if (dy < 0)
        return false;
    const ilTile old = TpCropCommand::canvasTile();
    // The tallest canvas within the side limit and the engine's pixel
    // limit, at most dy higher: a taller one would be cut to 8192 high from
    // the bottom after its origin was chosen, losing the top of every layer.
    int low = old.ny, high = int(std::min<std::int64_t>(std::int64_t(old.ny) + dy, kMaxSide));
    // A canvas already above kMaxSide would put high below low; this makes them equal, so the
    // search is skipped and the height stays.
    high = std::max(high, low);
    while (low < high) {
        // Halves the range until low is the greatest accepted height, which relies on every height
        // below an accepted one being accepted too. Rounding up matters: with low 1000 and high
        // 1001 the middle is 1001, while rounding down would give 1000 again and never end.
        const int middle = low + (high - low + 1) / 2;
        if (PaintCore.isValidSize(old.nx, middle))
            low = middle;
        else
            high = middle - 1;
    }
    // The bottom edge stays put: a canvas at y 0, 1000 high, that grows to 1600 gets y -600, and
    // -600 + 1600 is again 1000.
    const ilTile grown(old.x, old.y + old.ny - low, 0, old.nx, low, 1);
    // No room to grow, or a dy of 0 passed in directly: a beep, no undo step, and still true, as
    // this is not an error.
    if (grown == old) {
        qoAlertMessage::beep();
        return true;
    }
    return TpGrowCanvasCommand::performCommand(old, grown);
}

TpImageSizeAction::TpImageSizeAction(int width, int height, float resolution, TpUnits::ResolutionUnit unit)
    : m_width(width), m_height(height), m_resolution(resolution), m_unit(unit)
{
}

qoAction* TpImageSizeAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return create<TpImageSizeAction>(properties, events);
}

void TpImageSizeAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    m_complete = readInt(properties, L"width", m_width);
    m_complete = readInt(properties, L"height", m_height) && m_complete;
    qoNumberValue* resolution = properties->numberValueForKey(L"resolution");
    if (resolution)
        m_resolution = resolution->floatValue();
    m_complete = resolution && m_complete;
    // The unit is not part of m_complete; a missing or unknown name shows as a negative m_unit,
    // which performAction refuses.
    m_unit = TpUnits::resolutionUnitFromString(properties->stringValueForKey(L"resolutionUnit"));
}

qoDictionary* TpImageSizeAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"width", new qoNumberValue(m_width));
    values->setValueForKey(L"height", new qoNumberValue(m_height));
    values->setValueForKey(L"resolution", new qoNumberValue(m_resolution));
    values->setValueForKey(L"resolutionUnit", new qoStringValue(TpUnits::stringForResolutionUnit(
                                                  static_cast<TpUnits::ResolutionUnit>(m_unit))));
    return values;
}

// Only the lower side limit is applied here; the upper one is the engine's alone, not kMaxSide.
bool TpImageSizeAction::takesSize(int width, int height)
{
    return width >= kMinSide && height >= kMinSide && PaintCore.isValidSize(width, height);
}

bool TpImageSizeAction::performAction()
{
    if (!m_complete || m_unit < 0 || !std::isfinite(m_resolution) || m_resolution <= 0)
        return false;
    if (!takesSize(m_width, m_height))
        return false;
    TpDevuroDocument* document = TpLayerCommandSupport::document();
    if (!document)
        return false;
    float oldResolution = 0;
    TpUnits::ResolutionUnit oldUnit = TpUnits::kPixelsPerInch;
    document->getResolution(oldResolution, oldUnit);
    const ilTile old = TpCropCommand::canvasTile();
    // Half the difference is taken off the origin to keep the centre: from 1000 wide at x 0 to 500
    // wide, x becomes 250 and the middle stays at 500.
    const ilTile scaled(int(old.x - (std::int64_t(m_width) - old.nx) / 2),
                        int(old.y - (std::int64_t(m_height) - old.ny) / 2), 0, m_width, m_height, 1);
    const bool done = TpScaleCanvasCommand::performCommand(old, oldResolution, oldUnit, scaled, m_resolution,
                                                           static_cast<TpUnits::ResolutionUnit>(m_unit), nullptr);
    // Done whether or not the scaling succeeded, so that the view is never left with its redraw
    // blocked.
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    if (view.hasController()) {
        view.blockRedraw(false);
        view.redrawAll();
    }
    return done;
}
