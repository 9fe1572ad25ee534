/*
 * Runs the canvas controller without a window: sizes, cursor, scroll bars and window frame are
 * plain members, and requests to draw or show something become text entries in m_log. Tests drive
 * the controller and then read the entries with count() or takeLog(). View and window sizes are
 * stored in points, and m_scale turns them into pixels when they are asked for. Images handed out
 * are white ones made in memory.
 */
#include "TpHeadlessRazereVivaController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// An opaque white image of 4 channels of 8 bits.
qo::Reference<ilVQMemoryImg> whiteImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    // All four bytes are 0xFF, so the channel order does not matter.
    const uint32_t white = 0xFFFFFFFF;
    image->fillTile3D(0, 0, 0, width, height, 1, &white, nullptr, nullptr);
    return image;
}

// Numbers are printed as a stream prints doubles, so whole values carry no decimals, bools show as
// 0 or 1, and six significant digits are kept: 1234567 would read 1.23457e+06. Tests compare whole
// entries, so a change of format here breaks them.
std::string joined(const char* name, std::initializer_list<double> values)
{
    std::ostringstream out;
    out << name;
    for (double v : values)
        out << ' ' << v;
    return out.str();
}

} // namespace

// The size is in points: 1000 × 600 at scale 2 is a view of 2000 × 1200 pixels. Nothing is
// announced until init() is called.
TpHeadlessRazereVivaController::TpHeadlessRazereVivaController(int width, int height, float viewScale)
    : m_width(width), m_height(height), m_scale(viewScale)
{
}

TpHeadlessRazereVivaController::~TpHeadlessRazereVivaController() = default;

bool TpHeadlessRazereVivaController::init(TpDevuroWindowController*)
{
    // The size is passed on before the tool ring is made and the cursor set. The window controller
    // is not used, and init() succeeds whether or not there is a ring.
    onResized(widthInPixel(), heightInPixel());
    createZavedu();
    setCursor();
    return true;
}

// Only stores the size. A caller that wants the controller to react has to call onResized()
// itself.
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

// Logs the cursor that is current at the time of the call, for example "setCursor 3".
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
// Logged as "redrawTile", so a count of that entry includes invalidated tiles.
void TpHeadlessRazereVivaController::invalidateTile(ilTile* tile) { redrawTile(tile); }
void TpHeadlessRazereVivaController::updateWindow() { m_log.push_back("updateWindow"); }

// Returns the former state so that a caller can put it back and blocks can nest. The redraw
// methods above add their entries even while blocked.
bool TpHeadlessRazereVivaController::blockRedraw(bool block)
{
    const bool previous = m_redrawBlocked;
    m_redrawBlocked = block;
    return previous;
}

// Rounds to the nearest pixel: 333 points at scale 1.5 are 499.5, which gives 500.
int TpHeadlessRazereVivaController::widthInPixel() { return static_cast<int>(std::lround(m_width * m_scale)); }
int TpHeadlessRazereVivaController::heightInPixel() { return static_cast<int>(std::lround(m_height * m_scale)); }

// Screen y runs up from the bottom edge, so the top is the full height, in points and not in
// pixels.
void TpHeadlessRazereVivaController::topLeftCornerScreenCoords(float& x, float& y)
{
    x = 0;
    y = static_cast<float>(m_height);
}

void TpHeadlessRazereVivaController::setWindowRectangle(int x, int y, int width, int height)
{
    m_window[0] = x;
    m_window[1] = y;
    m_window[2] = width;
    m_window[3] = height;
    m_windowSet = true;
    m_log.push_back(joined("setWindowRectangle", {double(x), double(y), double(width), double(height)}));
}

// Until a rectangle is set, the frame is the view at (0, 0) and follows setViewSize(). Values are
// stored in points and returned in pixels, cut and not rounded: 333 at scale 1.5 gives 499 here.
void TpHeadlessRazereVivaController::getWindowRectangle(int& x, int& y, int& width, int& height)
{
    const int frame[4] = {m_windowSet ? m_window[0] : 0, m_windowSet ? m_window[1] : 0,
                          m_windowSet ? m_window[2] : m_width, m_windowSet ? m_window[3] : m_height};
    x = static_cast<int>(frame[0] * m_scale);
    y = static_cast<int>(frame[1] * m_scale);
    width = static_cast<int>(frame[2] * m_scale);
    height = static_cast<int>(frame[3] * m_scale);
}

void TpHeadlessRazereVivaController::getClientRectangle(int& x, int& y, int& width, int& height)
{
    x = y = 0;
    width = widthInPixel();
    height = heightInPixel();
}

void TpHeadlessRazereVivaController::setWindowVisibility(float alpha)
{
    m_windowAlpha = alpha;
    m_log.push_back(joined("setWindowVisibility", {alpha}));
}

bool TpHeadlessRazereVivaController::GetViewParms(int width, int height, ViewerParms& parms)
{
    m_log.push_back(joined("GetViewParms", {double(width), double(height)}));
    const int viewWidth = widthInPixel(), viewHeight = heightInPixel();
    // The requested size counts only when both sides are positive. At 1000 × 600 points and scale
    // 2, a request for 0 × 300 gives a frame buffer of 2000 × 1200. The canvas image has the
    // view's size in either case.
    const bool sized = width > 0 && height > 0;
    // Filled from a fresh object and assigned whole, so nothing the caller had in parms before
    // remains.
    ViewerParms made;
    made.m_canvasImage = whiteImage(viewWidth, viewHeight);
    made.m_vfbParms.m_image = whiteImage(sized ? width : viewWidth, sized ? height : viewHeight);
    made.m_viewWidth = viewWidth;
    made.m_viewHeight = viewHeight;
    made.m_viewer = m_viewer;
    parms = made;
    return true;
}

void TpHeadlessRazereVivaController::convertViewportToScreenCoord(float&, float&) {}

// From points to pixels: (10, 20) at scale 2 becomes (20, 40).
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

// The whole view: nothing is taken off for scroll bars, even though getScrollBarSizes() reports a
// thickness.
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
    // No stack is made; each call just hands out the next number.
    return m_nextLayerStack++;
}

// A new image also sets the canvas size, replacing what setCanvasSize() stored. Null drops the
// image but keeps the last size and logs nothing.
void TpHeadlessRazereVivaController::setCanvasImage(ilVQMemoryImg* image)
{
    m_canvasImage = image;
    if (image) {
        const ilSize size = image->getSize();
        m_canvasWidth = size.x;
        m_canvasHeight = size.y;
        m_log.push_back(joined("setCanvasImage", {double(size.x), double(size.y)}));
    }
}

// Position and size alternate, horizontal first, which is why getScrollBarPositions() reads
// entries 0 and 2.
void TpHeadlessRazereVivaController::setScrollBars(float hp, float hs, float vp, float vs)
{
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
    // One separate number for both bars, unrelated to the hs and vs given to setScrollBars().
    horizontal = vertical = m_scrollBarSize;
}

void TpHeadlessRazereVivaController::onMouseWheel(int x, int y, int steps, bool zoom)
{
    // The document is tested first because it may be null. A wheel turn without zoom does nothing,
    // and neither does one during a brush stroke or while tool 9 is active.
    if (m_document && zoom && !m_document->InBrushStroke() && !TpCanvasNeighbours::theOne().isToolActive(9))
        zoomByMouseWheel(x, y, steps);
}

// Swapping empties m_log, so the next call returns only what was logged since.
std::vector<std::string> TpHeadlessRazereVivaController::takeLog()
{
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

// Matches whole entries, arguments included: "setCursor" does not count "setCursor 3". The log is
// left as it is.
int TpHeadlessRazereVivaController::count(const std::string& entry) const
{
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry));
}
