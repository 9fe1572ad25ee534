/*
 * Lays three buttons over the corners of a TpQtColorWheel and passes on what the user does with
 * them as signals. The wheel and the eraser button both report through colorChanged; colours from
 * outside enter by setColor, which ignores those that return while either of the two is still
 * signalling. The current canvas, when there is one, supplies the last colour and the eraser mode.
 * The picker button's pressed look follows pushEyeDropperButton and popEyeDropperButton, while the
 * sliders button follows m_spaceOpen.
 */
#include "TpQEnhanceColorWheel.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "TpColorEditorImages.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpQt.h"
#include "TpQtColorWheel.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"

namespace {

const char* const kPicker = ":/Images/QColorEditor/color_palette_picker_new.png";
const char* const kPickerPressed = ":/Images/QColorEditor/color_palette_picker_over_new.png";
const char* const kTransparency = ":/Images/QColorEditor/Regulator_transparency_bkg.png";
const char* const kTransparencyOn = ":/Images/QColorEditor/Regulator_transparency_bkg_stroke.png";

QColor asQColor(const PaintColor& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

PaintColor lastColour()
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    // Without a canvas the last colour is opaque black.
    return view ? view->getLastColor() : PaintColor(0, 0, 0, 1);
}

QPushButton* cornerButton(QWidget* parent, const char* name, QPoint at)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The place is fixed in the wheel's own pixels and does not follow a resize, which is why the
    // constructor fixes the wheel at 202 by 202.
    button->setGeometry(QRect(at, QSize(25, 25)));
    button->setIconSize(QSize(25, 25));
    return button;
}

} // namespace

// The buttons are children of the wheel, so m_wheel must stay declared before them in the class.
TpQEnhanceColorWheel::TpQEnhanceColorWheel(QWidget* parent)
    : QFrame(parent),
      m_wheel(new TpQtColorWheel(this)),
      m_pickerButton(cornerButton(m_wheel, "colorPicker", QPoint(10, 7))),
      m_eraserButton(cornerButton(m_wheel, "colorEraser", QPoint(10, 170))),
      m_spaceButton(cornerButton(m_wheel, "openColorSpace", QPoint(167, 170)))
{
    registerColorEditorImages();
    m_wheel->setFixedSize(202, 202);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setAlignment(Qt::AlignCenter);
    box->addWidget(m_wheel);

    TpCommandControls& commands = TpCommandControls::theOne();
    m_pickerButton->setIcon(QIcon(QString::fromLatin1(kPicker)));
    m_pickerButton->setCheckable(true);
    m_pickerButton->setToolTip(TpQt::asQString(commands.getCommandTooltip(kCmdColorPicker)));
    connect(m_pickerButton, &QPushButton::clicked, this, &TpQEnhanceColorWheel::_onEyeDropper);
    m_eraserButton->setToolTip(TpQt::asQString(commands.getCommandTooltip(kCmdToggleTransparentColor)));
    connect(m_eraserButton, &QPushButton::clicked, this, &TpQEnhanceColorWheel::toggleTransparency);
    commands.addCallback(
        new qoRTB::FunctionArgMember<int, TpQEnhanceColorWheel>(this, &TpQEnhanceColorWheel::updateButtonTooltip),
        m_signalClient);
    m_spaceButton->setCheckable(true);
    m_spaceButton->setToolTip(
        TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(L"Show/Hide Sliders")));
    connect(m_spaceButton, &QPushButton::clicked, this, &TpQEnhanceColorWheel::_onOpenColorSpace);

    connect(m_wheel, &TpQtColorWheel::colorChanged, this, &TpQEnhanceColorWheel::_colorChanged);
    connect(m_wheel, &TpQtColorWheel::wheelPressed, this, &TpQEnhanceColorWheel::_wheelPressed);
    connect(m_wheel, &TpQtColorWheel::wheelReleased, this, &TpQEnhanceColorWheel::wheelReleased);

    const PaintColor last = lastColour();
    m_wheel->setColor(asQColor(last));
    // The eraser look needs all four channels at zero; a transparent white, for example, does not
    // count.
    setEraserLook(last.a == 0 && last.r == 0 && last.g == 0 && last.b == 0);
}

TpQEnhanceColorWheel::~TpQEnhanceColorWheel() = default;

void TpQEnhanceColorWheel::updateButtonTooltip(int id)
{
    // The callback receives the id of whichever command changed, and only the transparency command
    // matters to this button.
    if (id == kCmdToggleTransparentColor)
        m_eraserButton->setToolTip(
            TpQt::asQString(TpCommandControls::theOne().getCommandTooltip(kCmdToggleTransparentColor)));
}

QColor TpQEnhanceColorWheel::getColor() const
{
    return m_wheel->getColor();
}

void TpQEnhanceColorWheel::setColor(const QColor& colour)
{
    // sender() still names the wheel or the eraser button while a slot of this object started by
    // it is running, even when the colour comes back through other objects. Taking it again would
    // pass it through the wheel's truncation to whole units and could shift the indicators.
    QObject* from = sender();
    if (from == m_eraserButton || from == m_wheel)
        return;
    setEraserLook(colour.toRgb().rgba() == 0);
    m_wheel->setColor(colour);
}

void TpQEnhanceColorWheel::setHueRandom(int hue)
{
    m_wheel->setHueRandom(hue);
}

void TpQEnhanceColorWheel::setSaturationRandom(int saturation)
{
    m_wheel->setSaturationRandom(saturation);
}

void TpQEnhanceColorWheel::setLuminanceRandom(int lightness)
{
    m_wheel->setLuminanceRandom(lightness);
}

void TpQEnhanceColorWheel::setEraserLook(bool on)
{
    if (on) {
        // The style sheet takes only red, green and blue, so the last colour's alpha does not
        // show.
        const QColor last = asQColor(lastColour()).toRgb();
        m_eraserButton->setStyleSheet(
            QStringLiteral("background:rgb(%1, %2, %3);").arg(last.red()).arg(last.green()).arg(last.blue()));
        m_eraserButton->setIcon(QIcon(QString::fromLatin1(kTransparencyOn)));
    } else {
        m_eraserButton->setStyleSheet(QStringLiteral("background: none;"));
        m_eraserButton->setIcon(QIcon(QString::fromLatin1(kTransparency)));
    }
}

void TpQEnhanceColorWheel::_colorChanged(const QColor& colour)
{
    emit colorChanged(colour);
}

void TpQEnhanceColorWheel::_onEyeDropper()
{
    emit onEyeDropper();
}

void TpQEnhanceColorWheel::_wheelPressed()
{
    // Every colour picked on the wheel is opaque, so the eraser look ends as soon as the wheel is
    // pressed.
    setEraserLook(false);
    emit wheelPressed();
}

void TpQEnhanceColorWheel::toggleTransparency()
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    QColor colour;
    // The canvas's eraser mode decides, not the look of the button. Without a canvas each click
    // chooses the transparent colour.
    if (!view || !view->isEraserMode()) {
        // Called before the signal below, so the button's background shows the last colour as it
        // stood before the change.
        setEraserLook(true);
        colour = QColor(0, 0, 0, 0);
    } else {
        colour = asQColor(lastColour());
        setEraserLook(false);
    }
    // The wheel's setColor emits nothing, so the change has to be reported here.
    m_wheel->setColor(colour);
    emit colorChanged(colour);
}

void TpQEnhanceColorWheel::pushEyeDropperButton()
{
    m_pickerButton->setChecked(true);
    m_pickerButton->setIcon(QIcon(QString::fromLatin1(kPickerPressed)));
    // Draws the pressed look at once instead of waiting for the event loop.
    m_pickerButton->repaint();
}

void TpQEnhanceColorWheel::popEyeDropperButton()
{
    m_pickerButton->setChecked(false);
    m_pickerButton->setIcon(QIcon(QString::fromLatin1(kPicker)));
}

void TpQEnhanceColorWheel::_onOpenColorSpace()
{
    // The click has already flipped the checkable button, so its state is set afresh: checked
    // means the sliders are hidden. From the initial open state, the first click checks the button
    // and emits false. During the signal isSpaceOpen() still gives the old state.
    if (m_spaceOpen) {
        m_spaceButton->setChecked(true);
        emit onOpenColorSpace(false);
        m_spaceOpen = false;
    } else {
        m_spaceButton->setChecked(false);
        emit onOpenColorSpace(true);
        m_spaceOpen = true;
    }
}
