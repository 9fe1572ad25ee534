#pragma once

#include <initializer_list>

#include <QSize>
#include <QWidget>

#include "qoIString.h"

// A page of the preferences dialog: it moves values between its widgets and
// the live preferences only when told, checks its fields before any page
// saves, and may offer the dialog's reset button.
class QBoxLayout;
class QGroupBox;
class QLayout;

class TpQPreferencesTab : public QWidget
{
    Q_OBJECT

public:
    explicit TpQPreferencesTab(QWidget* parent);

    // 560 × 460, the same for every page, which fixes its size to it.
    QSize getTabSize() const;
    // The dialog gives the page's layout margins of 8.
    virtual bool useDefaultMargins() const;
    virtual bool allowResetButton() const;
    virtual qoString::IString getResetButtonText() const;
    // The page's own factory values; full is true for the dialog's full reset.
    virtual void resetAllToDefaults(bool full);
    // The live values into the widgets.
    virtual void loadSettings() = 0;
    // The widgets into the live values; false stops OK.
    virtual bool saveSettings() = 0;
    // Shows a message and puts a substitute in an invalid field; false then.
    virtual bool validateInput();

protected:
    // The localised text of a key, for the pages' widgets.
    static QString localized(const wchar_t* key);
    // The same for a key kept from an older, misspelt wording: its
    // translation, else the English as it should read.
    static QString localized(const wchar_t* key, const wchar_t* english);
    // A group box titled by the key, added to the page's column, holding the
    // controls one under the other.
    QGroupBox* addGroup(QBoxLayout* column, const wchar_t* title, std::initializer_list<QWidget*> controls);
    // A group's own layout, kept tight so that the groups fit the page.
    static void tighten(QLayout* layout);
};
