/*
 * Places, sizes, shows and hides the library window, and passes drawing and tool tips on to its
 * image view. The controller must be set before the image is initialised, since the view builds
 * its library from it; sizing then comes before placing, because the place depends on the window's
 * width. Showing goes through a helper that may wait for the main window, so hiding has to cancel
 * that wait too. Moves while visible are written back to the dialog manager, and an event filter
 * on the main window hides and restores the library with it.
 */
#include "TpCocoaTavixLibraryDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "TpCocoaTavixLibraryImageView.h"
#include "TpModelessDialogManager.h"
#include "TpQMainWindowWait.h"
#include "TpPreferences.h"
#include "TpRazereVivaController.h"
#include "TpTavixLibraryController.h"
#include "qoNSScreen.h"
#include "qoUserPreferenceTypes.h"

TpCocoaTavixLibraryDialog::TpCocoaTavixLibraryDialog()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      m_imageView(new TpCocoaTavixLibraryImageView(this)), m_mainWindowWait(new TpQMainWindowWait(this))
{
    setObjectName(QStringLiteral("tavixLibraryWindow"));
    setWindowTitle(QStringLiteral("Tavix Library"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes its size from the layout, and so from the fixed size given to the image
    // view; the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_imageView);
}

TpCocoaTavixLibraryDialog::~TpCocoaTavixLibraryDialog()
{
    // A pending show holds this window in its callback, so it is cancelled before anything is torn
    // down.
    m_mainWindowWait->cancel();
    // The main window may outlive the library: it must not call back.
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
}

void TpCocoaTavixLibraryDialog::setController(TpTavixLibraryController* controller)
{
    m_controller = controller;
    m_imageView->setController(controller);
}

// Needs setController first. The resize precedes positionDialog, which reads the frame's width to
// align the window with the canvas's right edge.
void TpCocoaTavixLibraryDialog::initTavixImage()
{
    m_imageView->initTavixImage();
    notifyNeedsResize();
    positionDialog();
}

void TpCocoaTavixLibraryDialog::showWindow()
{
    m_mainWindowWait->showWhenMainWindowIsUp([this] {
        show();
        raise();
        m_imageView->setFocus();
    });
}

void TpCocoaTavixLibraryDialog::hideWindow()
{
    // Without the cancel, a window hidden while still waiting would appear once the main window
    // came up.
    m_mainWindowWait->cancel();
    hide();
}

bool TpCocoaTavixLibraryDialog::isShown() const
{
    return isVisible() || m_mainWindowWait->isWaiting();
}

void TpCocoaTavixLibraryDialog::notifyTavixChanged(bool rebuild)
{
    m_imageView->handleColorChanged(rebuild);
}

void TpCocoaTavixLibraryDialog::notifyNeedsResize()
{
    // The position is read before the size changes and set again after, so the window grows or
    // shrinks from its top-left corner.
    const QPoint topLeft = pos();
    m_imageView->setFixedSize(m_imageView->contentSize());
    adjustSize();
    move(topLeft);
}

void TpCocoaTavixLibraryDialog::addToolTipRect(int x, int y, int width, int height, const QString& text)
{
    m_imageView->addToolTipRect(x, y, width, height, text);
}

void TpCocoaTavixLibraryDialog::removeAllToolTips()
{
    m_imageView->removeAllToolTips();
}

void TpCocoaTavixLibraryDialog::getLeftTopCorner(int& x, int& y) const
{
    const QRect frame = frameGeometry();
    x = frame.left();
    // Screen y runs down, so this is 15 above the frame's top.
    y = frame.top() - 15;
}

void TpCocoaTavixLibraryDialog::positionDialog()
{
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getTavixLibraryPosition(x, y);
    const QPoint stored(x, y);
    QScreen* screen = m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    // With no screen to test against, the stored place is taken as it is.
    if (!screen || qoNSScreen::containsTitleBarOfWindow(screen, this, stored)) {
        move(stored);
        return;
    }
    // No canvas view yet: the window stays where it is.
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    if (!view)
        return;
    float left = 0, top = 0;
    view->topLeftCornerScreenCoords(left, top);
    // The preference is looked up on the first call and its pointer kept; the value is read
    // through it each time.
    static bool* leftHanded = qoUserPreferenceBool::sCreate(TpPreferences::kLeftHanded, false, 0);
    const int w = frameGeometry().width();
    // Qt's screens run y down: 16 below the canvas's top.
    const int at = *leftHanded ? int(left) + w / 3 : int(left) + view->width() - w;
    move(at, int(top) + 16);
}

void TpCocoaTavixLibraryDialog::updateUI()
{
    m_imageView->handleColorChanged(true);
    positionDialog();
}

int TpCocoaTavixLibraryDialog::viewScale() const
{
    return m_imageView->viewScale();
}

// The filter leaves the old window before the new one gets it, so a single window is followed at a
// time. Null stops the following.
void TpCocoaTavixLibraryDialog::followMainWindow(QWidget* mainWindow)
{
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    m_mainWindow = mainWindow;
    if (mainWindow)
        mainWindow->installEventFilter(this);
}

bool TpCocoaTavixLibraryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && event->type() == QEvent::WindowStateChange) {
        // The stored visibility stays what it was.
        if (m_mainWindow->isMinimized()) {
            // A library still waiting to be shown isn't visible and doesn't count: its wait goes
            // on undisturbed.
            m_wasVisible = isVisible();
            if (m_wasVisible)
                hideWindow();
        } else if (m_wasVisible) {
            // Cleared before showing, so that a later state change, such as maximising, doesn't
            // reopen a library closed since.
            m_wasVisible = false;
            showWindow();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TpCocoaTavixLibraryDialog::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moves made before the window is shown, as by positionDialog, must not overwrite the stored
    // place. The frame's corner is stored because move() also places the frame.
    if (isVisible()) {
        const QPoint at = frameGeometry().topLeft();
        TpModelessDialogManager::theOne().setTavixLibraryPosition(at.x(), at.y());
    }
}

void TpCocoaTavixLibraryDialog::closeEvent(QCloseEvent* event)
{
    // Qt would hide the window itself if the event were accepted; the controller decides instead,
    // and without one the window stays open.
    event->ignore();
    if (m_controller)
        m_controller->onClose();
}
