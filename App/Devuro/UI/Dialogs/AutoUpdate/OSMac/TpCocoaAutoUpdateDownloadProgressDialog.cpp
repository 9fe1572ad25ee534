/*
 * Shows a busy bar while the controller's download runs. Cancel, Escape and the close box all lead
 * to onCancel, which stops the bar and tells the controller but leaves the window up.
 * onWindowClose is what hides it, and that lets doModal return and drop the borrowed controller.
 */
#include "TpCocoaAutoUpdateDownloadProgressDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "TpMacAutoUpdateDownloadProgressController.h"
#include "TpDialogControls.h"
#include "TpQt.h"
#include "qoResourceManager.h"

using TpDialogControls::localized;

TpCocoaAutoUpdateDownloadProgressDialog::TpCocoaAutoUpdateDownloadProgressDialog()
    : m_cancel(new QPushButton(localized(L"Cancel"), this)), m_progress(new QProgressBar(this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Downloading Update"));
    m_cancel->setObjectName("m_cancel");
    m_progress->setObjectName("m_progress");
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(320);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(localized(L"Downloading the update..."), this));
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { onCancel(); });
}

TpCocoaAutoUpdateDownloadProgressDialog::~TpCocoaAutoUpdateDownloadProgressDialog() = default;

void TpCocoaAutoUpdateDownloadProgressDialog::doModal(TpMacAutoUpdateDownloadProgressController* controller)
{
    m_controller = controller;
    // A busy bar: no minimum and maximum.
    m_progress->setRange(0, 0);
    // Blocks until the dialog is hidden; the result is not used.
    exec();
    m_controller = nullptr;
}

void TpCocoaAutoUpdateDownloadProgressDialog::onCancel()
{
    if (!m_controller)
        return;
    // Any range other than 0 to 0 takes the bar out of its busy state.
    m_progress->setRange(0, 1);
    m_controller->onCancel();
}

void TpCocoaAutoUpdateDownloadProgressDialog::onWindowClose()
{
    m_progress->setRange(0, 1);
    // Hiding a dialog ends its exec loop, so doModal goes on from there.
    hide();
}

void TpCocoaAutoUpdateDownloadProgressDialog::reject()
{
    // The base class's reject would hide the window at once, before the controller had its say.
    onCancel();
}

void TpCocoaAutoUpdateDownloadProgressDialog::closeEvent(QCloseEvent* event)
{
    // An accepted close event would hide the window without the controller ending the run.
    event->ignore();
    onCancel();
}
