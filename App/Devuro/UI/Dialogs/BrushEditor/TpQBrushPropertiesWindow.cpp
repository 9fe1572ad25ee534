/*
 * Builds the brush properties window and keeps it in step with its controller. Rows, section
 * titles and selectors are created through the add methods and addressed later by slot, section or
 * item value; what the user does goes back to the controller, for the rows by way of their
 * delegate. Value changes do not draw previews directly but start single-shot timers that ask the
 * controller for an image. The basic and media pages trade one place, either in the first tab or
 * straight in the body. Capture mode is shared state that changes what the capture, import, export
 * and reset buttons do.
 */
#include "TpQBrushPropertiesWindow.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QDoubleSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QScreen>
#include <QWindow>

#include "TpBrushManager.h"
#include "TpCustomBrushIconWidget.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushParameterWidget.h"
#include "TpQClickableLabel.h"
#include "TpQClickableSectionTitle.h"
#include "TpQComboBox.h"
#include "TpQDragButton.h"
#include "TpQDragFrame.h"
#include "TpQHUDText.h"
#include "TpQTabWidget.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"
#include "qoAlertMessage.h"
#include "qoResourceManager.h"

namespace {

// The widest brush-type text seen in this run, in widths of "X".
int sWidestBrushType = 0;

constexpr int kNameEditWidth = 218;
// The stroke preview keeps its height: it is drawn at its label's size.
constexpr int kStrokePreviewHeight = 60;
constexpr int kStampPreviewSide = 100;
constexpr int kButtonWidth = 152;
constexpr int kMaxComboItems = 30;
// Size rows turn their curve on from this maximum.
constexpr float kNonLinearFrom = 500;

// The manager's default position doubles as the mark for "nothing stored yet". The constructor
// puts the stored size through the same test.
bool isNeverPlaced(int x, int y)
{
    return x == TpModelessDialogManager::kDefaultPosition.x && y == TpModelessDialogManager::kDefaultPosition.y;
}

// Untranslated keys, kept as each tab's What's This text and stored as the active tab's name, so
// the stored choice survives a change of language. Their order must match the order in which the
// tabs are added.
const wchar_t* const kTabNames[] = {L"basic", L"advanced"};

// Gives -1 for a missing combo, for an index out of range, which includes the -1 of an empty
// combo, and for an item without an integer, such as a separator. Callers can therefore treat a
// negative result as "no choice".
int comboValue(const TpQComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return -1;
    bool ok = false;
    const int value = combo->itemData(index).toInt(&ok);
    return ok ? value : -1;
}

// A value that is not in the list leaves the current choice as it was.
void selectValue(TpQComboBox* combo, int value)
{
    if (!combo)
        return;
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// The creator keeps a reference to the controller, not a copy, so the controller must live as long
// as a window can still be created. The view is set before the window is handed out, so the
// controller can already reach it by then.
void TpQBrushPropertiesWindow::registerCreator(TpQBrushEditorDialogController& controller)
{
    TpQWindowMgr::instance()->registerCreator(TpQWindowMgr::kBrushEditorDialog, [&controller]() -> TpQWindow* {
        auto* window = new TpQBrushPropertiesWindow(controller);
        controller.setView(window);
        return window;
    });
}

TpQBrushPropertiesWindow::TpQBrushPropertiesWindow(TpQBrushEditorDialogController& controller)
    : m_controller(controller), m_mainWindowWait(new TpQMainWindowWait(this))
{
    setController(&controller);
    setResizable(false, true);
    TpQVerticalResizableWindow::init();
    setFixedWidth(kWidth);
    buildWidgets();

    int w = 0, h = 0;
    TpModelessDialogManager::theOne().getBrushEditorSize(w, h);
    // Of the stored size only the height is used; the width is fixed, whatever was saved.
    if (isNeverPlaced(w, h))
        resize(kWidth, kDefaultHeight);
    else
        resize(kWidth, h);

    // The stored tab is selected before currentChanged is connected. The other way round,
    // restoring the tab would run tabCurrentIndexChanged and write the name straight back to the
    // manager.
    setTabCurrentIndex();
    setTitle(L"Brush Properties");
    updateTitle();
    setWindowTitle(TpQt::asQString(localized(L"Brush Properties")));
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &TpQBrushPropertiesWindow::tabCurrentIndexChanged);

    // The filter sees the label's resize events, which call for a stroke preview of the new size.
    m_brushPreviewLabel->installEventFilter(this);

    // Single shot, so one start gives one drawing or one hiding, and a timer that has fired counts
    // as inactive for the schedule methods.
    for (QTimer* timer : {&m_brushPreviewTimer, &m_stampPreviewTimer, &m_hudTimer})
        timer->setSingleShot(true);
    m_brushPreviewTimer.setInterval(kPreviewDelay);
    m_stampPreviewTimer.setInterval(kPreviewDelay);
    m_hudTimer.setInterval(kHudDuration);
    connect(&m_brushPreviewTimer, &QTimer::timeout, this, &TpQBrushPropertiesWindow::updateBrushPreview);
    connect(&m_stampPreviewTimer, &QTimer::timeout, this, &TpQBrushPropertiesWindow::updateStampPreview);
    connect(&m_hudTimer, &QTimer::timeout, this, &TpQBrushPropertiesWindow::delayHideHUD);
}

TpQBrushPropertiesWindow::~TpQBrushPropertiesWindow()
{
    // A show that still waits for the main window holds a pointer to this window, so it is dropped
    // before anything else goes.
    m_mainWindowWait->cancel();
    // The picker, a child, hides as it goes, after this window's part.
    if (m_customIconWidget)
        disconnect(m_customIconWidget, nullptr, this, nullptr);
    // The controller outlives the window: it must not reach it afterwards.
    if (m_controller.view() == this)
        m_controller.setView(nullptr);
}

// Without a resource manager the key itself is the text, so labels stay readable, in the wording
// of the key.
qoString::IString TpQBrushPropertiesWindow::localized(const qoString::IString& key) const
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    return resources ? resources->localizedString(key) : key;
}

// ---- construction ---------------------------------------------------------------------

QScrollArea* TpQBrushPropertiesWindow::makePage(QWidget* content, const char* name)
{
    auto* area = new QScrollArea();
    if (name)
        area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the content follow the width and height of the viewport. The size policy set on the
    // content below relies on it.
    area->setWidgetResizable(true);
    // The content takes the page's visible width, never its own wider hint
    // (a long section title's): the page does not scroll across, so
    // whatever stood out at the right, the rows' spin boxes first, would be
    // cut.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The area takes ownership of the content. The area itself has no parent yet; the caller has
    // to put it in a layout or give it one.
    area->setWidget(content);
    return area;
}

// Stacks the stroke preview, the body and the button bar. Inside the body the header is item 0 and
// the tabs, or a page shown without tabs, follow at item 1; the two view methods insert at that
// index, so nothing may be put in between. Section titles, rows and selectors are not made here
// but added afterwards.
void TpQBrushPropertiesWindow::buildWidgets()
{
    QWidget* content = contentContainer();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_brushPreviewLabel = new QLabel(content);
    m_brushPreviewLabel->setObjectName(QStringLiteral("brushPreviewLabel"));
    m_brushPreviewLabel->setAlignment(Qt::AlignCenter);
    m_brushPreviewLabel->setScaledContents(false);
    m_brushPreviewLabel->setFixedHeight(kStrokePreviewHeight);
    column->addWidget(m_brushPreviewLabel);

    auto* body = new QFrame(content);
    body->setObjectName(QStringLiteral("bodyWidget"));
    body->setMinimumSize(0, 0);
    body->setAutoFillBackground(true);
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    // The stretch gives the body the spare height, so making the window taller lengthens the pages
    // and not the preview or the buttons.
    column->addWidget(body, 1);

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("brushTitleWidget"));
    header->setAutoFillBackground(true);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setAlignment(Qt::AlignCenter);
    m_iconLabel = new TpQClickableLabel(header);
    m_iconLabel->setObjectName(QStringLiteral("brushIconLabel"));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setFrameShape(QFrame::Panel);
    m_iconLabel->setFrameShadow(QFrame::Sunken);
    m_iconLabel->setScaledContents(false);
    m_iconLabel->setDropdownEnabled(true);
    connect(m_iconLabel, &TpQClickableLabel::clicked, this, &TpQBrushPropertiesWindow::editButtonClicked);
    headerLayout->addWidget(m_iconLabel);
    auto* nameColumn = new QWidget(header);
    nameColumn->setObjectName(QStringLiteral("brushTypeLayoutWidget"));
    m_nameColumnLayout = new QVBoxLayout(nameColumn);
    m_nameColumnLayout->setAlignment(Qt::AlignCenter);
    m_nameColumnLayout->setContentsMargins(0, 0, 0, 0);
    m_nameColumnLayout->setSpacing(2);
    m_nameEdit = new QLineEdit(nameColumn);
    m_nameEdit->setObjectName(QStringLiteral("brushNameLabel"));
    // The field takes the focus by a click but not by the Tab key, so moving through the window
    // with the keyboard does not start a change of name.
    m_nameEdit->setFocusPolicy(Qt::ClickFocus);
    m_nameEdit->setFixedWidth(kNameEditWidth);
    // Return only gives the focus back; the name is taken when the edit ends.
    connect(m_nameEdit, &QLineEdit::returnPressed, m_nameEdit, [this] { m_nameEdit->clearFocus(); });
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &TpQBrushPropertiesWindow::onBrushNameEdited);
    m_nameColumnLayout->addWidget(m_nameEdit);
    headerLayout->addWidget(nameColumn);
    m_bodyLayout->addWidget(header);

    auto* mediaContent = new QWidget();
    m_mediaLayout = new QVBoxLayout(mediaContent);
    m_mediaLayout->setAlignment(Qt::AlignTop);
    m_mediaLayout->setContentsMargins(0, 0, 0, 0);
    m_mediaLayout->setSpacing(0);
    m_mediaScrollArea = makePage(mediaContent, nullptr);
    // The page is in no layout until showStandardMediaView places it. As a child of the body it
    // has an owner meanwhile, and hidden it does not lie over the header.
    m_mediaScrollArea->setParent(body);
    m_mediaScrollArea->hide();

    m_tabWidget = new TpQTabWidget(body);
    m_tabWidget->setObjectName(QStringLiteral("propertyTabWidget"));
    m_tabWidget->tabBar()->setObjectName(QStringLiteral("propertyTabBar"));
    m_tabWidget->tabBar()->setFixedWidth(kRowWidth);

    auto* basicContent = new QWidget();
    m_basicLayout = new QVBoxLayout(basicContent);
    m_basicLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_basicLayout->setContentsMargins(0, 0, 0, 0);
    m_basicLayout->setSpacing(0);
    m_basicScrollArea = makePage(basicContent, "basicTabScrollArea");
    m_basicTab = new QWidget();
    m_basicTabLayout = new QVBoxLayout(m_basicTab);
    m_basicTabLayout->setContentsMargins(0, 0, 0, 0);
    m_basicTabLayout->setSpacing(0);
    m_basicTabLayout->addWidget(m_basicScrollArea);

    auto* advancedContent = new QWidget();
    advancedContent->setObjectName(QStringLiteral("advTabScrollAreaWidget"));
    m_advancedLayout = new QVBoxLayout(advancedContent);
    m_advancedLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_advancedLayout->setContentsMargins(0, 0, 0, 0);
    m_advancedLayout->setSpacing(0);
    m_advancedScrollArea = makePage(advancedContent, "advTabScrollArea");
    m_advancedTab = new QWidget();
    m_advancedTabLayout = new QVBoxLayout(m_advancedTab);
    m_advancedTabLayout->setContentsMargins(0, 0, 0, 0);
    m_advancedTabLayout->setSpacing(0);
    m_advancedTabLayout->addWidget(m_advancedScrollArea);

    // Basic must come first and Advanced second, as the loop below gives the stored names out by
    // index.
    m_tabWidget->addTab(m_basicTab, TpQt::asQString(localized(L"Basic")));
    m_tabWidget->addTab(m_advancedTab, TpQt::asQString(localized(L"Advanced")));
    for (int tab = 0; tab < 2; ++tab)
        m_tabWidget->setTabWhatsThis(tab, QString::fromWCharArray(kTabNames[tab]));
    m_bodyLayout->addWidget(m_tabWidget, 1);

    auto* bottom = new QWidget(content);
    bottom->setAutoFillBackground(true);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    m_resetButton = new QPushButton(TpQt::asQString(localized(L"Reset")), bottom);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_resetButton->setMinimumWidth(kButtonWidth);
    connect(m_resetButton, &QPushButton::clicked, this, &TpQBrushPropertiesWindow::resetButtonClicked);
    m_exportButton = new QPushButton(TpQt::asQString(localized(L"Export")), bottom);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setMaximumWidth(kButtonWidth);
    connect(m_exportButton, &QPushButton::clicked, this, &TpQBrushPropertiesWindow::exportButtonClicked);
    bottomLayout->addWidget(m_resetButton);
    bottomLayout->addWidget(m_exportButton);
    column->addWidget(bottom);
}

// The event filter keeps the mouse wheel from changing the choice when the user only wants to
// scroll the page past the combo.
TpQComboBox* TpQBrushPropertiesWindow::makeCombo(QWidget* parent, const char* name)
{
    auto* combo = new TpQComboBox(parent, 8, 20, 8, 18);
    combo->setObjectName(QString::fromLatin1(name));
    combo->installEventFilter(this);
    return combo;
}

// The controller is the delegate of the rows made here, and the id is what it gets back with a
// change: the parameter id for basic and advanced rows, the slot for media rows. The row has no
// parent until the caller adds it to a page's layout.
TpQBrushParameterWidget* TpQBrushPropertiesWindow::makeRow(int id, bool nonLinear, const char* name)
{
    auto* row = new TpQBrushParameterWidget(id, &m_controller, nonLinear);
    if (name)
        row->setObjectName(QString::fromLatin1(name));
    // As wide as its page shows it, at most a full row: the tabs' frame and
    // a page's scroll bar take from the window's width, and a row cut at the
    // right would lose its spin box's arrows.
    row->setMinimumWidth(0);
    row->setMaximumWidth(kRowWidth);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->installEventFilter(this);
    return row;
}

// The edges are inclusive, as QRect counts them: a frame that starts at 100 and is 300 wide has
// its right edge at 399, not 400. The base call is qualified because this overload hides the one
// without arguments.
void TpQBrushPropertiesWindow::frameGeometry(int& left, int& top, int& right, int& bottom) const
{
    const QRect frame = QWidget::frameGeometry();
    left = frame.left();
    top = frame.top();
    right = frame.right();
    bottom = frame.bottom();
}

// Gives false and moves nothing until the window is realized, so the caller has to ask again
// later. The first time the window goes to a fixed offset from the main window, afterwards to the
// stored place.
bool TpQBrushPropertiesWindow::positionWindow()
{
    if (!TpQWindow::realized())
        return false;
    int x = 0, y = 0;
    TpModelessDialogManager::theOne().getBrushEditorPosition(x, y);
    if (isNeverPlaced(x, y)) {
        const QPoint main = TpQWindow::getMainWindowTopLeftScreenPos();
        move(main.x() + kDefaultOffsetX, main.y() + kDefaultOffsetY);
    } else {
        move(x, y);
    }
    // Comes after the move, so the base class works from the place just chosen.
    TpQWindow::positionWindow();
    return true;
}

void TpQBrushPropertiesWindow::showWindow()
{
    // The show may come later than this call, when the main window is up. Until then hiding,
    // closing or destroying this window cancels it.
    m_mainWindowWait->showWhenMainWindowIsUp([this] { show(); });
}

void TpQBrushPropertiesWindow::hideWindow()
{
    // Without the cancel, a window hidden while its show was still waiting would appear after all.
    m_mainWindowWait->cancel();
    hide();
}

void TpQBrushPropertiesWindow::closeWindow()
{
    m_mainWindowWait->cancel();
    close();
}

void TpQBrushPropertiesWindow::showEvent(QShowEvent* event)
{
    TpQVerticalResizableWindow::showEvent(event);
    // The native window exists only now.
    if (!m_screenConnected && windowHandle()) {
        // Another screen may have another pixel ratio, and the stroke preview is drawn in device
        // pixels, so it has to be made anew. The flag keeps later shows from connecting a second
        // time, which would run the handler twice.
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen*) { scheduleBrushPreviewUpdate(); });
        m_screenConnected = true;
    }
}

void TpQBrushPropertiesWindow::closeEvent(QCloseEvent* event)
{
    // Goes straight to QWidget, so a closeEvent of a class in between does not run.
    QWidget::closeEvent(event);
}

void TpQBrushPropertiesWindow::showExportButton(bool shown)
{
    m_exportButton->setVisible(shown);
}

void TpQBrushPropertiesWindow::enableEditButton(bool enabled)
{
    // The brush icon itself is the edit button: a click on it opens the icon picker.
    m_iconLabel->setClickEnabled(enabled);
}

// ---- rows -----------------------------------------------------------------------------

TpQBrushParameterWidget* TpQBrushPropertiesWindow::basicRow(int slot) const
{
    // A slot out of range and a slot whose row has not been built both give null, so the setters
    // that use this can simply skip a missing row.
    return slot >= 0 && slot < kBasicSlots ? m_basicRows[size_t(slot)] : nullptr;
}

TpQBrushParameterWidget* TpQBrushPropertiesWindow::advancedRow(int slot) const
{
    return slot >= 0 && slot < kAdvancedSlots ? m_advancedRows[size_t(slot)] : nullptr;
}

TpQClickableSectionTitle* TpQBrushPropertiesWindow::sectionTitle(int section) const
{
    return section >= 0 && section < kSections ? m_sectionTitles[size_t(section)] : nullptr;
}

// Sets how a row's stored value is shown. The fourth and fifth arguments of the range are the
// decimals and the display scale: percent uses 0 and 100, so a stored 0.25 reads as 25%, while
// degrees and plain numbers take their scale from the parameter. A format not listed leaves the
// row as it is, its slider curve included.
void TpQBrushPropertiesWindow::setParamWidgetRange(TpQBrushParameterWidget* row, const Param& p, bool sizeRow)
{
    if (!row)
        return;
    const qoString::IString none;
    switch (p.m_formatStyle) {
    case BrushPreset::kFormatPercent:
        row->setValueRange(p.m_min, p.m_max, p.m_step, 0, 100, none, qoString::IString(L"%"));
        break;
    case BrushPreset::kFormatDegrees:
        row->setValueRange(p.m_min, p.m_max, p.m_step, 0, float(p.m_scale), none, qoString::IString(L"\u00b0"));
        break;
    case BrushPreset::kFormatNumber:
        row->setValueRange(p.m_min, p.m_max, p.m_step, p.m_decimals, float(p.m_scale), none, none);
        break;
    default:
        return;
    }
    // Decided again with each new range, which overrides what makeRow was given: a maximum of 500
    // turns the curve on, 499 turns it off.
    if (sizeRow)
        row->setNonliear(p.m_max >= kNonLinearFrom);
}

void TpQBrushPropertiesWindow::addBasicParamWidget(const Param& p)
{
    // The slot comes from the parameter and indexes a fixed table, so one outside the table is
    // dropped without a row.
    if (p.m_index < 0 || p.m_index >= kBasicSlots)
        return;
    const size_t slot = size_t(p.m_index);
    // A slot in use gets a new row in place of the old one. The advanced page does the opposite
    // and keeps the row it has.
    if (m_basicRows[slot])
        removeRow(m_basicRows[slot], m_basicLayout);
    TpQBrushParameterWidget* row = makeRow(p.m_id, slot == 0, slot == 0 ? "basicSizeWidget" : nullptr);
    m_basicRows[slot] = row;
    m_basicRowsById.insert(p.m_id, row);
    connect(row, &TpQDragFrame::dragToScroll, this, &TpQBrushPropertiesWindow::onDragToScrollBasic);
    // The row goes to the end of the page, so the rows stand in the order of the calls and not of
    // their slots.
    m_basicLayout->addWidget(row);
    // A label marked as localized is used as it stands; any other is a key and is looked up first.
    row->setText(p.m_labelLocalized ? p.m_label : localized(p.m_label));
    // The range goes in before the value, so that the value is not set against the limits of a row
    // without a range.
    setParamWidgetRange(row, p, slot == 0);
    row->setValue(p.m_value);
}

void TpQBrushPropertiesWindow::addAdvancedParamWidget(const Param& p, int section)
{
    // A slot already filled keeps its row, so asking for the same parameter again neither doubles
    // the row nor lists it twice in its section.
    if (p.m_index < 0 || p.m_index >= kAdvancedSlots || m_advancedRows[size_t(p.m_index)])
        return;
    const int slot = p.m_index;
    // Slots 1 and 2 are the maximum and minimum size, the rows that setMaxSizeRange and
    // setMinSizeRange reach later.
    const bool sizeRow = slot == 1 || slot == 2;
    TpQBrushParameterWidget* row = makeRow(p.m_id, sizeRow, slot == 9 ? "slantWidget" : nullptr);
    m_advancedRows[size_t(slot)] = row;
    connect(row, &TpQDragFrame::dragToScroll, this, &TpQBrushPropertiesWindow::onDragToScroll);
    m_advancedLayout->addWidget(row);
    // Registers the row with its section, so that hideSection and showSection cover it. A row left
    // out would stay visible under a folded title.
    addToSection(section, row);
    row->setText(p.m_labelLocalized ? p.m_label : localized(p.m_label));
    if (slot == 0)
        row->addLabel(localized(L"Sharp"));
    setParamWidgetRange(row, p, sizeRow);
    row->setValue(p.m_value);
}

TpQBrushParameterWidget* TpQBrushPropertiesWindow::addMetaParamWidget(int slot)
{
    // The row is made at the first request and reused afterwards, so this can be called for each
    // new range. Media rows live in a map, which is why their slots have no upper limit here.
    if (TpQBrushParameterWidget* row = m_metaRows.value(slot))
        return row;
    TpQBrushParameterWidget* row = makeRow(slot, slot == 0, slot == 0 ? "metaSizeWidget" : nullptr);
    // The media page holds the row: its drags scroll that page.
    connect(row, &TpQDragFrame::dragToScroll, this, &TpQBrushPropertiesWindow::onDragToScrollMedia);
    m_mediaLayout->addWidget(row);
    m_metaRows.insert(slot, row);
    return row;
}

void TpQBrushPropertiesWindow::setMetaParamRange(const Param& p)
{
    // Creates the row when needed. The text and value setters skip a missing row, so for a new
    // slot the range has to be set before them.
    setParamWidgetRange(addMetaParamWidget(p.m_index), p, p.m_index == 0);
}

void TpQBrushPropertiesWindow::setMetaParamText(int slot, const qoString::IString& label, bool literal)
{
    if (TpQBrushParameterWidget* row = m_metaRows.value(slot))
        row->setText(literal ? label : localized(label));
}

void TpQBrushPropertiesWindow::setMetaParamValue(int slot, float value)
{
    if (TpQBrushParameterWidget* row = m_metaRows.value(slot)) {
        row->setValue(value);
        // The basic and advanced setters do not ask for a new stroke preview; this one does.
        scheduleBrushPreviewUpdate();
    }
}

void TpQBrushPropertiesWindow::setBasicParamValue(int slot, float value)
{
    if (TpQBrushParameterWidget* row = basicRow(slot))
        row->setValue(value);
}

void TpQBrushPropertiesWindow::setAdvancedParamValue(int slot, float value)
{
    if (TpQBrushParameterWidget* row = advancedRow(slot))
        row->setValue(value);
}

// The first argument is not used. The parameter built here only carries the range to the shared
// method; its label and value are not read. As a size row, the row also gets its slider curve
// chosen anew from the new maximum.
void TpQBrushPropertiesWindow::setMaxSizeRange(int, float low, float high, float step)
{
    Param p;
    p.setRangeStep(low, high, step, BrushPreset::kFormatNumber, 1, 1);
    setParamWidgetRange(advancedRow(1), p, true);
}

void TpQBrushPropertiesWindow::setMinSizeRange(int, float low, float high, float step)
{
    Param p;
    p.setRangeStep(low, high, step, BrushPreset::kFormatNumber, 1, 1);
    setParamWidgetRange(advancedRow(2), p, true);
}

// The row is deleted at once and not through deleteLater, so this must not run from a signal of
// that same row. The caller has to clear its own pointer to the row.
void TpQBrushPropertiesWindow::removeRow(TpQBrushParameterWidget* row, QVBoxLayout* layout)
{
    layout->removeWidget(row);
    row->setParent(nullptr);
    delete row;
}

void TpQBrushPropertiesWindow::removeAllBasicParams()
{
    // The loop takes the table entries by reference, so that setting null clears the table itself
    // and basicRow stops handing out deleted rows.
    for (TpQBrushParameterWidget*& row : m_basicRows) {
        if (row)
            removeRow(row, m_basicLayout);
        row = nullptr;
    }
    m_basicRowsById.clear();
}

// Removes the media rows alone, whatever the name suggests. The basic rows have their own method,
// and the advanced rows stay.
void TpQBrushPropertiesWindow::removeAllParams()
{
    for (TpQBrushParameterWidget* row : m_metaRows)
        removeRow(row, m_mediaLayout);
    m_metaRows.clear();
}

// ---- sections and special widgets -----------------------------------------------------

void TpQBrushPropertiesWindow::addToSection(int section, QWidget* widget)
{
    // Nothing here takes a widget out of its section again, so a widget listed must live as long
    // as the window.
    m_sectionWidgets[section].push_back(widget);
}

// The title is shown as given, without the lookup that row labels get. It is added at the end of
// the advanced page, so it has to come before the widgets of its section. A second title for the
// same section is ignored.
void TpQBrushPropertiesWindow::addSectionTitle(int section, const qoString::IString& title)
{
    if (section < 0 || section >= kSections || m_sectionTitles[size_t(section)])
        return;
    auto* t = new TpQClickableSectionTitle(section);
    t->setTitleName(TpQt::asQString(title));
    t->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    connect(t, &TpQClickableSectionTitle::sectionTitleClicked, this, &TpQBrushPropertiesWindow::sectionTitleClicked);
    m_sectionTitles[size_t(section)] = t;
    m_advancedLayout->addWidget(t);
}

// Works with either half missing: a section without a title still hides its widgets, and one
// without widgets still turns its title.
void TpQBrushPropertiesWindow::hideSection(int section)
{
    if (TpQClickableSectionTitle* t = sectionTitle(section))
        t->showSection(false);
    for (QWidget* w : m_sectionWidgets.value(section))
        w->hide();
}

void TpQBrushPropertiesWindow::showSection(int section)
{
    if (TpQClickableSectionTitle* t = sectionTitle(section))
        t->showSection(true);
    if (!m_sectionWidgets.contains(section))
        return;
    for (QWidget* w : m_sectionWidgets.value(section))
        w->show();
    // The loop above shows everything in the section, rows that were switched off included, so
    // those are hidden again here. The check runs for whatever section is opened; for a row in
    // another section it merely hides what is switched off anyway.
    const std::pair<int, bool> opacityRows[] = {
        {3, m_maxOpacityRowEnabled}, {4, m_minOpacityRowEnabled}, {15, m_opacityJitterRowEnabled}};
    for (const auto& [slot, enabled] : opacityRows)
        if (TpQBrushParameterWidget* row = advancedRow(slot); row && !enabled)
            row->hide();
}

// Keeps two conditions apart: whether a row is wanted, held in its flag, and whether its section
// is open, asked of the controller. Switched on while section 4 is folded, slot 15 gets its flag
// but stays hidden until showSection(4) finds the flag set. A missing row leaves its flag
// unchanged, so the rows must exist before this is called.
void TpQBrushPropertiesWindow::enableStrokeOpacityWidget(bool on)
{
    const struct { int slot; bool* flag; int section; } rows[] = {
        {3, &m_maxOpacityRowEnabled, 1}, {4, &m_minOpacityRowEnabled, 1}, {15, &m_opacityJitterRowEnabled, 4}};
    for (const auto& r : rows) {
        TpQBrushParameterWidget* row = advancedRow(r.slot);
        if (!row)
            continue;
        *r.flag = on;
        row->setVisible(on && m_controller.isSectionVisible(r.section));
    }
}

// Makes the stamp preview with the import and capture buttons beside it, once. Until then the
// stamp label and the capture button are null, which the methods that use them test for.
void TpQBrushPropertiesWindow::addTextureWidget(int section)
{
    if (m_textureBlock)
        return;
    m_textureBlock = new TpQDragFrame();
    auto* row = new QHBoxLayout(m_textureBlock);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_stampPreviewLabel = new QLabel(m_textureBlock);
    m_stampPreviewLabel->setObjectName(QStringLiteral("stampPreviewLabel"));
    m_stampPreviewLabel->setFixedSize(kStampPreviewSide, kStampPreviewSide);
    m_stampPreviewLabel->setFrameShape(QFrame::Panel);
    m_stampPreviewLabel->setFrameShadow(QFrame::Sunken);
    m_stampPreviewLabel->setScaledContents(false);
    row->addWidget(m_stampPreviewLabel);
    auto* buttons = new TpQDragFrame(m_textureBlock);
    buttons->setObjectName(QStringLiteral("textureButtonWidgetBackground"));
    auto* stack = new QVBoxLayout(buttons);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_importButton = new TpQDragButton(buttons);
    m_importButton->setObjectName(QStringLiteral("importButton"));
    m_importButton->setText(TpQt::asQString(localized(L"Import")));
    m_captureButton = new TpQDragButton(buttons);
    m_captureButton->setObjectName(QStringLiteral("captureButton"));
    m_captureButton->setText(TpQt::asQString(localized(L"Capture")));
    stack->addWidget(m_importButton);
    stack->addWidget(m_captureButton);
    row->addWidget(buttons);
    // Frames and buttons report drags separately, so each is connected; otherwise a drag that
    // starts on one of them would not scroll the page.
    for (QObject* dragger : {static_cast<QObject*>(m_textureBlock), static_cast<QObject*>(buttons)})
        connect(static_cast<TpQDragFrame*>(dragger), &TpQDragFrame::dragToScroll, this,
                &TpQBrushPropertiesWindow::onDragToScroll);
    for (TpQDragButton* b : {m_importButton, m_captureButton})
        connect(b, &TpQDragButton::dragToScroll, this, &TpQBrushPropertiesWindow::onDragToScroll);
    connect(m_importButton, &TpQDragButton::clicked, this, &TpQBrushPropertiesWindow::importButtonClicked);
    connect(m_captureButton, &TpQDragButton::clicked, this, &TpQBrushPropertiesWindow::captureButtonClicked);
    m_advancedLayout->addWidget(m_textureBlock);
    addToSection(section, m_textureBlock);
}

// Makes an empty selector; its choices come through addTiltOption, which does nothing before this
// has run. The whole frame, label included, belongs to the section and folds with it.
void TpQBrushPropertiesWindow::addTiltSelector(int section)
{
    if (m_tiltCombo)
        return;
    auto* frame = new TpQDragFrame();
    frame->setObjectName(QStringLiteral("tiltSelectorWidgetBackground"));
    auto* column = new QVBoxLayout(frame);
    auto* label = new QLabel(TpQt::asQString(localized(L"Rotation Dynamics")), frame);
    label->setObjectName(QStringLiteral("tiltSelectorLabel"));
    column->addWidget(label);
    auto* row = new QHBoxLayout();
    row->addSpacing(10);
    m_tiltCombo = makeCombo(frame, "tiltSelectorWidget");
    row->addWidget(m_tiltCombo, 1, Qt::AlignLeft);
    column->addLayout(row);
    connect(frame, &TpQDragFrame::dragToScroll, this, &TpQBrushPropertiesWindow::onDragToScroll);
    connect(m_tiltCombo, &TpQComboBox::itemActivated, this, &TpQBrushPropertiesWindow::onTiltSelectorChanged);
    m_advancedLayout->addWidget(frame);
    addToSection(section, frame);
}

// Like the tilt selector, it starts empty and is made once; addCaptureType fills it.
void TpQBrushPropertiesWindow::addCaptureTypeWidget(int section)
{
    if (m_captureTypeCombo)
        return;
    auto* frame = new TpQDragFrame();
    frame->setObjectName(QStringLiteral("captureTypeWidgetBackground"));
    auto* row = new QHBoxLayout(frame);
    row->addSpacing(10);
    m_captureTypeCombo = makeCombo(frame, "captureTypeWidget");
    row->addWidget(m_captureTypeCombo, 1, Qt::AlignLeft | Qt::AlignHCenter);
    connect(frame, &TpQDragFrame::dragToScroll, this, &TpQBrushPropertiesWindow::onDragToScroll);
    connect(m_captureTypeCombo, &TpQComboBox::itemActivated, this, &TpQBrushPropertiesWindow::onCaptureTypeChanged);
    m_advancedLayout->addWidget(frame);
    addToSection(section, frame);
}

// The type selector sits in the header below the name and belongs to no section, so folding does
// not touch it. The two view methods show or hide it instead.
void TpQBrushPropertiesWindow::addBrushTypeWidget()
{
    if (m_brushTypeWidget)
        return;
    m_brushTypeWidget = new QWidget();
    m_brushTypeWidget->setObjectName(QStringLiteral("brushTypeWidget"));
    auto* row = new QHBoxLayout(m_brushTypeWidget);
    row->setAlignment(Qt::AlignVCenter);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* label = new QLabel(TpQt::asQString(localized(L"Type")) + QStringLiteral(": "), m_brushTypeWidget);
    label->setObjectName(QStringLiteral("brushTypeLabel"));
    label->setAlignment(Qt::AlignVCenter);
    row->addWidget(label);
    m_brushTypeCombo = makeCombo(m_brushTypeWidget, "brushTypeComboBox");
    m_brushTypeCombo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_brushTypeCombo->setMaxVisibleItems(kMaxComboItems);
    row->addWidget(m_brushTypeCombo);
    connect(m_brushTypeCombo, &TpQComboBox::itemActivated, this,
            &TpQBrushPropertiesWindow::onBrushTypeWidgetChanged);
    m_nameColumnLayout->addWidget(m_brushTypeWidget);
}

void TpQBrushPropertiesWindow::addTiltOption(const qoString::IString& label, int option)
{
    // A value already listed is not added again, so the options can be sent repeatedly; the first
    // label stays.
    if (m_tiltCombo && m_tiltCombo->findData(option) < 0)
        m_tiltCombo->addItem(TpQt::asQString(label), option);
}

void TpQBrushPropertiesWindow::addCaptureType(const qoString::IString& label, int type)
{
    if (m_captureTypeCombo && m_captureTypeCombo->findData(type) < 0)
        m_captureTypeCombo->addItem(TpQt::asQString(label), type);
}

void TpQBrushPropertiesWindow::addBrushType(const qoString::IString& label, int type)
{
    if (!m_brushTypeCombo)
        return;
    const QString text = TpQt::asQString(label);
    m_brushTypeCombo->addItem(text, type);
    QFont font = m_brushTypeCombo->font();
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    // Measures the text in widths of "X", rounded up: 73 pixels with an X of 7 make 11, and the
    // combo is asked for room for 16. The lower limit of 1 avoids a division by zero for a font
    // that reports no width.
    const int x = std::max(1, metrics.horizontalAdvance(QLatin1Char('X')));
    const int length = int(std::ceil(double(metrics.horizontalAdvance(text)) / x));
    if (length > sWidestBrushType) {
        sWidestBrushType = length;
        m_brushTypeCombo->setMinimumContentsLength(length + 5);
    }
}

void TpQBrushPropertiesWindow::addBrushTypeSeparator()
{
    // A separator carries no value, so comboValue gives -1 for it and the change handler passes it
    // over.
    if (m_brushTypeCombo)
        m_brushTypeCombo->insertSeparator(m_brushTypeCombo->count());
}

void TpQBrushPropertiesWindow::deleteCaptureType(int type)
{
    if (!m_captureTypeCombo)
        return;
    // Items are found by value and not by position, as positions shift when types are added or
    // removed.
    const int index = m_captureTypeCombo->findData(type);
    if (index >= 0)
        m_captureTypeCombo->removeItem(index);
}

bool TpQBrushPropertiesWindow::existsCaptureType(int type) const
{
    return m_captureTypeCombo && m_captureTypeCombo->findData(type) >= 0;
}

void TpQBrushPropertiesWindow::setCaptureType(int type)
{
    selectValue(m_captureTypeCombo, type);
}

void TpQBrushPropertiesWindow::setBrushType(int type)
{
    selectValue(m_brushTypeCombo, type);
}

void TpQBrushPropertiesWindow::setTiltSelectorOption(int option)
{
    selectValue(m_tiltCombo, option);
}

// In capture mode the type in effect counts and not the combo, which may still show a type that a
// capture does not use. Outside it, an empty or missing combo reads as capture off.
int TpQBrushPropertiesWindow::captureType() const
{
    if (m_captureMode)
        return m_captureTypeInEffect;
    const int value = m_captureTypeCombo ? comboValue(m_captureTypeCombo, m_captureTypeCombo->currentIndex()) : -1;
    return value < 0 ? kCaptureOff : value;
}

void TpQBrushPropertiesWindow::onCaptureTypeChanged()
{
    m_controller.updateTextureType(captureType());
}

void TpQBrushPropertiesWindow::onTiltSelectorChanged(int index)
{
    const int value = comboValue(m_tiltCombo, index);
    // The number becomes an enum value, so it is checked first; -1 from an item without a value
    // stops here too.
    if (value >= 0 && value <= 3)
        m_controller.updateRotationDynamics(BrushPreset::RotationType(value));
}

void TpQBrushPropertiesWindow::onBrushTypeWidgetChanged(int index)
{
    const int value = comboValue(m_brushTypeCombo, index);
    // Only "no value" is held back; any type the list was given goes to the controller.
    if (value >= 0)
        m_controller.updateBrushType(BrushPreset::BrushType(value));
}

void TpQBrushPropertiesWindow::sectionTitleClicked(int section)
{
    // The window does not fold anything by itself. The controller knows which sections are open,
    // as isSectionVisible shows, and showSection and hideSection carry its decision out.
    m_controller.onSectionTitleClicked(section);
}

// ---- the two views ---------------------------------------------------------------------

void TpQBrushPropertiesWindow::showStandardMediaView(bool withTabs)
{
    if (m_brushTypeWidget)
        m_brushTypeWidget->hide();
    // The basic page gives up its place to the media page. It may be in the body or in the tab,
    // and removing a widget from a layout that does not hold it does nothing, so the earlier view
    // need not be known.
    m_basicScrollArea->hide();
    m_bodyLayout->removeWidget(m_basicScrollArea);
    if (withTabs) {
        m_tabWidget->show();
        m_basicTabLayout->removeWidget(m_basicScrollArea);
        m_bodyLayout->removeWidget(m_mediaScrollArea);
        if (m_basicTabLayout->indexOf(m_mediaScrollArea) < 0)
            m_basicTabLayout->addWidget(m_mediaScrollArea);
    } else {
        m_tabWidget->hide();
        m_basicTabLayout->removeWidget(m_mediaScrollArea);
        if (m_bodyLayout->indexOf(m_mediaScrollArea) < 0) {
            // The page may still be a child of the first tab, whose tab widget was just hidden,
            // and would stay invisible with it. A change of parent also hides a widget, hence the
            // show at the end.
            m_mediaScrollArea->setParent(m_bodyLayout->parentWidget());
            // Index 1 is just below the header; the hidden tab widget moves to 2. The indexOf test
            // before it keeps a repeated call from inserting the page twice.
            m_bodyLayout->insertWidget(1, m_mediaScrollArea, 1);
        }
    }
    m_mediaScrollArea->show();
}

// The counterpart of showStandardMediaView with the two pages exchanged. Here the type selector
// follows the tabs: without them it is hidden as well.
void TpQBrushPropertiesWindow::showCustomMediaTypeView(bool withTabs)
{
    m_tabWidget->setVisible(withTabs);
    if (m_brushTypeWidget)
        m_brushTypeWidget->setVisible(withTabs);
    m_mediaScrollArea->hide();
    m_basicTabLayout->removeWidget(m_mediaScrollArea);
    m_bodyLayout->removeWidget(m_mediaScrollArea);
    if (withTabs) {
        m_bodyLayout->removeWidget(m_basicScrollArea);
        if (m_basicTabLayout->indexOf(m_basicScrollArea) < 0)
            m_basicTabLayout->addWidget(m_basicScrollArea);
    } else {
        m_basicTabLayout->removeWidget(m_basicScrollArea);
        if (m_bodyLayout->indexOf(m_basicScrollArea) < 0) {
            m_basicScrollArea->setParent(m_bodyLayout->parentWidget());
            m_bodyLayout->insertWidget(1, m_basicScrollArea, 1);
        }
    }
    m_basicScrollArea->show();
    // Comes after the page has its place, as the first row is styled by whether it stands in a
    // tab.
    updateTopBorder(withTabs);
}

// Qt does not apply style sheet rules again when a dynamic property changes. Taking the style off
// and putting it on makes the new property value show.
void TpQBrushPropertiesWindow::repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void TpQBrushPropertiesWindow::updateTopBorder(bool inTab)
{
    // The mark is on the row itself, so a row that later replaces it in slot 0 starts without it.
    if (TpQBrushParameterWidget* row = basicRow(0)) {
        row->setProperty("inTab", inTab);
        repolish(row);
    }
}

// ---- previews --------------------------------------------------------------------------

void TpQBrushPropertiesWindow::scheduleBrushPreviewUpdate()
{
    // A running timer is left alone and not restarted. During a long slider drag the preview is
    // thus redrawn once per delay; restarting would put it off until the drag paused.
    if (!m_brushPreviewTimer.isActive())
        m_brushPreviewTimer.start();
}

void TpQBrushPropertiesWindow::scheduleStampPreviewUpdate()
{
    if (!m_stampPreviewTimer.isActive())
        m_stampPreviewTimer.start();
}

// The image comes in device pixels, and the ratio set on the pixmap brings it back to the label's
// size: at ratio 2 an image of 600 by 120 fills 300 by 60.
void TpQBrushPropertiesWindow::showPreview(QLabel* label, const qo::Reference<ilVQMemoryImg>& image)
{
    QPixmap shown = TpQt::asQPixmap(image);
    shown.setDevicePixelRatio(devicePixelRatio());
    label->setPixmap(shown);
    // Ends the stretching that the event filter turns on while the label is being resized.
    label->setScaledContents(false);
}

void TpQBrushPropertiesWindow::updateBrushPreview()
{
    // A direct call makes a drawing still waiting needless, so the timer is stopped.
    m_brushPreviewTimer.stop();
    // The controller is asked for device pixels: a label 300 wide at ratio 2 needs an image of
    // 600. The lower limit of 1 keeps the size from becoming zero.
    const int r = std::max(1, devicePixelRatio());
    const qo::Reference<ilVQMemoryImg> image = m_controller.generateBrushPreview(
        m_brushPreviewLabel->width() * r, m_brushPreviewLabel->height() * r);
    showPreview(m_brushPreviewLabel, image);
}

void TpQBrushPropertiesWindow::updateStampPreview()
{
    m_stampPreviewTimer.stop();
    // The stamp label exists only once addTextureWidget has run, while the timer may be started
    // before that.
    if (!m_stampPreviewLabel)
        return;
    const int r = std::max(1, devicePixelRatio());
    const qo::Reference<ilVQMemoryImg> image = m_controller.generateStampPreview(
        m_stampPreviewLabel->width() * r, m_stampPreviewLabel->height() * r);
    showPreview(m_stampPreviewLabel, image);
}

// ---- capture mode ----------------------------------------------------------------------

void TpQBrushPropertiesWindow::setCaptureButtonDown(bool down)
{
    if (!m_captureButton)
        return;
    m_captureButton->setDown(down);
    // The property holds the capture state for the style sheet beside Qt's own down state, and
    // repolish makes it visible.
    m_captureButton->setProperty("pressed", down);
    repolish(m_captureButton);
}

void TpQBrushPropertiesWindow::hideHud()
{
    // The HUD text is shared through the window manager. A timer left running could later hide a
    // text that something else has put up.
    m_hudTimer.stop();
    if (TpQHUDText* hud = TpQWindowMgr::instance()->hudTextWidget())
        hud->hide();
}

void TpQBrushPropertiesWindow::captureButtonClicked()
{
    // The button is a switch: a second click leaves capture mode without a capture.
    if (m_captureMode) {
        exitCaptureMode();
        return;
    }
    // Read from the combo itself, before the mode is set: from then on captureType() answers with
    // the type in effect and no longer with the user's choice.
    const int chosen = m_captureTypeCombo ? comboValue(m_captureTypeCombo, m_captureTypeCombo->currentIndex()) : -1;
    m_captureMode = true;
    setCaptureButtonDown(true);
    // A capture needs one of the two shape types. With any other choice, capture off for instance,
    // shape and colour is used and the flag remembers that it was not the user's own, which
    // setCaptureMode needs when the capture ends.
    m_captureTypeForced = chosen != kCaptureShapeColor && chosen != kCaptureShape;
    m_captureTypeInEffect = m_captureTypeForced ? kCaptureShapeColor : chosen;
    // The type must not change in the middle of a capture.
    if (m_captureTypeCombo)
        m_captureTypeCombo->setEnabled(false);
    // The window's own state is complete by now, so a call back from the controller to
    // captureType() gets the right type.
    m_controller.updateCaptureMode(m_captureTypeInEffect);
    if (TpQHUDText* hud = TpQWindowMgr::instance()->hudTextWidget()) {
        hud->setText(localized(L"Texture Capture Mode"));
        hud->show();
    }
    // The timer only takes the HUD text away after a while; capture mode goes on.
    m_hudTimer.start();
}

// The way out from the window's side, with the texture type left as it was. The state is cleared
// before the controller is told: should it answer with setCaptureMode(false), that call finds the
// mode already off and stops after the button and the combo.
void TpQBrushPropertiesWindow::exitCaptureMode()
{
    m_captureMode = false;
    m_captureTypeInEffect = 0;
    m_captureTypeForced = false;
    m_controller.updateCaptureMode(0);
    setCaptureButtonDown(false);
    if (m_captureTypeCombo)
        m_captureTypeCombo->setEnabled(true);
    hideHud();
}

// The way in or out from the controller's side, which is why it does not call updateCaptureMode.
void TpQBrushPropertiesWindow::setCaptureMode(bool on)
{
    const bool wasOn = m_captureMode;
    setCaptureButtonDown(on);
    if (m_captureTypeCombo)
        m_captureTypeCombo->setEnabled(!on);
    m_captureMode = on;
    // What follows belongs to the change from on to off. A repeated call, or one that turns the
    // mode on, has only the button and the combo to set.
    if (!wasOn || on)
        return;
    m_captureTypeInEffect = 0;
    if (m_captureTypeForced) {
        // A capture with the texture off took a shape.
        m_captureTypeForced = false;
        m_controller.updateTextureType(kCaptureShape);
        // Brings the combo in line with the type just sent, since it still shows the choice made
        // before the capture.
        selectValue(m_captureTypeCombo, kCaptureShape);
    }
    hideHud();
}

void TpQBrushPropertiesWindow::delayHideHUD()
{
    if (TpQHUDText* hud = TpQWindowMgr::instance()->hudTextWidget())
        hud->hide();
}

// An import ends capture mode and goes ahead, while export and reset answer with a warning and do
// nothing until the user has left the mode.
void TpQBrushPropertiesWindow::importButtonClicked()
{
    if (m_captureMode)
        exitCaptureMode();
    m_controller.importButtonClicked();
}

void TpQBrushPropertiesWindow::exportButtonClicked()
{
    if (m_captureMode)
        TpQBrushEditorDialogController::quitCaptureWarning(TpQBrushEditorDialogController::kWarnExport);
    else
        m_controller.exportButtonClicked();
}

void TpQBrushPropertiesWindow::resetButtonClicked()
{
    // The question comes before the test for capture mode, so a user who confirms in that mode
    // gets the warning and the brush is not reset.
    const qoAlertMessage::Button answer = qoAlertMessage::showMessageDialog(
        localized(L"The brush will be reset to its default settings."), qoString::IString(), qoAlertMessage::kWarning,
        {qoAlertMessage::kOK, qoAlertMessage::kCancel}, qoString::IString());
    if (answer == qoAlertMessage::kCancel)
        return;
    if (m_captureMode)
        TpQBrushEditorDialogController::quitCaptureWarning(TpQBrushEditorDialogController::kWarnReset);
    else
        m_controller.resetBrushToDefault();
}

// ---- header ----------------------------------------------------------------------------

void TpQBrushPropertiesWindow::setBrushName(const qoString::IString& name)
{
    m_nameEdit->setText(TpQt::asQString(name));
}

void TpQBrushPropertiesWindow::onBrushNameEdited()
{
    m_controller.onBrushNameChanged(TpQt::asIString(m_nameEdit->text()));
}

void TpQBrushPropertiesWindow::updateBrushIcon(unsigned brushId)
{
    // The ratio decides which icon is asked for and is then set on the pixmap: at ratio 2 an icon
    // of 80 pixels takes up 40 on the label.
    const int r = std::max(1, devicePixelRatio());
    const qo::Reference<ilVQMemoryImg> icon =
        TpBrushManager::theOne().loadIcon(brushId, r > 1, true, PaintColor(0, 0, 0, 1));
    QPixmap shown = TpQt::asQPixmap(icon);
    shown.setDevicePixelRatio(r);
    m_iconLabel->setPixmap(shown);
}

// Puts the picker 4 pixels below the icon label, left edges aligned, and shifts it sideways to
// stay on the screen. With a screen ending at 1919, a picker 300 wide under a label at 1700 would
// reach 1999, so it starts at 1620 instead. The three arguments must share one coordinate system,
// here that of the screen.
QPoint TpQBrushPropertiesWindow::pickerPosition(const QRect& label, const QSize& picker, const QRect& available)
{
    constexpr int kGap = 4;
    QPoint at(label.left(), label.top() + label.height() + kGap);
    if (at.x() < available.left())
        at.setX(available.left());
    else if (at.x() + picker.width() - 1 > available.right())
        at.setX(available.right() - picker.width() + 1);
    // Too low, the picker goes above the label so as not to cover it: for a label at 900, 40 high,
    // and a picker 200 high, 944 + 199 passes a bottom of 1079, so the top becomes 900 - 200 - 4 =
    // 696.
    if (at.y() < available.top())
        at.setY(available.top());
    else if (at.y() + picker.height() - 1 > available.bottom())
        at.setY(label.top() - picker.height() - kGap);
    return at;
}

void TpQBrushPropertiesWindow::editButtonClicked()
{
    // The picker is made at the first click and kept, so later clicks only move and show it, and
    // the signal is connected once.
    if (!m_customIconWidget) {
        m_customIconWidget = new TpCustomBrushIconWidget(m_controller, this);
        connect(m_customIconWidget, &TpCustomBrushIconWidget::widgetHidden, this,
                &TpQBrushPropertiesWindow::onCustomBrushIconWidgetHidden);
    }
    const QRect label(m_iconLabel->mapToGlobal(QPoint(0, 0)), m_iconLabel->size());
    const QScreen* screen = m_iconLabel->screen();
    const QRect available = screen ? screen->availableGeometry() : label;
    // Moved before it is shown, so that it does not jump. The size hint stands in for the size,
    // which is not settled before the first show.
    m_customIconWidget->move(pickerPosition(label, m_customIconWidget->sizeHint(), available));
    m_customIconWidget->show();
    if (m_controller.brushPreset())
        m_customIconWidget->setSelectedBrush(m_controller.brushPreset());
}

void TpQBrushPropertiesWindow::onCustomBrushIconWidgetHidden()
{
    // With the pointer still on the label the hovered look is right and stays.
    if (!m_iconLabel->underMouse())
        m_iconLabel->setHovered(false);
}

// ---- tabs and scrolling ----------------------------------------------------------------

void TpQBrushPropertiesWindow::setTabCurrentIndex()
{
    // Compared with the untranslated names and not the tab titles. An unknown or missing name
    // falls back to the first tab.
    const QString stored = TpQt::asQString(TpModelessDialogManager::theOne().getBrushEditorActiveTabName());
    int index = 0;
    for (int tab = 0; tab < m_tabWidget->count(); ++tab)
        if (m_tabWidget->tabWhatsThis(tab) == stored) {
            index = tab;
            break;
        }
    m_tabWidget->setCurrentIndex(index);
}

void TpQBrushPropertiesWindow::tabCurrentIndexChanged(int index)
{
    TpModelessDialogManager::theOne().setBrushEditorActiveTabName(TpQt::asIString(m_tabWidget->tabWhatsThis(index)));
    // Taking the focus away ends an edit in progress, so a name typed before the change of tab
    // reaches the controller.
    m_nameEdit->clearFocus();
}

namespace {

void scrollBy(QScrollArea* area, int dy)
{
    QScrollBar* bar = area->verticalScrollBar();
    // The content follows the pointer: a drag down by 30 takes the bar from 100 to 70. From 10 it
    // stops at the minimum, 0 here, and not at -20.
    bar->setValue(std::clamp(bar->value() - dy, bar->minimum(), bar->maximum()));
}

} // namespace

void TpQBrushPropertiesWindow::onDragToScroll(int dy)
{
    scrollBy(m_advancedScrollArea, dy);
}

void TpQBrushPropertiesWindow::onDragToScrollBasic(int dy)
{
    scrollBy(m_basicScrollArea, dy);
}

void TpQBrushPropertiesWindow::onDragToScrollMedia(int dy)
{
    scrollBy(m_mediaScrollArea, dy);
}

bool TpQBrushPropertiesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast below it relies on it. Objects outside this window
    // pass untouched, and so does a row that removeRow has already taken out.
    if (!watched->isWidgetType() || !isAncestorOf(static_cast<QWidget*>(watched)))
        return watched == this ? TpQWindow::eventFilter(watched, event) : false;
    if (watched == m_brushPreviewLabel && event->type() == QEvent::Resize) {
        // Until the delayed drawing arrives, the old picture is stretched to the new size;
        // showPreview turns this off again.
        m_brushPreviewLabel->setScaledContents(true);
        scheduleBrushPreviewUpdate();
    }
    if (event->type() == QEvent::Wheel &&
        (qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractSlider*>(watched) ||
         qobject_cast<QAbstractSpinBox*>(watched))) {
        // Returning true keeps the wheel from the control, so scrolling over a slider does not
        // change a brush value. Ignoring the event lets Qt offer it to the parents, so the page
        // scrolls instead.
        event->ignore();
        return true;
    }
    return TpQWindow::eventFilter(watched, event);
}
