/*
 * Drives the two vertical window classes through docking, hovering, resizing and closing, and
 * judges them by painted pixels as well as by their accessors. The fixture registers a plain
 * colour for each background image, so one pixel of a grabbed window tells which artwork was used.
 * Docking goes through the dock proxy and algorithm instead of a simulated drag, and hovering is
 * mostly a sent event, so few checks need a real pointer. The last test needs no fixture, as the
 * plain window paints a grey of its own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>

#include "PaneFrameworkTestSupport.h"
#include "TpQDockableObject.h"
#include "TpQIconButton.h"
#include "TpQNineSliceRep.h"
#include "TpQVerticalResizableWindow.h"
#include "TpQVerticalWindow.h"
#include "TpQVerticalWindowResizeGrip.h"
#include "TpQVerticalWindowTitle.h"
#include "TpQWindowController.h"
#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowPosDockAlg.h"

namespace {

using qoUI::DockAttribute;
using qoUI::Rectangle;

template <class Window>
class Controller : public TpQWindowController
{
public:
    // The window must exist before its controller, since it is handed this pointer here. The
    // controller keeps a plain pointer and does not delete the window.
    explicit Controller(Window* window) : m_window(window) { window->setController(this); }
    TpQWindow* window() override { return m_window; }

private:
    Window* m_window;
};

// The colours are opaque and differ from each other, so a matching pixel names one artwork and
// alpha 0 means that nothing was painted there.
const Rgba kFloating{200, 0, 0, 255}, kFloatingOver{0, 200, 0, 255}, kRight{0, 0, 200, 255},
    kRightOver{0, 200, 200, 255}, kLeft{200, 200, 0, 255};

Rgba at(const QImage& image, int x, int y)
{
    // pixel() returns colours that are not premultiplied, whatever the image's format, so they
    // compare directly with the constants.
    const QRgb p = image.pixel(x, y);
    return Rgba{uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)), uint8_t(qAlpha(p))};
}

// A resizable panel of 300 x 500 on the offscreen screen, docking inside
// every edge of the toolkit's main window over the whole screen, with each
// background in a colour of its own.
class ResizableWindowTest : public PaneFixture
{
protected:
    ResizableWindowTest()
    {
        main->setFrame(Rectangle(0, 0, 800, 600));
        const std::pair<const char*, Rgba> images[] = {
            {"window_floating.png", kFloating},     {"window_floating_over.png", kFloatingOver},
            {"window_dock_right.png", kRight},      {"window_dock_right_over.png", kRightOver},
            {"window_dock_left.png", kLeft},        {"window_dock_left_over.png", kLeft},
        };
        // The window member was built before this body ran, so the artwork is registered after its
        // construction but before it is first shown.
        for (const auto& image : images)
            resources.add(image.first, solidImage(40, 60, image.second));
        window.dockStyle()->addDockMainWnd(DockAttribute::kInside, 0x0f);
        window.setGeometry(200, 50, 300, 500);
        window.show();
        // Set again after show(), so that tests start from this frame even if showing the window
        // changed it.
        window.setGeometry(200, 50, 300, 500);
        // The pointer outlives the case: one before may have left it over the title.
        QCursor::setPos(790, 590);
    }

    void dock(int position)
    {
        qoUI::WindowPosDockAlg().forceDockTo(window.dockProxy(), main, DockAttribute::kInside, position);
        // A failure here ends this helper only; the calling test carries on.
        ASSERT_EQ(window.getDockPos(main), position);
    }
    void undock()
    {
        // Gives the proxy the starting frame again, in the toolkit's coordinates, and expects that
        // to end the docking.
        window.dockProxy()->setFrame(TpQWindow::dockFrame(QRect(200, 50, 300, 500)));
        ASSERT_FALSE(window.isDocked());
    }
    // The colour of the title strip's background as painted.
    Rgba titleColour() { return at(window.grab().toImage(), 150, 10); }
    void hoverTitle(bool enter)
    {
        // Sent straight to the title, so the result does not depend on where the pointer is.
        QEvent e(enter ? QEvent::Enter : QEvent::Leave);
        QCoreApplication::sendEvent(window.title(), &e);
    }

    // Declared before the controller, which takes its address and is destroyed first.
    TpQVerticalResizableWindow window;
    Controller<TpQVerticalResizableWindow> controller{&window};
};

TEST_F(ResizableWindowTest, IsBuiltOfTitleContentAndGripWithTheFloatingBackground)
{
    ASSERT_NE(window.title(), nullptr);
    EXPECT_EQ(window.title()->height(), 19);
    EXPECT_EQ(window.title()->objectName(), "VerticalResizableWindowTitleBar");
    EXPECT_EQ(window.resizeGrip()->height(), 12);
    EXPECT_EQ(window.closeButton()->size(), QSize(14, 14));
    EXPECT_EQ(window.closeButton()->objectName(), "WindowCloseButton");
    EXPECT_EQ(window.contentContainer()->objectName(), "verticalResizableWindowContent");
    EXPECT_EQ(window.currentRep(), window.floatingRep());
    // grab() renders the window and its children into a pixmap. The samples follow from the sizes
    // above: y 10 is inside the 19-high title, and y 494 is inside the grip, which starts at 500 -
    // 12 = 488.
    const QImage painted = window.grab().toImage();
    EXPECT_EQ(at(painted, 150, 10), kFloating) << "the title strip";
    EXPECT_EQ(at(painted, 0, 250), kFloating) << "the border";
    EXPECT_EQ(at(painted, 150, 494), kFloating) << "the resize bar";
    EXPECT_EQ(at(painted, 150, 250).a, 0) << "the content paints itself";
}

TEST_F(ResizableWindowTest, TheBackgroundAndCloseButtonFollowTheDockState)
{
    EXPECT_FALSE(window.closeButton()->isHidden());
    dock(DockAttribute::kRight);
    EXPECT_EQ(window.currentRep(), window.dockRightRep());
    // A docked window hides its close button until the title is hovered; a floating one shows it
    // all the time.
    EXPECT_TRUE(window.closeButton()->isHidden());
    EXPECT_EQ(titleColour(), kRight);
    hoverTitle(true);
    EXPECT_FALSE(window.closeButton()->isHidden()) << "hovering the docked title";
    hoverTitle(false);
    EXPECT_TRUE(window.closeButton()->isHidden());

    undock();
    EXPECT_EQ(window.currentRep(), window.floatingRep());
    EXPECT_FALSE(window.closeButton()->isHidden());
    EXPECT_EQ(titleColour(), kFloating);

    dock(DockAttribute::kLeft);
    EXPECT_EQ(window.currentRep(), window.dockLeftRep());
    EXPECT_EQ(titleColour(), kLeft);
    // Sets the right-hand artwork first, so the loop can show that the other two edges leave it
    // alone.
    dock(DockAttribute::kRight);
    for (int edge : {int(DockAttribute::kTop), int(DockAttribute::kBottom)}) {
        SCOPED_TRACE(edge);
        qo::Reference<DockAttribute> along(new DockAttribute(main, DockAttribute::kInside, edge));
        // Reports a docking without moving the window. The reference keeps the attribute alive
        // while its plain pointer is in use.
        window.handleDocked(along.get(), true);
        EXPECT_EQ(window.currentRep(), window.dockRightRep()) << "top and bottom keep the artwork";
    }
}

TEST_F(ResizableWindowTest, ThePointerOverTheTitleShowsTheOverArtwork)
{
    const QPoint inTitle = window.title()->mapToGlobal(QPoint(150, 10));
    QCursor::setPos(inTitle);
    // Some platforms ignore setPos(); the position is read back, and the test is skipped there
    // instead of failing.
    if (QCursor::pos() != inTitle)
        GTEST_SKIP() << "this platform does not move the pointer";
    EXPECT_EQ(titleColour(), kFloatingOver);
}

TEST_F(ResizableWindowTest, TheSameSizeTwiceMarksTheRepDirtyOnceAtEitherScale)
{
    TpQNineSliceRep rep(qoString::CString("r"), qoString::IString(L"window_floating.png"), qoString::IString(),
                        qoString::IString(), qoString::IString());
    // Cleared first, so the mark checked below comes from update() alone.
    rep.resetDirty();
    ASSERT_FALSE(rep.isDirty());
    rep.update(300, 500);
    EXPECT_TRUE(rep.isDirty());
    rep.resetDirty();
    rep.update(300, 500);
    EXPECT_FALSE(rep.isDirty()) << "the same size";

    window.resize(300, 500);
    window.grab();
    // The artwork comes at two densities, so a ratio of 1.5 also counts as 2 and gives a target of
    // 600 x 1000.
    const int ratio = window.devicePixelRatio() > 1 ? 2 : 1;
    EXPECT_EQ(window.currentRep()->targetWidth(), 300 * ratio);
    EXPECT_EQ(window.currentRep()->targetHeight(), 500 * ratio);
}

TEST_F(ResizableWindowTest, OnlyAHorizontallyResizableWindowHasCorners)
{
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        TpQVerticalResizableWindow fresh;
        Controller<TpQVerticalResizableWindow> freshController(&fresh);
        // Vertical resizing stays on in both passes; only the horizontal flag decides whether the
        // corners react.
        fresh.setResizable(horizontal, true);
        fresh.setGeometry(100, 50, 300, 500);
        fresh.show();
        fresh.setGeometry(100, 50, 300, 500);
        // The corner checks take screen positions. These points lie 5 in from each end of the
        // 12-high grip, halfway down, with a third in the middle.
        QPoint left = fresh.resizeGrip()->mapToGlobal(QPoint(5, 6));
        QPoint right = fresh.resizeGrip()->mapToGlobal(QPoint(fresh.resizeGrip()->width() - 5, 6));
        QPoint middle = fresh.resizeGrip()->mapToGlobal(QPoint(150, 6));
        EXPECT_EQ(fresh.isHLeftResizeGrip(left), horizontal);
        EXPECT_EQ(fresh.isHRightResizeGrip(right), horizontal);
        EXPECT_FALSE(fresh.isHLeftResizeGrip(middle));
        EXPECT_FALSE(fresh.isHRightResizeGrip(middle));
        EXPECT_FALSE(fresh.isHLeftResizeGrip(right));
    }
}

TEST_F(ResizableWindowTest, TheCloseButtonAsksTheControllerToHide)
{
    // The controller here supplies nothing but window(), so the hiding comes from behaviour it
    // inherits.
    window.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(VerticalWindow, HasAGripOnlyWhenVerticallyResizableAndPaintsItsGrey)
{
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        TpQVerticalWindow window;
        Controller<TpQVerticalWindow> controller(&window);
        // Set before the window is shown; without vertical resizing resizeGrip() is null, so
        // callers must check it.
        window.setResizable(false, vertical);
        window.resize(200, 300);
        window.show();
        EXPECT_EQ(window.resizeGrip() != nullptr, vertical);
        ASSERT_NE(window.title(), nullptr);
        const QImage painted = window.grab().toImage();
        EXPECT_EQ(at(painted, 100, 150), (Rgba{214, 213, 213, 255}));
        // Anything below full opacity passes, so both a clear and a smoothed corner pixel will do.
        EXPECT_LT(at(painted, 0, 0).a, 255) << "a rounded corner";
    }
}

} // namespace
