/*
 * Gives dialogs localised Qt strings, push buttons that don't take the focus, and numbers read
 * from fields. button() gets its title through localized(), so callers pass the English text.
 */
#include "TpDialogControls.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QString>

#include "qoResourceManager.h"

QString TpDialogControls::localized(const wchar_t* english)
{
    const qoString::IString text = qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english));
    // An empty text becomes a null QString without its characters being asked for. fromWCharArray
    // copies, so text may go at the return.
    return text.isEmpty() ? QString() : QString::fromWCharArray(text.asWChar());
}

QString TpDialogControls::localized(const wchar_t* key, const wchar_t* english)
{
    const qoString::IString text = qoResourceManager::makeMeTheOne()->localizedStringWithDefaultValue(
        qoString::IString(key), qoString::IString(english));
    return text.isEmpty() ? QString() : QString::fromWCharArray(text.asWChar());
}

QPushButton* TpDialogControls::button(const char* outlet, const wchar_t* title, QWidget* parent)
{
    auto* pushButton = new QPushButton(localized(title), parent);
    // The object name is what findChild looks for, so it must stay equal to the outlet's name.
    pushButton->setObjectName(outlet);
    pushButton->setFocusPolicy(Qt::NoFocus);
    return pushButton;
}

double TpDialogControls::numberOf(const QLineEdit* field)
{
    bool parsed = false;
    const double value = QLocale().toDouble(field->text().trimmed(), &parsed);
    // value == value is false for NaN alone, which therefore counts as 0 like text that doesn't
    // parse.
    return parsed && value == value ? value : 0.0;
}
