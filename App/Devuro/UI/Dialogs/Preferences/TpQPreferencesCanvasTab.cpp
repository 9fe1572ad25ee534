#include "TpQPreferencesCanvasTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "TpPreferencesAlert.h"
#include "TpPreferencesController.h"
#include "TpPreferencesData.h"
#include "TpQt.h"

namespace {

float numberIn(const QLineEdit* field)
{
    return QLocale().toFloat(field->text());
}

} // namespace

TpQPreferencesCanvasTab::TpQPreferencesCanvasTab(TpPreferencesData* data, QWidget* parent)
    : TpQPreferencesTab(parent), m_data(data)
{
    setFixedSize(getTabSize());
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);

    auto* options = new QGroupBox(localized(L"Options"), this);
    auto* optionsColumn = new QVBoxLayout(options);
    tighten(optionsColumn);
    m_scrollBars = new QCheckBox(localized(L"Enable canvas scroll bars"), options);
    m_scrollBars->setObjectName("scrollBars");
    optionsColumn->addWidget(m_scrollBars);
    layout->addWidget(options);

    auto* size = new QGroupBox(localized(L"Default Canvas Size(Takes effect with File > New)"), this);
    auto* grid = new QGridLayout(size);
    m_fromWindow = new QCheckBox(localized(L"Use width and height of window"), size);
    m_fromWindow->setObjectName("sizeFromWindow");
    grid->addWidget(m_fromWindow, 0, 0, 1, 3, Qt::AlignLeft);
    const wchar_t* const labels[] = {L"Width:", L"Height:"};
    const char* const names[] = {"width", "height"};
    for (int side = kWidth; side <= kHeight; ++side) {
        m_labels[side] = new QLabel(localized(labels[side]), size);
        m_sides[side] = new QLineEdit(size);
        m_sides[side]->setObjectName(names[side]);
        m_labels[side]->setBuddy(m_sides[side]);
        m_sideUnits[side] = new QComboBox(size);
        m_sideUnits[side]->setObjectName(QString(names[side]) + "Unit");
        m_sideUnits[side]->setFixedWidth(100);
        for (int unit = TpUnits::kPixel; unit <= TpUnits::kMm; ++unit)
            m_sideUnits[side]->addItem(TpQt::asQString(TpUnits::localizedStringForLengthUnit(TpUnits::LengthUnit(unit))));
        grid->addWidget(m_labels[side], side + 1, 0, Qt::AlignRight);
        grid->addWidget(m_sides[side], side + 1, 1, Qt::AlignHCenter);
        grid->addWidget(m_sideUnits[side], side + 1, 2, Qt::AlignLeft);
    }
    auto* resolutionLabel = new QLabel(localized(L"Resolution:"), size);
    m_resolution = new QLineEdit(size);
    m_resolution->setObjectName("resolution");
    resolutionLabel->setBuddy(m_resolution);
    m_resolutionUnit = new QComboBox(size);
    m_resolutionUnit->setObjectName("resolutionUnit");
    m_resolutionUnit->setFixedWidth(100);
    for (int unit = TpUnits::kPixelsPerInch; unit <= TpUnits::kPixelsPerMm; ++unit)
        m_resolutionUnit->addItem(
            TpQt::asQString(TpUnits::localizedStringForResolutionUnit(TpUnits::ResolutionUnit(unit))));
    grid->addWidget(resolutionLabel, 3, 0, Qt::AlignRight);
    grid->addWidget(m_resolution, 3, 1, Qt::AlignHCenter);
    grid->addWidget(m_resolutionUnit, 3, 2, Qt::AlignLeft);
    layout->addWidget(size);

    connect(m_fromWindow, &QCheckBox::stateChanged, this, &TpQPreferencesCanvasTab::onUseWindowSizeStateChanged);
    connect(m_sides[kWidth], &QLineEdit::editingFinished, this, &TpQPreferencesCanvasTab::onWidthChanged);
    connect(m_sides[kHeight], &QLineEdit::editingFinished, this, &TpQPreferencesCanvasTab::onHeightChanged);
    connect(m_resolution, &QLineEdit::editingFinished, this, &TpQPreferencesCanvasTab::onResolutionChanged);
    // Width and height always share their unit.
    connect(m_sideUnits[kWidth], QOverload<int>::of(&QComboBox::currentIndexChanged), m_sideUnits[kHeight],
            &QComboBox::setCurrentIndex);
    connect(m_sideUnits[kHeight], QOverload<int>::of(&QComboBox::currentIndexChanged), m_sideUnits[kWidth],
            &QComboBox::setCurrentIndex);
    connect(m_resolutionUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TpQPreferencesCanvasTab::onResolutionUnitChanged);
}

void TpQPreferencesCanvasTab::setWidthWithUnit(float value, TpUnits::LengthUnit unit)
{
    m_sides[kWidth]->setText(TpQt::asQString(TpUnits::formatterForLengthUnit(unit).format(value, true)));
}

void TpQPreferencesCanvasTab::setHeightWithUnit(float value, TpUnits::LengthUnit unit)
{
    m_sides[kHeight]->setText(TpQt::asQString(TpUnits::formatterForLengthUnit(unit).format(value, true)));
}

void TpQPreferencesCanvasTab::setResolutionWithUnit(float value, TpUnits::ResolutionUnit unit)
{
    m_resolution->setText(TpQt::asQString(TpUnits::formatterForResolutionUnit(unit).format(value, true)));
}

void TpQPreferencesCanvasTab::loadSettings()
{
    if (!m_data)
        return;
    m_scrollBars->setChecked(*m_data->useScrollBar);
    bool fromWindow = false;
    float width = 0, height = 0, resolution = 0;
    TpUnits::LengthUnit widthUnit = TpUnits::kPixel, heightUnit = TpUnits::kPixel;
    TpUnits::ResolutionUnit resolutionUnit = TpUnits::kPixelsPerInch;
    m_data->getNewCanvasSize(fromWindow, width, widthUnit, height, heightUnit, resolution, resolutionUnit);
    m_fromWindow->setChecked(fromWindow);
    onUseWindowSizeStateChanged();
    // The fields share the height's unit: the width is shown in it too, so
    // that it keeps its length.
    if (widthUnit != heightUnit)
        width = TpUnits::convertLength(width, widthUnit, heightUnit, resolution, resolutionUnit);
    setWidthWithUnit(width, heightUnit);
    setHeightWithUnit(height, heightUnit);
    m_sideUnits[kHeight]->setCurrentIndex(heightUnit);
    m_sideUnits[kWidth]->setCurrentIndex(heightUnit);
    setResolutionWithUnit(resolution, resolutionUnit);
    m_lastResolutionUnit = resolutionUnit;
    m_resolutionUnit->setCurrentIndex(resolutionUnit);
}

bool TpQPreferencesCanvasTab::saveSettings()
{
    if (!m_data)
        return false;
    *m_data->useScrollBar = m_scrollBars->isChecked();
    bool fromWindow = false;
    float width = 0, height = 0, resolution = 0;
    TpUnits::LengthUnit widthUnit = TpUnits::kPixel, heightUnit = TpUnits::kPixel;
    TpUnits::ResolutionUnit resolutionUnit = TpUnits::kPixelsPerInch;
    m_data->getNewCanvasSize(fromWindow, width, widthUnit, height, heightUnit, resolution, resolutionUnit);
    fromWindow = m_fromWindow->isChecked();
    if (!fromWindow) {
        width = numberIn(m_sides[kWidth]);
        widthUnit = TpUnits::LengthUnit(m_sideUnits[kWidth]->currentIndex());
        height = numberIn(m_sides[kHeight]);
        heightUnit = TpUnits::LengthUnit(m_sideUnits[kHeight]->currentIndex());
    }
    resolution = numberIn(m_resolution);
    resolutionUnit = TpUnits::ResolutionUnit(m_resolutionUnit->currentIndex());
    m_data->setNewCanvasSize(fromWindow, width, widthUnit, height, heightUnit, resolution, resolutionUnit);
    return true;
}

bool TpQPreferencesCanvasTab::validateResolution(float& substitute, TpUnits::ResolutionUnit& unit,
                                                 qoString::IString& message) const
{
    unit = TpUnits::ResolutionUnit(m_resolutionUnit->currentIndex());
    return TpPreferencesController::validateNewCanvasResolution(numberIn(m_resolution), unit, substitute, message);
}

bool TpQPreferencesCanvasTab::validateSide(Side side, float& substitute, TpUnits::LengthUnit& unit,
                                           qoString::IString& message) const
{
    // Both sides show one unit.
    unit = TpUnits::LengthUnit(m_sideUnits[side]->currentIndex());
    const Side other = side == kWidth ? kHeight : kWidth;
    return TpPreferencesController::validateNewCanvasSide(
        numberIn(m_sides[side]), numberIn(m_sides[other]), unit, numberIn(m_resolution),
        TpUnits::ResolutionUnit(m_resolutionUnit->currentIndex()), substitute, message);
}

bool TpQPreferencesCanvasTab::isValidSide(Side side)
{
    float substitute = 0;
    TpUnits::LengthUnit unit = TpUnits::kPixel;
    qoString::IString message;
    if (validateSide(side, substitute, unit, message))
        return true;
    m_showingMessage = true;
    showErrorMessage(side == kWidth ? L"Invalid Width" : L"Invalid Height", message);
    if (side == kWidth)
        setWidthWithUnit(substitute, unit);
    else
        setHeightWithUnit(substitute, unit);
    m_sides[side]->setFocus(Qt::OtherFocusReason);
    m_showingMessage = false;
    return false;
}

bool TpQPreferencesCanvasTab::isValidWidth()
{
    return isValidSide(kWidth);
}

bool TpQPreferencesCanvasTab::isValidHeight()
{
    return isValidSide(kHeight);
}

bool TpQPreferencesCanvasTab::isValidResolution()
{
    float substitute = 0;
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    qoString::IString message;
    if (validateResolution(substitute, unit, message))
        return true;
    m_showingMessage = true;
    showErrorMessage(L"Invalid Resolution", message);
    setResolutionWithUnit(substitute, unit);
    m_resolution->setFocus(Qt::OtherFocusReason);
    m_showingMessage = false;
    return false;
}

bool TpQPreferencesCanvasTab::validateInput()
{
    if (!isValidResolution())
        return false;
    if (m_fromWindow->isChecked())
        return true;
    return isValidWidth() && isValidHeight();
}

void TpQPreferencesCanvasTab::showErrorMessage(const wchar_t* heading, const qoString::IString& message)
{
    TpPreferencesAlert::warn(heading, message);
}

void TpQPreferencesCanvasTab::checkSideAlone(Side side)
{
    if (m_showingMessage)
        return;
    float substitute = 0;
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    qoString::IString message;
    if (m_sideUnits[side]->currentIndex() != TpUnits::kPixel && !validateResolution(substitute, unit, message))
        return;
    isValidSide(side);
}

void TpQPreferencesCanvasTab::onWidthChanged()
{
    checkSideAlone(kWidth);
}

void TpQPreferencesCanvasTab::onHeightChanged()
{
    checkSideAlone(kHeight);
}

void TpQPreferencesCanvasTab::onResolutionChanged()
{
    if (!m_showingMessage)
        isValidResolution();
}

void TpQPreferencesCanvasTab::onUseWindowSizeStateChanged()
{
    const bool enabled = !m_fromWindow->isChecked();
    for (int side = kWidth; side <= kHeight; ++side) {
        m_labels[side]->setEnabled(enabled);
        m_sides[side]->setEnabled(enabled);
        m_sideUnits[side]->setEnabled(enabled);
    }
}

void TpQPreferencesCanvasTab::onResolutionUnitChanged()
{
    const int unit = m_resolutionUnit->currentIndex();
    if (unit == m_lastResolutionUnit)
        return;
    const float value = TpUnits::convertResolution(numberIn(m_resolution), TpUnits::ResolutionUnit(m_lastResolutionUnit),
                                                   TpUnits::ResolutionUnit(unit));
    setResolutionWithUnit(value, TpUnits::ResolutionUnit(unit));
    m_lastResolutionUnit = unit;
}
