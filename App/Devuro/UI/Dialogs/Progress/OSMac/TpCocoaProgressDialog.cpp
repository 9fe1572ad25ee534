/*
 * Blocks in a modal loop while a timer polls the controller, which answers from the task.
 * doModal() stores the controller, resets the widgets and starts the timer, and each timeout
 * updates the bar and button until the controller reports a finish. User actions only ask for a
 * cancel, so the loop goes on until done() is called through the controller's exitModal().
 */
#include "TpCocoaProgressDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "TpMacProgressController.h"
#include "TpModalResult.h"
#include "TpQt.h"
#include "qoResourceManager.h"
#include "qoUtilIdleTasks.h"

namespace {

constexpr int kSteps = 1000;
constexpr int kPollMilliseconds = 100;

QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

} // namespace

TpCocoaProgressDialog::TpCocoaProgressDialog()
    : m_cancel(new QPushButton(localized(L"Cancel"), this)), m_progress(new QProgressBar(this)),
      m_timer(new QTimer(this))
{
    setObjectName("m_window");
    setModal(true);
    m_cancel->setObjectName("m_cancel");
    // In a QDialog a push button is auto-default, so without this Enter could press Cancel.
    m_cancel->setAutoDefault(false);
    m_progress->setObjectName("m_progress");
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(320);
    m_timer->setObjectName("m_timer");
    m_timer->setInterval(kPollMilliseconds);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(m_timer, &QTimer::timeout, this, [this] { onTimer(); });
}

TpCocoaProgressDialog::~TpCocoaProgressDialog() = default;

bool TpCocoaProgressDialog::doModal(TpMacProgressController* controller)
{
    m_controller = controller;
    m_progress->setRange(0, kSteps);
    m_progress->setValue(0);
    m_cancel->setEnabled(controller->shouldEnableCancelButton());
    setWindowTitle(TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(controller->getTitle())));
    // Started before exec(), which blocks; its event loop delivers the timeouts.
    m_timer->start();
    const int code = exec();
    m_timer->stop();
    return TpModalResult::formA(code);
}

void TpCocoaProgressDialog::onCancel()
{
    m_controller->onCancel();
    m_cancel->setEnabled(false);
}

void TpCocoaProgressDialog::setPosition(float position)
{
    // Adding a half rounds to the nearest step: 0.2506 gives 251.1, cut to 251.
    m_progress->setValue(static_cast<int>(position * kSteps + 0.5f));
}

void TpCocoaProgressDialog::enableCancelButton(bool enable)
{
    m_cancel->setEnabled(enable);
}

void TpCocoaProgressDialog::onTimer()
{
    // After a cancel the bar keeps its last position.
    if (!m_controller->cancelled())
        m_controller->setPosition(m_controller->getProgress());
    m_controller->enableCancelButton(m_controller->shouldEnableCancelButton());
    qoUtil::getIdleTasks()->run();
    // Tested last, so the final progress is drawn before the run ends.
    if (m_controller->isFinished()) {
        m_timer->stop();
        m_controller->exitModal();
    }
}

void TpCocoaProgressDialog::reject()
{
    // Does not call QDialog::reject(), which would end the run. The disabled button stops a second
    // Escape from asking again before the next poll.
    if (m_controller && m_cancel->isEnabled() && m_controller->shouldEnableCancelButton())
        onCancel();
}

void TpCocoaProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}
