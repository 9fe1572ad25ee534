/*
 * Keeps a slider, a spin box and one stored float in step. A change in either control goes through
 * changeFrom, which notes the source and calls onValueChanged; that stores the value, lets
 * setValue move the other control and emits parameterValueChanged. sliderTarget and valueOfSlider
 * convert between values and slider positions, with the curve in between when the row is
 * non-linear. They rest on the limits and factor from setValueRange, so that call comes first.
 */
#include "TpQParameterWidget.h"

#include <cmath>

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QSlider>
#include <QVBoxLayout>

#include "TpQt.h"
#include "qoLinearTolerance.h"

namespace {

// A left click on the track moves the handle straight there.
class SliderStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

constexpr int kRowHeight = 60;
constexpr int kNamePixelSize = 11;
constexpr int kTrack = 200;

// The curve's track position (0 to 200) of a value d above the minimum of a
// range r > 0: the first tenth takes half the track, the next tenth a
// quarter, the next three tenths an eighth and the upper half the rest.
float trackOf(float d, float r)
{
    // With r = 200, d = 20 lands at 100, 40 at 150, 100 at 175 and 200 at 200. Neighbouring pieces
    // meet at these points, so the curve has no jumps.
    if (d <= 0.1f * r)
        return d / (0.1f * r) * 100;
    if (d <= 0.2f * r)
        return (d - 0.1f * r) / (0.1f * r) * 50 + 100;
    if (d <= 0.5f * r)
        return (d - 0.2f * r) / (0.3f * r) * 25 + 150;
    return (d - 0.5f * r) / (0.5f * r) * 25 + 175;
}

// The inverse: the value above the minimum at track position p.
float offsetOfTrack(float p, float r)
{
    if (std::fabs(p) < qoLinear::epsilonTolFlt)
        return 0;
    // These bounds are the positions where trackOf changes pieces, so the two functions have to be
    // changed together.
    if (p > 0 && p <= 100)
        return 0.1f * r * p / 100;
    if (p <= 150)
        return (p - 100) / 50 * 0.1f * r + 0.1f * r;
    if (p <= 175)
        return (p - 150) / 25 * 0.3f * r + 0.2f * r;
    return (p - 175) / 25 * 0.5f * r + 0.5f * r;
}

} // namespace

TpQParameterWidget::TpQParameterWidget(int parameterId, bool nonLinear, QWidget* parent)
    : TpQDragFrame(parent), m_mainLayout(new QHBoxLayout(this)), m_valueColumn(new QVBoxLayout()),
      m_labelRow(new QHBoxLayout()), m_nameLabel(new QLabel(this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_spinBox(new QDoubleSpinBox(this)), m_parameterId(parameterId), m_nonLinear(nonLinear)
{
    setFixedHeight(kRowHeight);
    setAutoFillBackground(true);
    m_mainLayout->setSpacing(0);
    m_valueColumn->setSpacing(0);
    m_valueColumn->setContentsMargins(0, 0, 0, 8);
    m_nameLabel->setObjectName(QStringLiteral("parameterNameLabel"));
    m_labelRow->addWidget(m_nameLabel);
    m_valueColumn->addLayout(m_labelRow);
    m_slider->setTickPosition(QSlider::NoTicks);
    // setStyle does not take ownership; with the slider as parent, the style is deleted along with
    // it.
    auto* style = new SliderStyle();
    style->setParent(m_slider);
    m_slider->setStyle(style);
    m_valueColumn->addWidget(m_slider);
    m_mainLayout->addLayout(m_valueColumn);
    m_spinBox->setAlignment(Qt::AlignRight);
    m_spinBox->setFocusPolicy(Qt::StrongFocus);
    m_spinBox->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_mainLayout->addWidget(m_spinBox);

    connect(m_slider, &QSlider::sliderMoved, this, &TpQParameterWidget::sliderMoved);
    // Connected before the relay below, so m_dragging is already false when listeners hear
    // sliderReleased.
    connect(m_slider, &QSlider::sliderReleased, this, &TpQParameterWidget::onSliderReleased);
    connect(m_slider, &QSlider::sliderReleased, this, &TpQParameterWidget::sliderReleased);
    connect(m_slider, &QSlider::sliderPressed, this, &TpQParameterWidget::onSliderPressed);
    connect(m_spinBox, &QDoubleSpinBox::editingFinished, this, &TpQParameterWidget::paramSpinBoxEditingFinished);
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TpQParameterWidget::spinBoxValueChanged);
}

TpQParameterWidget::~TpQParameterWidget() = default;

void TpQParameterWidget::setValueRange(float minimum, float maximum, float step, int decimals, float scale,
                                       const qoString::IString&, const qoString::IString& suffix)
{
    m_spinScale = scale;
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    m_sliderFactor = scale;
    // One slider step matches the last decimal in the spin box: scale 100 with 1 decimal gives a
    // factor of 1000, so a range of 0 to 1 becomes positions 0 to 1000.
    for (int i = 0; i < decimals; ++i)
        m_sliderFactor *= 10;
    m_sliderMinimum = int(m_sliderFactor * minimum);
    m_sliderMaximum = int(m_sliderFactor * maximum);
    m_tickInterval = int(m_sliderFactor * step);
    m_spinMinimum = double(minimum) * scale;
    m_spinMaximum = double(maximum) * scale;
    m_spinStep = double(step) * scale;

    // New limits or decimals can make the spin box change its number and emit valueChanged, which
    // would otherwise pass for a user's edit. m_value is left alone, even when it falls outside
    // the new range.
    m_acceptingSpinChanges = false;
    m_spinBox->setMinimum(m_spinMinimum);
    m_spinBox->setMaximum(m_spinMaximum);
    m_spinBox->setSingleStep(m_spinStep);
    m_spinBox->setSuffix(TpQt::asQString(suffix));
    m_spinBox->setDecimals(decimals);
    m_slider->setMinimum(m_sliderMinimum);
    m_slider->setMaximum(m_sliderMaximum);
    m_slider->setPageStep((m_sliderMaximum - m_sliderMinimum) / 5);
    m_slider->setTickInterval(m_tickInterval);
    m_acceptingSpinChanges = true;
}

// Linear example: in a range of 0 to 1 with factor 1000, 0.25 gives 250. Non-linear example: in a
// range of 0 to 200 with factor 1, the value 20 has track position 100 and so gives 100, the
// middle of the slider.
float TpQParameterWidget::sliderTarget(float value) const
{
    const float r = m_maximum - m_minimum;
    // An empty range has one position: the slider stays pinned at it.
    if (r <= 0)
        return float(m_sliderMinimum);
    float s = value;
    if (m_nonLinear) {
        const float d = value - m_minimum;
        if (value >= m_maximum)
            s = m_maximum;
        else if (d <= 0)
            s = m_minimum;
        else
            s = m_minimum + float(int(trackOf(d, r))) * r / kTrack;
    }
    return (s - m_minimum) * m_sliderFactor + float(m_sliderMinimum);
}

// Inverse of sliderTarget: in the range of 0 to 200 with factor 1, position 100 gives back 20 on
// the curve. Fractions of a step that sliderTarget cut off are not recovered.
float TpQParameterWidget::valueOfSlider(int position) const
{
    const float r = m_maximum - m_minimum;
    // An empty range, or a scale of 0, has one value only.
    if (r <= 0 || m_sliderFactor == 0)
        return m_minimum;
    const float v = m_minimum + float(position - m_sliderMinimum) / m_sliderFactor;
    if (!m_nonLinear)
        return v;
    return m_minimum + offsetOfTrack((v - m_minimum) / (r / kTrack), r);
}

void TpQParameterWidget::setValue(float value)
{
    // Setting the spin box emits valueChanged at once; the flag keeps that from returning as a
    // user's edit.
    m_acceptingSpinChanges = false;
    // The control being operated is left as the user has it, so rounding cannot pull the handle or
    // the number away in mid-edit.
    if (m_changeSource != m_slider) {
        const float target = sliderTarget(value);
        if (target != float(m_slider->value()))
            m_slider->setValue(int(target));
    }
    if (m_changeSource != m_spinBox) {
        const double target = double(m_spinScale) * double(value);
        if (target != m_spinBox->value())
            m_spinBox->setValue(target);
    }
    m_value = value;
    m_acceptingSpinChanges = true;
}

void TpQParameterWidget::onValueChanged(float value)
{
    m_value = value;
    setValue(value);
    emit parameterValueChanged();
}

// The source stays set while parameterValueChanged is emitted, so a listener that calls setValue
// there moves only the other control. Restoring the previous source, not null, keeps a nested
// change from clearing the outer one's mark.
void TpQParameterWidget::changeFrom(QObject* source, float value)
{
    QObject* previous = m_changeSource;
    m_changeSource = source;
    onValueChanged(value);
    m_changeSource = previous;
}

void TpQParameterWidget::sliderMoved(int position)
{
    m_dragging = true;
    if (m_changeSource != m_slider)
        changeFrom(m_slider, valueOfSlider(position));
}

void TpQParameterWidget::onSliderPressed()
{
    m_dragging = true;
    // Listeners hear the press before the value changes, so getValue still gives them the old one.
    emit sliderPressed();
    // A click on the track has already moved the handle without a sliderMoved, so the position is
    // read here.
    if (m_changeSource != m_slider)
        changeFrom(m_slider, valueOfSlider(m_slider->value()));
}

void TpQParameterWidget::onSliderReleased()
{
    m_dragging = false;
    if (m_changeSource != m_slider)
        changeFrom(m_slider, valueOfSlider(m_slider->value()));
}

// With a minimum of 1 and a scale of 100, the number 150 gives (150 - 100) / 100 + 1 = 1.5.
void TpQParameterWidget::spinBoxValueChanged(double value)
{
    if (!m_acceptingSpinChanges)
        return;
    // A scale of 0 shows 0 for every value: the minimum is the one it stands for.
    const float v = m_spinScale == 0 ? m_minimum : float((value - m_spinMinimum) / m_spinScale) + m_minimum;
    changeFrom(m_spinBox, v);
}

void TpQParameterWidget::paramSpinBoxEditingFinished()
{
    if (m_changeSource != m_spinBox)
        spinBoxValueChanged(m_spinBox->value());
}

void TpQParameterWidget::editorTextChanged(QString)
{
}

void TpQParameterWidget::setText(const qoString::IString& name)
{
    const QString text = TpQt::asQString(name);
    QFont font = m_nameLabel->font();
    font.setPixelSize(kNamePixelSize);
    const QFontMetrics metrics(font);
    // The size hint is available before the row is laid out, unlike the slider's final width.
    const int room = m_slider->sizeHint().width();
    QString shown = text;
    if (metrics.horizontalAdvance(text) > room) {
        setToolTip(text);
        shown = metrics.elidedText(text, Qt::ElideRight, room);
    } else {
        // Clears the tip that an earlier, longer name may have left.
        setToolTip(QString());
    }
    setFont(font);
    m_nameLabel->setText(shown);
}

void TpQParameterWidget::addLabel(const qoString::IString& text)
{
    auto* label = new QLabel(TpQt::asQString(text), this);
    label->setObjectName(QStringLiteral("parameterNameLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelRow->addWidget(label);
}

void TpQParameterWidget::setNonliear(bool nonLinear)
{
    // Takes effect at the next conversion; the handle stays where it is until then.
    m_nonLinear = nonLinear;
}

void TpQParameterWidget::setSliderGrooveStyle(const QString& colour)
{
    m_slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal {background:") + colour +
                            QStringLiteral(";}"));
    m_slider->update();
}

void TpQParameterWidget::setSpinBoxObjectName(const QString& name)
{
    m_spinBox->setObjectName(name);
}

void TpQParameterWidget::setSliderObjectName(const QString& name)
{
    m_slider->setObjectName(name);
}

void TpQParameterWidget::setNameLabelObjectName(const QString& name)
{
    m_nameLabel->setObjectName(name);
}

// QWidget's function of this name is not virtual: a call through a QWidget pointer sets the row's
// own margins, not the layout's.
void TpQParameterWidget::setContentsMargins(int left, int top, int right, int bottom)
{
    m_mainLayout->setContentsMargins(left, top, right, bottom);
}

void TpQParameterWidget::setHeight(int height)
{
    setFixedHeight(height);
}

// QObject's version is not virtual either; through a QObject pointer the filter lands on the row
// itself.
void TpQParameterWidget::installEventFilter(QObject* filter)
{
    m_slider->installEventFilter(filter);
    m_spinBox->installEventFilter(filter);
}
