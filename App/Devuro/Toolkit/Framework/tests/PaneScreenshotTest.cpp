/*
 * Shows real Qt windows, grabs the screen and compares single pixels with the corner colours of
 * the artwork files they should come from. The fixture starts the toolkit, sets the artwork folder
 * and reads the screen's scale before a test makes its pane. Each test then realizes and raises a
 * pane, waits until its window is exposed and checks the geometry in logical units. Last it polls
 * grabs until an expected colour appears and reads the pixel checks from that one grab. Pane
 * frames count y upward, Qt geometry counts it downward.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "FrameworkQtToolkit.h"
#include "PaneQtTestSupport.h"
#include "TpPaneDropList.h"
#include "TpPanePopupMenu.h"
#include "TpPanePopupMenuImpl.h"
#include "TpVerticalResizablePane.h"
#include "qoUIMouseEvent.h"
#include "qoMacResourceManager.h"
#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWindowRootLayout.h"

// Real windows on an X server without a window manager (xvfb-run), at the
// scale QT_SCALE_FACTOR gives: a resizable pane with the placeholder
// artwork's nine-slice backgrounds beside a main window of 1200 x 800 at
// (100, 100).  The grabs are in the screen's pixels.
namespace {

using qoUI::Rectangle;
using Dock = qoUI::DockAttribute;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// Resizable pane of 200 x 300 that docks at the right by default, so a test that never sets a
// frame gets the docked look.
class ArtworkPane : public TpVerticalResizablePane
{
public:
    ArtworkPane()
    {
        rootLayout()->setSize(200, 300);
        setTitleHeight(20);
        setBottomHeight(13);
        // Widths and heights of the nine-slice border cells. The heights 20 and 13 equal the title
        // and bottom heights set above, so those three places must change together.
        const unsigned xs[2] = {4, 4}, ys[2] = {20, 13};
        setFolatRepParam(wide("window_floating.png"), wide("window_floating_over.png"), {}, {}, xs, ys);
        setDockRightRepParam(wide("window_dock_right.png"), wide("window_dock_right_over.png"), {}, {}, xs, ys);
        setDockLeftRepParam(wide("window_dock_left.png"), wide("window_dock_left_over.png"), {}, {}, xs, ys);
    }
    bool getDefaultFrame(Rectangle& out) const override
    {
        out = Rectangle(900, 300, 200, 300);
        return true;
    }
    int getDefaultDockPos() const override { return Dock::kRight; }
};

class PaneScreenshotTest : public testing::Test
{
protected:
    PaneScreenshotTest()
    {
        // The toolkit member is constructed before this body runs, so its main window already
        // exists here. The folder has to be set before a test creates a pane that names artwork.
        auto* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        resources->setResourceFolder(wide(DEVURO_ARTWORK_FOLDER));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(toolkit.mainWindow.get()));
        scale = QGuiApplication::primaryScreen()->devicePixelRatio();
        // The variable is read as an integer, so a run needs a whole factor such as 1 or 2; for
        // text like "1.5" Qt returns 0 and the comparison fails.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            EXPECT_EQ(scale, qEnvironmentVariableIntValue("QT_SCALE_FACTOR")) << "the screen has the scale asked for";
        }
    }

    // The colour of an artwork file's corners, in the density of the screen.
    QRgb cornerOf(const char* name) const
    {
        QString file = QString::fromUtf8(DEVURO_ARTWORK_FOLDER) + "/" + name;
        if (scale > 1.5)
            file.replace(".png", "@2x.png");
        const QImage image(file);
        EXPECT_FALSE(image.isNull()) << qPrintable(file);
        return image.pixel(0, 0);
    }

    // The screen once the pane has drawn and shows the colour at the point
    // (logical, from the pane's top-left corner), or after a bound.
    QImage grabWhenShown(const TpPane& pane, QPoint at, QRgb wanted)
    {
        // Waits for the pane's pending update first, so that the polling below does not start on a
        // window that has yet to draw.
        runEventLoopUntil([&] { return !viewOf(pane)->updatePending(); });
        // Lives outside the lambda because each poll overwrites it and the last one is returned.
        // When the bound runs out that grab may still lack the colour, so callers check the pixel
        // again themselves.
        QImage grab;
        runEventLoopUntil(
            [&] {
                grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return pixel(grab, pane, at) == wanted;
            },
            5000);
        return grab;
    }
    QRgb pixel(const QImage& grab, const TpPane& pane, QPoint at) const
    {
        // Adds the offset in logical units and scales the sum: for a pane whose left edge is at
        // 500, offset 4 at scale 2 reads column 1008.
        return grab.pixel((panelOf(pane)->geometry().topLeft() + at) * scale);
    }

    FrameworkQtToolkit toolkit;
    qreal scale = 1;
};

TEST_F(PaneScreenshotTest, DockedAtTheRightItShowsTheDockRightBackgroundWithoutACloseButton)
{
    qo::Reference<ArtworkPane> pane(new ArtworkPane());
    // No frame is set here, so the pane keeps its default dock position; calling setFrame would
    // take it off the dock, as the next test does.
    pane->realizeWindow();
    pane->raiseWindow();
    ASSERT_EQ(pane->getDockPos(pane->getDefaultDockTarget()), Dock::kRight);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panelOf(*pane)));
    // QRect::right() is the last column inside the rectangle, hence the 1. The main window starts
    // at 100 and is 1200 wide, which puts its edge at 1300.
    EXPECT_EQ(panelOf(*pane)->geometry().right() + 1, 1300) << "at the main window's right edge";
    EXPECT_FALSE(pane->closeButton()->isVisible());

    const QRgb corner = cornerOf("window_dock_right.png");
    // Point (1, 1) lies inside the 4 x 20 corner cell. It is compared with the file's pixel (0,
    // 0), so the artwork must keep one colour from its corner as far as that point.
    const QImage grab = grabWhenShown(*pane, QPoint(1, 1), corner);
    EXPECT_EQ(pixel(grab, *pane, QPoint(1, 1)), corner) << "the corner cell of its background";
    EXPECT_NE(pixel(grab, *pane, QPoint(4, 4)), cornerOf("pane_close.png")) << "no close button";
}

TEST_F(PaneScreenshotTest, FloatingItShowsTheFloatingBackgroundAndTheCloseButtonInItsTitle)
{
    qo::Reference<ArtworkPane> pane(new ArtworkPane());
    pane->realizeWindow();
    pane->raiseWindow();
    // Moves the pane away from the main window's right edge, after which its dock position reads
    // 0. The size stays 200 x 300, the same as the layout's.
    pane->setFrame(Rectangle(500, 300, 200, 300));
    ASSERT_EQ(pane->getDockPos(pane->getDefaultDockTarget()), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panelOf(*pane)));
    EXPECT_TRUE(pane->closeButton()->isVisible());

    // The close button stands at (4, 3) above the title's lower-left corner:
    // its top-left pixel is 4 in and 20 - 3 - 13 = 4 down from the pane's.
    const QRgb close = cornerOf("pane_close.png");
    // Waits for the button's colour and not the background's, since the button is drawn over the
    // background. The three checks below share this grab and so describe the same moment.
    const QImage grab = grabWhenShown(*pane, QPoint(4, 4), close);
    EXPECT_EQ(pixel(grab, *pane, QPoint(4, 4)), close);
    // One step out on the diagonal must differ, which pins the button's corner to exactly (4, 4).
    EXPECT_NE(pixel(grab, *pane, QPoint(3, 3)), close) << "nor a point further out";
    EXPECT_EQ(pixel(grab, *pane, QPoint(1, 1)), cornerOf("window_floating.png")) << "over the floating background";
}

// A footer of 200 x 40 with a blend-mode drop list of 148 x 23 at (10, 10).
class FooterPane : public TpPane
{
public:
    FooterPane()
    {
        rootLayout()->setSize(200, 40);
        list = new TpPaneDropList("blend", this);
        list->setPos(10, 10);
        list->setFontSize(11);
        list->setFontName(wide("DejaVu Sans"));
        rootLayout()->addItem(list.get());
        for (const char* mode : {"Normal", "Multiply", "Add", "Screen", "Overlay", "Lighten"})
            list->addTextToList(wide(mode));
        list->setListWidth(148);
        list->setListTextHeight(20);
        list->setListSeparatorHeight(1);
        list->setListFontSize(11);
        list->setListFontName(wide("DejaVu Sans"));
        // Made once the entries and fonts are set; the call after it passes -1, which shows the
        // first entry while none has been chosen.
        list->createTextItem();
        list->updateTextWithoutSendSig(-1);
    }
    // A click on the field, as the pane hands it on.
    void pressList()
    {
        // The point (20, 20) falls inside the field, which covers x 10 to 158 and y 10 to 33 of
        // the pane.
        qoUI::MouseEvent press(qoLinear::Point2(20, 20), qoLinear::Point2(20, 20), qoLinear::Point2(0, 0),
                               qoUI::MouseEvent::kLeftButton, qoUI::MouseEvent::kLeftButton, 1, 0);
        press.setLocalPosEventValid();
        list->onMouseEvent(press);
    }

    qo::Reference<TpPaneDropList> list;
};

TEST_F(PaneScreenshotTest, ADropListsMenuOpensLevelWithItsFieldOrUpwardNearTheScreensBottom)
{
    const QRgb background = cornerOf("layer_blendmodePopUp_bk.png");
    // Six entries of 20 and two borders of 7 make the menu 134 high. With the pane at y 500 the
    // field's top is 533 and the menu fits down to 399. At y 20 the top is 53, and 53 - 134 is
    // below the screen, so the menu has to grow upward from the field's bottom.
    const struct {
        const char* name;
        Rectangle frame; // y up
        bool upward;
    } cases[] = {
        {"room below", Rectangle(400, 500, 200, 40), false},
        {"at the bottom of the screen", Rectangle(400, 20, 200, 40), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<FooterPane> pane(new FooterPane());
        pane->realizeWindow();
        pane->raiseWindow();
        pane->setFrame(c.frame);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panelOf(*pane)));
        pane->pressList();
        TpPanePopupMenu* menu = pane->list->popupMenu();
        ASSERT_TRUE(menu->isVisible());
        QWidget* popup = panelOf(*menu->window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));

        // The field's edges on the screen, y down: its top 10 + 23 up from
        // the pane's bottom, its bottom 10 up.
        const QRect pane_ = panelOf(*pane)->geometry();
        const int fieldTop = pane_.bottom() + 1 - 33, fieldBottom = pane_.bottom() + 1 - 10;
        const QRect shown = popup->geometry();
        EXPECT_EQ(shown.left(), pane_.left() + 10);
        if (c.upward) {
            // The 1 turns Qt's inclusive bottom row into an edge, the same convention as in
            // fieldBottom.
            EXPECT_EQ(shown.bottom() + 1, fieldBottom) << "its bottom on the field's bottom";
        } else {
            EXPECT_EQ(shown.top(), fieldTop) << "its top level with the field's top";
        }
        const QImage grab = grabWhenShown(*menu->window(), QPoint(0, 0), background);
        EXPECT_EQ(pixel(grab, *menu->window(), QPoint(0, 0)), background) << "the background's corner";
        // The lower left pixel shows that the background reaches the menu's full height, and not
        // just the part near its top.
        EXPECT_EQ(pixel(grab, *menu->window(), QPoint(0, shown.height() - 1)), background);
        menu->hide();
    }
}

} // namespace
