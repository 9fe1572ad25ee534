// The library's window under the offscreen platform, driven by QTest events:
// Qt points reach the library with y flipped, tooltips, the wheel, the first
// placement, minimising with the main window, and the rebuild after the
// first paint.  Posted colours are counted at the playback manager.

#include <memory>

#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "TpActionTypes.h"
#include "TpBrushActions.h"
#include "TpBrushIconOverlay.h"
#include "TpBrushSet.h"
#include "TpCocoaTavixLibraryDialog.h"
#include "TpCocoaTavixLibraryImageView.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpMacTavixLibraryController.h"
#include "TpModelessDialogManager.h"
#include "TpTavixColorGroup.h"
#include "TpTavixGroup.h"
#include "TpTavixLibraryImage.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"

namespace {

// Registers the action types while the binary's statics are initialised, before a test runs; the
// comma expression merely yields a value to store.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

// Builds the real controller and its dialog for each test and counts the actions recorded since
// the end of SetUp, so that posted() starts at 0.
class LibraryWindow : public MarkerFolderTest
{
protected:
    void SetUp() override
    {
        MarkerFolderTest::SetUp();
        (void)sActionTypes;
        for (const char* name : {"palette_tavix_normal_mask.png", "palette_tavix_color.png",
                                 "palette_tavix_color_rollover.png", "palette_tavix_color_pressed.png"})
            m_resources.setImage(name, solidPicture(32, 32, 0xFF000000u));
        m_resources.setImage("palette_arrowUp.png", solidPicture(15, 10, 0xFF000000u));
        m_resources.setImage("Tavix_brand.png", solidPicture(146, 30, 0xFF000000u));
        // The dialog manager is process-wide and would carry a position over from an earlier test.
        // These values put it back to the never-placed state that the placement test starts from.
        TpModelessDialogManager::theOne().setTavixLibraryPosition(0x7fff, 0x7fff);
        m_presets = std::make_unique<TpTavixPresets>();
        m_library = std::make_unique<TpMacTavixLibraryController>(*m_presets);
        m_library->initDialog();
        qoPlaybackManager::instance()->startRecording();
        // Taken last, so that actions left from earlier recordings or made during the set-up do
        // not count as posted.
        m_seen = actions();
    }
    void TearDown() override
    {
        qoPlaybackManager::instance()->stopRecording();
        // The window goes first, while its presets are alive and before the base class deletes the
        // registered custom colours.
        m_library.reset();
        MarkerFolderTest::TearDown();
    }
    int actions() { return qoPlaybackManager::instance()->getActions().numItems(); }
    int posted() { return actions() - m_seen; }
    TpCocoaTavixLibraryImageView* view() { return m_library->dialog()->imageView(); }
    // The Qt point of a library point.
    QPoint qt(int x, int y) { return QPoint(x, view()->contentSize().height() - y); }
    // The centre of a 32 by 32 cell of the standard group, in Qt coordinates. The cell is looked
    // up on each call, so the point stays right after a rebuild has replaced the cells.
    QPoint swatch(int i)
    {
        const TpBrushIconOverlay* cell = view()->libraryImage()->standardGroup()->cells()->getBrushByIndex(i);
        return qt(cell->m_x + 16, cell->m_y + 16);
    }

    MarkerResources m_resources;
    std::unique_ptr<TpTavixPresets> m_presets;
    std::unique_ptr<TpMacTavixLibraryController> m_library;
    int m_seen = 0;
};

} // namespace

TEST_F(LibraryWindow, AClickOnASwatchMakesItsColourCurrentOnce)
{
    m_library->show();
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, swatch(1));
    ASSERT_EQ(posted(), 1);
    // The newest action is the last in the list. A different action type makes the cast null,
    // which the next assertion catches.
    const auto* colour = dynamic_cast<const TpChangeColorAction*>(qoPlaybackManager::instance()->getActions().at(actions() - 1));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->colour(), m_presets->GetPreset(20003, true)->GetColor());
    EXPECT_EQ(m_library->getSelectedGroupId(), TpTavixLibraryImage::kStandardTablet);
    // The colour is already current, so the count has to stay at 1 instead of reaching 2.
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, swatch(1));
    EXPECT_EQ(posted(), 1) << "the selected colour again";
}

TEST_F(LibraryWindow, TooltipsShowOverTheirRectangles)
{
    m_library->show();
    ASSERT_GT(view()->toolTipCount(), 0);
    // Sending the help event directly avoids waiting for Qt's hover delay.
    QHelpEvent help(QEvent::ToolTip, swatch(0), view()->mapToGlobal(swatch(0)));
    QApplication::sendEvent(view(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("B01\nFrost Blue"));
    // The tooltip is shared by the whole application, so it is hidden here to keep its text out of
    // later tests.
    QToolTip::hideText();
}

TEST_F(LibraryWindow, TheWheelStepsThroughTheFamiliesAndPostsNoColour)
{
    m_library->show();
    TpTavixGroup* tab = m_presets->getCurrentTabGroup();
    auto wheel = [&](int delta) {
        // The pixel delta is left empty and the movement given as an angle delta, where 120 is one
        // notch of an ordinary wheel.
        QWheelEvent event(QPointF(swatch(0)), QPointF(view()->mapToGlobal(swatch(0))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    };
    wheel(96);
    EXPECT_EQ(tab->getSelectIndex(), 0) << "4 or less does nothing";
    wheel(120);
    EXPECT_EQ(tab->getSelectIndex(), 1);
    // From index 1 the first step back reaches 0; the second has nowhere to go and must neither
    // wrap round nor go negative.
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(tab->getSelectIndex(), 0) << "no family before the first";
    EXPECT_EQ(posted(), 0);
}

TEST_F(LibraryWindow, NeverPlacedItOpensUnderTheCanvasTopAtItsRightEdge)
{
    TpHeadlessRazereVivaController canvas(400, 300);
    // Called again by hand because the dialog was set up before this canvas existed. The canvas is
    // not passed in, so it has to be alive during the call. A frame 150 wide would start at 400 -
    // 150 = 250.
    m_library->dialog()->positionDialog();
    const QRect frame = m_library->dialog()->frameGeometry();
    EXPECT_EQ(frame.top(), 300 + 16);
    EXPECT_EQ(frame.left(), 400 - frame.width());
}

TEST_F(LibraryWindow, ItFollowsTheMainWindowsMinimising)
{
    QWidget main;
    main.show();
    m_library->dialog()->followMainWindow(&main);
    m_library->show();
    main.setWindowState(Qt::WindowMinimized);
    // Delivers what the state change has queued, so the check does not depend on a running event
    // loop.
    QApplication::sendPostedEvents();
    EXPECT_FALSE(m_library->isVisible());
    EXPECT_TRUE(TpModelessDialogManager::theOne().getTavixLibraryVisible()) << "the stored visibility stays";
    main.setWindowState(Qt::WindowNoState);
    QApplication::sendPostedEvents();
    EXPECT_TRUE(m_library->isVisible());

    // Hidden by its owner this time, not by the minimising, so restoring the main window must not
    // bring the library back.
    m_library->hide();
    main.setWindowState(Qt::WindowMinimized);
    main.setWindowState(Qt::WindowNoState);
    QApplication::sendPostedEvents();
    EXPECT_FALSE(m_library->isVisible()) << "a hidden library stays hidden";
    // The main window is local and is destroyed before the dialog, so the dialog stops following
    // it first.
    m_library->dialog()->followMainWindow(nullptr);
}

TEST_F(LibraryWindow, AResetOfTheColourPaletteEmptiesTheCustomSetAndShowsTheWindowAsStored)
{
    m_presets->PushCustomPreset(20002);
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown before" : "hidden before");
        shown ? m_library->show() : m_library->hide();
        // Neither the presets nor the window is passed in; the checks below show that both react
        // to the reset. The custom set was filled once, before the loop, so the second round
        // starts with it empty and mainly tests the visibility.
        qoPersistentData::reset(qoPersistentData::PrefResetType(2), true);
        // The reset puts the stored visibility back too; the window follows it.
        EXPECT_EQ(m_library->isVisible(), TpModelessDialogManager::theOne().getTavixLibraryVisible());
        EXPECT_EQ(m_presets->GetGroup(qoString::IString(TpTavixPresets::GROUP_PRESET_CUSTOM))->GetSize(), 0);
        // An empty set does not prove this: the view keeps cells of its own, which disappear when
        // it is rebuilt.
        EXPECT_EQ(view()->libraryImage()->customGroup()->cells()->total(), 0) << "rebuilt";
    }
}

TEST_F(LibraryWindow, TheFirstPaintRebuildsOnceOutsidePaintingAndDrawsAgainLater)
{
    // Selected before the window is shown, so the rebuild has a current colour that it could
    // wrongly post a second time.
    m_library->setSelected(20002, 1);
    const int before = posted();
    m_library->show();
    // Waiting runs the event loop, which the rebuild needs because it happens after the paint has
    // returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->rebuilds() == 1; }));
    const int paints = view()->paints();
    // A further paint shows that the rebuilt library reaches the screen. The count staying at 1
    // then shows that this paint does not start another rebuild, which would go on without end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->paints() > paints; }));
    EXPECT_EQ(view()->rebuilds(), 1);
    EXPECT_EQ(posted(), before) << "a rebuild posts the unchanged colour again";
}
