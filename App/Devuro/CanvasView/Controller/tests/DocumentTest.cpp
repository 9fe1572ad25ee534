#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "ilVQMemoryImg.h"
#include "qoAction.h"
#include "qoActionFactory.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"

namespace {

using Log = std::vector<std::string>;

TEST(ControllerDocument, AttachingANewDocumentFillsANewStack)
{
    {
        ControllerFixture f;
        f.controller->m_viewer = &f; // any viewer
        // The number the new stack is to receive; it comes back as the document's handle and at
        // the end of the neighbours' log entries below.
        f.controller->m_nextLayerStack = 7;
        // Matches the fixture's 1000 × 1000 view, so this case stays apart from the next one,
        // where a differing size leads to a blank canvas image.
        f.controller->setCanvasSize(1000, 1000);
        f.document.m_populateOpens = true;
        f.document.m_dirty = false;
        f.document.m_log.clear();
        // The fixture has already attached this document with the last argument false; passing
        // true here is what makes the controller create and fill a stack.
        EXPECT_TRUE(f.controller->setDocument(&f.document, false, true));
        EXPECT_EQ(f.document.GetLayerStackHandle(), 7);
        EXPECT_EQ(f.document.m_log, (Log{"populateLayerStack 7"}));
        // The order matters: generating the misc images is switched on before the planes are
        // updated and off again afterwards.
        EXPECT_EQ(f.neighbours.m_log,
                  (Log{"setDisplayUpdate 7",
                       "setGenerateMiscImagesDuringBlending 1 7", "updateImagePlaneBits 7",
                       "setGenerateMiscImagesDuringBlending 0 7", "symmetryChangeDocument"}))
            << "opened content updates the image planes";
        EXPECT_EQ(f.controller->m_log, (Log{"createNewLayerStack 0 0", "setDocumentIsDirty 0"}));
        // Attaching must leave redraws unblocked, or the view would stay frozen afterwards.
        EXPECT_FALSE(f.controller->isRedrawBlocked());
    }

    // Without an image of its own and with a canvas of another size than the
    // view, the canvas image becomes a blank one of the view's size.
    {
        ControllerFixture g;
        g.controller->setCanvasSize(300, 200);
        g.controller->setDocument(&g.document, false, true);
        EXPECT_EQ(g.controller->count("setCanvasImage 1000 1000"), 1);
        EXPECT_EQ(g.neighbours.count("updateImagePlaneBits 0"), 0) << "a new canvas has nothing to update";
    }

    // A populated image becomes the canvas image.
    ControllerFixture h;
    // The size differs from both the view and the earlier canvases, so a logged 640 × 480 can come
    // only from this image.
    h.document.m_populatedImage = new ilVQMemoryImg(ilSize(640, 480, 1, 4), ilUChar, ilInterleaved);
    h.controller->setDocument(&h.document, false, true);
    EXPECT_EQ(h.controller->count("setCanvasImage 640 480"), 1);
    h.controller->setDocument(nullptr, false, false);
    EXPECT_EQ(h.controller->document(), nullptr);
}

// Records the properties of the start-up actions the controller hands over.
std::vector<std::string> sHanded;

// Writes its text when performed, not when created, so sHanded shows which actions were really
// carried out and in what order.
class StartUpRecord : public qoAction
{
public:
    explicit StartUpRecord(std::string text) : m_text(std::move(text)) {}
    bool performAction() override
    {
        sHanded.push_back(m_text);
        return true;
    }
    qoString::CString stringName() const override { return "StartUpRecord"; }

private:
    std::string m_text;
};

// A missing key or a value of another type gives -1, which then shows up in the recorded text as a
// mismatch instead of a crash.
float number(qoDictionary* d, const wchar_t* key)
{
    auto* n = dynamic_cast<qoNumberValue*>(d->valueForKey(key));
    return n ? n->floatValue() : -1;
}

// Stands in for the real maker of ChangeBrush: brushType 23 with flags 1 is recorded as
// "ChangeBrush 23 1". The two makers below follow the same pattern with their own keys.
qoAction* brush(qoDictionary* d, const qo::vector<qoActionEvent*>&)
{
    return new StartUpRecord("ChangeBrush " + std::to_string(int(number(d, L"brushType"))) + " " +
                             std::to_string(int(number(d, L"flags"))));
}
qoAction* jitter(qoDictionary* d, const qo::vector<qoActionEvent*>&)
{
    return new StartUpRecord("ChangeColorJitter " + std::to_string(int(number(d, L"colorJitterH"))) + " " +
                             std::to_string(int(number(d, L"colorJitterS"))) + " " +
                             std::to_string(int(number(d, L"colorJitterL"))));
}
qoAction* nub(qoDictionary* d, const qo::vector<qoActionEvent*>&)
{
    return new StartUpRecord("Nub " + std::to_string(int(number(d, L"isNub"))) + " " +
                             std::to_string(int(number(d, L"isFullScreen"))) + " " +
                             std::to_string(int(number(d, L"isLeftHanded"))));
}

// Expects three actions in a fixed order: brush, colour jitter, nub. A stored hue jitter of 200 is
// handed over as 180 while 5 passes unchanged, and brush 10, listed as an eraser or smear, becomes
// brush 0.
TEST(ControllerDocument, StartUpHandsTheStoredChoicesToThePlaybackManager)
{
    qoActionFactory::instance()->registerAction("ChangeBrush", &brush);
    qoActionFactory::instance()->registerAction("ChangeColorJitter", &jitter);
    qoActionFactory::instance()->registerAction("Nub", &nub);
    const struct
    {
        const char* name;
        unsigned int brushId;
        bool eraserOrSmear;
        float jitterH;
        Log expected;
    } cases[] = {
        {"the stored brush", 23, false, 200,
         {"ChangeBrush 23 1", "ChangeColorJitter 180 0 0", "Nub 1 0 1"}},
        {"an eraser or smear brush starts as brush 0", 10, true, 5,
         {"ChangeBrush 0 1", "ChangeColorJitter 5 0 0", "Nub 1 0 1"}},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        // The list is shared by the whole file, so the previous case's actions must go before the
        // comparison.
        sHanded.clear();
        f.neighbours.m_leftHandedPreference = true;
        if (c.eraserOrSmear)
            f.neighbours.m_eraserOrSmearBrushes = {c.brushId};
        f.controller->setInitialBrushId(c.brushId);
        f.controller->setInitialColorJitterH(c.jitterH);
        *f.controller->m_isNub = true;
        *f.controller->m_isFullScreen = false;
        f.controller->createZavedu();
        EXPECT_EQ(sHanded, c.expected) << c.name;
        EXPECT_EQ(f.neighbours.m_log, (Log{"setupAllMenus", "createZavedu"})) << c.name;
        *f.controller->m_isNub = false;
        // Hue jitter goes back to 0, as the nub flag above goes back to false, so that a stored
        // choice does not carry over into later controllers.
        f.controller->setInitialColorJitterH(0);
    }

    // A stored brush the brush manager does not know is forgotten.
    StandInCanvasNeighbours neighbours;
    // Set before the controllers are made, so that brush 99 already counts as unknown when they
    // look at the stored id.
    neighbours.m_invalidBrushes = {99};
    TestFactory factory;
    TpHeadlessRazereVivaController first(10, 10);
    first.setInitialBrushId(99);
    TpHeadlessRazereVivaController second(10, 10);
    // The id was set through the first controller and is read through the second, so the check
    // concerns the stored preference and not a member of one object.
    EXPECT_EQ(second.initialBrushId(), 0u);
    EXPECT_EQ(TpRazereVivaController::currentRazereVivaController(), &second) << "the last one made is current";
}

// Sends the same press twice, with the ring present and after shutdown, and looks at whether it
// reaches the tools as "penDown 10 20", the fixture's default pen position.
TEST(ControllerDocument, ShutdownDropsTheToolRing)
{
    ControllerFixture f;
    f.neighbours.m_zaveduTakes = true;
    f.controller->onPenDown(ControllerFixture::pen());
    EXPECT_EQ(f.neighbours.count("penDown 10 20"), 0) << "the ring takes the press while it is there";
    // Ends the first press, so the one after shutdown starts a new stroke.
    f.controller->onPenUp(ControllerFixture::pen());
    f.neighbours.m_log.clear();

    f.controller->OnAppShutdown();
    EXPECT_EQ(f.neighbours.m_log, (Log{"releaseZavedu"}));
    EXPECT_FALSE(f.neighbours.hasZavedu());
    f.controller->onPenDown(ControllerFixture::pen());
    EXPECT_EQ(f.neighbours.count("penDown 10 20"), 1) << "without the ring the press goes to the tools";
    EXPECT_EQ(TpRazereVivaController::currentRazereVivaController(), f.controller.get())
        << "the controller itself stays until it is destroyed";
}

// The reset type acts as a set of bits. The preferences are first moved away from the values
// expected after a reset, so a reset that did nothing would fail the checks.
TEST(ControllerDocument, PreferenceResets)
{
    ControllerFixture f;
    TpRazereVivaController& c = *f.controller;
    *c.m_showBrushCursor = 0;
    *c.m_autoCollapse = true;
    *c.m_isNub = true;
    *c.m_useScrollBar = true;
    c.OnToResetData(static_cast<qoPersistentData::PrefResetType>(1));
    EXPECT_EQ(*c.m_showBrushCursor, 1);
    EXPECT_FALSE(*c.m_autoCollapse);
    EXPECT_TRUE(*c.m_isNub) << "bit 1 leaves the window preferences";
    // Bit 8 covers the window preferences that the call with 1 left as they were.
    c.OnToResetData(static_cast<qoPersistentData::PrefResetType>(8));
    EXPECT_FALSE(*c.m_isNub);
    EXPECT_FALSE(*c.m_useScrollBar);
}

} // namespace
