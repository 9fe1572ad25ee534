/*
 * Keeps three slider groups behind one combo box and turns their changes into colour and jitter
 * signals. A colour moved in the RGB or HSL group is reported first and then copied to the other
 * group, so both hold the same colour whichever page is shown. Page changes made in code go
 * through the combo box, the signals and the stack in that order, because setColorRandom consults
 * the combo box to decide whether to accept a jitter.
 */
#include "TpQColorSpace.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "TpColorSliders.h"
#include "TpQColorCompare.h"
#include "TpQComboBox.h"
#include "TpQt.h"
#include "qoResourceManager.h"

TpQColorSpace::TpQColorSpace(const QColor& start, QWidget* parent)
    : QFrame(parent),
      m_rgbSliders(new TpColorSliders(this)),
      m_hslSliders(new TpColorSliders(this)),
      m_jitterSliders(new TpColorSliders(this)),
      m_spaceCombo(nullptr),
      m_stack(new QStackedLayout())
{
    QColor opaque = start.toRgb();
    opaque.setAlphaF(1);
    m_rgbSliders->setSliderType(TpColorSliders::kRGB, opaque);
    m_hslSliders->setSliderType(TpColorSliders::kHSL, opaque);
    // The jitter group packs its three values into a QColor: hue in red, saturation in green,
    // lightness in blue. No real colour is meant.
    m_jitterSliders->setSliderType(TpColorSliders::kJitter, QColor(0, 0, 0));
    for (TpColorSliders* group : {m_rgbSliders, m_hslSliders}) {
        // Slots run in the order they were connected, so listeners hear the new colour before the
        // other group is updated.
        connect(group, &TpColorSliders::colorChanged, this, &TpQColorSpace::colorChanged);
        connect(group, &TpColorSliders::colorChanged, this, &TpQColorSpace::setColor);
        connect(group, &TpColorSliders::sliderPressed, this, &TpQColorSpace::sliderPressed);
        connect(group, &TpColorSliders::sliderReleased, this, &TpQColorSpace::sliderReleased);
    }
    connect(m_jitterSliders, &TpColorSliders::colorRandomChanged, this, &TpQColorSpace::onColorRandom);
    // The order here, the order of the combo items and the Page values must agree, since one index
    // serves all three.
    m_stack->addWidget(m_rgbSliders);
    m_stack->addWidget(m_hslSliders);
    m_stack->addWidget(m_jitterSliders);

    auto* comboFrame = new QFrame(this);
    comboFrame->setObjectName(QStringLiteral("colorSpaceCombBg"));
    auto* comboRow = new QHBoxLayout(comboFrame);
    comboRow->setAlignment(Qt::AlignCenter);
    m_spaceCombo = new TpQComboBox(comboFrame, 8, 20, 8, 18);
    m_spaceCombo->setObjectName(QStringLiteral("colorSpaceComb"));
    m_spaceCombo->addItem(QStringLiteral("RGB"));
    m_spaceCombo->addItem(QStringLiteral("HSL"));
    m_spaceCombo->addItem(TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(L"Randomize")));
    comboRow->addWidget(m_spaceCombo);
    connect(m_spaceCombo, &TpQComboBox::itemActivated, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        onActiveSpace(index);
    });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    box->addWidget(comboFrame);
    box->addLayout(m_stack);
}

TpQColorSpace::~TpQColorSpace() = default;

int TpQColorSpace::currentSpace() const
{
    return m_spaceCombo->currentIndex();
}

QColor TpQColorSpace::getColor() const
{
    // On the Randomize page this is the RGB group's colour.
    return currentSpace() == kHSLPage ? m_hslSliders->getColor() : m_rgbSliders->getColor();
}

QColor TpQColorSpace::jitterTriple() const
{
    return m_jitterSliders->getColor();
}

void TpQColorSpace::setColor(const QColor& colour)
{
    // The comparison spares a group that already shows the colour, such as the one whose slider is
    // being moved.
    for (TpColorSliders* group : {m_rgbSliders, m_hslSliders})
        if (!TpQColorCompare::same(group->getColor(), colour))
            group->setColor(colour);
}

void TpQColorSpace::onColorRandom(const QColor& triple)
{
    emit colorRandomChanged(triple.red(), triple.green(), triple.blue());
}

void TpQColorSpace::onActiveSpace(int index)
{
    // The jitter sliders keep their values while hidden. With 20, 10, 5 set, choosing HSL reports
    // 0, 0, 0 and choosing Randomize again reports 20, 10, 5.
    const QColor triple = index == kRandomizePage ? m_jitterSliders->getColor() : QColor(0, 0, 0);
    emit colorRandomChanged(triple.red(), triple.green(), triple.blue());
    emit activeSpaceChanged(index);
}

void TpQColorSpace::setColorRandom(int hue, int saturation, int lightness)
{
    if (currentSpace() == kRandomizePage)
        m_jitterSliders->setColor(QColor(hue, saturation, lightness));
}

void TpQColorSpace::leaveColorRandomMode()
{
    if (currentSpace() != kRandomizePage)
        return;
    // The combo box changes before the zero jitter is reported. If that report comes back through
    // setColorRandom, the page is no longer Randomize and the held jitter is not overwritten.
    m_spaceCombo->setCurrentIndex(kHSLPage);
    emit colorRandomChanged(0, 0, 0);
    emit activeSpaceChanged(kHSLPage);
    m_stack->setCurrentIndex(kHSLPage);
}

void TpQColorSpace::switchTo(int index)
{
    if (index == currentSpace())
        return;
    m_spaceCombo->setCurrentIndex(index);
    onActiveSpace(index);
    m_stack->setCurrentIndex(index);
}

void TpQColorSpace::setCurrentSpace(int index)
{
    if (index >= kRGBPage && index <= kRandomizePage)
        switchTo(index);
}

void TpQColorSpace::restoreSpace(int index)
{
    // A stored index of 2 is ignored, so restoring does not switch jitter on.
    if (index == kRGBPage || index == kHSLPage)
        switchTo(index);
}
