/*
 * Lets the user set size, frame rate and frame count for a new flipbook, with the controller
 * holding the values and the limits. doModal copies the controller's values into the fields and
 * runs the loop. A chosen preset goes to the controller at once, while typed numbers wait for OK,
 * where saveData validates all three before storing them. A number out of range is replaced in its
 * field with an alert, and the dialog stays open.
 */
#include "TpCocoaAnimationPresetsDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TpAnimationPresetsController.h"
#include "TpCorrectionAlert.h"
#include "TpFieldRefocus.h"
#include "TpModalResult.h"
#include "TpDialogControls.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

using TpDialogControls::button;
using TpDialogControls::localized;

// Makes a child widget owned by the parent, with the object name it can be looked up by.
template <typename Widget> Widget* outlet(const char* name, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

TpCocoaAnimationPresetsDialog::TpCocoaAnimationPresetsDialog(TpAnimationPresetsController* controller)
    : m_controller(controller), m_width(outlet<QLineEdit>("m_width", this)),
      m_height(outlet<QLineEdit>("m_height", this)), m_frameNumber(outlet<QLineEdit>("m_frameNumber", this)),
      m_sizePresets(outlet<QComboBox>("m_sizePresets", this)), m_fpsPresets(outlet<QComboBox>("m_fpsPresets", this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"New FlipBook Settings"));
    // The position in each list is the preset index passed to the controller, so the order must
    // match the controller's. Custom is index 3, which kCustomSize has to name.
    m_sizePresets->addItems({"720 x 480", "1280 x 720", "1920 x 1080", localized(L"Custom")});
    m_fpsPresets->addItems({"12", "24", "25", "30"});

    auto* form = new QFormLayout;
    form->addRow(localized(L"Size:"), m_sizePresets);
    form->addRow(localized(L"Width:"), m_width);
    form->addRow(localized(L"Height:"), m_height);
    form->addRow(localized(L"Frames per second:"), m_fpsPresets);
    form->addRow(localized(L"Number of frames:"), m_frameNumber);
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
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The keyboard goes down the form.
    setTabOrder(m_sizePresets, m_width);
    setTabOrder(m_width, m_height);
    setTabOrder(m_height, m_fpsPresets);
    setTabOrder(m_fpsPresets, m_frameNumber);

    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { m_controller->onHelp(); });
    // activated is sent for the user's choice only, not for setCurrentIndex. Switching to Custom
    // while a size is typed therefore does not overwrite the typing.
    connect(m_sizePresets, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_controller->setSizePreset(index);
        m_width->setText(QString::number(m_controller->getWidth()));
        m_height->setText(QString::number(m_controller->getHeight()));
    });
    connect(m_fpsPresets, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { m_controller->setFPSPreset(index); });
    // textEdited is sent for typing but not for setText, so filling in a preset's size does not
    // flip the list to Custom.
    for (QLineEdit* size : {m_width, m_height})
        connect(size, &QLineEdit::textEdited, this,
                [this] { m_sizePresets->setCurrentIndex(TpAnimationPresetsController::kCustomSize); });
    // The callback answers true when check had to correct the field, hence the negation. The three
    // number fields follow the same pattern.
    TpFieldRefocus::install(m_width, [this] { return !check(m_width, &TpAnimationPresetsController::validateWidth); });
    TpFieldRefocus::install(m_height,
                            [this] { return !check(m_height, &TpAnimationPresetsController::validateHeight); });
    TpFieldRefocus::install(m_frameNumber, [this] {
        return !check(m_frameNumber, &TpAnimationPresetsController::validateFrameNumber);
    });
}

TpCocoaAnimationPresetsDialog::~TpCocoaAnimationPresetsDialog() = default;

// The width starts selected, so typing replaces it at once. Every result but kAbort counts as OK.
bool TpCocoaAnimationPresetsDialog::doModal()
{
    loadData();
    m_width->setFocus();
    m_width->selectAll();
    return exec() != TpModalResult::kAbort;
}

void TpCocoaAnimationPresetsDialog::loadData()
{
    m_sizePresets->setCurrentIndex(m_controller->getSizePreset());
    m_fpsPresets->setCurrentIndex(m_controller->getFPSPreset());
    m_width->setText(QString::number(m_controller->getWidth()));
    m_height->setText(QString::number(m_controller->getHeight()));
    m_frameNumber->setText(QString::number(m_controller->getFrameNumber()));
}

// Converting a double beyond int's range is undefined, so the value is limited first: 5000000000
// becomes 1000000000, which still fits an int and is left to the validation to judge. A fraction
// is cut off, 12.7 giving 12.
int TpCocoaAnimationPresetsDialog::intValueOf(const QLineEdit* field)
{
    const double value = TpDialogControls::numberOf(field);
    // Far out of range is out of range, whatever its size.
    return value > 1e9 ? 1000000000 : value < -1e9 ? -1000000000 : int(value);
}

bool TpCocoaAnimationPresetsDialog::check(QLineEdit* field, Validate validate)
{
    int value = intValueOf(field);
    qoString::IString message, title;
    // The validator can change value and fills in the texts. On failure the field is rewritten
    // from value.
    if ((m_controller->*validate)(value, message, title))
        return true;
    // The field is rewritten before the alert goes up, so the substituted number already stands
    // behind it.
    field->setText(QString::number(value));
    TpCorrectionAlert::showMessage(title, message);
    return false;
}

// Stops at the first field that fails, so one press of OK raises at most one alert. Storing begins
// only after all three passed: with a bad height the new width is not stored either.
bool TpCocoaAnimationPresetsDialog::saveData()
{
    if (!check(m_width, &TpAnimationPresetsController::validateWidth) ||
        !check(m_height, &TpAnimationPresetsController::validateHeight) ||
        !check(m_frameNumber, &TpAnimationPresetsController::validateFrameNumber))
        return false;
    m_controller->setWidth(intValueOf(m_width));
    m_controller->setHeight(intValueOf(m_height));
    m_controller->setFrameNumber(intValueOf(m_frameNumber));
    return true;
}

void TpCocoaAnimationPresetsDialog::onOK()
{
    // After a correction the dialog stays up with the new number in place, and another OK can take
    // it.
    if (saveData())
        done(TpModalResult::kStop);
}

void TpCocoaAnimationPresetsDialog::onCancel()
{
    done(TpModalResult::kAbort);
}

// Qt calls this for Escape. The base class would finish with its own Rejected code, while doModal
// compares with kAbort.
void TpCocoaAnimationPresetsDialog::reject()
{
    onCancel();
}

void TpCocoaAnimationPresetsDialog::closeEvent(QCloseEvent* event)
{
    // Refusing the event leaves the closing to done, so the close box gives the same result as
    // Cancel.
    event->ignore();
    onCancel();
}
