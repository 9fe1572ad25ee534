/*
 * Acts as a canvas controller without a window: sizes, cursor position and scroll bars come from
 * plain fields, and calls that would touch the screen are written to a log as text. A test sets
 * the fields, drives the controller and then reads the log through takeLog or count. View sizes
 * are stored unscaled and multiplied by the view scale when asked for in pixels.
 */
#include "TpHeadlessRazereVivaController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"
#include "ilVQMemoryImg.h"

namespace {

// Builds a log entry from a name and its values, parted by spaces: "createNewLayerStack" with 300
// and 200 gives "createNewLayerStack 300 200".
std::string joined(const char* name, std::initializer_list<double> values)
{
    std::ostringstream out;
    out << name;
    for (double v : values)
        out << ' ' << v;
    return out.str();
}

} // namespace

TpHeadlessRazereVivaController::TpHeadlessRazereVivaController(int width, int height, float viewScale)
    : m_width(width), m_height(height), m_scale(viewScale)
{
}

TpHeadlessRazereVivaController::~TpHeadlessRazereVivaController() = default;

// The size is announced first, with the scaled pixel size rather than the stored one.
bool TpHeadlessRazereVivaController::init(TpDevuroWindowController*)
{
    onResized(widthInPixel(), heightInPixel());
    createZavedu();
    setCursor();
    return true;
}

// Only stores the size. Unlike init, it does not call onResized.
void TpHeadlessRazereVivaController::setViewSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void TpHeadlessRazereVivaController::setCanvasSize(int width, int height)
{
    m_canvasWidth = width;
    m_canvasHeight = height;
}

void TpHeadlessRazereVivaController::setCursor() { m_log.push_back(joined("setCursor", {double(m_currentCursor)})); }

void TpHeadlessRazereVivaController::showToolTip(const qoString::IString& text)
{
    m_log.push_back(std::string("showToolTip ") + text.asUTF8());
}

void TpHeadlessRazereVivaController::hideToolTip(bool now) { m_log.push_back(joined("hideToolTip", {double(now)})); }

void TpHeadlessRazereVivaController::setDocumentIsDirty(bool dirty)
{
    m_log.push_back(joined("setDocumentIsDirty", {double(dirty)}));
}

void TpHeadlessRazereVivaController::redrawAll() { m_log.push_back("redrawAll"); }
void TpHeadlessRazereVivaController::redrawAllNoDamage() { m_log.push_back("redrawAllNoDamage"); }
void TpHeadlessRazereVivaController::redrawTile(ilTile*) { m_log.push_back("redrawTile"); }
// Logged as redrawTile, so a test cannot tell the two calls apart.
void TpHeadlessRazereVivaController::invalidateTile(ilTile* tile) { redrawTile(tile); }
void TpHeadlessRazereVivaController::updateWindow() { m_log.push_back("updateWindow"); }

// Returns the earlier state so that a caller can put it back, which lets blocks nest. The redraw
// functions above log their calls whether or not the flag is set.
bool TpHeadlessRazereVivaController::blockRedraw(bool block)
{
    const bool previous = m_redrawBlocked;
    m_redrawBlocked = block;
    return previous;
}

// Rounds to the nearest pixel, halves away from zero: 101 at a scale of 1.5 is 151.5 and gives
// 152.
int TpHeadlessRazereVivaController::widthInPixel() { return static_cast<int>(std::lround(m_width * m_scale)); }
int TpHeadlessRazereVivaController::heightInPixel() { return static_cast<int>(std::lround(m_height * m_scale)); }

// Screen coordinates count y up from the bottom, so the top edge is the unscaled height.
void TpHeadlessRazereVivaController::topLeftCornerScreenCoords(float& x, float& y)
{
    x = 0;
    y = static_cast<float>(m_height);
}

void TpHeadlessRazereVivaController::convertViewportToScreenCoord(float&, float&) {}

void TpHeadlessRazereVivaController::convertScreenCoordToViewport(float& x, float& y)
{
    x *= m_scale;
    y *= m_scale;
}

void TpHeadlessRazereVivaController::getCursorLocation(float& x, float& y)
{
    x = m_cursorX;
    y = m_cursorY;
}

void TpHeadlessRazereVivaController::getViewSizeNoScrollBars(int& width, int& height)
{
    width = widthInPixel();
    height = heightInPixel();
}

void TpHeadlessRazereVivaController::getCanvasSize(int& width, int& height)
{
    width = m_canvasWidth;
    height = m_canvasHeight;
}

int TpHeadlessRazereVivaController::createNewLayerStack(int width, int height)
{
    m_log.push_back(joined("createNewLayerStack", {double(width), double(height)}));
    // Hands out the current number and then steps it, so each call gets a new handle.
    return m_nextLayerStack++;
}

void TpHeadlessRazereVivaController::setCanvasImage(ilVQMemoryImg* image)
{
    m_canvasImage = image;
    // A null image replaces the held one but leaves the canvas size as it was and logs nothing.
    if (image) {
        const ilSize size = image->getSize();
        m_canvasWidth = size.x;
        m_canvasHeight = size.y;
        m_log.push_back(joined("setCanvasImage", {double(size.x), double(size.y)}));
    }
}

void TpHeadlessRazereVivaController::setScrollBars(float hp, float hs, float vp, float vs)
{
    // Stored as position, size, position, size. getScrollBarPositions relies on this order when it
    // reads entries 0 and 2.
    m_scrollBars[0] = hp;
    m_scrollBars[1] = hs;
    m_scrollBars[2] = vp;
    m_scrollBars[3] = vs;
    m_log.push_back(joined("setScrollBars", {hp, hs, vp, vs}));
}

void TpHeadlessRazereVivaController::getScrollBarPositions(float& horizontal, float& vertical)
{
    horizontal = m_scrollBars[0];
    vertical = m_scrollBars[2];
}

void TpHeadlessRazereVivaController::getScrollBarSizes(int& horizontal, int& vertical)
{
    // Both bars report one fixed field, not the sizes given to setScrollBars.
    horizontal = vertical = m_scrollBarSize;
}

void TpHeadlessRazereVivaController::onMouseWheel(int x, int y, int steps, bool zoom)
{
    // Needs a document and the zoom flag, and is ignored during a brush stroke or while tool 9 is
    // active. The neighbours are asked last, so they need not be there when an earlier condition
    // fails.
    if (m_document && zoom && !m_document->InBrushStroke() && !TpCanvasNeighbours::theOne().isToolActive(9))
        zoomByMouseWheel(x, y, steps);
}

std::vector<std::string> TpHeadlessRazereVivaController::takeLog()
{
    // Swapping empties the log as it is taken, so the next call returns only what was logged
    // since.
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

int TpHeadlessRazereVivaController::count(const std::string& entry) const
{
    // Matches whole entries: "setScrollBars" alone does not count one logged with its four values.
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry));
}
