/*
 * Joins the shared canvas view controller to the macOS canvas widget and the main window. Calls
 * about the view go through m_view and fall back to a neutral result while it is null, so the view
 * must be set before init. Key events become momentary or one-shot commands on TpCanvasNeighbours,
 * with a press of Alt held back by m_altTimer. Cursors are built from a table on first use and
 * kept by id. Drops pass one rule both on entry and on release, and the canvas image lives in a
 * document's viewer record.
 */
#include "TpMacRazereVivaController.h"

#include <vector>

#include <QKeyEvent>
#include <QPixmap>

#include "TpCanvasNeighbours.h"
#include "TpCocoaRazereVivaOps.h"
#include "TpCocoaTabletManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpPressCompressionFilter.h"
#include "ViewerParms.h"
#include "TpQCocoaKeyMapper.h"
#include "ilVQMemoryImg.h"
#include "qoCocoaToolTip.h"
#include "qoMacResourceManager.h"
#include "qoNSString.h"
#include "qoUITimer.h"

// Defined out of line, which gives the interface's virtual table one home, in this file.
TpCocoaRazereVivaOps::~TpCocoaRazereVivaOps() = default;

namespace {

// An image's file name without ".png", and the point in the image that marks the pointer's
// position.
struct CursorImage
{
    const char* name; // null: the platform's arrow
    int hotX, hotY;
};

// By cursor id; 26 and 27 are the platform's resize cursors.
const CursorImage kCursors[TpMacRazereVivaController::kCursorCount] = {
    {"emptyCursor", 7, 7},
    {"brushCursor", 9, 10},
    {"selectCursor", 7, 7},
    {"selectCursor_add", 7, 7},
    {"selectCursor_remove", 7, 7},
    {"lassoCursor", 7, 7},
    {"lassoCursor_add", 7, 7},
    {"lassoCursor_remove", 7, 7},
    {"polygonalLassoCursor", 7, 7},
    {"polygonalLassoCursor_add", 7, 7},
    {"polygonalLassoCursor_remove", 7, 7},
    {"polygonalLassoCursor_end", 7, 7},
    {"magicWandCursor", 7, 7},
    {"magicWandCursor_add", 7, 7},
    {"magicWandCursor_remove", 7, 7},
    {"panCursor", 7, 7},
    {"moveCursor", 4, 4},
    {"rotateCursor", 11, 13},
    {"scaleCursor", 11, 11},
    {"zoomCursor", 7, 7},
    {"resizeCursor", 11, 25},
    {"scaleCursor_diagonal_L", 4, 4},
    {"scaleCursor_diagonal_R", 4, 4},
    {"scaleCursor_horizontal", 4, 4},
    {"scaleCursor_vertical", 4, 4},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {nullptr, 0, 0},
    {"cropCursor", 7, 7},
    {"eyedropperCursor", 2, 15},
    {"eyedropperUnavailableCursor", 2, 12},
    {"dontCursor", 7, 7},
    {"floodfillCursor", 5, 30},
    {"fill_solidCursor", 1, 2},
    {"fill_linearCursor", 1, 2},
    {"fill_radialCursor", 1, 2},
    {"warp_moveCursor", 4, 4},
    {"warp_rotateCursor", 11, 13},
    {"fill_addCursor", 1, 2},
    {"fill_selectCursor", 1, 2},
    {"fill_moveCursor", 4, 4},
};

const int kBrushResizeTool = 9;

TpCanvasNeighbours& neighbours() { return TpCanvasNeighbours::theOne(); }

// Addresses without a local path are dropped silently, so canDrop judges only the remaining files:
// a web address beside an image does not refuse the drop.
std::vector<qoString::IString> localFiles(const QList<QUrl>& addresses)
{
    std::vector<qoString::IString> files;
    qoString::IString path;
    for (const QUrl& address : addresses)
        if (qoNSString::localFilePath(address, path))
            files.push_back(path);
    return files;
}

// One rule for the drop's entry and the drop itself.
bool canDrop(const std::vector<qoString::IString>& paths)
{
    TpCanvasNeighbours& n = neighbours();
    if (paths.empty() || n.isModalWindowUp())
        return false;
    // The main window opens one brush set on its own, or image files.
    if (n.isBrushFile(paths.front()))
        return paths.size() == 1;
    // Reached when the first file is no brush set. One brush set further on, or one unreadable
    // image, refuses the whole drop rather than just that file.
    for (const qoString::IString& path : paths)
        if (n.isBrushFile(path) || !n.canReadImageFile(path))
            return false;
    return true;
}

} // namespace

// Defines the base class's factory here, so shared code gets the macOS controller without naming
// it.
TpRazereVivaController* TpRazereVivaController::create() { return new TpMacRazereVivaController; }

// The timer takes seconds; dividing by 1000.0 rather than 1000 keeps the fraction of a second.
TpMacRazereVivaController::TpMacRazereVivaController() : m_altTimer(new qoUI::Timer(kAltDelayMilliseconds / 1000.0))
{
    m_altTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpMacRazereVivaController>(this,
                                                                              &TpMacRazereVivaController::onAltTimer),
        m_client);
    TpPressCompressionFilter::install();
}

// Stops the timer so that a waiting Alt cannot call into a destroyed controller.
TpMacRazereVivaController::~TpMacRazereVivaController() { m_altTimer->stop(); }

// Fails while there is no view. The size passed on is in pixels, not points.
bool TpMacRazereVivaController::init(TpDevuroWindowController*)
{
    if (!m_view)
        return false;
    onResized(m_view->widthInPixel(), m_view->heightInPixel());
    createZavedu();
    setCursor();
    return true;
}

// ---- keys ------------------------------------------------------------------------------

void TpMacRazereVivaController::cancelPendingAlt()
{
    // The flag is cleared as well as the timer stopped, because dispatchALTMsg goes by the flag
    // and does nothing once it is false.
    m_altPending = false;
    m_altTimer->stop();
}

// Returns true when the key is used up here. Alt and Shift are compared with their last known
// state and act only on a change. A press of Alt merely starts the timer, and its command goes out
// later through dispatchALTMsg; another key arriving first cancels it, so that an Alt chord does
// not switch tools. For other keys a press runs a command and a release ends a momentary one.
bool TpMacRazereVivaController::handleKeyEvent(const QKeyEvent* event)
{
    if (!event || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    TpCanvasNeighbours& n = neighbours();
    const bool press = event->type() == QEvent::KeyPress;
    const int qtKey = event->key();

    // Qt reports the modifier keys as key events of their own: Alt and Shift
    // take the modifier-change path.
    if (qtKey == Qt::Key_Alt || qtKey == Qt::Key_Shift) {
        // A held modifier's repeats change nothing and keep a pending Alt.
        if (event->isAutoRepeat())
            return false;
        cancelPendingAlt();
        const int alt = Qt::Key_Alt, shift = Qt::Key_Shift;
        if (qtKey == Qt::Key_Alt) {
            const bool wasDown = m_altWasDown;
            // Recorded before the early returns, so the state stays right even while the hotkey is
            // disabled.
            m_altWasDown = press;
            // No change of state means, for example, a release whose press never came here.
            if (wasDown == press || !n.isHotkeyEnabled(alt))
                return false;
            // Sent even after a quick tap, whose waiting press was cancelled above before its
            // command went out.
            if (!press)
                n.onMomentaryUp(alt);
            // When stopHotkey returns true the event is spent: a press then starts nothing new.
            if (n.stopHotkey())
                return true;
            if (press) {
                m_altPending = true;
                m_altTimer->start();
                return true;
            }
            return false;
        }
        const bool wasDown = m_shiftWasDown;
        // Also recorded when Ctrl is held, so the later release of Shift is still seen as a
        // change.
        m_shiftWasDown = press;
        if (wasDown == press || !n.isHotkeyEnabled(shift))
            return false;
        // With Ctrl (the Command role) held, Shift belongs to the chord.
        if (event->modifiers() & Qt::ControlModifier)
            return true;
        if (!press)
            n.onMomentaryUp(shift);
        if (n.stopHotkey())
            return true;
        if (press) {
            // Unlike Alt, Shift takes effect at once, without the timer.
            n.onMomentaryDown(shift);
            return true;
        }
        return false;
    }

    // Comes before the hotkey check, so that even a key with no command of its own cancels a
    // waiting Alt.
    cancelPendingAlt();
    const int key = TpQCocoaKeyMapper::translateKey(event);
    if (!n.isHotkeyEnabled(key))
        return false;
    if (!press) {
        // A release marked as a repeat does not mean that the key went up, so the held command
        // goes on.
        if (!event->isAutoRepeat() && n.isHotkeyUpEnabled(key)) {
            n.onMomentaryUp(key);
            return true;
        }
        return false;
    }
    // The repeat still counts as handled, although nothing runs.
    if (event->isAutoRepeat() && !n.allowRepeat(key))
        return true;
    // A Ctrl chord is a menu's key equivalent, which the menu takes before
    // the canvas: it ends a tool held by Alt or Shift and still runs.
    const bool menuChord = event->modifiers() & Qt::ControlModifier;
    // The order of the tests matters: stopHotkey must run for a Ctrl chord too, to end the held
    // tool, and only then does menuChord let the command through. Repeats skip it, so a key held
    // down does not stop the command it started.
    if (!event->isAutoRepeat() && n.stopHotkey() && !menuChord)
        return true;
    // A momentary command lasts until its onMomentaryUp; the other kind runs once and needs no
    // release.
    if (n.isMomentaryCommand(key))
        n.onMomentaryDown(key);
    else
        n.onInstantaneous(key);
    return true;
}

// Sends the delayed Alt press, at most once for each time it was set waiting: the flag is cleared
// before the command runs, and a cancelled Alt finds it already false.
void TpMacRazereVivaController::dispatchALTMsg()
{
    m_altTimer->stop();
    if (!m_altPending)
        return;
    m_altPending = false;
    neighbours().onMomentaryDown(Qt::Key_Alt);
}

// ---- cursors ----------------------------------------------------------------------------

QCursor TpMacRazereVivaController::makeCursor(int id)
{
    // Id 0 has a name in the table, but the platform's blank cursor is returned before the table
    // is read.
    if (id == 0)
        return QCursor(Qt::BlankCursor);
    if (id == 26)
        return QCursor(Qt::SizeHorCursor);
    if (id == 27)
        return QCursor(Qt::SizeVerCursor);
    // The range is tested before the table is indexed; ids out of range and entries without a name
    // both give the arrow.
    if (id < 0 || id >= kCursorCount || !kCursors[id].name)
        return QCursor(Qt::ArrowCursor);
    const CursorImage& image = kCursors[id];
    // The cast gives null when the installed resource manager is of another class. The arrow then
    // stands in, as it does for an image that does not load.
    qoMacResourceManager* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    std::unique_ptr<QCursor> made =
        resources ? resources->loadCursor(QString::fromUtf8(image.name) + ".png", image.hotX, image.hotY) : nullptr;
    return made ? *made : QCursor(Qt::ArrowCursor);
}

void TpMacRazereVivaController::setCursor()
{
    // Works on a copy: m_currentCursor keeps 1 while the brush cursor is hidden, so it comes back
    // once the setting changes and the cursor is applied again.
    int id = m_currentCursor;
    if (id < 0 || id >= kCursorCount)
        return;
    // Cursor 1 follows "Show Brush Cursor" each time it is applied.
    if (id == 1 && *m_showBrushCursor == 0)
        id = 0;
    // Looked up after 1 may have become 0, so hiding the brush cursor never overwrites its slot.
    // An arrow standing in for a failed image is kept as well, and the load is not tried again.
    if (!m_cursors[id])
        m_cursors[id] = std::make_unique<QCursor>(makeCursor(id));
    m_cursor = *m_cursors[id];
    if (m_view)
        m_view->setViewCursor(m_cursor);
}

// ---- the synthetic pen, drops ------------------------------------------------------------

void TpMacRazereVivaController::onFakePenDown(const TpPenEvent& event)
{
    // The real pointer has precedence: a synthetic press during a real one would start a second
    // pen down within the same stroke.
    if ((m_view && m_view->isMouseDown()) || getShowMMOnDown())
        return;
    onPenDown(event);
}

void TpMacRazereVivaController::onFakePenUp(const TpPenEvent& event)
{
    // Dropped while the real pointer is pressed, since it would end the real stroke.
    if (m_view && m_view->isMouseDown())
        return;
    onPenUp(event);
}

bool TpMacRazereVivaController::isFakeMouseDown() { return neighbours().isFakePenDown(); }

bool TpMacRazereVivaController::canDropFiles(const QList<QUrl>& urls)
{
    return canDrop(localFiles(urls));
}

bool TpMacRazereVivaController::onDropFiles(const QList<QUrl>& urls)
{
    // The rule is applied again because a modal window may have come up since the drag entered.
    // The main window is handed the files only if they pass.
    const std::vector<qoString::IString> paths = localFiles(urls);
    return canDrop(paths) && neighbours().onDropFiles(paths);
}

void TpMacRazereVivaController::pumpMessages()
{
    if (m_view)
        m_view->pumpMessages();
}

// ---- the view ------------------------------------------------------------------------------

void TpMacRazereVivaController::setCullingEnabled(bool enabled) { TpPressCompressionFilter::setCompression(enabled); }

bool TpMacRazereVivaController::isCullingEnabled() { return TpPressCompressionFilter::isCompressing(); }

void TpMacRazereVivaController::redrawAll()
{
    if (m_view)
        m_view->redrawAll();
}

void TpMacRazereVivaController::redrawAllNoDamage()
{
    if (m_view)
        m_view->redrawAllNoDamage();
}

void TpMacRazereVivaController::redrawTile(ilTile* tile)
{
    if (m_view)
        m_view->redrawTile(tile);
}

void TpMacRazereVivaController::updateWindow()
{
    if (m_view)
        m_view->display();
}

bool TpMacRazereVivaController::blockRedraw(bool block) { return m_view && m_view->blockRedraw(block); }
bool TpMacRazereVivaController::isRedrawBlocked() { return m_view && m_view->isRedrawBlocked(); }
void TpMacRazereVivaController::resetPressureRange() { TpCocoaTabletManager::resetPressureRange(); }
int TpMacRazereVivaController::width() { return m_view ? m_view->width() : 0; }
int TpMacRazereVivaController::height() { return m_view ? m_view->height() : 0; }
int TpMacRazereVivaController::widthInPixel() { return m_view ? m_view->widthInPixel() : 0; }
int TpMacRazereVivaController::heightInPixel() { return m_view ? m_view->heightInPixel() : 0; }

void TpMacRazereVivaController::topLeftCornerScreenCoords(float& x, float& y)
{
    x = y = 0;
    if (!m_view)
        return;
    // The view's y axis points up, so the top left corner is (0, height), not (0, 0).
    const QPointF corner = m_view->mapToScreen(QPointF(0, m_view->height()));
    x = static_cast<float>(corner.x());
    y = static_cast<float>(corner.y());
}

namespace {

// A rectangle's coordinates truncated to int; zeros for an empty one.
void truncated(const QRectF& r, int& x, int& y, int& width, int& height)
{
    // The casts cut toward zero, so -10.7 becomes -10 and 10.7 becomes 10.
    x = static_cast<int>(r.x());
    y = static_cast<int>(r.y());
    width = static_cast<int>(r.width());
    height = static_cast<int>(r.height());
}

} // namespace

void TpMacRazereVivaController::setWindowRectangle(int x, int y, int width, int height)
{
    if (m_view)
        m_view->setWindowRectangle(QRect(x, y, width, height));
}

void TpMacRazereVivaController::getWindowRectangle(int& x, int& y, int& width, int& height)
{
    truncated(m_view ? m_view->windowRectangle() : QRectF(), x, y, width, height);
}

void TpMacRazereVivaController::getClientRectangle(int& x, int& y, int& width, int& height)
{
    truncated(m_view ? m_view->clientRectangle() : QRectF(), x, y, width, height);
}

void TpMacRazereVivaController::setWindowVisibility(float alpha)
{
    if (m_view)
        m_view->setWindowOpacity(alpha);
}

float TpMacRazereVivaController::getWindowVisibility() { return m_view ? m_view->windowOpacity() : 0; }

bool TpMacRazereVivaController::GetViewParms(int width, int height, ViewerParms& parms)
{
    // On failure parms is left as the caller passed it.
    if (!m_view)
        return false;
    parms = m_view->viewParms(width, height);
    return true;
}

void TpMacRazereVivaController::convertViewportToScreenCoord(float& x, float& y)
{
    if (!m_view)
        return;
    const QPointF screen = m_view->mapToScreen(QPointF(x, y));
    x = static_cast<float>(screen.x());
    y = static_cast<float>(screen.y());
}

// The result is multiplied by the view scale: at scale 2 the view point (10, 20) comes back as
// (20, 40). Without a view x and y stay unchanged.
void TpMacRazereVivaController::convertScreenCoordToViewport(float& x, float& y)
{
    if (!m_view)
        return;
    const QPointF view = m_view->mapFromScreen(QPointF(x, y));
    x = static_cast<float>(view.x() * viewScale());
    y = static_cast<float>(view.y() * viewScale());
}

// Gives the pointer in view points, without the scaling done in convertScreenCoordToViewport.
void TpMacRazereVivaController::getCursorLocation(float& x, float& y)
{
    x = y = 0;
    if (!m_view)
        return;
    const QPointF view = m_view->mapFromScreen(m_view->cursorPosition());
    x = static_cast<float>(view.x());
    y = static_cast<float>(view.y());
}

// The scroll bars belong to the main window, not to the view, so nothing is subtracted.
void TpMacRazereVivaController::getViewSizeNoScrollBars(int& width, int& height)
{
    width = widthInPixel();
    height = heightInPixel();
}

void TpMacRazereVivaController::getCanvasSize(int& width, int& height)
{
    // Zeros remain when the current document has no canvas image.
    width = height = 0;
    if (ilVQMemoryImg* image = getCanvasImage()) {
        const ilSize size = image->getSize();
        width = size.x;
        height = size.y;
    }
}

void TpMacRazereVivaController::showToolTip(const qoString::IString& tip)
{
    const QString text = QString::fromUtf8(tip.asUTF8());
    // One tool tip object is made on first use and then given new text.
    if (m_toolTip)
        m_toolTip->setString(text);
    else
        m_toolTip = qoCocoaToolTip::toolTipWithString(text);
    m_toolTip->show();
}

void TpMacRazereVivaController::hideToolTip(bool now)
{
    if (!m_toolTip)
        return;
    if (now)
        m_toolTip->hide(nullptr);
    else
        m_toolTip->hide();
}

void TpMacRazereVivaController::setDocumentIsDirty(bool dirty)
{
    if (m_view)
        m_view->setDocumentEdited(dirty);
}

namespace {

// The viewer record of the current document; null before it has a canvas.
ViewerParms* currentViewerParms()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    return document ? document->GetViewerParms() : nullptr;
}

} // namespace

void* TpMacRazereVivaController::getLayerStackViewer()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    return document ? document->GetViewer() : nullptr;
}
int TpMacRazereVivaController::createNewLayerStack(int w, int h) { return m_view ? m_view->createCanvas(w, h) : -1; }

void TpMacRazereVivaController::showControlsOnViewer()
{
    if (m_view)
        m_view->showControlsOn(getLayerStackViewer());
}

void TpMacRazereVivaController::setCanvasImage(ilVQMemoryImg* image)
{
    if (!m_document)
        return;
    ViewerParms* parms = m_document->GetViewerParms();
    if (!parms)
        return;
    // Changes a copy and passes it through SetViewerParms, so the document receives the new image
    // through its own setter.
    ViewerParms changed = *parms;
    changed.m_canvasImage = image;
    m_document->SetViewerParms(changed);
    // A null image has no size to mark as damaged, but the update below still follows.
    if (image) {
        const ilSize size = image->getSize();
        m_document->DamageRegion(ilTile(0, 0, 0, size.x, size.y, 1));
    }
    neighbours().forceUpdate();
}

// The pointer is borrowed: the viewer record holds the reference, so a caller that keeps the image
// longer needs its own.
ilVQMemoryImg* TpMacRazereVivaController::getCanvasImage()
{
    ViewerParms* parms = currentViewerParms();
    return parms ? parms->m_canvasImage.get() : nullptr;
}

void TpMacRazereVivaController::setScrollBars(float hp, float hs, float vp, float vs)
{
    if (m_view)
        m_view->setScrollers(hp, hs, vp, vs);
}

void TpMacRazereVivaController::getScrollBarPositions(float& horizontal, float& vertical)
{
    // Set first, so that both are defined even without a view.
    horizontal = vertical = 0;
    if (m_view)
        m_view->getScrollers(horizontal, vertical);
}

void TpMacRazereVivaController::getScrollBarSizes(int& horizontal, int& vertical)
{
    horizontal = vertical = m_view ? m_view->scrollerWidth() : 0;
}

void TpMacRazereVivaController::onMouseWheel(int x, int y, int steps, bool zoom)
{
    // Only a zooming wheel acts here. m_document is tested first because the stroke check goes
    // through it; a zoom during a stroke, or while the brush is being resized, is ignored.
    if (m_document && zoom && !m_document->InBrushStroke() && !neighbours().isToolActive(kBrushResizeTool))
        zoomByMouseWheel(x, y, steps);
}
