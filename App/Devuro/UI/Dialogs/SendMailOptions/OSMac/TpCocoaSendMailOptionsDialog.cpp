/*
 * Runs a modal choice of JPEG, PNG or TIFF and reports the result by name. showModal borrows the
 * controller for the length of the run, resets the choice and blocks in exec; sendMail ends the
 * run with kStop, while cancel, reject and the close event end it with kAbort. Only a run that was
 * not aborted fills in the format name. During the run the calculate button asks the controller
 * for the three sizes and adds them to the titles.
 */
#include "TpCocoaSendMailOptionsDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TpMacSendMailOptionsController.h"
#include "TpModalResult.h"
#include "TpDialogControls.h"
#include "TpQt.h"
#include "qoBusyCursor.h"
#include "qoNSString.h"
#include "qoResourceManager.h"

namespace {

using TpDialogControls::localized;

// The outlet becomes the object name, by which findChild can reach the button; the parent owns it.
QRadioButton* cell(const char* outlet, const QString& title, QWidget* parent)
{
    auto* button = new QRadioButton(title, parent);
    button->setObjectName(outlet);
    return button;
}

} // namespace

TpCocoaSendMailOptionsDialog::TpCocoaSendMailOptionsDialog()
    : m_calculateButton(new QPushButton(localized(L"Calculate File Sizes"), this)), m_matrix(new QButtonGroup(this)),
      m_JPEG(cell("m_JPEG", "JPEG", this)), m_PNG(cell("m_PNG", "PNG", this)), m_TIFF(cell("m_TIFF", "TIFF", this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Send Mail"));
    m_calculateButton->setObjectName("m_calculateButton");
    m_matrix->setObjectName("m_matrix");
    auto* send = new QPushButton(localized(L"Send"), this);
    send->setObjectName("m_send");
    // As the default button, Send also answers the Enter key.
    send->setDefault(true);
    auto* cancelButton = new QPushButton(localized(L"Cancel"), this);
    cancelButton->setObjectName("m_cancel");

    auto* formats = new QVBoxLayout;
    // The group is what lets calculateFileSizes ask for the checked button; the layout only places
    // the three.
    for (QRadioButton* button : {m_JPEG, m_PNG, m_TIFF}) {
        m_matrix->addButton(button);
        formats->addWidget(button);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_calculateButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(send);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(localized(L"Attach the devuro as:", L"Attach the image as:"), this));
    layout->addLayout(formats);
    layout->addLayout(buttons);

    connect(m_calculateButton, &QPushButton::clicked, this, [this] { calculateFileSizes(); });
    connect(send, &QPushButton::clicked, this, [this] { sendMail(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

TpCocoaSendMailOptionsDialog::~TpCocoaSendMailOptionsDialog() = default;

bool TpCocoaSendMailOptionsDialog::showModal(TpMacSendMailOptionsController* controller)
{
    m_controller = controller;
    m_fileFormat.clear();
    m_TIFF->setChecked(true);
    m_TIFF->setFocus();
    // Anything other than kAbort counts as sent, so each way of cancelling has to end with exactly
    // that result.
    const bool sent = exec() != TpModalResult::kAbort;
    if (sent)
        m_fileFormat = m_JPEG->isChecked() ? "JPEG" : m_PNG->isChecked() ? "PNG" : "TIFF";
    // The controller is borrowed for this run only; with the pointer cleared, a later
    // calculateFileSizes measures nothing.
    m_controller = nullptr;
    return sent;
}

void TpCocoaSendMailOptionsDialog::calculateFileSizes()
{
    if (m_controller) {
        const qoBusyCursor busy;
        const struct
        {
            const wchar_t* extension;
            QRadioButton* button;
        } formats[] = {{L"jpg", m_JPEG}, {L"png", m_PNG}, {L"tif", m_TIFF}};
        for (const auto& format : formats) {
            const long long size = m_controller->calculateFileSize(qoString::IString(format.extension));
            // The size is appended under the title already there, so a second run would add a
            // second line. Turning the button off below limits clicks to one run.
            format.button->setText(format.button->text() + '\n' + qoNSString::stringAsFormattedByteSize(size));
        }
    }
    m_calculateButton->setEnabled(false);
    // The keyboard goes back to the choice the sizes are for.
    if (QAbstractButton* chosen = m_matrix->checkedButton())
        chosen->setFocus();
}

void TpCocoaSendMailOptionsDialog::cancel()
{
    done(TpModalResult::kAbort);
}

void TpCocoaSendMailOptionsDialog::sendMail()
{
    done(TpModalResult::kStop);
}

// QDialog calls this for Escape, and its own version would end with QDialog's rejected code
// instead of the kAbort that showModal tests for.
void TpCocoaSendMailOptionsDialog::reject()
{
    cancel();
}

void TpCocoaSendMailOptionsDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event leaves the closing to cancel, so the run ends through done with kAbort.
    event->ignore();
    cancel();
}
