/*
 * Joins the strip, wheel, slider page and swatches into one editor and passes their changes to the
 * window's controller. Colours from the children and from outside meet in setColor(), which brings
 * the other parts into line and, outside a drag, calls notifyColorChanged(). m_settingColor stops
 * the parts' own signals from coming back in, and m_dragging holds the notice until the release
 * handler. Page and window layout are read from and stored in TpModelessDialogManager. Some size
 * changes finish in short timers, which check that the window is still visible.
 */
#include "TpQColorEditorWindow.h"

#include <algorithm>

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "PaintColor.h"
#include "TpModelessDialogManager.h"
#include "TpQColorBuffer.h"
#include "TpQColorCompare.h"
#include "TpQColorEditorWindowController.h"
#include "TpQColorGroup.h"
#include "TpQColorGroupItemDrag.h"
#include "TpQColorItem.h"
#include "TpQColorSnap.h"
#include "TpQColorSpace.h"
#include "TpQEnhanceColorWheel.h"
#include "TpQScrollArea.h"
#include "TpQMainWindowWait.h"
#include "TpQt.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"
#include "TpEchoGuard.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIFactory.h"

namespace {

// The default position doubles as the mark for "nothing stored", so both coordinates must match
// it.
bool isNeverPlaced(int x, int y)
{
    return x == TpModelessDialogManager::kDefaultPosition.x && y == TpModelessDialogManager::kDefaultPosition.y;
}

} // namespace

TpQColorEditorWindow::TpQColorEditorWindow(QWidget* parent)
    : TpQVerticalResizableWindow(parent), m_mainWindowWait(new TpQMainWindowWait(this))
{
    setResizable(false, true);
    setTitle(L"Color Editor");
}

TpQColorEditorWindow::~TpQColorEditorWindow()
{
    // Cancelled first, so that a show still waiting cannot call back into a window being
    // destroyed.
    m_mainWindowWait->cancel();
    // The QPointer is null if the main window went first; then there is no filter left to remove.
    if (m_watchedMainWindow)
        m_watchedMainWindow->removeEventFilter(this);
    if (m_awaitingMainWindow)
        qApp->removeEventFilter(this);
}

void TpQColorEditorWindow::init()
{
    TpQVerticalResizableWindow::init();
    initItems(false);
}

bool TpQColorEditorWindow::isWindowVisible() const
{
    return isVisible() || m_mainWindowWait->isWaiting();
}

void TpQColorEditorWindow::showWindow()
{
    // Placed as it shows: a place taken while the main window waited came
    // from its empty frame.
    m_mainWindowWait->showWhenMainWindowIsUp([this] {
        positionWindow();
        show();
    });
}

void TpQColorEditorWindow::hideWindow()
{
    // A show may still be waiting for the main window; without the cancel it would bring the
    // window up after this hide.
    m_mainWindowWait->cancel();
    hide();
}

QPoint TpQColorEditorWindow::defaultPosition()
{
    const QPoint main = TpQWindow::getMainWindowTopLeftScreenPos();
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* fake = factory ? factory->fakeMainWindow() : nullptr;
    const int width = fake ? int(fake->getFrame().width()) : 0;
    // With the main window at (0, 50) and 1440 wide this gives (1002, 150). The editor is 204
    // wide, so 234 pixels remain between its right edge and that of the main window.
    return QPoint(main.x() + width - 438, main.y() + 100);
}

void TpQColorEditorWindow::initItems(bool)
{
    positionWindow();
    contentContainer()->setObjectName(QStringLiteral("colorEditorWindowContent"));
    // The style sheet gives the content its ground.
    contentContainer()->setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);
    updateTitle();
    // The platform window takes the name too, for window lists.
    setWindowTitle(TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(L"Color Editor")));

    // The children are connected while they are being built. A colour sent early is dropped, since
    // setColor() returns until the strip, the wheel and the slider page all exist.
    m_colorBuffer = new TpQColorBuffer(contentContainer());
    m_colorBuffer->InitItems();
    connect(m_colorBuffer, &TpQColorGroup::visibleForDrag, this, &TpQColorEditorWindow::isPaletteVisible);
    connect(m_colorBuffer, &TpQColorGroup::colorChanged, this, &TpQColorEditorWindow::setColor);

    m_colorWheel = new TpQEnhanceColorWheel(contentContainer());
    connect(m_colorWheel, &TpQEnhanceColorWheel::colorChanged, this, &TpQColorEditorWindow::setColor);
    connect(m_colorWheel, &TpQEnhanceColorWheel::onEyeDropper, this, &TpQColorEditorWindow::onEyeDropper);
    connect(m_colorWheel, &TpQEnhanceColorWheel::wheelPressed, this, &TpQColorEditorWindow::wheelPressed);
    connect(m_colorWheel, &TpQEnhanceColorWheel::wheelReleased, this, &TpQColorEditorWindow::wheelReleased);
    connect(m_colorWheel, &TpQEnhanceColorWheel::onOpenColorSpace, this, &TpQColorEditorWindow::openColorSpace);

    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    // With no current view the editor starts from opaque black.
    const PaintColor current = view ? view->getCurrentColor() : PaintColor(0, 0, 0, 1);
    m_colorSpace = new TpQColorSpace(QColor::fromRgbF(current.r, current.g, current.b), contentContainer());
    connect(m_colorSpace, &TpQColorSpace::colorChanged, this, &TpQColorEditorWindow::setColor);
    connect(m_colorSpace, &TpQColorSpace::colorRandomChanged, this, &TpQColorEditorWindow::colorRandomChanged);
    connect(m_colorSpace, &TpQColorSpace::sliderPressed, this, &TpQColorEditorWindow::colorSilderPressed);
    connect(m_colorSpace, &TpQColorSpace::sliderReleased, this, &TpQColorEditorWindow::colorSilderReleased);
    connect(m_colorSpace, &TpQColorSpace::activeSpaceChanged, this, &TpQColorEditorWindow::activeSpaceChanged);

    m_colorGroup = new TpQColorGroup();
    // Connected before InitItems(), so that items announced while it runs get their scroll signals
    // wired too.
    connect(m_colorGroup, &TpQColorGroup::itemAdded, this, &TpQColorEditorWindow::connectScrolling);
    m_colorGroup->InitItems();
    m_colorGroup->setObjectName(QStringLiteral("colorCustomSwatch"));
    connect(m_colorGroup, &TpQColorGroup::visibleForDrag, this, &TpQColorEditorWindow::isPaletteVisible);
    connect(m_colorGroup, &TpQColorGroup::colorChanged, this, &TpQColorEditorWindow::setColor);
    connect(m_colorGroup, &TpQColorGroup::visibleForReorder, this, &TpQColorEditorWindow::isPaletteVisibleForReorder);

    m_scrollArea = new TpQScrollArea(contentContainer());
    TpQColorGroupItemDrag::instance()->registerScrollArea(m_scrollArea);
    m_scrollArea->setObjectName(QStringLiteral("colorScrollWidget"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->verticalScrollBar()->setSingleStep(40);
    // The group was made without a parent; the scroll area takes it over here.
    m_scrollArea->setWidget(m_colorGroup);

    auto* box = new QVBoxLayout(contentContainer());
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    box->addWidget(m_colorBuffer, 0, Qt::AlignHCenter);
    box->addWidget(m_colorWheel, 0, Qt::AlignHCenter);
    box->addWidget(m_colorSpace, 0, Qt::AlignTop);
    box->addWidget(m_scrollArea);

    const QColor shown = QColor::fromRgbF(current.r, current.g, current.b, current.a);
    m_colorBuffer->updateBufferColor(shown);
    // Comes last because it needs both the page and the wheel, and applies the stored page state
    // to them.
    changeUIAsPref();
}

void TpQColorEditorWindow::connectScrolling(TpQColorItem* item)
{
    connect(item, &TpQColorItem::ScrollMove, this, &TpQColorEditorWindow::ScrollMove);
    connect(item, &TpQColorItem::ScrollEnd, this, &TpQColorEditorWindow::ScrollEnd);
}

// Both a slot for the children and the entry for colours applied from outside, so what it does
// depends on sender().
void TpQColorEditorWindow::setColor(const QColor& colour)
{
    if (m_settingColor || !m_colorWheel || !m_colorSpace || !m_colorBuffer)
        return;
    // Nothing to redraw when all three parts already show the colour, yet outside a drag the
    // controller is still told. That is how wheelReleased() can report a colour the drag has
    // already shown everywhere, and how a click on the current colour still counts.
    if (TpQColorCompare::same(colour, m_colorWheel->getColor()) && TpQColorCompare::same(colour, m_colorSpace->getColor()) &&
        TpQColorCompare::same(colour, m_colorBuffer->getCurrentColor())) {
        if (!m_dragging)
            notifyColorChanged(colour);
        return;
    }
    // Set before any child is touched: a child that answers with colorChanged would otherwise
    // enter here again. The early returns above leave the flag alone.
    const TpEchoGuard setting(m_settingColor);
    QObject* from = sender();
    m_colorWheel->setColor(colour);
    // The sliders and the strip end the jitter display; the wheel and a
    // swatch keep it.  A colour applied from outside (no sender) only
    // changes what is shown: the jitter is the brush's, not this window's.
    if (from == m_colorSpace || from == m_colorBuffer) {
        m_colorSpace->leaveColorRandomMode();
        m_colorWheel->setHueRandom(0);
        m_colorWheel->setSaturationRandom(0);
        m_colorWheel->setLuminanceRandom(0);
    }
    // The page is not given back its own colour, since a trip through whole slider values could
    // shift the slider under the user's hand.
    if (from != m_colorSpace)
        m_colorSpace->setColor(colour);
    // During a drag only the strip's current colour follows; the controller hears of the colour at
    // the release.
    if (m_dragging) {
        m_colorBuffer->setCurrentColor(colour);
    } else {
        notifyColorChanged(colour);
        m_colorBuffer->updateBufferColor(colour);
    }
}

void TpQColorEditorWindow::notifyColorChanged(const QColor& colour)
{
    // With no controller, or one of another type, the change stays on screen and goes no further.
    auto* controller = dynamic_cast<TpQColorEditorWindowController*>(this->controller());
    if (!controller)
        return;
    controller->onColorEditorChangedColor(snappedPaintColor(colour));
}

void TpQColorEditorWindow::onEyeDropper()
{
    if (auto* controller = dynamic_cast<TpQColorEditorWindowController*>(this->controller()))
        controller->onEyeDropper();
}

void TpQColorEditorWindow::wheelPressed()
{
    m_dragging = true;
}

void TpQColorEditorWindow::wheelReleased()
{
    // Cleared before setColor(), which tells the controller nothing while a drag is on.
    m_dragging = false;
    if (!m_colorBuffer || !m_colorWheel)
        return;
    m_colorBuffer->updateBufferColor();
    setColor(m_colorWheel->getColor());
}

void TpQColorEditorWindow::colorSilderPressed()
{
    m_dragging = true;
}

void TpQColorEditorWindow::colorSilderReleased()
{
    m_dragging = false;
    if (!m_colorBuffer || !m_colorSpace)
        return;
    m_colorBuffer->updateBufferColor();
    // Notifies directly, without setColor(), because the drag has already brought the wheel and
    // the strip to this colour.
    notifyColorChanged(m_colorSpace->getColor());
}

void TpQColorEditorWindow::postJitter(int hue, int saturation, int lightness)
{
    // Limits each spread to its slider's range: (200, 50, -3) is sent as (180, 50, 0).
    if (auto* controller = dynamic_cast<TpQColorEditorWindowController*>(this->controller()))
        controller->onColorEditorChangedColorJitters(float(std::clamp(hue, 0, 180)),
                                                     float(std::clamp(saturation, 0, 100)),
                                                     float(std::clamp(lightness, 0, 100)));
}

void TpQColorEditorWindow::colorRandomChanged(int hue, int saturation, int lightness)
{
    // While a jitter applied from outside is shown, the page's answer is
    // that same jitter: nothing to post.
    if (m_settingColor)
        return;
    postJitter(hue, saturation, lightness);
}

void TpQColorEditorWindow::setColorRandom(int hue, int saturation, int lightness)
{
    if (m_settingColor || !m_colorSpace || !m_colorWheel)
        return;
    const QColor shown = m_colorSpace->jitterTriple();
    // Equal values count as shown only if the jitter page is the current one; otherwise the block
    // below still has to switch to it.
    const bool same = m_colorSpace->currentSpace() == TpQColorSpace::kRandomizePage && shown.red() == hue &&
                      shown.green() == saturation && shown.blue() == lightness;
    if (!same) {
        // The page may answer these calls with colorRandomChanged; the flag keeps that answer from
        // being posted as a choice of the user's.
        const TpEchoGuard setting(m_settingColor);
        // A jitter of (0, 0, 0) does not turn the page, so a brush without jitter leaves the user
        // on the page in use.
        if (hue + saturation + lightness != 0)
            m_colorSpace->setCurrentSpace(TpQColorSpace::kRandomizePage);
        m_colorSpace->setColorRandom(std::clamp(hue, 0, 180), std::clamp(saturation, 0, 100),
                                     std::clamp(lightness, 0, 100));
    }
    // Done even when the page already shows the values, as setColor() can clear the wheel's jitter
    // separately.
    m_colorWheel->setHueRandom(hue);
    m_colorWheel->setSaturationRandom(saturation);
    m_colorWheel->setLuminanceRandom(lightness);
}

// Only the strip follows the colour under the eyedropper. The wheel and sliders keep theirs and
// the controller is not notified, so restorePreColor() has just the strip to put back.
void TpQColorEditorWindow::onEyeDropperChangedColor(const QColor& colour)
{
    if (m_colorBuffer)
        m_colorBuffer->setCurrentColor(colour);
}

void TpQColorEditorWindow::restorePreColor()
{
    if (m_colorBuffer)
        m_colorBuffer->restoreBufferColor();
}

void TpQColorEditorWindow::pushEyeDropperButton()
{
    if (m_colorWheel)
        m_colorWheel->pushEyeDropperButton();
}

void TpQColorEditorWindow::popEyeDropperButton()
{
    if (m_colorWheel)
        m_colorWheel->popEyeDropperButton();
}

void TpQColorEditorWindow::activeSpaceChanged(int mode)
{
    // Stored at each switch of page; changeUIAsPref() reads it back to restore the page.
    TpModelessDialogManager::theOne().setColorSpaceMode(mode);
}

void TpQColorEditorWindow::openColorSpace(bool open)
{
    TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
    // Before the content exists the choice is only stored, and changeUIAsPref() applies it when
    // the content is built.
    if (!m_colorSpace || !m_scrollArea) {
        layout.setColorSpaceOpen(open);
        return;
    }
    // isHidden() tells whether the page itself was hidden; isVisible() would also be false
    // whenever the whole window is hidden.
    const bool shown = !m_colorSpace->isHidden();
    if (open == shown)
        return;
    if (open) {
        // The swatches stay hidden while the window grows by the page's height, then return
        // together with the page, so they are not laid out at the passing sizes.
        m_scrollArea->hide();
        resize(width(), height() + m_colorSpace->sizeHint().height());
        QTimer::singleShot(kOpenDelayMs, this, [this] {
            if (!isVisible())
                return;
            m_colorSpace->show();
            m_scrollArea->show();
        });
    } else {
        // Read before the page is hidden, as the window must shrink by the height the page really
        // had.
        const int pageHeight = m_colorSpace->height();
        m_colorSpace->hide();
        m_scrollArea->hide();
        // Lets the hiding take effect before the window shrinks. User input is held back, so a
        // second click on the button cannot enter this method halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_pendingSize = QSize(width(), height() - pageHeight);
        QTimer::singleShot(kCloseDelayMs, this, [this] {
            if (!isVisible())
                return;
            resize(m_pendingSize);
            m_scrollArea->show();
        });
    }
    layout.setColorSpaceOpen(open);
}

void TpQColorEditorWindow::changeUIAsPref()
{
    if (!m_colorSpace || !m_colorWheel)
        return;
    const TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
    // Restoring the stored page is no choice of the user's: its "no
    // jitter" must not reach the brush.
    const TpEchoGuard restoring(m_settingColor);
    // Shown or hidden directly, without openColorSpace(), so the window's height is not changed
    // here.
    m_colorSpace->setVisible(layout.isColorSpaceOpen());
    m_colorSpace->restoreSpace(layout.getColorSpaceMode());
    m_colorWheel->initOpenColorSpaceStatus(layout.isColorSpaceOpen());
    // The button is checked while the page is closed.
    m_colorWheel->spaceButton()->setChecked(!layout.isColorSpaceOpen());
}

void TpQColorEditorWindow::resetColorGroups()
{
    if (m_colorGroup)
        m_colorGroup->resetColors();
}

bool TpQColorEditorWindow::positionWindow()
{
    if (!realized())
        return false;
    const TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
    int x = 0, y = 0, w = 0, h = 0;
    layout.getColorEditorPosition(x, y);
    layout.getColorEditorSize(w, h);
    const bool never = isNeverPlaced(x, y);
    // Each side falls back on its own: a stored position with no stored width still opens there,
    // at 204 wide. A window never placed takes both default sizes.
    if (never || w == TpModelessDialogManager::kDefaultPosition.x)
        w = kWidth;
    if (never || h == TpModelessDialogManager::kDefaultPosition.y)
        h = kDefaultHeight;
    resize(w, h);
    move(never ? defaultPosition() : QPoint(x, y));
    TpQWindow::positionWindow();
    return true;
}

void TpQColorEditorWindow::frameEdges(int& left, int& top, int& right, int& bottom) const
{
    const QRect frame = frameGeometry();
    left = frame.left();
    // QRect's right and bottom are the last pixels inside: a frame at x = 100 and 204 wide gives
    // right = 303, not 304.
    top = frame.top();
    right = frame.right();
    bottom = frame.bottom();
}

void TpQColorEditorWindow::isPaletteVisible(bool& visible, QRect globalRect)
{
    if (!m_scrollArea)
        return;
    const QRect view(m_scrollArea->viewport()->mapToGlobal(QPoint(0, 0)), m_scrollArea->viewport()->size());
    // One corner inside the viewport is enough, so a swatch row cut by the edge still counts as
    // visible. With no scroll area the caller's value is left as it was.
    visible = view.contains(globalRect.topLeft()) || view.contains(globalRect.topRight()) ||
              view.contains(globalRect.bottomLeft()) || view.contains(globalRect.bottomRight());
}

void TpQColorEditorWindow::isPaletteVisibleForReorder(bool& visible, QPoint global)
{
    if (!m_scrollArea)
        return;
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    const int top = m_scrollArea->viewport()->mapToGlobal(QPoint(0, 0)).y();
    // Anywhere in the window from the top of the swatch area down counts, including below the last
    // row; the strip, wheel and sliders above do not.
    visible = window.contains(global) && global.y() >= top;
}

void TpQColorEditorWindow::ScrollMove(int delta)
{
    if (!m_scrollArea)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // A positive delta lowers the scroll value, so the swatches follow the pointer downwards.
    bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
}

void TpQColorEditorWindow::ScrollEnd()
{
    if (!m_scrollArea)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    const int value = bar->value();
    const int rest = value % kRowHeight;
    // Goes to the nearer row: 50 has rest 16 and falls back to 34, while 51 has rest 17 and moves
    // on to 68. The scroll bar limits the result to its maximum, so the end of the list may rest
    // between rows.
    bar->setValue(rest <= 16 ? value - rest : value - rest + kRowHeight);
}

void TpQColorEditorWindow::staysOverMainWindow()
{
    qoUI::CocoaFakeMainWindow* main = qoUI::CocoaFakeMainWindow::instance();
    QWidget* mainWindow = main ? main->mainWindow() : nullptr;
    // The first test matters: with nothing watched and no main window the pointers are equal, but
    // the wait below still has to be set up.
    if (m_watchedMainWindow && m_watchedMainWindow == mainWindow)
        return;
    if (!mainWindow) {
        // Restored before the main window is made: the application's events
        // tell when it shows, once.
        if (!m_awaitingMainWindow) {
            m_awaitingMainWindow = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    // The application-wide filter sees every object's events, so it is dropped as soon as the main
    // window is known.
    if (m_awaitingMainWindow) {
        m_awaitingMainWindow = false;
        qApp->removeEventFilter(this);
    }
    m_watchedMainWindow = mainWindow;
    mainWindow->installEventFilter(this);
}

bool TpQColorEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show || event->type() == QEvent::WindowActivate;
    // Events of all objects arrive here while waiting, so the type is checked before the cast. If
    // this event belongs to the main window, the call makes it the watched one and the next test
    // already raises the editor for it.
    if (m_awaitingMainWindow && shown && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        staysOverMainWindow();
    if (shown && watched == m_watchedMainWindow) {
        // After the main window's own mapping and raising, which follow.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                raise();
        });
    }
    return TpQVerticalResizableWindow::eventFilter(watched, event);
}

void TpQColorEditorWindow::showEvent(QShowEvent* event)
{
    TpQVerticalResizableWindow::showEvent(event);
    staysOverMainWindow();
    // At the first show there is no earlier size to bring back.
    if (!m_shownOnce) {
        m_shownOnce = true;
        return;
    }
    // Brings back the size kept by hideEvent(). It also shows the swatches again: if the window
    // was hidden while openColorSpace() was waiting, that timer gave up and left them hidden.
    QTimer::singleShot(kOpenDelayMs, this, [this] {
        if (!isVisible() || !m_pendingSize.isValid())
            return;
        resize(m_pendingSize);
        if (m_scrollArea)
            m_scrollArea->show();
    });
}

void TpQColorEditorWindow::hideEvent(QHideEvent* event)
{
    // Kept for the next showEvent(), which restores it.
    m_pendingSize = size();
    TpQVerticalResizableWindow::hideEvent(event);
}
