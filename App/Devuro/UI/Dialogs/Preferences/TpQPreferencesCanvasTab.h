#pragma once

#include "TpQPreferencesTab.h"
#include "TpUnits.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TpPreferencesData;

// The Canvas page: the canvas's scroll bars and the size of the next new
// canvas, from the window or as width and height in one shared unit at a
// resolution.  Each number is checked when its edit ends, and all of them,
// resolution first, before OK or a page change; a side is checked beside the
// other, so that only a canvas File > New can make is kept, and the side
// being checked takes the substitute.
class TpQPreferencesCanvasTab : public TpQPreferencesTab
{
    Q_OBJECT

public:
    // data is borrowed; null leaves the page unloaded and unsaved.
    TpQPreferencesCanvasTab(TpPreferencesData* data, QWidget* parent);

    void loadSettings() override;
    bool saveSettings() override;
    bool validateInput() override;

    // The number in the field, formatted for the unit.
    void setWidthWithUnit(float value, TpUnits::LengthUnit unit);
    void setHeightWithUnit(float value, TpUnits::LengthUnit unit);
    void setResolutionWithUnit(float value, TpUnits::ResolutionUnit unit);

    // Each field valid, else it shows why and takes the substitute.
    bool isValidWidth();
    bool isValidHeight();
    bool isValidResolution();

private slots:
    void onUseWindowSizeStateChanged();
    void onWidthChanged();
    void onHeightChanged();
    void onResolutionChanged();
    // The resolution follows its new unit.
    void onResolutionUnitChanged();

private:
    enum Side { kWidth, kHeight };
    bool validateSide(Side side, float& substitute, TpUnits::LengthUnit& unit, qoString::IString& message) const;
    bool validateResolution(float& substitute, TpUnits::ResolutionUnit& unit, qoString::IString& message) const;
    bool isValidSide(Side side);
    // A side's check when its own edit ends: in a physical unit it needs a
    // valid resolution, else OK's order (resolution first) decides.
    void checkSideAlone(Side side);
    void showErrorMessage(const wchar_t* heading, const qoString::IString& message);

    TpPreferencesData* m_data;
    QCheckBox* m_scrollBars;
    QCheckBox* m_fromWindow;
    QLabel* m_labels[2];
    QLineEdit* m_sides[2];
    QComboBox* m_sideUnits[2];
    QLineEdit* m_resolution;
    QComboBox* m_resolutionUnit;
    int m_lastResolutionUnit = -1;
    bool m_showingMessage = false;
};
