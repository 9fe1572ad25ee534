/*
 * Passes the answers to the download offer on to a borrowed controller. doModal takes the prompt
 * and notes from it, runs the window and then drops the pointer, so the handlers do nothing
 * outside a run. They only report the answer; none of them closes the window.
 */
#include "TpCocoaAutoUpdateDownloadNotifyDialog.h"

#include <QCloseEvent>
#include <QPushButton>

#include "TpMacAutoUpdateDownloadNotifyController.h"
#include "TpQt.h"

TpCocoaAutoUpdateDownloadNotifyDialog::TpCocoaAutoUpdateDownloadNotifyDialog()
{
    connect(addButton("m_learnMore", L"Learn More"), &QPushButton::clicked, this, [this] { onLearnMore(); });
    connect(addButton("m_notNow", L"Not Now"), &QPushButton::clicked, this, [this] { onNotNow(); });
    QPushButton* download = addButton("m_download", L"Download");
    download->setDefault(true);
    connect(download, &QPushButton::clicked, this, [this] { onDownload(); });
}

void TpCocoaAutoUpdateDownloadNotifyDialog::doModal(TpMacAutoUpdateDownloadNotifyController* controller)
{
    m_controller = controller;
    setPromptString(TpQt::asQString(controller->prompt()));
    setReleaseNoteString(TpQt::asQString(controller->releaseNoteText()));
    runModal();
    m_controller = nullptr;
}

void TpCocoaAutoUpdateDownloadNotifyDialog::onNotNow()
{
    if (m_controller)
        m_controller->onNotNow();
}

void TpCocoaAutoUpdateDownloadNotifyDialog::onDownload()
{
    if (m_controller)
        m_controller->onDownload();
}

void TpCocoaAutoUpdateDownloadNotifyDialog::onLearnMore()
{
    if (m_controller)
        m_controller->onLearnMore();
}

void TpCocoaAutoUpdateDownloadNotifyDialog::reject()
{
    // QDialog's own reject is not called, so Escape does not hide the window by itself.
    onNotNow();
}

void TpCocoaAutoUpdateDownloadNotifyDialog::closeEvent(QCloseEvent* event)
{
    // Keeps Qt from closing the window; the controller is told instead.
    event->ignore();
    onNotNow();
}
