/*
 * Runs the modal window for loop count and playback speed. doModal loads the caller's values and
 * blocks in exec; moving the slider rewrites the speed text. OK checks the count and hands both
 * values to the controller, while Cancel and Escape go to its onCancel; either way the controller
 * ends the loop by calling done. The controller is used without a null check, so doModal must set
 * it before a button can act.
 */
#include "TpCocoaActionsDialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "TpCorrectionAlert.h"
#include "TpMacActionsController.h"
#include "TpModalResult.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

QString speedText(float speed)
{
    // One decimal matches the slider's step of a tenth.
    return QLocale().toString(speed, 'f', 1);
}

} // namespace

TpCocoaActionsDialog::TpCocoaActionsDialog()
    : m_loopCount(new QLineEdit(this)), m_playbackSpeedSlider(new QSlider(Qt::Horizontal, this)),
      m_playbackSpeed(new QLineEdit(this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Loop Parameters"));
    m_loopCount->setObjectName("m_loopCount");
    m_playbackSpeedSlider->setObjectName("m_playbackSpeedSlider");
    // The slider holds whole tenths: 0.1 to 10.0 becomes 1 to 100. Rounding keeps a float product
    // just under a whole number from losing a step.
    m_playbackSpeedSlider->setRange(static_cast<int>(std::lround(kSlowest * kStepsPerUnit)),
                                    static_cast<int>(std::lround(kFastest * kStepsPerUnit)));
    m_playbackSpeedSlider->setMinimumWidth(200);
    m_playbackSpeed->setObjectName("m_playbackSpeed");
    m_playbackSpeed->setMaximumWidth(60);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("m_ok");
    ok->setText(localized(L"OK"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName("m_cancel");
    cancel->setText(localized(L"Cancel"));

    auto* speed = new QHBoxLayout;
    speed->addWidget(m_playbackSpeedSlider, 1);
    speed->addWidget(m_playbackSpeed);
    auto* fields = new QFormLayout;
    fields->addRow(localized(L"Loop Count:"), m_loopCount);
    fields->addRow(localized(L"Playback Speed:"), speed);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    connect(m_playbackSpeedSlider, &QSlider::valueChanged, this, [this] { onSlider(); });
    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
}

TpCocoaActionsDialog::~TpCocoaActionsDialog() = default;

bool TpCocoaActionsDialog::doModal(TpMacActionsController* controller, int loopCount, float playbackSpeed)
{
    m_controller = controller;
    m_loopCount->setText(QLocale().toString(loopCount));
    // Rounds to the nearest step: 1.26 gives 12.6 and so 13, which OK would return as 1.3 even if
    // the slider is not moved.
    m_playbackSpeedSlider->setValue(static_cast<int>(std::lround(playbackSpeed * kStepsPerUnit)));
    // Needed although onSlider writes this text too: valueChanged fires only on a change. A new
    // slider already stands at its minimum of 1, so a speed of 0.1 would leave the field empty.
    m_playbackSpeed->setText(speedText(playbackSpeed));
    m_loopCount->setFocus();
    m_loopCount->selectAll();
    return TpModalResult::formA(exec());
}

float TpCocoaActionsDialog::sliderSpeed() const
{
    // The cast comes before the division: 13 gives 1.3, where whole-number division would give 1.
    return static_cast<float>(m_playbackSpeedSlider->value()) / kStepsPerUnit;
}

void TpCocoaActionsDialog::onSlider()
{
    m_playbackSpeed->setText(speedText(sliderSpeed()));
}

void TpCocoaActionsDialog::onOK()
{
    // Text that does not parse counts as 0.
    const qlonglong typed = QLocale().toLongLong(m_loopCount->text());
    // The count stays a 64-bit number until it is clamped, so one too large for an int becomes the
    // upper bound instead of wrapping.
    const int loops = TpActionsController::correctedLoopCount(typed);
    // A difference means the typed count was out of range. The corrected number goes into the
    // field and the controller is not told, so the dialog stays up and a second OK accepts it.
    if (loops != typed) {
        m_loopCount->setText(QLocale().toString(loops));
        TpCorrectionAlert::show(L"Invalid Range", TpQt::asIString(QLocale().toString(TpActionsController::kLeastLoops)),
                                TpQt::asIString(QLocale().toString(TpActionsController::kMostLoops)));
        m_loopCount->setFocus();
        m_loopCount->selectAll();
        return;
    }
    m_controller->onOK(loops, sliderSpeed());
}

void TpCocoaActionsDialog::onCancel()
{
    m_controller->onCancel();
}

// Escape arrives here, and so does the close box through QDialog's own closeEvent; both must reach
// the controller, which ends the loop.
void TpCocoaActionsDialog::reject()
{
    onCancel();
}
