/*
 * Lets tests drive Qt dialogs without a user. RecordedAlerts takes over as presenter and puts the
 * former one back when it goes, so its objects must end in reverse order. duringModalRun() queues
 * the script before it starts the blocking run.
 */
#include "DialogTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

std::string utf8(const qoString::IString& text)
{
    // A std::string must not be built from a null pointer, so null reads as empty.
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

} // namespace

RecordedAlerts::RecordedAlerts() : m_previous(qoAlertMessage::setPresenter(this)) {}

RecordedAlerts::~RecordedAlerts()
{
    qoAlertMessage::setPresenter(m_previous);
}

int RecordedAlerts::present(const qoAlertMessage::Alert& alert)
{
    titles.push_back(utf8(alert.messageText));
    alerts.push_back(utf8(alert.messageText) + ": " + utf8(alert.informativeText));
    return 0;
}

void duringModalRun(const std::function<void()>& run, const std::function<QDialog*()>& shown,
                    const std::function<void(QDialog&)>& script, const std::function<void(QDialog&)>& end)
{
    // Queued first, because run() blocks until the dialog closes. The lambda may refer to the
    // arguments, as it runs while this call is still waiting.
    QTimer::singleShot(0, [&] {
        QDialog* dialog = shown();
        ASSERT_NE(dialog, nullptr);
        // Focus moves only within the active window.
        QApplication::setActiveWindow(dialog);
        script(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still up";
            // Without this the modal run would go on and the test would hang instead of failing.
            end(*dialog);
        }
    });
    run();
}

void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

void choose(QComboBox* popUp, int index)
{
    popUp->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's choice, so it is
    // emitted by hand.
    emit popUp->activated(index);
}
