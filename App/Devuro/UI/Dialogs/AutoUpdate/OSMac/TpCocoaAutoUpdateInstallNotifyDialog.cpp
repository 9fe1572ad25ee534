/*
 * Passes the three answers to the install offer on to a borrowed controller. The pointer is set
 * before the texts are read and cleared once the modal run is over, so a handler called at another
 * time does nothing. The handlers leave the window open.
 */
#include "TpCocoaAutoUpdateInstallNotifyDialog.h"

#include <QCloseEvent>
#include <QPushButton>

#include "TpMacAutoUpdateInstallNotifyController.h"
#include "TpQt.h"

TpCocoaAutoUpdateInstallNotifyDialog::TpCocoaAutoUpdateInstallNotifyDialog()
{
    connect(addButton("m_SkipThisVersion", L"Skip This Version"), &QPushButton::clicked, this,
            [this] { onSkipThisVersion(); });
    connect(addButton("m_remindLater", L"Remind Me Later"), &QPushButton::clicked, this,
            [this] { onRemindMeLater(); });
    QPushButton* install = addButton("m_installNow", L"Install Now");
    // Return therefore installs, unless another button has the focus.
    install->setDefault(true);
    connect(install, &QPushButton::clicked, this, [this] { onInstallNow(); });
}

void TpCocoaAutoUpdateInstallNotifyDialog::doModal(TpMacAutoUpdateInstallNotifyController* controller)
{
    m_controller = controller;
    setPromptString(TpQt::asQString(controller->prompt()));
    setReleaseNoteString(TpQt::asQString(controller->releaseNoteText()));
    runModal();
    m_controller = nullptr;
}

void TpCocoaAutoUpdateInstallNotifyDialog::onSkipThisVersion()
{
    if (m_controller)
        m_controller->onSkipThisVersion();
}

void TpCocoaAutoUpdateInstallNotifyDialog::onRemindMeLater()
{
    if (m_controller)
        m_controller->onRemindMeLater();
}

void TpCocoaAutoUpdateInstallNotifyDialog::onInstallNow()
{
    if (m_controller)
        m_controller->onInstallNow();
}

void TpCocoaAutoUpdateInstallNotifyDialog::reject()
{
    // Replaces QDialog's reject, which would end the run without giving the controller an answer.
    onRemindMeLater();
}

void TpCocoaAutoUpdateInstallNotifyDialog::closeEvent(QCloseEvent* event)
{
    // The window stays until the run is ended elsewhere; the close box merely sends the answer.
    event->ignore();
    onRemindMeLater();
}
