/*
 * Shows an alert as a modal QMessageBox and returns the position of the pressed button in
 * alert.buttons. The box is built anew for each call, and pressing Help opens the topic and runs
 * the same box again.
 */
#include "qoMacAlertPresenter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "qoHelp.h"
#include "qoNSString.h"

namespace {

QMessageBox::Icon iconOf(qoAlertMessage::Category style)
{
    switch (style) {
    case qoAlertMessage::kInformation:
        return QMessageBox::Information;
    case qoAlertMessage::kCritical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Warning;
    }
}

// Cancel answers Escape; the default button comes first in the alert.
QMessageBox::ButtonRole roleOf(qoAlertMessage::Button button, size_t index)
{
    // Tested before the index, so a Cancel or No button in first place keeps its own role and does
    // not become the accepting one.
    if (button == qoAlertMessage::kCancel)
        return QMessageBox::RejectRole;
    if (button == qoAlertMessage::kNo)
        return QMessageBox::NoRole;
    return index == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole;
}

} // namespace

qoMacAlertPresenter& qoMacAlertPresenter::theOne()
{
    static qoMacAlertPresenter presenter;
    return presenter;
}

int qoMacAlertPresenter::present(const qoAlertMessage::Alert& alert)
{
    QMessageBox box;
    box.setIcon(iconOf(alert.style));
    // Texts are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(qoNSString::stringWithIString(alert.messageText));
    box.setInformativeText(qoNSString::stringWithIString(alert.informativeText));
    // The box creates this label when it is given an informative text, so the search has to come
    // after setInformativeText and may find nothing.
    if (QLabel* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);

    // Holds the buttons in the alert's order, since the box arranges them by role. The alert needs
    // at least one button, because front() is taken below, and a title for each.
    std::vector<QAbstractButton*> buttons;
    for (size_t i = 0; i < alert.buttons.size(); ++i)
        buttons.push_back(box.addButton(qoNSString::stringWithIString(alert.buttonTitles[i]),
                                        roleOf(alert.buttons[i], i)));
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    QAbstractButton* help = alert.helpAnchor.isEmpty() ? nullptr : box.addButton(QMessageBox::Help);

    for (;;) {
        box.exec();
        QAbstractButton* pressed = box.clickedButton();
        if (help && pressed == help) {
            qoHelp::makeMeTheOne()->showHelpTopic(alert.helpAnchor);
            continue;
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == pressed)
                return int(i);
        // A result that matches none of the alert's buttons counts as the first one.
        return 0;
    }
}
