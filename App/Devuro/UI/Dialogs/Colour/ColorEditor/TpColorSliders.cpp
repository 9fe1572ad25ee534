/*
 * Builds three parameter rows for one mode and turns their values into a QColor and back.
 * setSliderType() fixes the mode, the ranges and the grooves, then hands the starting colour to
 * setColor(). Until it has run the mode is kNone: setColor() does nothing and getColor() gives an
 * invalid colour. A change in a row leads to colorValueChanged() or, for jitter,
 * colorRandomValueChanged(), which read all three rows through getColor() and emit the result.
 */
#include "TpColorSliders.h"

#include <QVBoxLayout>

#include "TpQParameterWidget.h"
#include "qoIString.h"

namespace {

const char* const kHueGroove =
    "qlineargradient(x1:0, y1 : 0, x2 : 1, y2 : 0, stop : 0.0 red, stop : 0.063889 #FF6100, "
    "stop : 0.094444 #FF9000, stop : 0.130555 #FFC700, stop : 0.166667 #FFFF00, stop : 0.216667 #B2FF00, "
    "stop : 0.325 #0CFF00, stop : 0.530556 #00D0FF, stop : 0.577778 #0088FF, stop : 0.652778 #0015FF, "
    "stop : 0.769444 #9D00FF, stop : 0.897222 #FF009D, stop : 1.0 red)";

QString channelGroove(const char* end)
{
    return QStringLiteral("qlineargradient(x1:0, y1 : 0, x2 : 1, y2 : 0, stop : 0 black, stop : 1 %1)")
        .arg(QLatin1String(end));
}

} // namespace

TpColorSliders::TpColorSliders(QWidget* parent) : QFrame(parent) {}

TpColorSliders::~TpColorSliders() = default;

QString TpColorSliders::generateSaturationStyle(const QColor& colour)
{
    // hslHueF() is -1 for a grey; the clamp to 0 makes its groove end in red instead of passing a
    // negative hue to fromHslF().
    const QColor pure = QColor::fromHslF(std::max(0.0, colour.toHsl().hslHueF()), 1, 0.5);
    // The colour is opaque, so rgba() prints as eight hex digits, alpha first: pure green gives
    // #ff00ff00. A smaller alpha could lose its leading zero and change the meaning of the string.
    return QStringLiteral("qlineargradient(x1:0, y1 : 0, x2 : 1, y2 : 0, stop : 0 black, stop : 1 #%1)")
        .arg(pure.rgba(), 0, 16);
}

void TpColorSliders::setSliderType(ColorSliderType type, const QColor& colour)
{
    // Set before the rows are filled, because setColor() at the end returns at once while the type
    // is kNone.
    m_type = type;
    static const wchar_t* const rgbNames[] = {L"R", L"G", L"B"};
    static const wchar_t* const hslNames[] = {L"H", L"S", L"L"};
    const int rgbRange[] = {255, 255, 255}, hslRange[] = {360, 100, 100}, jitterRange[] = {180, 100, 100};
    const wchar_t* const* names = type == kRGB ? rgbNames : hslNames;
    const int* range = type == kRGB ? rgbRange : type == kHSL ? hslRange : jitterRange;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    for (int i = 0; i < 3; ++i) {
        auto* row = new TpQParameterWidget(i, false, this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setHeight(52);
        row->setObjectName(QStringLiteral("colorParameterWidget"));
        row->setNameLabelObjectName(QStringLiteral("colorParameterNameLabel"));
        row->setSliderObjectName(type == kJitter ? QStringLiteral("colorParameterSliderRandom")
                                                 : QStringLiteral("colorParameterSlider"));
        row->setSpinBoxObjectName(QStringLiteral("colorParameterSpinBox"));
        row->setValueRange(0, float(range[i]), 1, 0, 1, qoString::IString(), qoString::IString());
        row->setText(qoString::IString(names[i]));
        connect(row, &TpQParameterWidget::parameterValueChanged, this,
                type == kJitter ? &TpColorSliders::colorRandomValueChanged : &TpColorSliders::colorValueChanged);
        connect(row, &TpQParameterWidget::sliderPressed, this, &TpColorSliders::sliderPressed);
        connect(row, &TpQParameterWidget::sliderReleased, this, &TpColorSliders::sliderReleased);
        box->addWidget(row);
        m_sliders[size_t(i)] = row;
    }
    // A jitter keeps the grooves of its own object name, and the saturation groove is left to
    // setColor() because it depends on the hue.
    if (type == kRGB) {
        m_sliders[0]->setSliderGrooveStyle(channelGroove("#ff0000"));
        m_sliders[1]->setSliderGrooveStyle(channelGroove("#00ff00"));
        m_sliders[2]->setSliderGrooveStyle(channelGroove("#0000ff"));
    } else if (type == kHSL) {
        m_sliders[0]->setSliderGrooveStyle(QString::fromLatin1(kHueGroove));
        m_sliders[2]->setSliderGrooveStyle(channelGroove("white"));
    }
    setColor(colour);
}

QColor TpColorSliders::getColor() const
{
    if (m_type == kNone)
        return QColor();
    const int a = int(m_sliders[0]->getValue()), b = int(m_sliders[1]->getValue()),
              c = int(m_sliders[2]->getValue());
    // Hue 360 folds to 0, since both ends of the slider are the same red; 300 becomes 300 / 360 =
    // 0.833.
    if (m_type == kHSL)
        return QColor::fromHslF((a % 360) / 360.0, b / 100.0, c / 100.0, 1);
    if (m_type == kRGB)
        return QColor(a, b, c).toHsl();
    // A jitter triple is carried as it stands: spreads of 180, 100 and 100 fit the 8-bit channels,
    // and converting them to HSL would spoil them.
    return QColor(a, b, c);
}

void TpColorSliders::setColor(const QColor& colour)
{
    if (m_type == kNone)
        return;
    int a = 0, b = 0, c = 0;
    if (m_type == kHSL) {
        const QColor hsl = colour.toHsl();
        // The casts cut off fractions, so a hue of 0.9999 shows as 359, not 360.
        a = int(hsl.hslHueF() * 360);
        b = int(hsl.hslSaturationF() * 100);
        c = int(hsl.lightnessF() * 100);
        const int shown = int(m_sliders[0]->getValue());
        // getColor() turned 360 into 0, so without this a slider at its right end would jump to
        // the left end when its own colour came back.
        if (a == 0 && shown == 360)
            a = 360;
        // A grey has no hue: the slider stays where the user left it.
        if (b == 0 || hsl.hslHueF() < 0)
            a = shown;
        m_sliders[1]->setSliderGrooveStyle(generateSaturationStyle(colour));
    } else {
        const QColor rgb = colour.toRgb();
        a = rgb.red();
        b = rgb.green();
        c = rgb.blue();
    }
    m_sliders[0]->setValue(float(a));
    m_sliders[1]->setValue(float(b));
    m_sliders[2]->setValue(float(c));
}

void TpColorSliders::colorValueChanged()
{
    const QColor colour = getColor();
    // The saturation groove ends in the current hue, so it is redrawn when a row moves.
    if (m_type == kHSL)
        m_sliders[1]->setSliderGrooveStyle(generateSaturationStyle(colour));
    emit colorChanged(colour);
}

void TpColorSliders::colorRandomValueChanged()
{
    emit colorRandomChanged(getColor());
}
