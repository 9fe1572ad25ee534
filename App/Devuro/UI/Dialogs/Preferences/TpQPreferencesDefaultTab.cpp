#include "TpQPreferencesDefaultTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TpQPreferencesDefaultTab::TpQPreferencesDefaultTab(QWidget* parent) : TpQPreferencesTab(parent)
{
    setFixedSize(getTabSize());
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    auto* group = new QGroupBox(localized(L"Factory Defaults"), this);
    auto* grid = new QGridLayout(group);
    struct Row
    {
        const wchar_t* label;
        const char* name;
        void (TpQPreferencesDefaultTab::*signal)();
    };
    const Row rows[] = {
        {L"Reset Brush Palette and Library", "resetBrushPaletteAndLibButton",
         &TpQPreferencesDefaultTab::resetBrushPaletteAndLib},
        {L"Reset Color Palette", "resetColorPaletteButton", &TpQPreferencesDefaultTab::resetColorPalette},
        {L"Reset Preference Settings", "resetPreferenceSettingsButton",
         &TpQPreferencesDefaultTab::resetPreferenceSettings},
    };
    int row = 0;
    for (const Row& r : rows) {
        grid->addWidget(new QLabel(localized(r.label), group), row, 0, Qt::AlignLeft);
        auto* button = new QPushButton(localized(L"Reset"), group);
        button->setObjectName(r.name);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, r.signal);
        grid->addWidget(button, row, 1, Qt::AlignRight);
        ++row;
    }
    layout->addWidget(group);
}
