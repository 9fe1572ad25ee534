/*
 * Builds one window for three colour adjustments, with a slider and a number field for each item
 * of the controller's kind, beside a preview. User changes go to the controller's update; setRange
 * and setValue are the way back into the controls, and setValue blocks the slider's signal so that
 * the two directions do not feed each other. The contrast slider runs on a doubled scale below
 * zero, which setRange, setValue and onSliderChanged must treat alike. Place and size are restored
 * before the run and stored again as the user moves or resizes the window.
 */
#include "TpCocoaImageColorDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include "TpCocoaImageColorPreview.h"
#include "TpModalResult.h"
#include "TpModelessDialogManager.h"
#include "TpPreferences.h"
#include "TpQt.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

using Item = TpImageColorController::Item;

QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

struct Row
{
    Item item;
    const wchar_t* label;
    const char* name;
};

// The order here is the order of the lines in the window. The last column becomes part of the
// object names, so brightness gives m_brightnessSlider and m_brightnessText.
const Row kRows[] = {
    {TpImageColorController::kBrightness, L"Brightness:", "brightness"},
    {TpImageColorController::kContrast, L"Contrast:", "contrast"},
    {TpImageColorController::kHue, L"Hue:", "hue"},
    {TpImageColorController::kSaturation, L"Saturation:", "saturation"},
    {TpImageColorController::kLightness, L"Lightness:", "lightness"},
    {TpImageColorController::kCyanRed, L"Cyan - Red:", "cyanRed"},
    {TpImageColorController::kMagentaGreen, L"Magenta - Green:", "magentaGreen"},
    {TpImageColorController::kYellowBlue, L"Yellow - Blue:", "yellowBlue"},
};

// Relies on the order of the Item values: contrast ends the first group, hue to lightness form the
// second, and cyan to red starts the last.
bool ofKind(Item item, TpImageColorController::eColorAdjustType kind)
{
    switch (kind) {
    case TpImageColorController::kBrightnessContrast: return item <= TpImageColorController::kContrast;
    case TpImageColorController::kHueSaturationLightness:
        return item >= TpImageColorController::kHue && item <= TpImageColorController::kLightness;
    default: return item >= TpImageColorController::kCyanRed;
    }
}

// The painter's hand is on the canvas's other side: the dialog keeps clear of it.
bool leftHanded() { return *qoUserPreferenceBool::sCreate(TpPreferences::kLeftHanded, false, 0); }

// Offsets from the canvas view's corner, used when no stored place can be used.
const int kRightOfCanvas = 16;
const int kBelowCanvas = 188;
const QSize kPreviewSize(240, 240);

} // namespace

TpCocoaImageColorDialog::TpCocoaImageColorDialog(TpImageColorController& controller)
    : m_controller(controller),
      m_imageColorPreview(new TpCocoaImageColorPreview(controller, kPreviewSize, this)),
      m_isPreviewed(new QCheckBox(localized(L"Preview"), this)),
      m_applyHueToGray(new QCheckBox(localized(L"Apply Hue to Gray"), this)),
      m_showAllLayers(new QCheckBox(localized(L"Show All Layers"), this))
{
    // Indexed by the controller's kind, so the order must match that enumeration.
    static const wchar_t* const kTitles[] = {L"Brightness/Contrast", L"Hue/Saturation", L"Color Balance"};
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(kTitles[controller.kind()]));
    m_isPreviewed->setObjectName("m_isPreviewed");
    m_isPreviewed->setChecked(true);
    m_applyHueToGray->setObjectName("m_applyHueToGray");
    // Hidden for the other kinds but still created, so applyHueToGray can read it whatever the
    // kind.
    m_applyHueToGray->setVisible(controller.kind() == TpImageColorController::kColorBalance);
    m_showAllLayers->setObjectName("m_showAllLayers");
    m_showAllLayers->setChecked(true);
    // Connected after the boxes are checked above, so building the window does not ask for preview
    // updates.
    for (QCheckBox* box : {m_isPreviewed, m_applyHueToGray, m_showAllLayers})
        connect(box, &QCheckBox::toggled, this, [this] { m_imageColorPreview->updatePreview(); });

    auto* grid = new QGridLayout;
    int line = 0;
    for (const Row& row : kRows) {
        // Items of other kinds get no controls; the methods below test for null entries in
        // m_sliders and m_fields for that reason.
        if (!ofKind(row.item, controller.kind()))
            continue;
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("m_%1Slider").arg(row.name));
        slider->setMinimumWidth(200);
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("m_%1Text").arg(row.name));
        // Limits the text to whole numbers that toInt can read. It is not the item's own range,
        // which setRange gives to the slider alone.
        field->setValidator(new QIntValidator(-100000, 100000, field));
        field->setFixedWidth(56);
        grid->addWidget(new QLabel(localized(row.label), this), line, 0);
        grid->addWidget(slider, line, 1);
        grid->addWidget(field, line, 2);
        ++line;
        m_sliders[row.item] = slider;
        m_fields[row.item] = field;
        const Item item = row.item;
        connect(slider, &QSlider::valueChanged, this, [this, item](int position) { onSliderChanged(item, position); });
        connect(field, &QLineEdit::editingFinished, this,
                [this, item] { m_controller.update(item, m_fields[item]->text().toInt()); });
    }

    auto* reset = new QPushButton(localized(L"Reset"), this);
    reset->setObjectName("m_resetBtn");
    auto* apply = new QPushButton(localized(L"Apply"), this);
    apply->setObjectName("m_applyBtn");
    auto* cancel = new QPushButton(localized(L"Cancel"), this);
    cancel->setObjectName("m_cancelBtn");
    auto* ok = new QPushButton(localized(L"OK"), this);
    ok->setObjectName("m_OKBtn");
    // Without this a focused button would become the default and take Enter from OK.
    for (QPushButton* button : {reset, apply, cancel})
        button->setAutoDefault(false);
    ok->setDefault(true);
    connect(reset, &QPushButton::clicked, this, [this] { onReset(); });
    connect(apply, &QPushButton::clicked, this, [this] { onApply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });

    m_columns = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    m_columns->addWidget(m_imageColorPreview, 0, Qt::AlignTop);
    m_columns->addLayout(layout);
    // Must follow the adding of both columns, since it works by moving the preview behind the
    // other one.
    if (leftHanded())
        resetLayoutForLeftHand();
    layout->addLayout(grid);
    for (QCheckBox* box : {m_isPreviewed, m_applyHueToGray, m_showAllLayers})
        layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addWidget(apply);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

TpCocoaImageColorDialog::~TpCocoaImageColorDialog() = default;

bool TpCocoaImageColorDialog::doModal()
{
    m_controller.onInitDialog();
    positionDialog();
    // The keyboard goes from field to field, the first one first.
    QLineEdit* previous = nullptr;
    for (QLineEdit* field : m_fields) {
        // The fields of other kinds are null and are skipped, so the chain links only the ones on
        // show.
        if (!field)
            continue;
        if (previous)
            setTabOrder(previous, field);
        else
            field->setFocus();
        previous = field;
    }
    // The preview paints only while the window runs.
    m_imageColorPreview->setUpdatesEnabled(true);
    const int result = exec();
    m_imageColorPreview->setUpdatesEnabled(false);
    // onOK ends the run with kStop and onCancel with kAbort; formB turns that code into the
    // result.
    return TpModalResult::formB(result);
}

void TpCocoaImageColorDialog::positionDialog()
{
    TpModelessDialogManager& windows = TpModelessDialogManager::theOne();
    int x = 0, y = 0, width = 0, height = 0;
    windows.getImageColorEditorPosition(x, y);
    windows.getImageColorEditorSize(width, height);
    // Sized as it will show, with the window's frame where the platform
    // tells it before the window is shown.
    create();
    // The natural size comes first, so that a stored size can replace it and the left-handed
    // placement below can use the final width.
    adjustSize();
    if (width != TpModelessDialogManager::kDefaultPosition.x && width > 0 && height > 0)
        resize(width, height);
    // A place never stored, or one whose title bar no screen shows now.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    // The stored corner must lie in a screen's available area, which leaves out system bars.
    if (!screen || !screen->availableGeometry().contains(QPoint(x, y))) {
        float left = 0, top = 0;
        int viewWidth = 0;
        // Without a current view the corner counts as 0, 0, which puts a right-handed window at
        // 16, 188.
        if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController()) {
            view->topLeftCornerScreenCoords(left, top);
            viewWidth = view->width();
        }
        // Left-handed, the window's right edge ends 16 pixels inside the view's: with the view at
        // 100 and 1000 wide, a 500 wide window goes to 100 + 1000 - 16 - 500 = 584.
        x = leftHanded() ? int(left) + viewWidth - kRightOfCanvas - frameGeometry().width()
                         : int(left) + kRightOfCanvas;
        y = int(top) + kBelowCanvas;
    }
    move(x, y);
    // Set last, so that the moves and resizes made above are not stored as the user's.
    m_placed = true;
}

void TpCocoaImageColorDialog::resetLayoutForLeftHand()
{
    // The columns change sides; the sliders keep their direction.
    m_columns->removeWidget(m_imageColorPreview);
    // Adding it again puts it last in the row, to the right of the controls. Taking it out of the
    // layout did not delete it, as the dialog still owns it.
    m_columns->addWidget(m_imageColorPreview, 0, Qt::AlignTop);
}

void TpCocoaImageColorDialog::setRange(Item item, int low, int high)
{
    // A contrast range of -50 to 100 becomes -100 to 100 on the slider, which puts zero in the
    // middle.
    if (QSlider* slider = m_sliders[item])
        slider->setRange(item == TpImageColorController::kContrast ? low * 2 : low, high);
}

void TpCocoaImageColorDialog::setValue(Item item, int value)
{
    QSlider* slider = m_sliders[item];
    if (!slider)
        return;
    // Without the blocker the slider would report this as a change by the user and call the
    // controller's update again.
    const QSignalBlocker quiet(slider);
    // A contrast of -25 puts the slider at -50, while the field shows -25.
    slider->setValue(item == TpImageColorController::kContrast && value < 0 ? value * 2 : value);
    m_fields[item]->setText(QString::number(value));
    m_imageColorPreview->updatePreview();
}

// Read from the field because the slider may be on the doubled scale; an item without controls
// gives 0.
int TpCocoaImageColorDialog::getValue(Item item) const { return m_fields[item] ? m_fields[item]->text().toInt() : 0; }

bool TpCocoaImageColorDialog::inPreview() const { return m_isPreviewed->isChecked(); }

bool TpCocoaImageColorDialog::applyHueToGray() const { return m_applyHueToGray->isChecked(); }

bool TpCocoaImageColorDialog::showAllLayers() const { return m_showAllLayers->isChecked(); }

void TpCocoaImageColorDialog::onSliderChanged(Item item, int position)
{
    // The contrast slider's negative half counts twice.
    m_controller.update(item, item == TpImageColorController::kContrast && position < 0 ? position / 2 : position);
}

void TpCocoaImageColorDialog::onOK()
{
    // A field still being edited counts as ended.
    for (Item item = Item(0); item < TpImageColorController::kItemCount; item = Item(item + 1))
        if (m_fields[item] && m_fields[item]->hasFocus())
            m_controller.update(item, m_fields[item]->text().toInt());
    // When the controller returns false the window stays open.
    if (m_controller.onOK())
        done(TpModalResult::kStop);
}

void TpCocoaImageColorDialog::onCancel()
{
    m_controller.onCancel();
    done(TpModalResult::kAbort);
}

// Unlike onOK this does not end the run. The controller applies first, the preview then updates
// its current layer, and the last step is the same call that the Reset button makes.
void TpCocoaImageColorDialog::onApply()
{
    m_controller.onApply();
    m_imageColorPreview->updateCurrentLayer();
    m_controller.onReset();
}

void TpCocoaImageColorDialog::onReset() { m_controller.onReset(); }

// QDialog calls this for Escape. onCancel ends through done and not through reject, so the two do
// not call each other without end.
void TpCocoaImageColorDialog::reject() { onCancel(); }

void TpCocoaImageColorDialog::closeEvent(QCloseEvent* event)
{
    // The event is refused because done, called by onCancel, already hides the window and ends the
    // run.
    event->ignore();
    onCancel();
}

void TpCocoaImageColorDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Stores the frame's corner, the same point that move takes when the place is restored.
    if (m_placed && isVisible())
        TpModelessDialogManager::theOne().setImageColorEditorPosition(frameGeometry().x(), frameGeometry().y());
}

void TpCocoaImageColorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Stores the size without the frame, which is what resize expects later.
    if (m_placed && isVisible())
        TpModelessDialogManager::theOne().setImageColorEditorSize(width(), height());
}
