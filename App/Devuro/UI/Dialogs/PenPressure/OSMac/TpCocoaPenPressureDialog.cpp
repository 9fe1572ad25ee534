/*
 * Builds the pen pressure window from Qt widgets and converts between slider positions and
 * multipliers. showWindow() loads the stored multiplier with the slider's signals blocked,
 * refreshes the texts through reset(), then places and shows the window. From then on a slider
 * move goes through onPenPressureMultiplierChanged() to the controller, which stores it. The
 * controller is used unchecked on these paths, so setController() has to come first.
 */
#include "TpCocoaPenPressureDialog.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QWindow>

#include "TpMacPenPressureController.h"
#include "TpQt.h"
#include "qoResourceManager.h"
#include "qoUICocoaFakeMainWindow.h"

namespace {

QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

QLabel* plainLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* mainWindow()
{
    qoUI::CocoaFakeMainWindow* main = qoUI::CocoaFakeMainWindow::instance();
    return main ? main->mainWindow() : nullptr;
}

} // namespace

TpCocoaPenPressureDialog::TpCocoaPenPressureDialog()
    : QWidget(nullptr, Qt::Tool), m_penPressureMultiplier(new QSlider(Qt::Horizontal, this)),
      m_description(plainLabel("m_description", this)), m_instructions(plainLabel("m_instructions", this)),
      m_less(plainLabel("m_less", this)), m_more(plainLabel("m_more", this))
{
    setObjectName("m_window");
    setWindowTitle(localized(L"Pen Pressure"));
    // At 100 steps per unit the range set below runs from (2 - 2.0) * 100 = 0 to (2 - 0.1) * 100 =
    // 190; lround absorbs the float error of 0.1.
    m_penPressureMultiplier->setObjectName("m_penPressureMultiplier");
    // The slider shows 2 - multiplier; its far end stops at the least
    // multiplier, so that the pen never loses its pressure.
    m_penPressureMultiplier->setRange(
        static_cast<int>(std::lround((2.0f - TpPenPressureController::kMost) * kStepsPerUnit)),
        static_cast<int>(std::lround((2.0f - TpPenPressureController::kLeast) * kStepsPerUnit)));
    // A page step of 10 moves the multiplier by 0.1.
    m_penPressureMultiplier->setPageStep(10);
    m_penPressureMultiplier->setMinimumWidth(240);
    m_description->setWordWrap(true);
    m_instructions->setWordWrap(true);
    m_less->setText(localized(L"Less"));
    m_more->setText(localized(L"More"));

    auto* slider = new QHBoxLayout;
    slider->addWidget(m_less);
    slider->addWidget(m_penPressureMultiplier, 1);
    slider->addWidget(m_more);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_description);
    layout->addLayout(slider);
    layout->addWidget(m_instructions);

    // Connected after the range is set, because m_controller is still null here and a value change
    // would be passed straight to it.
    connect(m_penPressureMultiplier, &QSlider::valueChanged, this,
            [this](int value) { onPenPressureMultiplierChanged(value); });
}

TpCocoaPenPressureDialog::~TpCocoaPenPressureDialog() = default;

void TpCocoaPenPressureDialog::setController(TpMacPenPressureController* controller)
{
    m_controller = controller;
}

bool TpCocoaPenPressureDialog::isVisible() const
{
    return QWidget::isVisible();
}

bool TpCocoaPenPressureDialog::showWindow()
{
    {
        // Without the blocker, loading the value would store it back rounded to hundredths: 0.754
        // gives position 125, which reads back as 0.75.
        const QSignalBlocker quiet(m_penPressureMultiplier);
        m_penPressureMultiplier->setValue(
            static_cast<int>(std::lround((2.0f - m_controller->penPressureMultiplier()) * kStepsPerUnit)));
    }
    // The texts are set before adjustSize(), as their length decides the size that the centring
    // below works with.
    reset();
    adjustSize();
    QWidget* main = mainWindow();
    QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect shown = screen->availableGeometry();
    const QRect area = main ? main->frameGeometry() : shown;
    // Centred on the main window, kept wholly on its screen.
    QPoint at = area.center() - rect().center();
    // QRect::right() is the last column inside, hence the + 1: on a screen 1440 wide starting at
    // 0, a window 300 wide stops at x = 1140. The max is outermost, so a window too large for the
    // screen keeps its left and top edges visible.
    at.setX(std::max(shown.left(), std::min(at.x(), shown.right() + 1 - width())));
    at.setY(std::max(shown.top(), std::min(at.y(), shown.bottom() + 1 - height())));
    move(at);
    // Forces the native window into being; before that windowHandle() may be null, and the
    // transient parent is to be set before the window is shown.
    winId();
    if (main && main->windowHandle())
        windowHandle()->setTransientParent(main->windowHandle());
    show();
    raise();
    activateWindow();
    return true;
}

void TpCocoaPenPressureDialog::hideWindow()
{
    // Closing only hides the widget, as delete-on-close is not set; the controller still owns it
    // and can show it again.
    close();
}

void TpCocoaPenPressureDialog::reset()
{
    m_description->setText(TpQt::asQString(m_controller->getDescription()));
    m_instructions->setText(TpQt::asQString(m_controller->getInstructions()));
    const bool enable = TpPenPressureController::enable();
    m_penPressureMultiplier->setEnabled(enable);
    // A disabled label takes the style's disabled text colour.
    m_less->setEnabled(enable);
    m_more->setEnabled(enable);
}

void TpCocoaPenPressureDialog::onWindowMinimized()
{
    m_wasVisible = isVisible();
    if (m_wasVisible)
        hideWindow();
}

void TpCocoaPenPressureDialog::onWindowDeminimized()
{
    // The flag is cleared on use, so a second restore does not reopen a window closed in between.
    // Plain show() keeps the position and slider as they were.
    if (!m_wasVisible)
        return;
    m_wasVisible = false;
    show();
}

void TpCocoaPenPressureDialog::onPenPressureMultiplierChanged(int value)
{
    // Position 125 gives 2 - 1.25 = 0.75.
    m_controller->onPenPressureMultiplierChanged(2.0f - static_cast<float>(value) / kStepsPerUnit);
}
