#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include "qoAlertMessage.h"

class QComboBox;
class QDialog;
class QLineEdit;
class QString;

// What the tests of the Qt dialogs share: alerts recorded instead of shown,
// a script played inside a dialog's modal run, and typing and choosing as a
// user does.

// While it lives, alerts are recorded ("title: text") and answered with
// their first button.
class RecordedAlerts : public qoAlertMessage::Presenter
{
public:
    RecordedAlerts();
    ~RecordedAlerts() override;
    int present(const qoAlertMessage::Alert& alert) override;

    std::vector<std::string> titles;
    std::vector<std::string> alerts;

private:
    qoAlertMessage::Presenter* m_previous;
};

// Runs run, which starts a modal run, and plays script on the dialog that
// shown answers once it is up, the dialog made the active window; a script
// that leaves the dialog up fails and ends it with end.
void duringModalRun(const std::function<void()>& run, const std::function<QDialog*()>& shown,
                    const std::function<void(QDialog&)>& script, const std::function<void(QDialog&)>& end);
// The field's text replaced by typing, the field having the keyboard.
void typeInto(QLineEdit* field, const QString& text);
// A pop-up's entry chosen, as the user's choice reports it.
void choose(QComboBox* popUp, int index);

// The dialog's control of that outlet name; a missing one fails.
template <typename Widget> Widget* outletOf(QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
