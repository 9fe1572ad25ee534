/*
 * Builds the main window around a canvas widget and two scroll bars, and stands between that
 * window and the rest of the program. createWindow has to come first: before it, the calls that
 * need a window return false or do nothing. Scroll positions come in through setScrollers, and the
 * user's actions on a bar go out through scrollerAction to m_scrollTarget. The window's geometry
 * is read from a preference in createWindow and written back on closing and in the destructor,
 * unless the window has a fixed size.
 */
#include "TpCocoaDevuroWindowController.h"

#include <cmath>

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "PanesPort.h"
#include "TpCocoaDevuroWindow.h"
#include "WindowControllerPort.h"
#include "TpRazereVivaController.h"
#include "qoNSString.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The window's frame between runs, as the window saves it.
qoString::IString& storedFrame()
{
    // Handed out by reference, so that storeFrame can assign to the same string createWindow
    // reads.
    return *qoUserPreferenceString::sCreate(L"DevuroWindow", L"", 0);
}

QScrollBar* newScroller(Qt::Orientation orientation)
{
    // The bar has no parent yet; adding it to the grid gives it one. It starts hidden and disabled
    // to match the m_show flags, which start false.
    QScrollBar* bar = new QScrollBar(orientation);
    bar->setRange(0, TpCocoaDevuroWindowController::kScrollRange);
    bar->hide();
    bar->setEnabled(false);
    return bar;
}

int scrollValue(float position)
{
    // Positions outside 0 to 1 stop at the ends: 0.25 gives 2500, 1.2 gives 10000.
    const float clamped = std::min(1.0f, std::max(0.0f, position));
    return int(std::lround(clamped * TpCocoaDevuroWindowController::kScrollRange));
}

// The knob's share of the bar is pageStep / (range + pageStep).
int pageStepFor(float proportion)
{
    // Solves that share for pageStep: a proportion of 0.2 gives 10000 * 0.2 / 0.8 = 2500, and 2500
    // / 12500 is 0.2 again. The proportion must be below 1, or the division is by zero;
    // setScrollers checks isShown first.
    const double range = TpCocoaDevuroWindowController::kScrollRange;
    return std::max(1, int(std::lround(range * proportion / (1.0 - proportion))));
}

bool isShown(float proportion) { return proportion > 0 && proportion < 1; }

} // namespace

TpCocoaDevuroWindowController::TpCocoaDevuroWindowController()
    : m_scrollTarget([](const TpScrollBarMessage& message) {
          // The current view controller is looked up for each message, so a change of controller
          // needs no new target. With none, the message is dropped.
          if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
              view->onScrollBar(message);
      })
{
}

// The body runs before the members are destroyed, so m_window still exists when its geometry is
// taken.
TpCocoaDevuroWindowController::~TpCocoaDevuroWindowController() { storeFrame(); }

bool TpCocoaDevuroWindowController::createWindow(TpShellWindowController* parent, std::unique_ptr<QWidget> canvas,
                                                 std::optional<QSize> fixedSize)
{
    // A refused call leaves an existing window untouched, but the canvas passed in is deleted with
    // the parameter.
    if (m_window || !canvas)
        return false;
    m_window = std::make_unique<TpCocoaDevuroWindow>(*this);
    m_layersEditorWasVisible = m_colorEditorWasVisible = false;
    m_parentController = parent;

    QWidget* content = new QWidget;
    QGridLayout* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Ownership passes from the unique_ptr to Qt: the grid parents the canvas and the bars to
    // content, and setCentralWidget gives content to the window. These raw pointers are therefore
    // good only as long as m_window.
    m_razereViva = canvas.release();
    m_vertScroller = newScroller(Qt::Vertical);
    m_horizScroller = newScroller(Qt::Horizontal);
    grid->addWidget(m_razereViva, 0, 0);
    grid->addWidget(m_vertScroller, 0, 1);
    grid->addWidget(m_horizScroller, 1, 0);
    // Only the canvas's row and column stretch, so the bars keep their own thickness when the
    // window grows.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    // actionTriggered reports user actions and not setValue, so positions set by setScrollers are
    // not sent back to the scroll target.
    QObject::connect(m_horizScroller, &QScrollBar::actionTriggered,
                     [this](int action) { scrollerAction(TpScrollBar::kHorizontal, action); });
    QObject::connect(m_vertScroller, &QScrollBar::actionTriggered,
                     [this](int action) { scrollerAction(TpScrollBar::kVertical, action); });
    m_window->setCentralWidget(content);

    if (fixedSize) {
        // A replay repeats its canvas only in a window of the recorded size.
        m_window->resize(*fixedSize);
        m_keepFrame = false;
        return true;
    }
    const QByteArray frame = QByteArray::fromBase64(qoNSString::stringWithIString(storedFrame()).toLatin1());
    // With nothing stored, or data Qt can't restore, the window takes three quarters of the
    // available area, centred: 1600 x 1000 at the origin gives 1200 x 750 at (200, 125).
    if (frame.isEmpty() || !m_window->restoreGeometry(frame)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            m_window->resize(area.size() * 3 / 4);
            m_window->move(area.center() - m_window->rect().center());
        }
    }
    // The window opens filling the screen; un-maximising gives the kept frame.
    m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    return true;
}

bool TpCocoaDevuroWindowController::setTitle(const QString& title, const QString& filePath)
{
    if (!m_window)
        return false;
    m_window->setWindowTitle(title);
    m_window->setWindowFilePath(filePath);
    return true;
}

bool TpCocoaDevuroWindowController::showWindow()
{
    if (!m_window)
        return false;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void TpCocoaDevuroWindowController::setFocus()
{
    if (m_window)
        m_window->activateWindow();
}

void TpCocoaDevuroWindowController::setDocumentEdited(bool edited)
{
    if (m_window)
        m_window->setWindowModified(edited);
}

bool TpCocoaDevuroWindowController::setFullScreenOn() { return m_window && m_window->didSetFullScreen(true); }

bool TpCocoaDevuroWindowController::setFullScreenOff() { return m_window && m_window->didSetFullScreen(false); }

void TpCocoaDevuroWindowController::updateUI()
{
    if (!m_window)
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_window->setGeometry(screen->availableGeometry());
}

// ---- the scroll bars ------------------------------------------------------------------

void TpCocoaDevuroWindowController::setScrollers(float hPos, float hProp, float vPos, float vProp)
{
    if (!m_window)
        return;
    const bool showHoriz = isShown(hProp), showVert = isShown(vProp);
    if (showHoriz) {
        m_horizScroller->setPageStep(pageStepFor(hProp));
        m_horizScroller->setValue(scrollValue(hPos));
    }
    if (showVert) {
        m_vertScroller->setPageStep(pageStepFor(vProp));
        m_vertScroller->setValue(scrollValue(vPos));
    }
    // Most scrolling only moves a knob, so the layout is redone only when a bar appears or
    // disappears. A hidden bar keeps its last value and page step.
    if (showHoriz == m_showHorizScroller && showVert == m_showVertScroller)
        return;
    // The grid gives a hidden bar's room to the canvas view.
    m_horizScroller->setEnabled(showHoriz);
    m_horizScroller->setVisible(showHoriz);
    m_vertScroller->setEnabled(showVert);
    m_vertScroller->setVisible(showVert);
    m_showHorizScroller = showHoriz;
    m_showVertScroller = showVert;
    // Lays the grid out now rather than at a later event, so the canvas has its new size before
    // this call returns.
    if (QLayout* layout = m_window->centralWidget()->layout())
        layout->activate();
    m_razereViva->update();
}

void TpCocoaDevuroWindowController::getScrollers(float& horizontal, float& vertical) const
{
    // A value of 2500 comes back as 0.25. The flags are used rather than the bar's isVisible,
    // which is also false while the window itself is hidden. They are false before createWindow,
    // so the null bars are not touched.
    const auto position = [](const QScrollBar* bar, bool shown) {
        return shown ? float(bar->value()) / kScrollRange : -1.0f;
    };
    horizontal = position(m_horizScroller, m_showHorizScroller);
    vertical = position(m_vertScroller, m_showVertScroller);
}

int TpCocoaDevuroWindowController::scrollerWidth() const
{
    const QStyle* style = m_window ? m_window->style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
}

// On false, part is left as it was, so a caller must not read it. Jumps to the minimum or maximum
// are among the actions that return false.
bool TpCocoaDevuroWindowController::hitPartOfAction(int action, TpScrollBar::HitPart& part)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        part = TpScrollBar::kLineBack;
        return true;
    case QAbstractSlider::SliderSingleStepAdd:
        part = TpScrollBar::kLineForward;
        return true;
    case QAbstractSlider::SliderPageStepSub:
        part = TpScrollBar::kPageBack;
        return true;
    case QAbstractSlider::SliderPageStepAdd:
        part = TpScrollBar::kPageForward;
        return true;
    case QAbstractSlider::SliderMove:
        part = TpScrollBar::kKnob;
        return true;
    default:
        return false;
    }
}

void TpCocoaDevuroWindowController::scrollerAction(TpScrollBar::Orientation orientation, int action)
{
    TpScrollBar::HitPart part;
    if (!hitPartOfAction(action, part) || !m_scrollTarget)
        return;
    // value() would still be the old position here. A page forward that lands on 7500 sends 0.75.
    const QScrollBar* bar = orientation == TpScrollBar::kHorizontal ? m_horizScroller : m_vertScroller;
    // The slider has its new position before the action is applied.
    m_scrollTarget(TpScrollBarMessage(orientation, part, float(bar->sliderPosition()) / kScrollRange));
}

// ---- the window's questions and notices ----------------------------------------------

bool TpCocoaDevuroWindowController::windowShouldClose()
{
    // Without a parent controller nothing can object, so the window may close.
    return !m_parentController || m_parentController->onWindowClose(false);
}

void TpCocoaDevuroWindowController::windowWillClose() { storeFrame(); }

void TpCocoaDevuroWindowController::storeFrame()
{
    // saveGeometry returns binary data; base64 makes it plain Latin-1 text that fits in a string
    // preference.
    if (m_window && m_keepFrame)
        storedFrame() = qoNSString::IString(QString::fromLatin1(m_window->saveGeometry().toBase64()));
}

void TpCocoaDevuroWindowController::windowDidMiniaturize()
{
    PanesPort& panes = tpPort<PanesPort>();
    // A flag is set only for an editor that was up, so one the user had already closed stays
    // closed on restoring.
    if (panes.isVisible(PanesPort::kLayerPane)) {
        panes.hide(PanesPort::kLayerPane);
        m_layersEditorWasVisible = true;
    }
    ColourPort& colour = tpPort<ColourPort>();
    if (colour.isSystemColorEditorVisible()) {
        colour.hideSystemColorEditor();
        m_colorEditorWasVisible = true;
    }
}

void TpCocoaDevuroWindowController::windowDidDeminiaturize()
{
    if (m_layersEditorWasVisible)
        tpPort<PanesPort>().show(PanesPort::kLayerPane);
    if (m_colorEditorWasVisible)
        tpPort<ColourPort>().showSystemColorEditor();
    // Cleared so that an editor the user closes after this doesn't reappear the next time the
    // window is minimised and restored.
    m_layersEditorWasVisible = m_colorEditorWasVisible = false;
}

// No state is kept here: each activation event resumes gestures and each deactivation suspends
// them, even if the same kind comes twice running.
void TpCocoaDevuroWindowController::windowDidBecomeMain() { tpPort<CanvasViewPort>().resumeGestures(); }

void TpCocoaDevuroWindowController::windowDidResignMain() { tpPort<CanvasViewPort>().suspendGestures(); }
