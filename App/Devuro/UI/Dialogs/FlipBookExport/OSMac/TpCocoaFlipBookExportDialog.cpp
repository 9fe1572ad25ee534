/*
 * Builds a modal window of export settings, fills it from the controller's options and writes the
 * user's choices back on OK. doModal() resets the controls on each run, applies the rules of the
 * first export type and then blocks in exec(). While the window is open, edits, unit changes and
 * type changes go straight to the controller. Some signals used here fire only on user action, so
 * the reset code calls the matching handlers itself. OK, Cancel, Escape and the close box all end
 * in the controller; no method here closes the window directly.
 */
#include "TpCocoaFlipBookExportDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "TpDialogControls.h"
#include "TpFieldRefocus.h"
#include "TpMacFlipBookExportController.h"
#include "TpQt.h"
#include "TpUnits.h"

namespace {

using TpDialogControls::localized;
using Unit = TpFlipBookExportController::Unit;

// The parent owns the widget. The object name lets findChild() reach it later, as
// enableFrameRange() does for the "To:" label.
template <typename Widget> Widget* outlet(const char* name, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

template <typename Widget> Widget* outlet(const char* name, const wchar_t* title, QWidget* parent)
{
    auto* widget = new Widget(localized(title), parent);
    widget->setObjectName(name);
    return widget;
}

// The pop-up's export kinds by index, and their codes at Export.
constexpr qoExportOptions::exportType kTypes[] = {qoExportOptions::kPNGSequence, qoExportOptions::kPSDSequence,
                                                  qoExportOptions::kMOV, qoExportOptions::kMP4,
                                                  qoExportOptions::kAnimatedGIF};

// A range field takes an integer, and beeps at anything else.
QLineEdit* rangeField(const char* name, QWidget* parent)
{
    auto* field = outlet<QLineEdit>(name, parent);
    // The pattern also accepts an empty field and a lone minus, since both occur while a number is
    // being typed. "-12" passes; in "1.5" the dot is refused.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d*"), field));
    QObject::connect(field, &QLineEdit::inputRejected, field, [] { QApplication::beep(); });
    return field;
}

QComboBox* unitPopUp(const char* name, QWidget* parent)
{
    auto* popUp = outlet<QComboBox>(name, parent);
    // The order is fixed: the handlers and getFrameSize() take index 1 as percent and any other as
    // pixels.
    popUp->addItems({TpQt::asQString(TpUnits::localizedStringForLengthUnit(TpUnits::kPixel)), localized(L"percent")});
    return popUp;
}

} // namespace

// Creates, lays out and connects the controls, but leaves the fields and the frame rate list empty
// until doModal() fills them.
TpCocoaFlipBookExportDialog::TpCocoaFlipBookExportDialog(TpMacFlipBookExportController* controller)
    : m_controller(controller), m_exportType(outlet<QComboBox>("m_exportType", this)),
      m_exportIncludeBkColor(outlet<QCheckBox>("m_exportIncludeBkColor", L"Include Background Color", this)),
      m_exportFrameRange(new QButtonGroup(this)),
      m_exportFrameRangeAll(outlet<QRadioButton>("m_exportFrameRangeAll", L"All Frames", this)),
      m_exportFrameRangeFrom(outlet<QRadioButton>("m_exportFrameRangeFrom", L"From", this)),
      m_exportFrameStart(rangeField("m_exportFrameStart", this)), m_exportFrameEnd(rangeField("m_exportFrameEnd", this)),
      m_exportFrameSizeMatch(outlet<QCheckBox>("m_exportFrameSizeMatch", L"Match Document Settings", this)),
      m_exportFrameSizeWidth(outlet<QLineEdit>("m_exportFrameSizeWidth", this)),
      m_exportFrameSizeHeight(outlet<QLineEdit>("m_exportFrameSizeHeight", this)),
      m_exportFrameSizeWidthType(unitPopUp("m_exportFrameSizeWidthType", this)),
      m_exportFrameSizeHeightType(unitPopUp("m_exportFrameSizeHeightType", this)),
      m_exportFrameSizeKeepProportions(
          outlet<QCheckBox>("m_exportFrameSizeKeepProportions", L"Keep Proportions", this)),
      m_exportFrameRate(outlet<QComboBox>("m_exportFrameRate", this)),
      m_exportAnimationLoop(outlet<QCheckBox>("m_exportAnimationLoop", L"Loop Playback", this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Export FlipBook"));
    m_exportFrameRange->setObjectName("m_exportFrameRange");
    // The ids are what idClicked reports below: 1 turns the range fields on, 0 turns them off.
    m_exportFrameRange->addButton(m_exportFrameRangeAll, 0);
    m_exportFrameRange->addButton(m_exportFrameRangeFrom, 1);
    // These entries must keep the order of kTypes and of the cases in onChangeExportType(), which
    // both go by index.
    m_exportType->addItems({localized(L"PNG Sequence"), localized(L"PSD Sequence"), "MOV", "MP4",
                            localized(L"Animated GIF")});

    auto* type = new QHBoxLayout;
    type->addWidget(new QLabel(localized(L"Export As"), this));
    type->addWidget(m_exportType);
    type->addStretch();
    // Controls added to a box's layout become children of that box instead of the dialog.
    // findChild() still finds them, because it searches the whole tree.
    auto* background = outlet<QGroupBox>("m_exportBackgroundBox", L"Background Color", this);
    (new QVBoxLayout(background))->addWidget(m_exportIncludeBkColor);
    auto* range = outlet<QGroupBox>("m_exportFrameRangeBox", L"Range", this);
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->addWidget(new QLabel(localized(L"Export:"), this));
    rangeRow->addWidget(m_exportFrameRangeAll);
    rangeRow->addWidget(m_exportFrameRangeFrom);
    rangeRow->addWidget(m_exportFrameStart);
    rangeRow->addWidget(outlet<QLabel>("m_exportFrameTo", L"To:", this));
    rangeRow->addWidget(m_exportFrameEnd);
    auto* sizeAndRate = outlet<QGroupBox>("m_exportFrameSizeAndRateBox", L"Size and Frame Rate", this);
    auto* grid = new QGridLayout(sizeAndRate);
    grid->addWidget(m_exportFrameSizeMatch, 0, 0, 1, 3);
    grid->addWidget(new QLabel(localized(L"Width:"), this), 1, 0);
    grid->addWidget(m_exportFrameSizeWidth, 1, 1);
    grid->addWidget(m_exportFrameSizeWidthType, 1, 2);
    grid->addWidget(new QLabel(localized(L"Height:"), this), 2, 0);
    grid->addWidget(m_exportFrameSizeHeight, 2, 1);
    grid->addWidget(m_exportFrameSizeHeightType, 2, 2);
    grid->addWidget(m_exportFrameSizeKeepProportions, 3, 0, 1, 3);
    grid->addWidget(new QLabel(localized(L"Frame Rate:"), this), 4, 0);
    grid->addWidget(m_exportFrameRate, 4, 1);
    grid->addWidget(new QLabel(localized(L"fps"), this), 4, 2);
    grid->addWidget(m_exportAnimationLoop, 5, 0, 1, 3);
    QPushButton* cancel = TpDialogControls::button("m_cancel", L"Cancel", this);
    QPushButton* ok = TpDialogControls::button("m_ok", L"Export", this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(type);
    layout->addWidget(background);
    layout->addWidget(range);
    layout->addWidget(sizeAndRate);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    // activated is sent for a choice by the user, not for setCurrentIndex(), so doModal() has to
    // call onChangeExportType() itself.
    connect(m_exportType, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { onChangeExportType(i); });
    // idClicked likewise ignores setChecked(), which is why initialContent() calls
    // enableFrameRange() directly.
    connect(m_exportFrameRange, &QButtonGroup::idClicked, this, [this](int tag) { enableFrameRange(tag == 1); });
    // toggled also fires when code changes the box, but not when the box already has the state
    // asked for.
    connect(m_exportFrameSizeMatch, &QCheckBox::toggled, this, [this](bool match) { enableFrameSizeCustom(!match); });
    connect(m_exportFrameSizeKeepProportions, &QCheckBox::toggled, this,
            [this](bool keep) { m_controller->setKeepProportions(keep); });
    // The focus goes to the number the unit belongs to before the controller hears of the new
    // unit.
    connect(m_exportFrameSizeWidthType, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_exportFrameSizeWidth->setFocus();
        m_controller->onFrameSizeWidthUnitChanged(index == 1 ? TpFlipBookExportController::kPercent
                                                             : TpFlipBookExportController::kPixels);
    });
    connect(m_exportFrameSizeHeightType, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_exportFrameSizeHeight->setFocus();
        m_controller->onFrameSizeHeightUnitChanged(index == 1 ? TpFlipBookExportController::kPercent
                                                              : TpFlipBookExportController::kPixels);
    });
    // textEdited is sent for typing only, so text written by setFrameSize() does not come back to
    // the controller as a user edit.
    connect(m_exportFrameSizeWidth, &QLineEdit::textEdited, this, [this] {
        m_controller->onFrameSizeWidthEdited(float(TpDialogControls::numberOf(m_exportFrameSizeWidth)));
    });
    connect(m_exportFrameSizeHeight, &QLineEdit::textEdited, this, [this] {
        m_controller->onFrameSizeHeightEdited(float(TpDialogControls::numberOf(m_exportFrameSizeHeight)));
    });
    // The field is read when the check runs, not when it is installed, and the controller's answer
    // is handed back to TpFieldRefocus.
    TpFieldRefocus::install(m_exportFrameSizeWidth, [this] {
        return m_controller->onFrameSizeWidthChanged(float(TpDialogControls::numberOf(m_exportFrameSizeWidth)));
    });
    TpFieldRefocus::install(m_exportFrameSizeHeight, [this] {
        return m_controller->onFrameSizeHeightChanged(float(TpDialogControls::numberOf(m_exportFrameSizeHeight)));
    });
    // Both fields share one check that takes the pair, so a new start is judged with the current
    // end and the other way round.
    for (QLineEdit* field : {m_exportFrameStart, m_exportFrameEnd})
        TpFieldRefocus::install(field, [this] {
            int start = 0, end = 0;
            getFrameRange(start, end);
            return m_controller->onFrameRangeChanged(start, end);
        });
}

TpCocoaFlipBookExportDialog::~TpCocoaFlipBookExportDialog() = default;

bool TpCocoaFlipBookExportDialog::doModal()
{
    // On a second run the box may already be checked and send no toggled, so the controller is
    // told separately on the next line.
    m_exportFrameSizeKeepProportions->setChecked(true);
    m_controller->setKeepProportions(true);
    initialContent();
    // Must follow initialContent(), which checks the loop box; the PNG rules applied here then
    // clear and disable it.
    onChangeExportType(0);
    m_exportType->setFocus();
    // exec() returns the dialog's result code: 0 for a rejected dialog, anything else counts as
    // true.
    return exec() != 0;
}

// Puts the controls back to their starting state from the controller's options, so choices from an
// earlier run of the same dialog do not linger.
void TpCocoaFlipBookExportDialog::initialContent()
{
    const qoExportOptions options = m_controller->getExportOption();
    m_exportType->setCurrentIndex(0);
    m_exportIncludeBkColor->setChecked(false);
    m_exportFrameRangeAll->setChecked(true);
    resetFrameRange(options.m_startFrame, options.m_endFrame);
    // The fields show the held range but stay disabled while All Frames is chosen.
    enableFrameRange(false);
    m_exportFrameSizeMatch->setChecked(true);
    m_exportFrameSizeWidthType->setCurrentIndex(0);
    m_exportFrameSizeHeightType->setCurrentIndex(0);
    // Setting the pop-ups above sends no activated, so the controller must be told of the pixel
    // units here or it could keep percent from an earlier run.
    m_controller->onFrameSizeWidthUnitChanged(TpFlipBookExportController::kPixels);
    m_controller->onFrameSizeHeightUnitChanged(TpFlipBookExportController::kPixels);
    // Written after the unit calls, so the held size in pixels is what the fields end up showing.
    m_exportFrameSizeWidth->setText(QString::number(options.m_width));
    m_exportFrameSizeHeight->setText(QString::number(options.m_height));
    populateFrameRateList();
    m_exportAnimationLoop->setChecked(true);
}

void TpCocoaFlipBookExportDialog::populateFrameRateList()
{
    // Clearing first keeps repeated runs from piling up duplicate entries.
    m_exportFrameRate->clear();
    const int own = m_controller->getExportOption().m_frameRate;
    for (int rate : m_controller->getFPSPresetsList()) {
        // The rate is stored as item data too, which is what onOk() reads. With presets 12, 24, 30
        // and an own rate of 24, index 1 becomes current; if no preset matches, the first entry
        // stays current.
        m_exportFrameRate->addItem(QString::number(rate), rate);
        if (rate == own)
            m_exportFrameRate->setCurrentIndex(m_exportFrameRate->count() - 1);
    }
}

// Writes a value and its unit together, so that a field never shows a number under the wrong unit.
// Neither setter sets off the handlers connected in the constructor.
void TpCocoaFlipBookExportDialog::setFrameSize(bool width, float value, TpFlipBookExportController::Unit unit)
{
    (width ? m_exportFrameSizeWidth : m_exportFrameSizeHeight)
        ->setText(TpQt::asQString(TpFlipBookExportController::formatField(value, unit)));
    (width ? m_exportFrameSizeWidthType : m_exportFrameSizeHeightType)
        ->setCurrentIndex(unit == TpFlipBookExportController::kPercent ? 1 : 0);
}

// Returns the number as typed, without converting it: "50" with percent gives 50 and kPercent.
// onOk() passes both to toPixels().
void TpCocoaFlipBookExportDialog::getFrameSize(bool width, float& value, TpFlipBookExportController::Unit& unit) const
{
    value = float(TpDialogControls::numberOf(width ? m_exportFrameSizeWidth : m_exportFrameSizeHeight));
    unit = (width ? m_exportFrameSizeWidthType : m_exportFrameSizeHeightType)->currentIndex() == 1
               ? TpFlipBookExportController::kPercent
               : TpFlipBookExportController::kPixels;
}

void TpCocoaFlipBookExportDialog::resetFrameRange(int start, int end)
{
    m_exportFrameStart->setText(QString::number(start));
    m_exportFrameEnd->setText(QString::number(end));
}

// The numbers are neither ordered nor limited here; an end before the start reaches the caller
// unchanged.
void TpCocoaFlipBookExportDialog::getFrameRange(int& start, int& end) const
{
    start = int(TpDialogControls::numberOf(m_exportFrameStart));
    end = int(TpDialogControls::numberOf(m_exportFrameEnd));
}

bool TpCocoaFlipBookExportDialog::allFrames() const
{
    return m_exportFrameRangeAll->isChecked();
}

void TpCocoaFlipBookExportDialog::enableFrameRange(bool enable)
{
    m_exportFrameStart->setEnabled(enable);
    m_exportFrameEnd->setEnabled(enable);
    // The label has no member of its own and is found by name, so renaming it in the constructor
    // alone would make this a null pointer.
    findChild<QLabel*>("m_exportFrameTo")->setEnabled(enable);
}

// Turns the whole size group on or off for an export type. Turning it off also checks Match, so
// onOk() keeps the held size instead of reading the disabled fields. Match stays checked when a
// later type turns the group on again.
void TpCocoaFlipBookExportDialog::enableFrameSize(bool enable)
{
    if (!enable)
        m_exportFrameSizeMatch->setChecked(true);
    m_exportFrameSizeMatch->setEnabled(enable);
    // Called even though toggled does the same, because no signal comes when Match was already
    // checked. The size controls open only if the type allows a size and Match is off.
    enableFrameSizeCustom(enable && !m_exportFrameSizeMatch->isChecked());
}

void TpCocoaFlipBookExportDialog::enableFrameSizeCustom(bool enable)
{
    // The list's type is spelled out because the controls are of different classes, from which no
    // common element type can be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{m_exportFrameSizeWidth, m_exportFrameSizeHeight,
                                                            m_exportFrameSizeWidthType, m_exportFrameSizeHeightType,
                                                            m_exportFrameSizeKeepProportions})
        control->setEnabled(enable);
}

// Applies one export type's rules. Loop and background each take an enabled flag and a checked
// flag, so changing the type overwrites what the user had set there. The frame rate keeps its
// choice and is only enabled or disabled.
void TpCocoaFlipBookExportDialog::setTypeControls(bool frameSize, bool frameRate, bool loop, bool loopOn,
                                                  bool background, bool backgroundOn)
{
    enableFrameSize(frameSize);
    m_exportFrameRate->setEnabled(frameRate);
    m_exportAnimationLoop->setEnabled(loop);
    m_exportAnimationLoop->setChecked(loopOn);
    m_exportIncludeBkColor->setEnabled(background);
    m_exportIncludeBkColor->setChecked(backgroundOn);
}

// Sets the controls first and then tells the controller the type. The index is that of the pop-up.
void TpCocoaFlipBookExportDialog::onChangeExportType(int index)
{
    switch (index) {
    // PNG frames may have their own size, and the background is the user's choice, off at first;
    // rate and loop do not apply.
    case 0:
        setTypeControls(true, false, false, false, true, false);
        m_controller->setExportOptionType(qoExportOptions::kPNGSequence);
        break;
    // PSD leaves nothing to choose except the frame range, and the size falls back to the
    // document's through Match.
    case 1:
        setTypeControls(false, false, false, false, false, false);
        m_controller->setExportOptionType(qoExportOptions::kPSDSequence);
        break;
    // Background is checked but locked, so videos are exported with it. At OK, kTypes still tells
    // the two apart: index 3 gives kMP4.
    case 2:
    case 3:
        // Both videos count as MOV while the dialog is open.
        setTypeControls(true, true, false, false, false, true);
        m_controller->setExportOptionType(qoExportOptions::kMOV);
        break;
    // The one type whose loop box can be changed; it starts checked each time the type is chosen.
    case 4:
        setTypeControls(true, true, true, true, false, true);
        m_controller->setExportOptionType(qoExportOptions::kAnimatedGIF);
        break;
    // Any other index, such as -1 for no selection, leaves the controls and the controller's type
    // as they are.
    default:
        break;
    }
}

// Gathers the controls into a copy of the held options, stores the copy and then lets the
// controller finish.
void TpCocoaFlipBookExportDialog::onOk()
{
    // A failed check returns before anything is stored, and the window stays as it is.
    if (!m_controller->endValid(allFrames()))
        return;
    const qoExportOptions held = m_controller->getExportOption();
    // Starting from the held options keeps every value that no control below replaces, such as the
    // size while Match is checked.
    qoExportOptions options = held;
    const int index = m_exportType->currentIndex();
    // Taken from the pop-up, not from the type the controller holds, which is kMOV for both
    // videos. The bounds test keeps index -1 from reading before the array.
    options.m_type = index >= 0 && index < 5 ? kTypes[index] : qoExportOptions::kPNGSequence;
    if (allFrames()) {
        // The range fields are not read in this case: held options of 5 to 24 are exported as 1 to
        // 24.
        options.m_startFrame = 1;
        options.m_endFrame = held.m_endFrame;
    } else {
        getFrameRange(options.m_startFrame, options.m_endFrame);
    }
    if (!m_exportFrameSizeMatch->isChecked()) {
        float value = 0;
        TpFlipBookExportController::Unit unit = TpFlipBookExportController::kPixels;
        getFrameSize(true, value, unit);
        // The conversion to int drops any fraction, so 319.8 pixels becomes 319.
        options.m_width = int(m_controller->toPixels(value, unit, true));
        getFrameSize(false, value, unit);
        options.m_height = int(m_controller->toPixels(value, unit, false));
    }
    // Read from the item data instead of the text; with no current entry this gives 0.
    options.m_frameRate = m_exportFrameRate->currentData().toInt();
    // Disabled boxes are read as well, so the checked states from setTypeControls() count: a MOV
    // gets no loop and a background.
    options.m_loop = m_exportAnimationLoop->isChecked();
    options.m_includeBackgroundColor = m_exportIncludeBkColor->isChecked();
    // Stored before onOk() is called, so the controller already has the new options when it acts
    // on them.
    m_controller->setExportOption(options);
    m_controller->onOk();
}

void TpCocoaFlipBookExportDialog::onCancel()
{
    m_controller->onCancel();
}

// QDialog calls this for Escape. The base version is not called, so the dialog does not hide
// itself, and the controller handles it just like the Cancel button.
void TpCocoaFlipBookExportDialog::reject()
{
    onCancel();
}

void TpCocoaFlipBookExportDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window on its own; the close box then takes the
    // same path as Cancel.
    event->ignore();
    onCancel();
}
