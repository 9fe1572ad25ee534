#pragma once

#include "TpQPreferencesTab.h"

// The Factory Defaults page: three buttons that ask for the resets of the
// brushes, of the colour palette and of everything.
class TpQPreferencesDefaultTab : public TpQPreferencesTab
{
    Q_OBJECT

public:
    explicit TpQPreferencesDefaultTab(QWidget* parent);

    void loadSettings() override {}
    bool saveSettings() override { return true; }

signals:
    void resetBrushPaletteAndLib();
    void resetColorPalette();
    void resetPreferenceSettings();
};
