/*
 * Checks the canvas view adapters through the interfaces their callers use, with a headless
 * controller standing for the view. Each test registers the adapters first, asks what they answer
 * without a view where that matters, and then makes a controller, which becomes the current one.
 * Calls made through the port, the link or the neighbours are then compared with the state of the
 * controller or of the hotkey handler.
 */
#include <gtest/gtest.h>

#include "HDImageUtil.h"
#include "StandInCanvasNeighbours.h"
#include "DocumentsPort.h"
#include "TestFactory.h"
#include "TpCanvasViewAdapter.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpHotkeyHandler.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpViewNeighbours.h"
#include "ilVQMemoryImg.h"

namespace {

// Registers the adapters for one test and takes them out again. Declared first in each test, it is
// destroyed last, so the adapters are still installed while the controller goes away.
struct Registered
{
    Registered() { registerCanvasViewAdapters(TpServiceRegistry::theOne()); }
    ~Registered()
    {
        TpServiceRegistry::theOne().clear();
        // The installed objects are static and would stay in place for the next test; null takes
        // them out.
        TpCanvasViewLink::install(nullptr);
        TpCanvasNeighbours::install(nullptr);
        TpViewNeighbours::install(nullptr);
    }
};

TEST(CanvasViewAdapter, PicturesLoadInTheDensityOfTheCurrentView)
{
    Registered registered;
    // With no controller the view scale is 1, which gives the normal density.
    EXPECT_EQ(HDImageUtil::currentRazereVivaMode(), kNormalResolution) << "without a view";
    TestFactory factory;
    StandInCanvasNeighbours neighbours;
    // The third argument gives the view a scale of 2, enough for the high density; setting it to 1
    // below brings back the normal one on the same controller.
    TpHeadlessRazereVivaController controller(100, 100, 2);
    EXPECT_EQ(HDImageUtil::currentRazereVivaMode(), kHighResolution);
    controller.setViewScale(1);
    EXPECT_EQ(HDImageUtil::currentRazereVivaMode(), kNormalResolution);
}

TEST(CanvasViewAdapter, BusyGuardsNest)
{
    Registered registered;
    EXPECT_FALSE(tpPort<CanvasViewPort>().hasCanvasView());
    { TpLayerStackBusy withoutView; } // nothing to mark

    TestFactory factory;
    StandInCanvasNeighbours neighbours;
    TpHeadlessRazereVivaController controller(100, 100);
    EXPECT_TRUE(tpPort<CanvasViewPort>().hasCanvasView());
    EXPECT_TRUE(TpCanvasViewLink::theOne().hasController());
    {
        TpLayerStackBusy outer;
        {
            TpLayerStackBusy inner;
            // Two begins have stored false and then true. The inner end puts back true, so the
            // stack stays busy until the outer end puts back false.
            EXPECT_TRUE(controller.isLayerStackBusy());
        }
        EXPECT_TRUE(controller.isLayerStackBusy()) << "the inner guard puts back busy";
        EXPECT_TRUE(TpCanvasViewLink::theOne().isLayerStackBusy());
        EXPECT_TRUE(TpViewNeighbours::theOne().isLayerStackBusy()) << "the engine's busy test waits too";
    }
    EXPECT_FALSE(controller.isLayerStackBusy());
    EXPECT_FALSE(TpViewNeighbours::theOne().isLayerStackBusy());
    {
        TpLayerStackBusy stopped;
        // An early stop ends the guard at once and puts back the idle state.
        stopped.stop();
        EXPECT_FALSE(controller.isLayerStackBusy());
        // Busy is marked by hand after the stop, so the check behind the block shows whether the
        // guard's destructor left that mark alone.
        controller.setLayerStackBusy(true, true);
    }
    EXPECT_TRUE(controller.isLayerStackBusy()) << "a stopped guard does not end twice";
    controller.setLayerStackBusy(false, true);

    tpPort<CanvasViewPort>().setMMIndex(5);
    tpPort<CanvasViewPort>().setShowMMOnDown(true);
    EXPECT_EQ(controller.getMMIndex(), 5);
    EXPECT_TRUE(controller.getShowMMOnDown());
    TpCanvasViewLink::theOne().setDocumentIsDirty(true);
    EXPECT_EQ(controller.m_log.back(), "setDocumentIsDirty 1");

    // The canvas image prints top row first.
    EXPECT_TRUE(tpPort<CanvasViewPort>().canvasImageForPrint().isNull()) << "no canvas image yet";
    // Two by two pixels with four byte channels, the layout that the print copy expects.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    const unsigned char red[4] = {255, 0, 0, 255};
    // Row 0 of the canvas is its bottom row. After the flip it must come out as row 1 of the
    // printed image, and the unfilled row as row 0.
    image->fillTile3D(0, 0, 0, 2, 1, 1, red, nullptr, nullptr); // the bottom row
    controller.setCanvasImage(image.get());
    const QImage printed = tpPort<CanvasViewPort>().canvasImageForPrint();
    ASSERT_EQ(printed.size(), QSize(2, 2));
    EXPECT_EQ(printed.pixel(0, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(printed.pixel(0, 0), qRgba(0, 0, 0, 0));
}

} // namespace

namespace {

// A current document for the hotkey handler, which holds keys only over one.
struct OneDocument : DocumentsPort
{
    struct Shown : Document
    {
        qoString::IString filePath() const override { return qoString::IString(); }
        bool isMadeFromTirlo() const override { return false; }
        bool saveCopyTo(const qoString::IString&, bool) override { return false; }
    };
    // The document is a member, so the pointer stays valid as long as the registry keeps this
    // port.
    Document* currentDevuroDocument() override { return &shown; }
    Shown shown;
};

// What a message box shown now would interrupt: the pen down on the canvas,
// or a key holding a tool.
TEST(CanvasViewAdapter, InputIsHeldWhileThePenIsDownOrAKeyHoldsATool)
{
    Registered registered;
    TpCanvasViewLink& link = TpCanvasViewLink::theOne();
    EXPECT_FALSE(link.isInputHeld()) << "without a view";
    TestFactory factory;
    StandInCanvasNeighbours neighbours;
    StandInDocument document;
    TpHeadlessRazereVivaController controller(100, 100);
    // The controller gets its document before the pen goes down on it.
    controller.setDocument(&document, false, false);
    const TpPenEvent pen(10, 20, 1, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1);
    controller.onPenDown(pen);
    EXPECT_TRUE(link.isInputHeld()) << "the pen is down";
    controller.onPenUp(pen);
    EXPECT_FALSE(link.isInputHeld());

    // Installed before the key goes down, since the handler must find a current document then.
    // Clearing the registry at the end of the test removes it.
    TpServiceRegistry::theOne().install<DocumentsPort>(std::make_unique<OneDocument>());
    TpHotkeyHandler& keys = *TpHotkeyHandler::makeMeTheOne();
    const int space = 0x20;
    // Asserted, because the checks below mean nothing unless Space is a key that holds its command
    // until it is released.
    ASSERT_TRUE(keys.isMomentaryCommand(space));
    keys.onMomentaryDown(space);
    EXPECT_TRUE(link.isInputHeld()) << "Space holds the pan tool";
    keys.onMomentaryUp(space);
    EXPECT_FALSE(link.isInputHeld());
}

TEST(CanvasViewAdapter, TheCanvasKeysGoToTheHotkeyHandler)
{
    Registered registered;
    TpHotkeyHandler& handler = *TpHotkeyHandler::makeMeTheOne();
    TpCanvasNeighbours& neighbours = TpCanvasNeighbours::theOne();
    int bound = 0;
    for (const auto& binding : TpHotkeyHandler::defaultHotkeys())
        for (int key : binding.second) {
            ++bound;
            EXPECT_TRUE(neighbours.isHotkeyEnabled(key)) << key;
            // The neighbours and the handler are asked about the same key, so any difference would
            // show that a call went to the wrong question.
            EXPECT_EQ(neighbours.isMomentaryCommand(key), handler.isMomentaryCommand(key)) << key;
            EXPECT_EQ(neighbours.allowRepeat(key), handler.allowRepeat(key)) << key;
        }
    // Guards against an empty binding table, with which the loops would check nothing and still
    // pass.
    EXPECT_GT(bound, 0);
    EXPECT_FALSE(neighbours.isHotkeyEnabled(0x01FFFFFE)) << "a key without a command";
}

} // namespace
