/*
 * Builds the modal image size dialog and hands what the user does to the controller, which decides
 * on the sizes. A Field value indexes the texts and unit pop-ups, so one loop creates and connects
 * the rows. Typing goes through onEdited, a finished entry through onChanged and a chosen unit
 * through onUnitChanged; these leave the controller alone once it is cancelled. The setters and
 * getField are the way back, and the setters do not set off the user handlers. doModal lets the
 * controller initialise the dialog before it is shown.
 */
#include "TpCocoaImageSizeDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "TpFieldRefocus.h"
#include "TpMacImageSizeController.h"
#include "TpModalResult.h"
#include "TpDialogControls.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

using TpDialogControls::button;
using TpDialogControls::localized;

using Unit = TpImageSizeController::Unit;

// Indexed by Field, as are the two tables below, so the order of the entries has to follow that of
// the enumerators.
constexpr const char* kTextOutlets[] = {"m_dimensionsWidthText", "m_dimensionsHeightText", "m_documentWidthText",
                                        "m_documentHeightText", "m_documentResolutionText"};
constexpr const char* kPopUpOutlets[] = {"m_dimensionsWidthUnitPopUp", "m_dimensionsHeightUnitPopUp",
                                         "m_documentWidthUnitPopUp", "m_documentHeightUnitPopUp",
                                         "m_documentResolutionUnitPopUp"};
constexpr const wchar_t* kLabels[] = {L"Width:", L"Height:", L"Width:", L"Height:", L"Resolution:"};

} // namespace

TpCocoaImageSizeDialog::TpCocoaImageSizeDialog(TpMacImageSizeController* controller)
    : m_controller(controller), m_dimensionsSizeText(new QLabel(this)),
      m_keepProportionsCheck(new QCheckBox(localized(L"Keep proportions"), this)),
      m_resampleImageCheck(new QCheckBox(localized(L"Resample image"), this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Image Size"));
    m_dimensionsSizeText->setObjectName("m_dimensionsSizeText");
    m_keepProportionsCheck->setObjectName("m_keepProportionsCheck");
    m_resampleImageCheck->setObjectName("m_resampleImageCheck");

    auto* grid = new QGridLayout;
    grid->addWidget(m_dimensionsSizeText, 0, 0, 1, 3);
    // Counted apart from field because the heading takes a row of its own: the pixel sizes get
    // rows 1 and 2, the heading 3, the document size 4 and 5, and the resolution 6.
    int row = 1;
    for (int field = 0; field < kFields; ++field) {
        if (field == kDocumentWidth)
            grid->addWidget(new QLabel(localized(L"Document Size:"), this), row++, 0, 1, 3);
        m_texts[field] = new QLineEdit(this);
        m_texts[field]->setObjectName(kTextOutlets[field]);
        m_unitPopUps[field] = new QComboBox(this);
        m_unitPopUps[field]->setObjectName(kPopUpOutlets[field]);
        // The controller turns a pop-up index into a unit and back, so the order of the items must
        // agree with its index functions. Resolution has its own list: index 1 is pixels/cm there
        // but pixels in the others.
        if (field == kResolution)
            m_unitPopUps[field]->addItems({localized(L"pixels/inch"), localized(L"pixels/cm"), localized(L"pixels/mm")});
        else
            for (const wchar_t* unit : {L"percent", L"pixels", L"inches", L"cm", L"mm"})
                m_unitPopUps[field]->addItem(localized(unit));
        grid->addWidget(new QLabel(localized(kLabels[field]), this), row, 0);
        grid->addWidget(m_texts[field], row, 1);
        grid->addWidget(m_unitPopUps[field], row++, 2);

        // A copy for the lambdas to capture by value; the loop variable has moved on by the time
        // they run.
        const Field which = Field(field);
        // activated is sent for a choice by the user and not for setCurrentIndex, so setField does
        // not come back here as a unit change.
        connect(m_unitPopUps[field], QOverload<int>::of(&QComboBox::activated), this,
                [this, which](int index) { onUnitChanged(which, index); });
        // Likewise textEdited is not sent for setText, so the controller can rewrite a field while
        // handling an edit of another without a loop.
        connect(m_texts[field], &QLineEdit::textEdited, this, [this, which] { onEdited(which); });
        TpFieldRefocus::install(m_texts[field], [this, which] { return onChanged(which); });
    }
    QPushButton* help = button("m_help", L"Help", this);
    QPushButton* cancel = button("m_cancel", L"Cancel", this);
    QPushButton* ok = button("m_ok", L"OK", this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_keepProportionsCheck);
    layout->addWidget(m_resampleImageCheck);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { m_controller->onHelpClicked(); });
    // toggled is also sent when the program changes the box, which is why the setters below block
    // the signals.
    connect(m_keepProportionsCheck, &QCheckBox::toggled, this, [this](bool keep) {
        if (!m_controller->cancelled())
            m_controller->onKeepProportionsChanged(keep);
    });
    connect(m_resampleImageCheck, &QCheckBox::toggled, this, [this](bool resample) {
        if (!m_controller->cancelled())
            m_controller->onResampleImageChanged(resample);
        // Runs after the controller has been told, and even when it is cancelled, so the enabled
        // fields always match the box.
        enableForResample(resample);
    });
}

TpCocoaImageSizeDialog::~TpCocoaImageSizeDialog() = default;

bool TpCocoaImageSizeDialog::doModal()
{
    // Has to come before exec, which does not return until the dialog is closed. The text is then
    // selected so that the first key typed replaces it.
    m_controller->onInitDialog();
    m_texts[kDimensionsWidth]->setFocus();
    m_texts[kDimensionsWidth]->selectAll();
    // Closing by Cancel, Escape or the window's close button ends with kAbort and gives false;
    // onOK ends with kStop and gives true.
    return exec() != TpModalResult::kAbort;
}

TpImageSizeController::Unit TpCocoaImageSizeDialog::unitOf(Field field) const
{
    const int index = m_unitPopUps[field]->currentIndex();
    return field == kResolution ? TpImageSizeController::resolutionUnitAtPopUpIndex(index)
                                : TpImageSizeController::lengthUnitAtPopUpIndex(index);
}

// Text and unit are set together, since the text is formatted for that unit.
void TpCocoaImageSizeDialog::setField(Field field, float value, TpImageSizeController::Unit unit)
{
    m_texts[field]->setText(TpQt::asQString(TpImageSizeController::stringForValue(value, unit)));
    m_unitPopUps[field]->setCurrentIndex(field == kResolution ? TpImageSizeController::resolutionPopUpIndex(unit)
                                                              : TpImageSizeController::lengthPopUpIndex(unit));
}

void TpCocoaImageSizeDialog::getField(Field field, float& value, TpImageSizeController::Unit& unit) const
{
    value = float(TpDialogControls::numberOf(m_texts[field]));
    unit = unitOf(field);
}

void TpCocoaImageSizeDialog::setDimensionsSize(const qoString::IString& text)
{
    m_dimensionsSizeText->setText(TpQt::asQString(text));
}

void TpCocoaImageSizeDialog::setKeepProportions(bool keep)
{
    // Blocks the signal until the function returns, so the controller is not told of its own
    // change.
    const QSignalBlocker quiet(m_keepProportionsCheck);
    m_keepProportionsCheck->setChecked(keep);
}

void TpCocoaImageSizeDialog::setResampleImage(bool resample)
{
    {
        // The blocked signal would also have called enableForResample, so it is called by hand
        // after this block.
        const QSignalBlocker quiet(m_resampleImageCheck);
        m_resampleImageCheck->setChecked(resample);
    }
    enableForResample(resample);
}

// Without resampling the pixel dimensions are fixed, so their fields are locked and proportions
// are forced on. Switching resampling back on unlocks the box but leaves it checked. The document
// size and resolution stay editable.
void TpCocoaImageSizeDialog::enableForResample(bool resample)
{
    if (!resample)
        setKeepProportions(true);
    m_keepProportionsCheck->setEnabled(resample);
    for (Field field : {kDimensionsWidth, kDimensionsHeight}) {
        m_texts[field]->setEnabled(resample);
        m_unitPopUps[field]->setEnabled(resample);
    }
}

void TpCocoaImageSizeDialog::onUnitChanged(Field field, int index)
{
    // Done even when the controller is cancelled: the focus goes from the pop-up to its number,
    // ready for typing.
    m_texts[field]->setFocus();
    if (m_controller->cancelled())
        return;
    const Unit unit = field == kResolution ? TpImageSizeController::resolutionUnitAtPopUpIndex(index)
                                           : TpImageSizeController::lengthUnitAtPopUpIndex(index);
    switch (field) {
    case kDimensionsWidth: m_controller->onDimensionsWidthUnitChanged(unit); break;
    case kDimensionsHeight: m_controller->onDimensionsHeightUnitChanged(unit); break;
    case kDocumentWidth: m_controller->onDocumentWidthUnitChanged(unit); break;
    case kDocumentHeight: m_controller->onDocumentHeightUnitChanged(unit); break;
    // Stands for kResolution here and in the two switches below, so a new Field would be treated
    // as a resolution until it gets its own case.
    default: m_controller->onDocumentResolutionUnitChanged(unit); break;
    }
}

// Called on each change the user types, so the number may come from a half-finished entry; the
// finished one goes to onChanged.
void TpCocoaImageSizeDialog::onEdited(Field field)
{
    if (m_controller->cancelled())
        return;
    const float value = float(TpDialogControls::numberOf(m_texts[field]));
    switch (field) {
    case kDimensionsWidth: m_controller->onDimensionsWidthEdited(value); break;
    case kDimensionsHeight: m_controller->onDimensionsHeightEdited(value); break;
    case kDocumentWidth: m_controller->onDocumentWidthEdited(value); break;
    case kDocumentHeight: m_controller->onDocumentHeightEdited(value); break;
    default: m_controller->onDocumentResolutionEdited(value); break;
    }
}

// The answer goes back to TpFieldRefocus, which was given this as its callback; a cancelled
// controller gives false without being asked.
bool TpCocoaImageSizeDialog::onChanged(Field field)
{
    if (m_controller->cancelled())
        return false;
    const float value = float(TpDialogControls::numberOf(m_texts[field]));
    switch (field) {
    case kDimensionsWidth: return m_controller->onDimensionsWidthChanged(value);
    case kDimensionsHeight: return m_controller->onDimensionsHeightChanged(value);
    case kDocumentWidth: return m_controller->onDocumentWidthChanged(value);
    case kDocumentHeight: return m_controller->onDocumentHeightChanged(value);
    default: return m_controller->onDocumentResolutionChanged(value);
    }
}

void TpCocoaImageSizeDialog::onOK()
{
    // If the controller refuses, the dialog stays open with its entries as they are.
    if (m_controller->onOKClicked())
        done(TpModalResult::kStop);
}

void TpCocoaImageSizeDialog::onCancel()
{
    // The controller hears of it before done() closes the window, so anything a handler asks of it
    // during the closing comes after the cancel.
    m_controller->onCancelClicked();
    done(TpModalResult::kAbort);
}

// QDialog calls this for Escape. Without the override the controller would not be told, and the
// result would be Qt's own Rejected instead of kAbort.
void TpCocoaImageSizeDialog::reject()
{
    onCancel();
}

void TpCocoaImageSizeDialog::closeEvent(QCloseEvent* event)
{
    // Keeps Qt from closing the window on its own; done() in onCancel does it, with the right
    // result.
    event->ignore();
    onCancel();
}
