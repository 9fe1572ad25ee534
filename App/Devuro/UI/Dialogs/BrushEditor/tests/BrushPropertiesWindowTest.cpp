// The brush properties window over the real controller and a copy of the
// factory library: what the style sheet and the controller find in it, the
// slider rows' reports, the wheel, the size rows' curve, capture mode, the
// coalesced previews, the rows rebuilt for another brush and the icon
// picker.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "BrushLibraryFixture.h"
#include "BrushWindowsPort.h"
#include "DialogTestSupport.h"
#include "TpBrush.h"
#include "TpCustomBrushIconWidget.h"
#include "TpQBrushItem.h"
#include "TpQClickableLabel.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushParameterWidget.h"
#include "TpQBrushPropertiesWindow.h"
#include "TpQClickableSectionTitle.h"
#include "TpQComboBox.h"
#include "TpQDragButton.h"
#include "TpQHUDText.h"
#include "TpQTabWidget.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"
#include "TpRecordingBrushWindows.h"
#include "TpServiceRegistry.h"

namespace {

using Catalogue = TpBrushParamCatalogue;

// The controller, counting the stroke previews it is asked for.
class CountingController : public TpQBrushEditorDialogController
{
public:
    // Notes the size asked for and passes the call on, so the window still gets a real picture to
    // show.
    qo::Reference<ilVQMemoryImg> generateBrushPreview(int width, int height) override
    {
        m_previews.emplace_back(width, height);
        return TpQBrushEditorDialogController::generateBrushPreview(width, height);
    }
    std::vector<std::pair<int, int>> m_previews;
};

// What a row reports.
class RecordingDelegate : public TpBrushParameterDelegate
{
public:
    // The tuple holds id, value and dragging in that order, which the tests read back by position.
    void changeParamValue(int id, float value, bool dragging) override { m_calls.emplace_back(id, value, dragging); }
    std::vector<std::tuple<int, float, bool>> m_calls;
};

class BrushPropertiesWindow : public BrushLibrary
{
protected:
    // Builds the window in the order its parts lean on each other: library, current brush,
    // controller, view. The brush is chosen before the controller exists, so the window opens on
    // Paintbrush.
    void SetUp() override
    {
        BrushLibrary::SetUp();
        TpBrush::resetForTests();
        ASSERT_TRUE(start());
        // The registry takes over the recording port, and TearDown removes it again so that it
        // does not reach the next test.
        TpServiceRegistry::theOne().install<BrushWindowsPort>(std::make_unique<TpRecordingBrushWindows>());
        TpBrush::SetAndEnqueueBrush(brushIdOf(brushes, L"Paintbrush"));
        // The open tab is remembered for the program: a case before may have left another.
        TpModelessDialogManager::theOne().setBrushEditorActiveTabName(qoString::IString(L"basic"));
        controller = std::make_unique<CountingController>();
        // The window is given the controller by reference and must therefore be deleted before it.
        window = new TpQBrushPropertiesWindow(*controller);
        controller->setView(window);
        controller->show();
        // Lets pending layout and show events run, as tests read sizes straight away.
        QApplication::processEvents();
    }
    // Undoes SetUp backwards. The controller hides its view while the window still exists, the
    // window goes while its controller is alive, and the services and the library go last.
    void TearDown() override
    {
        controller->hide();
        delete window;
        controller.reset();
        TpServiceRegistry::theOne().remove<BrushWindowsPort>();
        TpBrush::resetForTests();
        BrushLibrary::TearDown();
    }
    // Switches the current brush, tells the controller by hand and lets the events run, so that
    // the rows are rebuilt when it returns.
    void choose(const wchar_t* brush)
    {
        TpBrush::SetAndEnqueueBrush(brushIdOf(brushes, brush));
        controller->notifyBrushChanged(1);
        QApplication::processEvents();
    }
    // The wheel turned over the widget, as the window system delivers it:
    // only such an event travels on to the widget's parents.
    static void wheel(QWidget* over)
    {
        // The event is aimed at the middle of the widget, with the global position to match. A
        // delta of -120 is one notch that scrolls down, so a scroll bar's value grows.
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(at, over->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(over, &event);
    }

    std::unique_ptr<CountingController> controller;
    TpQBrushPropertiesWindow* window = nullptr;
};

// Visits both kinds of view and adds a media row before looking up names. findChild also finds
// hidden widgets, so a name need not belong to the view shown last.
TEST_F(BrushPropertiesWindow, TheStyleSheetFindsItsWidgetsByName)
{
    window->showStandardMediaView(true);
    window->addMetaParamWidget(0);
    window->showCustomMediaTypeView(true);
    for (const char* name :
         {"brushPreviewLabel", "bodyWidget", "brushTitleWidget", "brushIconLabel", "brushNameLabel", "brushTypeComboBox",
          "propertyTabWidget", "propertyTabBar", "basicTabScrollArea", "advTabScrollArea", "advTabScrollAreaWidget",
          "resetButton", "exportButton", "basicSizeWidget", "slantWidget", "metaSizeWidget", "stampPreviewLabel",
          "importButton", "captureButton", "tiltSelectorWidget", "captureTypeWidget"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(window->width(), 304);
    EXPECT_EQ(window->tabWidget()->tabBar()->width(), 302);
    EXPECT_EQ(window->findChild<QLineEdit*>("brushNameLabel")->width(), 218);
    EXPECT_EQ(window->stampPreviewLabel()->size(), QSize(100, 100));
    // A row is as wide as its page shows it, inside the window's border.
    QApplication::processEvents();
    // The viewport is the measure, not the scroll area, because the area also includes its frame
    // and any scroll bar.
    EXPECT_EQ(window->basicRow(0)->width(), window->basicPage()->viewport()->width());
    for (TpQBrushParameterWidget* row : {window->basicRow(0), window->advancedRow(9), window->metaRow(0)})
        EXPECT_EQ(row->height(), 60) << row->objectName().toStdString();
    // The tab's key is kept in its "what's this" text, and the same words are what the dialog
    // manager stores for the open tab.
    EXPECT_EQ(window->tabWidget()->tabWhatsThis(0), "basic");
    EXPECT_EQ(window->tabWidget()->tabWhatsThis(1), "advanced");
    // Only "Randomize" starts collapsed, and an opacity row not enabled stays
    // hidden in an open section.
    for (int section = 0; section < 5; ++section)
        EXPECT_EQ(window->sectionTitle(section)->isCollapsed(), section == 4) << section;
    // Slot 14 is the first row of section 4, the collapsed one.
    EXPECT_TRUE(window->advancedRow(14)->isHidden());
    // Slots 1 and 3 are both in section 1. Opening the section shows the radius row, while the
    // opacity row stays hidden because it was disabled first.
    window->enableStrokeOpacityWidget(false);
    window->showSection(1);
    EXPECT_TRUE(window->advancedRow(3)->isHidden());
    EXPECT_FALSE(window->advancedRow(1)->isHidden());
}

// Every shown spin box, its arrows included, lies across inside the page
// that scrolls it and inside the window, in each view and at a height that
// puts the pages' scroll bars up.
TEST_F(BrushPropertiesWindow, EverySpinBoxFitsAcrossItsPageAndTheWindow)
{
    // A view is a name for the failure message and the calls that bring it up. The functions
    // capture by reference and are used only within this test.
    struct View { const char* name; std::function<void()> show; };
    const View views[] = {
        {"the basic tab", [&] { window->showCustomMediaTypeView(true); window->tabWidget()->setCurrentIndex(0); }},
        {"the advanced tab, every section open", [&] {
             window->showCustomMediaTypeView(true);
             window->tabWidget()->setCurrentIndex(1);
             controller->showSections();
             for (int section = 0; section < TpQBrushPropertiesWindow::kSections; ++section)
                 window->showSection(section);
         }},
        {"the basic rows without tabs", [&] { window->showCustomMediaTypeView(false); }},
        {"a medium's rows on the tabs", [&] { window->showStandardMediaView(true); }},
        {"a medium's rows alone", [&] { window->showStandardMediaView(false); }},
    };
    // The media views need rows of their own, or they would have no spin box to measure.
    for (int slot = 0; slot < 6; ++slot)
        window->addMetaParamWidget(slot);
    // The low height makes the vertical scroll bars appear, which narrows the viewport the rows
    // have to fit in.
    for (int height : {TpQBrushPropertiesWindow::kDefaultHeight, 300}) {
        for (const View& view : views) {
            const std::string what = std::string(view.name) + " at a height of " + std::to_string(height);
            view.show();
            // Sized after the view is shown, and followed by the events, so that positions are
            // read from a finished layout.
            window->resize(TpQBrushPropertiesWindow::kWidth, height);
            QApplication::processEvents();
            int checked = 0;
            for (QDoubleSpinBox* spin : window->findChildren<QDoubleSpinBox*>()) {
                // Asks whether the box would show if the window did, which leaves out rows on the
                // other tab and in closed sections.
                if (!spin->isVisibleTo(window))
                    continue;
                QScrollArea* page = nullptr;
                // Climbs from the box to the nearest scroll area around it, which is the page
                // whose viewport can cut it off.
                for (QWidget* up = spin->parentWidget(); up && !page; up = up->parentWidget())
                    page = qobject_cast<QScrollArea*>(up);
                ASSERT_NE(page, nullptr) << what;
                QWidget* viewport = page->viewport();
                const QRect inViewport(spin->mapTo(viewport, QPoint(0, 0)), spin->size());
                const QRect inWindow(spin->mapTo(window, QPoint(0, 0)), spin->size());
                EXPECT_GE(inViewport.left(), 0) << what;
                // QRect::right() is left plus width minus 1 on both sides, so a box that ends on
                // the viewport's last column still fits.
                EXPECT_LE(inViewport.right(), viewport->rect().right()) << what;
                EXPECT_GE(inWindow.left(), 0) << what;
                EXPECT_LE(inWindow.right(), window->rect().right()) << what;
                ++checked;
            }
            // Guards against a view that shows no spin box and would otherwise pass with nothing
            // measured.
            EXPECT_GT(checked, 0) << what;
        }
    }
}

// Drives a row of its own, without the window. The delegate is declared first and so outlives the
// row that holds its pointer.
TEST_F(BrushPropertiesWindow, ASliderDragReportsWhileDraggingAndOnceAtTheEnd)
{
    RecordingDelegate delegate;
    TpQBrushParameterWidget row(7, &delegate, false);
    row.setValueRange(0, 100, 1, 0, 1, qoString::IString(), qoString::IString());
    QSlider* slider = row.slider();
    EXPECT_EQ(slider->objectName(), "parameterValueSlider");
    // While the slider is down, position changes count as dragging; letting go below brings the
    // final report.
    slider->setSliderDown(true);
    for (int at : {20, 40, 60})
        slider->setSliderPosition(at);
    slider->setSliderDown(false);
    // The number of reports is left open above three. What matters is that those before the last
    // are marked as dragging and that the last, unmarked, carries the end value 60.
    ASSERT_GE(delegate.m_calls.size(), 3u);
    for (size_t i = 0; i + 1 < delegate.m_calls.size(); ++i) {
        EXPECT_EQ(std::get<0>(delegate.m_calls[i]), 7);
        EXPECT_TRUE(std::get<2>(delegate.m_calls[i])) << i;
    }
    EXPECT_FALSE(std::get<2>(delegate.m_calls.back()));
    EXPECT_FLOAT_EQ(std::get<1>(delegate.m_calls.back()), 60);
}

// Qt's own sliders, spin boxes and combo boxes take the wheel as a change of value. Here the event
// has to pass through to the page, so the bar moves while the row's value and the combo's index
// stay.
TEST_F(BrushPropertiesWindow, TheWheelOverAControlScrollsThePageAndLeavesTheValue)
{
    window->tabWidget()->setCurrentIndex(1);
    controller->showSections();
    QApplication::processEvents();
    QScrollBar* bar = window->advancedPage()->verticalScrollBar();
    // Without room to scroll, the bar could not move and the cases below would mean nothing.
    ASSERT_GT(bar->maximum(), 0);
    TpQBrushParameterWidget* row = window->advancedRow(0);
    const float value = row->getValue();
    struct Case { const char* what; QWidget* over; };
    const Case cases[] = {{"slider", row->slider()}, {"spin box", row->spinBox()}, {"combo", window->tiltCombo()}};
    for (const Case& c : cases) {
        const int tilt = window->tiltCombo()->currentIndex();
        const int before = bar->value();
        wheel(c.over);
        EXPECT_GT(bar->value(), before) << c.what;
        EXPECT_FLOAT_EQ(row->getValue(), value) << c.what;
        EXPECT_EQ(window->tiltCombo()->currentIndex(), tilt) << c.what;
        // Back to the top, so the next control has the same room to scroll.
        bar->setValue(0);
    }
}

// The curve sets in at a maximum of exactly 500; at 499.9 the slider is still linear.
TEST_F(BrushPropertiesWindow, SizeRowsCurveFromAMaximumOf500)
{
    // On the curve the first tenth of the range takes half of the track.
    const auto halfway = [](TpQBrushParameterWidget* row, float max) {
        // For a maximum of 500 this is the value 50. A linear slider would stand at about 0.1 of
        // its track and a curved one at about 0.5, so 0.4 tells them apart.
        row->setValue(max / 10);
        const QSlider* s = row->slider();
        return double(s->value() - s->minimum()) / (s->maximum() - s->minimum()) > 0.4;
    };
    for (float max : {500.0f, 499.9f}) {
        window->setMaxSizeRange(0, 0.1f, max, 0.1f);
        EXPECT_EQ(halfway(window->advancedRow(1), max), max >= 500) << max;
    }
}

// Follows one capture from the button to its end by the tool. Capture needs a texture type, so
// starting with the type off makes the window take the shape, and the combo box stays locked until
// the capture is over.
TEST_F(BrushPropertiesWindow, CaptureWithTheTextureOffTakesAShape)
{
    // Collects the titles of the alerts raised by the clicks below, to be compared as one list.
    RecordedAlerts alerts;
    window->setCaptureType(TpQBrushEditorDialog::kCaptureOff);
    window->captureButton()->click();
    EXPECT_EQ(TpBrush::getCaptureMode(), 1);
    EXPECT_FALSE(window->captureTypeCombo()->isEnabled());
    EXPECT_TRUE(window->captureButton()->property("pressed").toBool());
    TpQHUDText* hud = TpQWindowMgr::instance()->hudTextWidget();
    EXPECT_EQ(hud->label()->text(), "Texture Capture Mode");
    EXPECT_TRUE(window->hudTimer().isActive());
    // The five seconds are not waited for; delayHideHUD() is called directly further down.
    EXPECT_EQ(window->hudTimer().interval(), 5000);

    // Reset and Export only warn while capturing.
    window->resetButton()->click();
    window->exportButton()->click();
    // Two clicks give three titles: Reset first announces what it will do and then warns about the
    // capture, while Export warns straight away.
    EXPECT_EQ(alerts.titles, (std::vector<std::string>{
                                 "The brush will be reset to its default settings.",
                                 "Please quit the capture mode before you reset the current brush.",
                                 "Please quit the capture mode before you export the current brush."}));

    // The heads-up text goes when its time is up.
    window->delayHideHUD();
    EXPECT_TRUE(hud->label()->isHidden());

    // The brush tool ends the capture: the forced type becomes the shape.
    window->setCaptureMode(false);
    EXPECT_TRUE(window->captureTypeCombo()->isEnabled());
    // The combo box, the preset and the window have to agree on the type once the capture is over.
    EXPECT_EQ(window->captureTypeCombo()->currentData().toInt(), int(TpQBrushEditorDialog::kCaptureShape));
    EXPECT_EQ(controller->brushPreset()->getTextureType(), 1);
    EXPECT_EQ(window->captureType(), int(TpQBrushEditorDialog::kCaptureShape));
}

// Unlike setCaptureMode(false), these two ways out leave the type off, as it was before the
// capture. They also stop the heads-up timer, so no late hide follows.
TEST_F(BrushPropertiesWindow, LeavingCaptureByTheButtonOrImportChangesNoType)
{
    // Both ways run on the same window, so the second also shows that a capture can start again
    // after the first has ended.
    for (bool byImport : {false, true}) {
        window->setCaptureType(TpQBrushEditorDialog::kCaptureOff);
        window->captureButton()->click();
        ASSERT_TRUE(window->isCaptureMode());
        if (byImport)
            window->exitCaptureMode();
        else
            window->captureButton()->click();
        EXPECT_FALSE(window->isCaptureMode()) << byImport;
        EXPECT_EQ(TpBrush::getCaptureMode(), 0) << byImport;
        EXPECT_EQ(window->captureType(), int(TpQBrushEditorDialog::kCaptureOff)) << byImport;
        EXPECT_FALSE(window->hudTimer().isActive()) << byImport;
    }
}

TEST_F(BrushPropertiesWindow, PreviewRequestsWithinTheDelayDrawOnce)
{
    // Opening the window may have asked for previews of its own. They are run or stopped and the
    // record is cleared before counting starts.
    QApplication::processEvents();
    window->brushPreviewTimer().stop();
    controller->m_previews.clear();
    // No events run from here to the count, so the timer cannot fire and a preview can come only
    // from the direct call below.
    for (int i = 0; i < 10; ++i)
        window->scheduleBrushPreviewUpdate();
    EXPECT_TRUE(window->brushPreviewTimer().isActive());
    EXPECT_EQ(window->brushPreviewTimer().interval(), 10);
    window->updateBrushPreview();
    // Asks again and stops the timer, which shows that scheduling alone draws nothing.
    window->scheduleBrushPreviewUpdate();
    window->brushPreviewTimer().stop();
    // The suite runs once more with QT_SCALE_FACTOR=2.
    const int r = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
    EXPECT_EQ(window->devicePixelRatio(), r);
    ASSERT_EQ(controller->m_previews.size(), 1u);
    const QLabel* label = window->brushPreviewLabel();
    // The picture is asked for in device pixels: with a factor of 2, a label 200 wide needs 400.
    EXPECT_EQ(controller->m_previews[0], std::make_pair(label->width() * r, label->height() * r));
    // The label does not stretch its picture, so the size and the pixel ratio of the pixmap must
    // be right by themselves.
    EXPECT_FALSE(label->hasScaledContents());
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.devicePixelRatio(), r);
}

// Goes through three brushes on one window. A row pointer kept from the brush before would be
// missing from the window's present children.
TEST_F(BrushPropertiesWindow, RowsRebuiltForAnotherBrushLeaveNoStaleRow)
{
    for (const wchar_t* brush : {L"Ballpoint Pen", L"Airbrush", L"Paintbrush"}) {
        choose(brush);
        // Taken anew after each change. The pointers are only compared with this list, so a stale
        // one is caught without being read through.
        const QList<TpQBrushParameterWidget*> live = window->findChildren<TpQBrushParameterWidget*>();
        // Checks the lookup by id and, below, the lookup by slot. A null row is allowed in both,
        // as a brush need not have them all.
        for (int id : {int(Catalogue::kBasicSize), int(Catalogue::kBasicOpacity), int(Catalogue::kBasicFlow)})
            if (TpQBrushParameterWidget* row = window->basicRowById(id)) {
                EXPECT_TRUE(live.contains(row)) << id;
            }
        for (int slot = 0; slot < TpQBrushPropertiesWindow::kBasicSlots; ++slot)
            if (TpQBrushParameterWidget* row = window->basicRow(slot)) {
                EXPECT_TRUE(live.contains(row)) << slot;
            }
    }
    // Paintbrush comes last, so these lines check the rows it leaves behind.
    ASSERT_NE(window->basicRow(0), nullptr);
    EXPECT_EQ(window->basicRow(0)->objectName(), "basicSizeWidget");
}

// Covers both directions: switching a tab stores its name, and setTabCurrentIndex() opens the tab
// whose name is stored.
TEST_F(BrushPropertiesWindow, TheTabIsKeptByItsNameAndAnUnknownNameOpensTheFirst)
{
    window->tabWidget()->setCurrentIndex(1);
    EXPECT_EQ(TpQt::asQString(TpModelessDialogManager::theOne().getBrushEditorActiveTabName()), "advanced");
    window->tabWidget()->setCurrentIndex(0);
    EXPECT_EQ(TpQt::asQString(TpModelessDialogManager::theOne().getBrushEditorActiveTabName()), "basic");
    struct Case { const wchar_t* stored; int tab; };
    // The order matters: the unknown name is tried while tab 1 is open, so getting 0 proves a move
    // to the first tab and not just that nothing happened.
    for (const Case& c : {Case{L"advanced", 1}, Case{L"colour", 0}, Case{L"basic", 0}}) {
        TpModelessDialogManager::theOne().setBrushEditorActiveTabName(qoString::IString(c.stored));
        window->setTabCurrentIndex();
        EXPECT_EQ(window->tabWidget()->currentIndex(), c.tab);
    }
}

TEST_F(BrushPropertiesWindow, MediaRowDragsScrollTheMediaPage)
{
    window->showStandardMediaView(false);
    for (int slot = 0; slot < 4; ++slot)
        window->addMetaParamWidget(slot);
    // Low enough that four rows of 60 and the rest of the window do not fit, which gives the media
    // page something to scroll.
    window->resize(304, 300);
    QApplication::processEvents();
    QScrollBar* media = window->mediaPage()->verticalScrollBar();
    ASSERT_GT(media->maximum(), 0);
    const int advanced = window->advancedPage()->verticalScrollBar()->value();
    // Dragging up by 30 moves the content up, so the bar goes from 0 to 30: the sign is reversed.
    emit window->metaRow(0)->dragToScroll(-30);
    EXPECT_EQ(media->value(), 30);
    // The two pages scroll apart from each other; a media row must not move the advanced page.
    EXPECT_EQ(window->advancedPage()->verticalScrollBar()->value(), advanced);
}

TEST_F(BrushPropertiesWindow, TheIconPickerShowsTheBuiltInIconsFiveToARow)
{
    window->editButtonClicked();
    TpCustomBrushIconWidget* picker = window->customIconWidget();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->windowFlags() & Qt::Popup);
    EXPECT_TRUE(picker->testAttribute(Qt::WA_TranslucentBackground));
    // The width follows from the grid: five icons of 40, four gaps of 5 and two margins of 20 make
    // 260.
    EXPECT_EQ(picker->width(), 260);
    QGridLayout* grid = picker->iconGrid();
    ASSERT_GT(grid->count(), 5);
    EXPECT_EQ(grid->horizontalSpacing(), 5);
    EXPECT_EQ(grid->verticalSpacing(), 5);
    EXPECT_EQ(grid->contentsMargins(), QMargins(20, 20, 20, 10));
    // Takes the corners of the layout: index 4 ends the first row at column 4, index 5 starts the
    // second at column 0, and the last one covers a row that may be partly filled.
    for (int i : {0, 4, 5, grid->count() - 1}) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        EXPECT_EQ(row, i / 5) << i;
        EXPECT_EQ(column, i % 5) << i;
        auto* button = qobject_cast<TpQBrushItem*>(grid->itemAt(i)->widget());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(40, 40));
        EXPECT_TRUE(button->isIconButton());
    }
    EXPECT_EQ(picker->commandList()->count(), 3);
}

// The icon id is matched without regard to case, and just while the brush is not drawn with its
// texture.
TEST_F(BrushPropertiesWindow, ThePickerChecksTheBrushsIconWhateverItsCase)
{
    window->editButtonClicked();
    TpCustomBrushIconWidget* picker = window->customIconWidget();
    QGridLayout* grid = picker->iconGrid();
    auto* last = qobject_cast<TpQBrushItem*>(grid->itemAt(grid->count() - 1)->widget());
    // A reference to the controller's own preset, so the changes below are what the picker sees
    // when it is given the brush again.
    BrushPreset& brush = *controller->brushPreset();
    brush.setUseTextureIcon(false);
    // Sets the last button's name in capitals, so an exact comparison would miss it.
    brush.setIconId(TpQt::asIString(TpQt::asQString(last->iconName()).toUpper()));
    picker->setSelectedBrush(controller->brushPreset());
    EXPECT_EQ(picker->checkedItem(), last);
    EXPECT_TRUE(last->isChecked());
    // Drawn with its texture as icon, the brush checks none, from the top.
    brush.setUseTextureIcon(true);
    picker->setSelectedBrush(controller->brushPreset());
    EXPECT_EQ(picker->checkedItem(), nullptr);
    EXPECT_FALSE(last->isChecked());
    EXPECT_EQ(picker->iconArea()->verticalScrollBar()->value(), 0);
    // Without a texture, its texture cannot be the icon.
    brush.setTextureId(qoString::IString());
    picker->setSelectedBrush(controller->brushPreset());
    // Without a texture the first command is switched off, while the second stays usable.
    EXPECT_FALSE(picker->commandList()->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(picker->commandList()->item(1)->flags() & Qt::ItemIsEnabled);
}

TEST_F(BrushPropertiesWindow, AnIconChosenInThePickerBecomesTheBrushsIcon)
{
    window->editButtonClicked();
    TpCustomBrushIconWidget* picker = window->customIconWidget();
    auto* first = qobject_cast<TpQBrushItem*>(picker->iconGrid()->itemAt(0)->widget());
    // An id that no button has, so the check below cannot pass on the icon the brush came with.
    controller->brushPreset()->setIconId(qoString::IString(L"none of them"));
    // The signal is sent directly in place of a click. One choice sets the brush's icon, closes
    // the picker and clears the hover on the icon label.
    emit first->ItemSelected(first->iconName());
    EXPECT_EQ(controller->brushPreset()->getIconId(), first->iconName());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(window->iconLabel()->isHovered());
}

// pickerPosition() is static and works on plain rectangles, so no window or library is needed, and
// the screen can be any size.
TEST(BrushIconPicker, OpensUnderTheIconUnlessTheScreenEnds)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize picker(260, 300);
    struct Case { const char* what; QRect label; QPoint at; };
    // Below means 4 points under the label: 100 + 40 + 4 = 144. At the right edge x is pulled back
    // to 1000 - 260 = 740, and a negative x becomes 0. From 600 the picker would end at 944, past
    // 800, so it goes above at 600 - 4 - 300 = 296. From 456 it ends at exactly 800, which still
    // fits.
    const Case cases[] = {
        {"room below", QRect(100, 100, 40, 40), QPoint(100, 144)},
        {"at the right edge", QRect(900, 100, 40, 40), QPoint(740, 144)},
        {"left of the screen", QRect(-20, 100, 40, 40), QPoint(0, 144)},
        {"at the bottom", QRect(100, 600, 40, 40), QPoint(100, 296)},
        {"just fitting", QRect(100, 456, 40, 40), QPoint(100, 500)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TpQBrushPropertiesWindow::pickerPosition(c.label, picker, screen), c.at) << c.what;
}

} // namespace
