#pragma once

#include "TpQPreferencesTab.h"

class QCheckBox;
class QRadioButton;
class TpPreferencesData;

// The Brush page: how the brush shows on the canvas (cross-hair, outline,
// stamp) and what the brush and colour pucks change.  Every combination is
// valid; the colour puck always changes at least one of its two.
class TpQPreferencesBrushTab : public TpQPreferencesTab
{
    Q_OBJECT

public:
    // data is borrowed; null leaves the page unloaded and unsaved.
    TpQPreferencesBrushTab(TpPreferencesData* data, QWidget* parent);

    void loadSettings() override;
    bool saveSettings() override;

private slots:
    // Clearing one colour-puck box checks the other.
    void onLuminanceStateChanged(int state);
    void onSaturationStateChanged(int state);

private:
    TpPreferencesData* m_data;
    QRadioButton* m_crossHair;
    QRadioButton* m_noCrossHair;
    QRadioButton* m_bestCrossHair;
    QRadioButton* m_autoOutline;
    QRadioButton* m_alwaysOutline;
    QRadioButton* m_noOutline;
    QCheckBox* m_stamp;
    QRadioButton* m_sizeOnly;
    QRadioButton* m_sizeOrOpacity;
    QCheckBox* m_luminance;
    QCheckBox* m_saturation;
};
