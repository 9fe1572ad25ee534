/*
 * Wraps Qt's own colour dialog as a modeless panel and ties it to the controller. Colours leave
 * through currentColorChanged and colorChanged, snapped on the way; setColor sets off the same
 * signal, so the controller has to recognise its own changes. The place is read from
 * TpModelessDialogManager before each show, and the event filter writes it back whenever the
 * visible panel moves.
 */
#include "TpCocoaColorEditorDialog.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>

#include "TpMacSystemColorEditorController.h"
#include "TpModelessDialogManager.h"
#include "TpQColorSnap.h"
#include "TpPreferences.h"
#include "TpRazereVivaController.h"
#include "qoUserPreferenceTypes.h"

namespace {

// A partial overlap is enough; with no screens at all the answer is false.
bool onSomeScreen(const QRect& frame)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(frame))
            return true;
    return false;
}

} // namespace

TpCocoaColorEditorDialog::TpCocoaColorEditorDialog() : m_colorPanel(new QColorDialog())
{
    // With no buttons there is no accept step, so each change of the current colour counts as the
    // user's choice.
    m_colorPanel->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::NoButtons |
                             QColorDialog::ShowAlphaChannel);
    m_colorPanel->setModal(false);
    m_colorPanel->setObjectName(QStringLiteral("systemColorPanel"));
    connect(m_colorPanel, &QColorDialog::currentColorChanged, this, &TpCocoaColorEditorDialog::colorChanged);
    m_colorPanel->installEventFilter(this);
}

TpCocoaColorEditorDialog::~TpCocoaColorEditorDialog()
{
    // The guarded pointer is null if the dialog was already deleted. The filter goes first, so
    // that no event of the dying dialog reaches this object.
    if (m_colorPanel) {
        m_colorPanel->removeEventFilter(this);
        delete m_colorPanel;
    }
}

void TpCocoaColorEditorDialog::showWindow()
{
    positionDialog();
    m_colorPanel->show();
    m_colorPanel->raise();
}

bool TpCocoaColorEditorDialog::isVisible() const
{
    return m_colorPanel && m_colorPanel->isVisible();
}

void TpCocoaColorEditorDialog::hideWindow()
{
    m_colorPanel->hide();
}

void TpCocoaColorEditorDialog::setColor(const QColor& colour)
{
    m_colorPanel->setCurrentColor(colour);
}

void TpCocoaColorEditorDialog::colorChanged(const QColor& colour)
{
    // The controller is set after construction; changes before that go nowhere.
    if (!m_controller)
        return;
    m_controller->onColorEditorChangedColor(snappedPaintColor(colour));
}

void TpCocoaColorEditorDialog::positionDialog()
{
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getColorEditorPosition(x, y);
    const qoPoint never = TpModelessDialogManager::kDefaultPosition;
    QPoint at(x, y);
    const QSize size = m_colorPanel->sizeHint();
    // The default position doubles as the mark for a panel that was never placed.
    if (x == never.x && y == never.y) {
        bool placed = false;
        if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController()) {
            float left = 0, top = 0;
            view->topLeftCornerScreenCoords(left, top);
            const int w = view->width(), h = view->height();
            // Example: a view at (100, 50) of 900 by 600 and a panel of 300 by 400. Right-handed x
            // is 100 + 600 = 700, left-handed 100 + 300 - 300 = 100, and y is 50 + 400 - 200 =
            // 250, which puts the panel's middle two thirds down the view.
            static bool* leftHanded = qoUserPreferenceBool::sCreate(TpPreferences::kLeftHanded, false, 0);
            // Qt's screens run y down: the panel's top is two thirds down
            // the view.
            at = QPoint(*leftHanded ? int(left) + w / 3 - size.width() : int(left) + 2 * w / 3,
                        int(top) + 2 * h / 3 - size.height() / 2);
            placed = onSomeScreen(QRect(at, size));
        }
        // Never off every screen: on the primary one, centred.
        if (!placed)
            if (QScreen* primary = QGuiApplication::primaryScreen())
                at = primary->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    }
    m_colorPanel->move(at);
}

bool TpCocoaColorEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_colorPanel) {
        // Swallows the close, so the dialog stays open until the controller hides it. With no
        // controller the dialog closes by itself.
        if (event->type() == QEvent::Close && m_controller) {
            event->ignore();
            m_controller->onClose();
            return true;
        }
        if (event->type() == QEvent::Move && m_colorPanel->isVisible()) {
            // The corner includes the window frame, as move() expects, so a restored panel doesn't
            // creep by the height of its title bar.
            const QPoint at = m_colorPanel->frameGeometry().topLeft();
            TpModelessDialogManager::theOne().setColorEditorPosition(at.x(), at.y());
        }
    }
    return QObject::eventFilter(watched, event);
}
