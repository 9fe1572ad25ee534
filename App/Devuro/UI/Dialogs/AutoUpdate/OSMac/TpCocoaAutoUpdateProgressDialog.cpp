/*
 * Runs the update check behind a bar driven by elapsed time. doModal sets the state, starts the
 * timer and the check, then blocks in exec; each tick moves the bar and hands the controller the
 * seconds and the cancel flag. Cancelling only sets the flag and tells the controller, so the
 * window stays until the run is ended elsewhere.
 */
#include "TpCocoaAutoUpdateProgressDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "TpAutoUpdateTexts.h"
#include "TpMacAutoUpdateProgressController.h"
#include "TpDialogControls.h"
#include "TpQt.h"
#include "qoResourceManager.h"

using TpDialogControls::localized;

TpCocoaAutoUpdateProgressDialog::TpCocoaAutoUpdateProgressDialog()
    : m_cancel(new QPushButton(localized(L"Cancel"), this)), m_progress(new QProgressBar(this)),
      m_timer(new QTimer(this))
{
    setObjectName("m_window");
    setModal(true);
    m_cancel->setObjectName("m_cancel");
    m_progress->setObjectName("m_progress");
    m_progress->setRange(0, TpAutoUpdateProgressController::kBarEnd);
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(320);
    m_timer->setInterval(100);

    auto* message = new QLabel(localized(L"Checking for updates..."), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(m_timer, &QTimer::timeout, this, [this] { onTimer(); });
}

TpCocoaAutoUpdateProgressDialog::~TpCocoaAutoUpdateProgressDialog() = default;

void TpCocoaAutoUpdateProgressDialog::doModal(TpMacAutoUpdateProgressController* controller)
{
    m_controller = controller;
    // Flag and bar are reset here, so that a second run does not begin cancelled or part filled.
    m_cancelled = false;
    m_progress->setValue(0);
    setWindowTitle(TpQt::asQString(TpAutoUpdateTexts::title()));
    // Must be set before the first tick, which measures from it.
    m_startTime = TpAutoUpdateProgressController::now();
    m_timer->start();
    m_controller->startCheck();
    exec();
    // Stops the polling however the run ended; the timer may have stopped already.
    m_timer->stop();
    m_controller = nullptr;
}

void TpCocoaAutoUpdateProgressDialog::onTimer()
{
    if (!m_controller)
        return;
    // Whole seconds, rounded down: 1.9 seconds count as 1, so about ten ticks in a row give the
    // bar the same value.
    const int seconds = int(
        std::chrono::duration_cast<std::chrono::seconds>(TpAutoUpdateProgressController::now() - m_startTime).count());
    m_progress->setValue(TpAutoUpdateProgressController::progressAt(seconds));
    // True from the controller means that no more polls are needed; it does not close the window
    // here.
    if (m_controller->onTimer(seconds, m_cancelled))
        m_timer->stop();
}

void TpCocoaAutoUpdateProgressDialog::onCancel()
{
    if (m_cancelled || !m_controller)
        return;
    // Set before the call, so that a repeated cancel returns early, even one made from within the
    // controller's onCancel.
    m_cancelled = true;
    m_controller->onCancel();
}

void TpCocoaAutoUpdateProgressDialog::reject()
{
    // Escape takes the button's path and its guard, in place of QDialog's immediate hiding.
    onCancel();
}

void TpCocoaAutoUpdateProgressDialog::closeEvent(QCloseEvent* event)
{
    // Refused, so that the window and its polling go on after the cancel.
    event->ignore();
    onCancel();
}
