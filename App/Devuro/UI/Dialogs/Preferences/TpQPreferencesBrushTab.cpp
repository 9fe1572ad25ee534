#include "TpQPreferencesBrushTab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TpApplication.h"
#include "TpPreferences.h"
#include "TpPreferencesData.h"

TpQPreferencesBrushTab::TpQPreferencesBrushTab(TpPreferencesData* data, QWidget* parent)
    : TpQPreferencesTab(parent), m_data(data)
{
    setFixedSize(getTabSize());
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    const auto radio = [this](const wchar_t* text, const char* name) {
        auto* button = new QRadioButton(localized(text));
        button->setObjectName(name);
        return button;
    };
    const auto check = [this](const wchar_t* text, const char* name) {
        auto* box = new QCheckBox(localized(text));
        box->setObjectName(name);
        return box;
    };
    m_crossHair = radio(L"Display cross-hair", "crossHair");
    m_noCrossHair = radio(L"Do not display cross-hair", "noCrossHair");
    m_bestCrossHair = radio(L"Best for your hardware", "bestCrossHair");
    addGroup(layout, L"Brush Cross-hair", {m_crossHair, m_noCrossHair, m_bestCrossHair});
    m_autoOutline = radio(L"Automatically display brush outline", "autoOutline");
    m_alwaysOutline = radio(L"Always display brush outline", "alwaysOutline");
    m_noOutline = radio(L"Off", "noOutline");
    addGroup(layout, L"Brush Outline", {m_autoOutline, m_alwaysOutline, m_noOutline});
    m_stamp = check(L"Display brush stamp", "brushStamp");
    addGroup(layout, L"Brush Stamp", {m_stamp});
    m_sizeOnly = radio(L"Change brush size only", "brushPuckSizeOnly");
    m_sizeOrOpacity = radio(L"Change either brush size or opacity/flow", "brushPuckSizeOrOpacity");
    addGroup(layout, L"Brush Puck", {m_sizeOnly, m_sizeOrOpacity});
    m_luminance = check(L"Change color luminance", "colorPuckLuminance");
    m_saturation = check(L"Change color saturation", "colorPuckSaturation");
    addGroup(layout, L"Color Puck", {m_luminance, m_saturation});
    connect(m_luminance, &QCheckBox::stateChanged, this, &TpQPreferencesBrushTab::onLuminanceStateChanged);
    connect(m_saturation, &QCheckBox::stateChanged, this, &TpQPreferencesBrushTab::onSaturationStateChanged);
}

void TpQPreferencesBrushTab::loadSettings()
{
    if (!m_data)
        return;
    TpPreferences& preferences = TpApplication::theOne()->preferences();
    const int cursor = *m_data->showBrushCursor;
    (cursor <= 0 ? m_noCrossHair : cursor == 1 ? m_crossHair : m_bestCrossHair)->setChecked(true);
    (*m_data->automaticallyDisplayBrushOutline ? m_autoOutline
     : *m_data->alwaysDisplayBrushOutline      ? m_alwaysOutline
                                               : m_noOutline)
        ->setChecked(true);
    m_stamp->setChecked(*m_data->displayBrushStamp);
    (preferences.enableBrushResizeOpacity() ? m_sizeOrOpacity : m_sizeOnly)->setChecked(true);
    const bool both = preferences.enableColorBrightnessSaturation();
    // Set together so that the interlock does not fire in between.
    const bool luminance = preferences.enableColorBrightnessOnly() || both;
    const bool saturation = preferences.enableColorSaturationOnly() || both;
    m_luminance->blockSignals(true);
    m_saturation->blockSignals(true);
    m_luminance->setChecked(luminance);
    m_saturation->setChecked(saturation || !luminance);
    m_luminance->blockSignals(false);
    m_saturation->blockSignals(false);
}

bool TpQPreferencesBrushTab::saveSettings()
{
    if (!m_data)
        return false;
    TpPreferences& preferences = TpApplication::theOne()->preferences();
    *m_data->showBrushCursor = m_noCrossHair->isChecked() ? 0
                               : m_crossHair->isChecked() ? 1
                               : m_bestCrossHair->isChecked() ? 2
                                                              : 0;
    *m_data->automaticallyDisplayBrushOutline = m_autoOutline->isChecked();
    *m_data->alwaysDisplayBrushOutline = m_alwaysOutline->isChecked();
    *m_data->displayBrushStamp = m_stamp->isChecked();
    preferences.enableBrushResizeOpacity() = m_sizeOrOpacity->isChecked();
    const bool luminance = m_luminance->isChecked();
    const bool saturation = m_saturation->isChecked();
    preferences.enableColorBrightnessOnly() = luminance && !saturation;
    preferences.enableColorSaturationOnly() = saturation && !luminance;
    preferences.enableColorBrightnessSaturation() = luminance && saturation;
    return true;
}

void TpQPreferencesBrushTab::onLuminanceStateChanged(int state)
{
    if (state != Qt::Checked)
        m_saturation->setChecked(true);
}

void TpQPreferencesBrushTab::onSaturationStateChanged(int state)
{
    if (state != Qt::Checked)
        m_luminance->setChecked(true);
}
