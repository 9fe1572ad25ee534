// The ring on the real canvas widget (Mesa's software renderer under Xvfb):
// the frame drawn shows it at the view's lower-left corner, y up, over the
// canvas.  The frame is kept in the build folder to be looked at.

#include <cmath>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "ManualTimerClock.h"
#include "PaintManager.h"
#include "TpCocoaLayerStackView.h"
#include "TpCocoaRazereViva.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpDevuroZavedu.h"
#include "TpHostCallBacks.h"
#include "TpMacGLView.h"
#include "TpMacRazereVivaController.h"
#include "qoMacResourceManager.h"

int main(int argc, char** argv)
{
    TpMacGLView::setUpSharedContexts();
    QApplication application(argc, argv);
    PntCallBackInitialize();
    PaintCore.InitPaintManager();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

const int kWidth = 400, kHeight = 300;

TEST(ZaveduScreenshot, TheRingSitsAtTheLowerLeftCorner)
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    ASSERT_NE(resources, nullptr);
    resources->setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
    ManualTimerClock clock;
    // The current document, whose viewer the controller hands the ring.
    TpDevuroDocument& document = *TpDocumentManager::theOne()->createNewDevuroDocument();
    TpMacRazereVivaController controller;
    TpCocoaRazereViva view;
    view.resize(kWidth, kHeight);
    controller.setView(&view);
    view.setController(&controller);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(controller.init(nullptr));
    ASSERT_GE(view.createCanvas(0, 0), 0);
    ASSERT_TRUE(controller.setDocument(&document, false, true));

    controller.setInitialColor(PaintColor(0.8f, 0.2f, 0.1f, 1));
    qo::Reference<TpDevuroZavedu> ring(new TpDevuroZavedu(&controller, nullptr));
    ring->updatePosition();
    ASSERT_EQ(ring->posX(), 0u);

    const int before = view.framesDrawn();
    view.redrawAllNoDamage();
    view.timerUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.framesDrawn() > before; }, 5000));
    const QImage frame = view.grabFramebuffer();
    frame.save(QString(RING_SCREENSHOT_FOLDER) + "/ring-on-canvas.png");
    // Rows of the grabbed frame run downward; the ring measures y upward.
    const auto at = [&](int x, int y) { return frame.pixel(x, frame.height() - 1 - y) | 0xff000000u; };
    const QRgb disc = at(17, 60);
    EXPECT_NEAR(qRed(disc), 204, 1);
    EXPECT_NEAR(qGreen(disc), 51, 1);
    EXPECT_NEAR(qBlue(disc), 26, 1);
    EXPECT_NE(at(96, 111), at(kWidth - 20, kHeight - 20)) << "a menu button, not the canvas";
    EXPECT_EQ(at(230, 140), at(kWidth - 20, kHeight - 20)) << "the gap between the buttons shows the canvas";
    ring.reset();
    view.hide();
    controller.setDocument(nullptr, false, false);
    TpDocumentManager::theOne()->releaseDevuroDocument(&document);
}

} // namespace
