/*
 * Offers the save sizes as radio buttons whose group ids are the stored preference values, so no
 * table translates between them. The constructor builds the widgets once; each doModal() then
 * refreshes the canvas title and the selection and lends the dialog its controller for that run.
 * OK hands the selection to the controller before asking it to end the run, while Cancel hands
 * over nothing.
 */
#include "TpCocoaSaveOptionDialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TpMacSaveOptionController.h"
#include "TpModalResult.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

} // namespace

TpCocoaSaveOptionDialog::TpCocoaSaveOptionDialog() : m_matrix(new QButtonGroup(this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Save Options"));
    static const wchar_t* const kTitles[] = {L"600 x 400", L"1024 x 682", L"1024 x 768", L"2048 x 1536",
                                             L"Canvas size (%1 x %2)"};
    auto* layout = new QVBoxLayout(this);
    for (int tag = 0; tag < 5; ++tag) {
        auto* cell = new QRadioButton(localized(kTitles[tag]), this);
        cell->setObjectName(QStringLiteral("m_cell%1").arg(tag));
        m_matrix->addButton(cell, tag);
        layout->addWidget(cell);
        // Overwritten at each turn, so it ends on the last button, tag 4, the canvas size.
        m_canvasSize = cell;
    }
    // Kept because doModal() replaces the button's text; a second showing would find no %1 and %2
    // left to fill.
    m_canvasSizeFormat = m_canvasSize->text();
    auto* cancel = new QPushButton(localized(L"Cancel"), this);
    cancel->setObjectName("m_cancel");
    auto* ok = new QPushButton(localized(L"OK"), this);
    ok->setObjectName("m_ok");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
}

TpCocoaSaveOptionDialog::~TpCocoaSaveOptionDialog() = default;

bool TpCocoaSaveOptionDialog::doModal(TpMacSaveOptionController* controller)
{
    m_controller = controller;
    // Each arg() fills the lowest marker left, so 1600 and 900 give "Canvas size (1600 x 900)".
    m_canvasSize->setText(m_canvasSizeFormat.arg(controller->canvasWidth()).arg(controller->canvasHeight()));
    setResolution(controller->getResolution());
    const bool accepted = TpModalResult::formA(exec());
    m_controller = nullptr;
    return accepted;
}

void TpCocoaSaveOptionDialog::setResolution(int resolution)
{
    // A stored value without a button, such as 7, selects the canvas size.
    if (QAbstractButton* cell = m_matrix->button(resolution))
        cell->setChecked(true);
    else
        m_canvasSize->setChecked(true);
}

int TpCocoaSaveOptionDialog::getResolution() const
{
    return m_matrix->checkedId();
}

void TpCocoaSaveOptionDialog::onOK()
{
    // The controller is set only during doModal(), so outside a run this does nothing.
    if (!m_controller)
        return;
    m_controller->setResolution(getResolution());
    m_controller->onOK();
}

void TpCocoaSaveOptionDialog::onCancel()
{
    if (m_controller)
        m_controller->onCancel();
}

void TpCocoaSaveOptionDialog::reject()
{
    // Replaces QDialog's own reject(), leaving the controller to end the run.
    onCancel();
}

void TpCocoaSaveOptionDialog::closeEvent(QCloseEvent* event)
{
    // Keeps Qt from closing the window itself; the run ends through onOK().
    event->ignore();
    onOK();
}
