#include "TpQPreferencesDialog.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "TpPreferencesAlert.h"
#include "TpPreferencesController.h"
#include "TpQPreferencesBrushTab.h"
#include "TpQPreferencesCanvasTab.h"
#include "TpQPreferencesDefaultTab.h"
#include "TpQPreferencesGeneralTab.h"
#include "TpQPreferencesHotkeysTab.h"
#include "TpQPreferencesTabWidget.h"
#include "TpQPreferencesZaveduTab.h"
#include "TpZaveduEditorController.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

QString localized(const wchar_t* key)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key)));
}

// Reset types of the factory defaults page.
const unsigned int kResetBrushes = 1;
const unsigned int kResetColors = 2;
const unsigned int kResetAll = 15;

} // namespace

TpQPreferencesDialog::TpQPreferencesDialog(TpPreferencesController* controller)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_controller(controller)
{
    setAttribute(Qt::WA_NativeWindow);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(localized(L"Preferences"));
    setObjectName("PreferencesDialog");

    auto* layout = new QVBoxLayout;
    m_tabs = new TpQPreferencesTabWidget(this);
    m_tabs->setObjectName("PrefTabs");
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideNone);

    TpPreferencesData* data = &controller->data();
    const auto add = [this](QWidget* page, const wchar_t* title) {
        const QString text = localized(title);
        const int index = m_tabs->addTab(page, text);
        m_tabs->setTabToolTip(index, text);
    };
    add(new TpQPreferencesGeneralTab(data, this), L"General");
    add(new TpQPreferencesBrushTab(data, this), L"Brush");
    add(new TpQPreferencesCanvasTab(data, this), L"Canvas");
    m_hotkeys = new TpQPreferencesHotkeysTab(this);
    connect(m_hotkeys, &TpQPreferencesHotkeysTab::hotkeysDirty, this, [controller] { controller->setHotkeysChanged(); });
    add(m_hotkeys, L"Hotkeys");
    auto* zavedu = new TpQPreferencesZaveduTab(controller->zaveduEditor().model(), this);
    connect(zavedu, &TpQPreferencesZaveduTab::zaveduDirty, this, [controller] { controller->setZaveduChanged(); });
    add(zavedu, L"Zavedu");
    auto* defaults = new TpQPreferencesDefaultTab(this);
    connect(defaults, &TpQPreferencesDefaultTab::resetBrushPaletteAndLib, this,
            &TpQPreferencesDialog::onResetBrushPaletteAndLib);
    connect(defaults, &TpQPreferencesDefaultTab::resetColorPalette, this, &TpQPreferencesDialog::onResetColorPalette);
    connect(defaults, &TpQPreferencesDefaultTab::resetPreferenceSettings, this,
            &TpQPreferencesDialog::onResetPreferenceSettings);
    add(defaults, L"Factory Defaults");

    updateUI();
    connect(m_tabs, &QTabWidget::currentChanged, this, &TpQPreferencesDialog::onCurrentChanged);
    layout->addWidget(m_tabs);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = m_buttons->button(QDialogButtonBox::Cancel);
    ok->setText(localized(L"OK"));
    cancel->setText(localized(L"Cancel"));
    m_resetButton = new QPushButton(m_buttons);
    m_resetButton->setObjectName("preferencesResetAllButton");
    m_resetButton->setFocusPolicy(Qt::NoFocus);
    connect(m_resetButton, &QPushButton::clicked, this, &TpQPreferencesDialog::onResetClicked);
    if (auto* row = qobject_cast<QBoxLayout*>(m_buttons->layout()))
        row->insertWidget(0, m_resetButton);
    ok->setFocusPolicy(Qt::NoFocus);
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TpQPreferencesDialog::onOK);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(m_buttons);
    setLayout(layout);

    onCurrentChanged(0);
}

TpQPreferencesDialog::~TpQPreferencesDialog() = default;

TpQPreferencesTab* TpQPreferencesDialog::page(int index) const
{
    return qobject_cast<TpQPreferencesTab*>(m_tabs->widget(index));
}

void TpQPreferencesDialog::updateUI()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        TpQPreferencesTab* tab = page(i);
        if (!tab)
            continue;
        if (tab->useDefaultMargins() && tab->layout())
            tab->layout()->setContentsMargins(8, 8, 8, 8);
        tab->loadSettings();
    }
}

void TpQPreferencesDialog::updateSize(int index)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (i != index)
            m_tabs->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QWidget* current = m_tabs->widget(index);
    if (!current)
        return;
    current->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    current->resize(current->minimumSizeHint());
    current->adjustSize();
    if (TpQPreferencesTab* tab = page(index))
        m_tabs->setFixedWidth(tab->getTabSize().width());
    QTimer::singleShot(0, this, &TpQPreferencesDialog::resizeDialog);
}

void TpQPreferencesDialog::resizeDialog()
{
    resize(minimumSizeHint());
    adjustSize();
}

void TpQPreferencesDialog::onCurrentChanged(int index)
{
    updateSize(index);
    TpQPreferencesTab* tab = page(m_tabs->currentIndex());
    if (!tab)
        return;
    if (!tab->allowResetButton()) {
        m_resetButton->hide();
        return;
    }
    m_resetButton->setText(TpQt::asQString(tab->getResetButtonText()));
    m_resetButton->show();
}

void TpQPreferencesDialog::onOK()
{
    const int current = m_tabs->currentIndex();
    if (TpQPreferencesTab* tab = page(current))
        if (!tab->validateInput())
            return;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (i != current)
            if (TpQPreferencesTab* tab = page(i))
                if (!tab->validateInput())
                    return;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (TpQPreferencesTab* tab = page(i))
            if (!tab->saveSettings())
                return;
    done(1);
}

void TpQPreferencesDialog::onResetClicked()
{
    if (TpQPreferencesTab* tab = page(m_tabs->currentIndex()))
        tab->resetAllToDefaults(false);
}

void TpQPreferencesDialog::onResetBrushPaletteAndLib()
{
    if (TpPreferencesAlert::confirm(L"The Brush Palette and Library will be reset to factory default. All your "
                                    L"customized brushes will be removed."))
        m_controller->reset(qoPersistentData::PrefResetType(kResetBrushes));
}

void TpQPreferencesDialog::onResetColorPalette()
{
    if (TpPreferencesAlert::confirm(
            L"The Color Palette will be reset to factory default. All your color swatches will be cleared."))
        m_controller->reset(qoPersistentData::PrefResetType(kResetColors));
}

void TpQPreferencesDialog::onResetPreferenceSettings()
{
    if (!TpPreferencesAlert::confirm(L"All preference settings will be reset to factory defaults."))
        return;
    m_controller->reset(qoPersistentData::PrefResetType(kResetAll));
    for (int i = 0; i < m_tabs->count(); ++i)
        if (TpQPreferencesTab* tab = page(i))
            tab->resetAllToDefaults(true);
}

bool TpQPreferencesDialog::isEditingHotkey() const
{
    return m_hotkeys->isEditingHotkey();
}

void TpQPreferencesDialog::cancelHotkeyEdit()
{
    m_hotkeys->cancelHotkeyEdit();
}

void TpQPreferencesDialog::showEvent(QShowEvent* event)
{
    m_resetButton->setFixedHeight(m_buttons->button(QDialogButtonBox::Ok)->height());
    QDialog::showEvent(event);
}
