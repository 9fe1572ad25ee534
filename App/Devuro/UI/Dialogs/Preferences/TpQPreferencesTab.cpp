#include "TpQPreferencesTab.h"

#include "TpQt.h"
#include "qoResourceManager.h"

TpQPreferencesTab::TpQPreferencesTab(QWidget* parent) : QWidget(parent) {}

QSize TpQPreferencesTab::getTabSize() const
{
    return QSize(500, 460);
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

TpQPreferencesEmptyTab::TpQPreferencesEmptyTab(QSize size, QWidget* parent) : TpQPreferencesTab(parent), m_size(size)
{
    setFixedSize(size);
}
