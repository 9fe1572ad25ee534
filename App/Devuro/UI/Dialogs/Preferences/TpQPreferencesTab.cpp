/*
 * Supplies the defaults and the building helpers that the preferences pages share. A page that
 * overrides nothing optional offers no reset button, has an empty button text, ignores resets and
 * passes validation, so it never holds up the others. The helpers look up texts by key and stack
 * controls in titled groups.
 */
#include "TpQPreferencesTab.h"

#include <QBoxLayout>
#include <QGroupBox>

#include "TpQt.h"
#include "qoResourceManager.h"

TpQPreferencesTab::TpQPreferencesTab(QWidget* parent) : QWidget(parent) {}

// One size for every page, the widest's (the Zavedu page's menu editor),
// so that the dialog keeps its width from page to page.
QSize TpQPreferencesTab::getTabSize() const
{
    return QSize(560, 460);
}

bool TpQPreferencesTab::useDefaultMargins() const
{
    return true;
}

bool TpQPreferencesTab::allowResetButton() const
{
    return false;
}

qoString::IString TpQPreferencesTab::getResetButtonText() const
{
    return qoString::IString();
}

void TpQPreferencesTab::resetAllToDefaults(bool) {}

bool TpQPreferencesTab::validateInput()
{
    return true;
}

QString TpQPreferencesTab::localized(const wchar_t* key)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key)));
}

QString TpQPreferencesTab::localized(const wchar_t* key, const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedStringWithDefaultValue(
        qoString::IString(key), qoString::IString(english)));
}

QGroupBox* TpQPreferencesTab::addGroup(QBoxLayout* column, const wchar_t* title,
                                       std::initializer_list<QWidget*> controls)
{
    auto* box = new QGroupBox(localized(title), this);
    auto* layout = new QVBoxLayout(box);
    tighten(layout);
    for (QWidget* control : controls) {
        // The box becomes parent and owner of the control, which also makes the radio buttons of
        // one group exclusive among themselves.
        control->setParent(box);
        layout->addWidget(control);
    }
    column->addWidget(box);
    return box;
}

void TpQPreferencesTab::tighten(QLayout* layout)
{
    // The order is left, top, right, bottom: 8 at the sides, 2 above and below.
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(2);
}
