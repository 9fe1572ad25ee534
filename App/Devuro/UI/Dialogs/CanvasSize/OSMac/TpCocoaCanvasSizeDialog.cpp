/*
 * Builds the window in code and passes user input to the controller, which holds the sizes, units
 * and anchor and calls back to fill the widgets. Typing goes to the edited handlers, leaving a
 * field goes to the changed handlers, and OK has the controller read both fields again. The
 * widgets are connected through signals that only the user triggers, so filling them from the
 * controller does not loop back. The field handlers first ask whether the dialog was cancelled, so
 * a discarded entry raises no correction.
 */
#include "TpCocoaCanvasSizeDialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "TpFieldRefocus.h"
#include "TpMacCanvasSizeController.h"
#include "TpModalResult.h"
#include "TpDialogControls.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

using TpDialogControls::button;
using TpDialogControls::localized;

// The object name lets a widget be found by findChild; the parent owns the widget and deletes it.
template <typename Widget> Widget* outlet(const char* name, QWidget* parent)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// The order of the entries is a contract with popUpIndex and unitAtPopUpIndex: percent is 0,
// pixels 1, inches 2, cm 3 and mm 4. Reordering them here alone would select the wrong unit.
QComboBox* unitPopUp(const char* name, QWidget* parent)
{
    auto* popUp = outlet<QComboBox>(name, parent);
    for (const wchar_t* unit : {L"percent", L"pixels", L"inches", L"cm", L"mm"})
        popUp->addItem(localized(unit));
    return popUp;
}

} // namespace

TpCocoaCanvasSizeDialog::TpCocoaCanvasSizeDialog(TpMacCanvasSizeController* controller)
    : m_controller(controller), m_currentWidthText(outlet<QLabel>("m_currentWidthText", this)),
      m_currentHeightText(outlet<QLabel>("m_currentHeightText", this)),
      m_currentSizeText(outlet<QLabel>("m_currentSizeText", this)),
      m_newWidthText(outlet<QLineEdit>("m_newWidthText", this)),
      m_newWidthUnitPopUp(unitPopUp("m_newWidthUnitPopUp", this)),
      m_newHeightText(outlet<QLineEdit>("m_newHeightText", this)),
      m_newHeightUnitPopUp(unitPopUp("m_newHeightUnitPopUp", this)), m_newSizeText(outlet<QLabel>("m_newSizeText", this)),
      m_anchorMatrix(new QButtonGroup(this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Canvas Size"));
    m_anchorMatrix->setObjectName("m_anchorMatrix");
    // Indexed by arrow value, with up-left as 1 and down-right as 9, row by row. Entries 0 and 5
    // have no picture, and an image that fails to load also leaves its icon empty.
    static const wchar_t* const kImages[10] = {nullptr,           L"arrow_left_up.png",   L"arrow_up.png",
                                               L"arrow_right_up.png", L"arrow_left.png", nullptr,
                                               L"arrow_right.png",    L"arrow_left_down.png", L"arrow_down.png",
                                               L"arrow_right_down.png"};
    for (int i = 0; i < 10; ++i)
        if (kImages[i])
            if (const auto image = qoResourceManager::makeMeTheOne()->loadImage(qoString::IString(kImages[i]), false))
                m_arrowImages[i] = QIcon(TpQt::asQPixmap(image));

    auto* current = new QGridLayout;
    current->addWidget(new QLabel(localized(L"Width:"), this), 0, 0);
    current->addWidget(m_currentWidthText, 0, 1);
    current->addWidget(new QLabel(localized(L"Height:"), this), 1, 0);
    current->addWidget(m_currentHeightText, 1, 1);
    current->addWidget(new QLabel(localized(L"Current Size:"), this), 2, 0);
    current->addWidget(m_currentSizeText, 2, 1);
    auto* wanted = new QGridLayout;
    wanted->addWidget(new QLabel(localized(L"Width:"), this), 0, 0);
    wanted->addWidget(m_newWidthText, 0, 1);
    wanted->addWidget(m_newWidthUnitPopUp, 0, 2);
    wanted->addWidget(new QLabel(localized(L"Height:"), this), 1, 0);
    wanted->addWidget(m_newHeightText, 1, 1);
    wanted->addWidget(m_newHeightUnitPopUp, 1, 2);
    wanted->addWidget(new QLabel(localized(L"New Size:"), this), 2, 0);
    wanted->addWidget(m_newSizeText, 2, 1);
    auto* anchor = new QGridLayout;
    anchor->setSpacing(0);
    for (int tag = 0; tag < 9; ++tag) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QString("m_anchor%1").arg(tag));
        cell->setCheckable(true);
        cell->setFixedSize(28, 28);
        cell->setIconSize(QSize(16, 16));
        // The id is the cell's place in reading order, so tag 5 sits in row 1, column 2. The click
        // handler and setAnchorArrows both rely on this numbering.
        m_anchorMatrix->addButton(cell, tag);
        anchor->addWidget(cell, tag / 3, tag % 3);
    }
    // Matches the centre anchor (0, 0) that onInitDialog sets. The controller does not set the
    // checked cell itself, so the two have to agree.
    m_anchorMatrix->button(4)->setChecked(true);
    auto* anchorRow = new QHBoxLayout;
    anchorRow->addWidget(new QLabel(localized(L"Anchor:"), this), 0, Qt::AlignTop);
    anchorRow->addLayout(anchor);
    anchorRow->addStretch();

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
    layout->addLayout(current);
    layout->addLayout(wanted);
    layout->addLayout(anchorRow);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { m_controller->onHelpClicked(); });
    // The activated signal comes only from a choice by the user, so setCurrentIndex in setNewSize
    // does not count as a unit change.
    connect(m_newWidthUnitPopUp, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { onUnitChanged(true, index); });
    connect(m_newHeightUnitPopUp, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { onUnitChanged(false, index); });
    connect(m_anchorMatrix, &QButtonGroup::idClicked, this,
            [this](int tag) { m_controller->onAnchorChanged(tag % 3 - 1, 1 - tag / 3); });
    // Unlike textChanged, textEdited is not emitted by setText, so a refill by the controller is
    // not taken for typing.
    connect(m_newWidthText, &QLineEdit::textEdited, this, [this] {
        if (!cancelled())
            m_controller->onNewWidthEdited(float(TpDialogControls::numberOf(m_newWidthText)));
    });
    connect(m_newHeightText, &QLineEdit::textEdited, this, [this] {
        if (!cancelled())
            m_controller->onNewHeightEdited(float(TpDialogControls::numberOf(m_newHeightText)));
    });
    // The callback returns true when the controller corrected the value, which brings the keyboard
    // back to the field. After a cancel it returns false without checking, so the focus is free to
    // leave.
    TpFieldRefocus::install(m_newWidthText, [this] {
        return !cancelled() && m_controller->onNewWidthChanged(float(TpDialogControls::numberOf(m_newWidthText)));
    });
    TpFieldRefocus::install(m_newHeightText, [this] {
        return !cancelled() && m_controller->onNewHeightChanged(float(TpDialogControls::numberOf(m_newHeightText)));
    });
}

TpCocoaCanvasSizeDialog::~TpCocoaCanvasSizeDialog() = default;

bool TpCocoaCanvasSizeDialog::doModal()
{
    // Fills the widgets through the controller's overrides, so the controller must already point
    // at this dialog. It comes before selectAll, which would otherwise select text about to be
    // replaced.
    m_controller->onInitDialog();
    m_newWidthText->setFocus();
    m_newWidthText->selectAll();
    return exec() != TpModalResult::kAbort;
}

bool TpCocoaCanvasSizeDialog::cancelled() const
{
    return m_controller->cancelled();
}

void TpCocoaCanvasSizeDialog::setCurrentSize(const qoString::IString& width, const qoString::IString& height,
                                             const qoString::IString& size)
{
    m_currentWidthText->setText(TpQt::asQString(width));
    m_currentHeightText->setText(TpQt::asQString(height));
    m_currentSizeText->setText(TpQt::asQString(size));
}

// The values arrive already converted to the given units; this only formats them and selects the
// matching entries. Each unit goes to both the text and the pop-up, so the two cannot disagree.
void TpCocoaCanvasSizeDialog::setNewSize(float width, TpCanvasSizeController::Unit widthUnit, float height,
                                         TpCanvasSizeController::Unit heightUnit)
{
    m_newWidthText->setText(TpQt::asQString(TpCanvasSizeController::formatField(width, widthUnit)));
    m_newWidthUnitPopUp->setCurrentIndex(TpCanvasSizeController::popUpIndex(widthUnit));
    m_newHeightText->setText(TpQt::asQString(TpCanvasSizeController::formatField(height, heightUnit)));
    m_newHeightUnitPopUp->setCurrentIndex(TpCanvasSizeController::popUpIndex(heightUnit));
}

void TpCocoaCanvasSizeDialog::getNewSize(float& width, TpCanvasSizeController::Unit& widthUnit, float& height,
                                         TpCanvasSizeController::Unit& heightUnit) const
{
    width = float(TpDialogControls::numberOf(m_newWidthText));
    widthUnit = TpCanvasSizeController::unitAtPopUpIndex(m_newWidthUnitPopUp->currentIndex());
    height = float(TpDialogControls::numberOf(m_newHeightText));
    heightUnit = TpCanvasSizeController::unitAtPopUpIndex(m_newHeightUnitPopUp->currentIndex());
}

void TpCocoaCanvasSizeDialog::setNewSizeText(const qoString::IString& size)
{
    m_newSizeText->setText(TpQt::asQString(size));
}

// Expects nine entries in reading order. A value outside 1 to 9 becomes 0, which keeps the index
// inside m_arrowImages and shows an empty icon.
void TpCocoaCanvasSizeDialog::setAnchorArrows(const TpCanvasSizeController::Arrow* arrows)
{
    for (int tag = 0; tag < 9; ++tag) {
        QAbstractButton* cell = m_anchorMatrix->button(tag);
        const int arrow = arrows[tag] >= 1 && arrows[tag] <= 9 ? int(arrows[tag]) : 0;
        cell->setProperty("arrow", arrow);
        cell->setIcon(m_arrowImages[arrow]);
    }
}

void TpCocoaCanvasSizeDialog::onUnitChanged(bool width, int index)
{
    QLineEdit* field = width ? m_newWidthText : m_newHeightText;
    // Focus moves before the unit changes, so that an entry left in the other field can still be
    // checked in the unit it was typed in.
    field->setFocus();
    if (cancelled())
        return;
    const TpCanvasSizeController::Unit unit = TpCanvasSizeController::unitAtPopUpIndex(index);
    if (width)
        m_controller->onNewWidthUnitChanged(unit);
    else
        m_controller->onNewHeightUnitChanged(unit);
}

// The dialog stays open while the controller reports a correction, so the user sees the corrected
// values and has to confirm again.
void TpCocoaCanvasSizeDialog::onOK()
{
    if (m_controller->onOKClicked())
        done(TpModalResult::kStop);
}

void TpCocoaCanvasSizeDialog::onCancel()
{
    // The controller hears of the cancel before the dialog ends, because closing can take the
    // focus from a field whose handler asks cancelled().
    m_controller->onCancelClicked();
    done(TpModalResult::kAbort);
}

// QDialog calls this for Escape. Its own version would end exec without telling the controller and
// with a result other than kAbort.
void TpCocoaCanvasSizeDialog::reject()
{
    onCancel();
}

void TpCocoaCanvasSizeDialog::closeEvent(QCloseEvent* event)
{
    // The event is refused so that onCancel alone ends the dialog, with kAbort as its result.
    event->ignore();
    onCancel();
}
