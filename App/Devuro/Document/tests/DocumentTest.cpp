// The devuro document's values on a real engine canvas: the resolution in its
// metadata, the new-canvas image, the symmetry centres, the reset of its
// preferences, what it answers before it has a canvas, whether it may be
// saved in place, the layer statistics it hands to a writer, and what making
// and releasing a document does to the undo manager, the engine and the
// memory the process holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentOnStack.h"
#include "FakeUndoCallback.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "StandInNeighbours.h"
#include "Symmetry.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "ilSmartImage.h"
#include "qoAlertMessage.h"
#include "qoFileMetadata.h"
#include "qoTiffFileExtraData.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// A document whose file facts the tests set as opening a file would.
class TestDocument : public TpDevuroDocument
{
public:
    // Null until setResolution has stored a value or giveMetadata has run; metadataText turns that
    // null into "no metadata".
    qoFileMetadata* metadata() const { return m_metadata.get(); }
    // Goes round setResolution, so a case can plant what that method does not produce, such as
    // unit code 1 or a resolution of 0, and see how getResolution reads it. A fresh object
    // replaces the old one, so nothing of earlier metadata is left.
    void giveMetadata(int unitCode, double resolution)
    {
        m_metadata = std::make_unique<qoFileMetadata>();
        m_metadata->m_resolutionUnit = unitCode;
        m_metadata->m_xResolution = m_metadata->m_yResolution = resolution;
    }
    // Sets the members directly and opens nothing, so the path need not exist on disk. An empty
    // path stands for an untitled document.
    void name(const char* path, bool readOnly = false)
    {
        m_fileName = qoString::IString(path, qoString::UTF8);
        m_readOnly = readOnly;
    }
    // A case without such data must leave this uncalled: passing false means data written by
    // another program, which canSave treats differently from none.
    void extraData(bool writtenByUs) { m_fileExtraData = new qoTiffFileExtraData(writtenByUs); }
};

// The message boxes shown, answered with OK, each as "title | message".
struct Told : qoAlertMessage::Presenter
{
    // The presenter that was installed before is kept and put back by the destructor, so two of
    // these must end in the reverse order of their making.
    Told() : previous(qoAlertMessage::setPresenter(this)) {}
    ~Told() override { qoAlertMessage::setPresenter(previous); }
    // Texts are appended, so a second box would show up as a second " told: " in the string. An
    // expected string without that mark therefore also proves that no box was shown.
    int present(const qoAlertMessage::Alert& alert) override
    {
        shown += std::string(" told: ") + alert.messageText.asUTF8() + " | " + alert.informativeText.asUTF8();
        return 0;
    }
    qoAlertMessage::Presenter* previous;
    std::string shown;
};

// A canvas of the fake host with the program's limits and a test document
// on it; the paint manager as at start-up afterwards.
struct Canvas
{
    // The members are already built when this body runs. The paint manager has to be initialised
    // before it takes limits and a stack, and the document is given its handle last, once the
    // stack exists.
    explicit Canvas(int width = 100, int height = 80)
    {
        PaintCore.InitPaintManager();
        // The first limit bounds a side: 20000 wide passes here and is refused once a case lowers
        // it to 16000. The second bounds the area and equals 8192 x 8192: 20000 x 3355 = 67100000
        // fits, 20000 x 3356 = 67120000 does not.
        PaintCore.SetCanvasLimits(30000, 67108864);
        stack = PaintCore.AddLayerStack(FakeHost::viewerParms(width, height));
        document = std::make_unique<TestDocument>();
        document->SetLayerStackHandle(stack);
        // Preferences belong to the process and outlive a canvas, so the seven that setPreferences
        // writes are put back here; otherwise a case would start from the values of the one
        // before.
        for (const wchar_t* key : {L"New Canvas Size From Window", L"New Canvas Width", L"New Canvas Width Unit",
                                   L"New Canvas Height", L"New Canvas Height Unit", L"New Canvas Resolution",
                                   L"New Canvas Resolution Unit"})
            qoUserPreference::reset(qoString::IString(key));
    }
    ~Canvas()
    {
        // Destroyed by hand while the paint manager still holds the stack. Left to the unique_ptr,
        // the document would go only after this body, when the manager has already been reset.
        document.reset();
        PaintCore.ResetForTests();
    }

    // Built in this order and destroyed in reverse: the host is there before the presenter, the
    // stack and the document, and outlasts them.
    FakeHost host;
    Told told;
    int stack = -1;
    std::unique_ptr<TestDocument> document;
};

// The new canvas's image, and what the user was told when it was made.

const char* const kNotTheDefault = " told: The new canvas does not have the default size. | The default size in the "
                                   "preferences, ";

// The value starts at 0, so the "100 pixels/inch" expected of a document without a usable
// resolution has to come from getResolution and not from this function.
std::string resolutionText(const TpDevuroDocument& d)
{
    float value = 0;
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    d.getResolution(value, unit);
    char text[64];
    std::snprintf(text, sizeof text, "%g %s", double(value), TpUnits::stringForResolutionUnit(unit).asUTF8());
    return text;
}

// Both axes are printed, so a store that set only one of them would show. The unit is printed as
// its raw code: the cases expect 2 for pixels/inch and 3 for pixels/cm.
std::string metadataText(const TestDocument& d)
{
    if (!d.metadata())
        return "no metadata";
    char text[64];
    std::snprintf(text, sizeof text, "%g %g code %d", d.metadata()->m_xResolution, d.metadata()->m_yResolution,
                  d.metadata()->m_resolutionUnit);
    return text;
}

// The third figure is the number of channels, 4 for a new canvas. A null reference is a valid
// answer, given when the window decides the size.
std::string imageText(const qo::Reference<ilVQMemoryImg>& image)
{
    if (!image)
        return "none";
    const ilSize size = image->getSize();
    return std::to_string(size.x) + "x" + std::to_string(size.y) + "x" + std::to_string(size.c);
}

// The image is asked for first, because the boxes appear while it is being made and their text is
// read afterwards.
std::string madeCanvas(Canvas& c)
{
    const std::string made = imageText(c.document->getCanvasImage());
    return made + c.told.shown;
}

std::string pointText(const TpDevuroDocument::Point& p)
{
    char text[80];
    std::snprintf(text, sizeof text, "(%g, %g)", double(p.x), double(p.y));
    return text;
}

// The engine holds the centre in canvas coordinates, while the document's are relative to the
// layer stack's offset. With the offset at (100, 50), the document's (10, 20) reads (110, 70)
// here.
std::string engineCentre()
{
    const qoLinear::Point2Flt& c = PaintCore.GetSymmetry()->getSymmetryCenter();
    return pointText(TpDevuroDocument::Point(c.x, c.y));
}

// Writes through the pointers to the live values, past the checks of the preferences page, so that
// a case can plant a unit nobody knows or a size no canvas can have.
void setPreferences(bool fromWindow, float width, const wchar_t* widthUnit, float height, const wchar_t* heightUnit,
                    float resolution, const wchar_t* resolutionUnit)
{
    *qoUserPreferenceBool::sGet(L"New Canvas Size From Window") = fromWindow;
    *qoUserPreferenceFloat::sCreate(L"New Canvas Width", 1024) = width;
    *qoUserPreferenceString::sGet(L"New Canvas Width Unit") = widthUnit;
    *qoUserPreferenceFloat::sCreate(L"New Canvas Height", 1024) = height;
    *qoUserPreferenceString::sGet(L"New Canvas Height Unit") = heightUnit;
    *qoUserPreferenceFloat::sCreate(L"New Canvas Resolution", 100) = resolution;
    *qoUserPreferenceString::sGet(L"New Canvas Resolution Unit") = resolutionUnit;
}

TEST(DocumentValues, AsStoredAndAnswered)
{
    // Results are compared as text, which lets one table hold checks of very different kinds and
    // makes a failure print the whole answer beside the expected one.
    const struct
    {
        const char* name;
        std::function<std::string(Canvas&)> run;
        std::string expected;
    } cases[] = {
        {"5 pixels/mm are stored as 50 pixels/cm",
         [](Canvas& c) {
             // 5 pixels/mm x 10 = 50 pixels/cm. The value is converted on storing, so it also
             // reads back in pixels/cm and not in the unit it was given in.
             const bool stored = c.document->setResolution(5, TpUnits::kPixelsPerMm);
             return std::string(stored ? "stored " : "refused ") + metadataText(*c.document) + ", reads " +
                    resolutionText(*c.document);
         },
         "stored 50 50 code 3, reads 50 pixels/cm"},
        {"pixels/inch are stored with code 2",
         [](Canvas& c) {
             c.document->setResolution(300, TpUnits::kPixelsPerInch);
             return metadataText(*c.document) + ", reads " + resolutionText(*c.document);
         },
         "300 300 code 2, reads 300 pixels/inch"},
        {"0.0005 pixels/inch is refused and changes nothing",
         [](Canvas& c) {
             // A valid resolution goes in first, so that the refusal below can be seen to leave
             // the earlier 72 and its unit code alone.
             c.document->setResolution(72, TpUnits::kPixelsPerInch);
             const bool stored = c.document->setResolution(0.0005f, TpUnits::kPixelsPerInch);
             return std::string(stored ? "stored " : "refused ") + metadataText(*c.document);
         },
         "refused 72 72 code 2"},
        {"a value refused after conversion makes no metadata",
         [](Canvas& c) {
             // 10001 pixels/mm would be 100010 pixels/cm. That no metadata exists afterwards shows
             // that the range is checked before the object is made, not after.
             const bool stored = c.document->setResolution(10001, TpUnits::kPixelsPerMm);
             return std::string(stored ? "stored " : "refused ") + metadataText(*c.document);
         },
         "refused no metadata"},
        {"an unknown unit is refused",
         [](Canvas& c) {
             const bool stored = c.document->setResolution(100, TpUnits::ResolutionUnit(3));
             return std::string(stored ? "stored " : "refused ") + metadataText(*c.document);
         },
         "refused no metadata"},
        {"without metadata 100 pixels/inch", [](Canvas& c) { return resolutionText(*c.document); },
         "100 pixels/inch"},
        {"with unit code 1 100 pixels/inch",
         [](Canvas& c) {
             // The 300 must be ignored: without a unit that getResolution knows, the number means
             // nothing, and the default is answered instead of 300 of some assumed unit.
             c.document->giveMetadata(1, 300);
             return resolutionText(*c.document);
         },
         "100 pixels/inch"},
        {"with a resolution of 0 100 pixels/inch",
         [](Canvas& c) {
             c.document->giveMetadata(3, 0);
             return resolutionText(*c.document);
         },
         "100 pixels/inch"},

        {"a new canvas of 1024 x 1024 pixels in the preferences",
         [](Canvas& c) {
             setPreferences(false, 1024, L"pixel", 1024, L"pixel", 100, L"pixels/inch");
             return madeCanvas(c);
         },
         "1024x1024x4"},
        {"a new canvas sized by the window has no image",
         [](Canvas& c) {
             // The width and height are valid here and still unused: the flag alone decides, and
             // no image is made.
             setPreferences(true, 1024, L"pixel", 1024, L"pixel", 100, L"pixels/inch");
             return madeCanvas(c);
         },
         "none"},
        {"a new canvas in cm and inches at 100 pixels/cm",
         [](Canvas& c) {
             // Each side has its own unit and both go through the resolution: 10.24 cm x 100 =
             // 1024 pixels, and 2 inches = 5.08 cm, x 100 = 508 pixels.
             setPreferences(false, 10.24f, L"cm", 2, L"inch", 100, L"pixels/cm");
             return madeCanvas(c);
         },
         "1024x508x4"},
        {"a requested size comes before the preferences",
         [](Canvas& c) {
             // The flag is set to the window's size on purpose, to show that setNewCanvasSize
             // overrides it as well as the stored width and height.
             setPreferences(true, 1024, L"pixel", 1024, L"pixel", 100, L"pixels/inch");
             c.document->setNewCanvasSize(300, 200);
             return madeCanvas(c);
         },
         "300x200x4"},
        {"a rejected 20000 x 10 is held to 8192 x 16",
         [](Canvas& c) {
             // Lowered so that 20000 is over the side limit; under the usual 30000 the width would
             // pass. The sides are then held separately, 20000 down to 8192 and 10 up to 16. No
             // box is expected, as the size was asked for and is not the user's default.
             PaintCore.SetCanvasLimits(16000, 67108864);
             c.document->setNewCanvasSize(20000, 10);
             return madeCanvas(c);
         },
         "8192x16x4"},
        {"unknown units in the preferences give the smallest canvas, and say so",
         [](Canvas& c) {
             // A length in an unknown unit counts as 0 pixels, which is raised to the smallest
             // side of 16. The box names both the size found, 0 x 1024, and the size made, 16 x
             // 1024.
             setPreferences(false, 1024, L"furlong", 1024, L"pixel", 100, L"pixels/inch");
             return madeCanvas(c);
         },
         std::string("16x1024x4") + kNotTheDefault +
             "0 x 1024 pixels, is not a size a canvas can have. The new canvas is 16 x 1024 pixels. Preferences > "
             "Canvas sets another default size."},
        {"a default of 20000 x 20000 kept from before is held to 8192 x 8192, and says so",
         [](Canvas& c) {
             // 20000 x 20000 is 400000000 pixels, far over the area limit, though each side alone
             // is under 30000.
             setPreferences(false, 20000, L"pixel", 20000, L"pixel", 100, L"pixels/inch");
             return madeCanvas(c);
         },
         std::string("8192x8192x4") + kNotTheDefault +
             "20000 x 20000 pixels, is not a size a canvas can have. The new canvas is 8192 x 8192 pixels. "
             "Preferences > Canvas sets another default size."},
        // The preferences page takes 3355.4 beside 20000 and refuses 3355.5.
        {"a default that fits once rounded to whole pixels is made as it is",
         [](Canvas& c) {
             // 3355.4 rounds to 3355, and 20000 x 3355 = 67100000 is 8864 pixels under the area
             // limit, so the size stands and no box is shown.
             setPreferences(false, 20000, L"pixel", 3355.4f, L"pixel", 100, L"pixels/inch");
             return madeCanvas(c);
         },
         "20000x3355x4"},
        {"a default rounded to a row too many is held, and says so",
         [](Canvas& c) {
             // 3355.5 rounds up to 3356, and 20000 x 3356 = 67120000 is 11136 pixels over. Only
             // the width is cut, to 8192; the height is below that already and stays, so the
             // proportions are not kept.
             setPreferences(false, 20000, L"pixel", 3355.5f, L"pixel", 100, L"pixels/inch");
             return madeCanvas(c);
         },
         std::string("8192x3356x4") + kNotTheDefault +
             "20000 x 3356 pixels, is not a size a canvas can have. The new canvas is 8192 x 3356 pixels. "
             "Preferences > Canvas sets another default size."},

        {"the default symmetry centre on 1000 x 800 at offset (100, 50)",
         [](Canvas& c) {
             // The middle of the canvas less the offset: 1000 / 2 - 100 = 400 and 800 / 2 - 50 =
             // 350. The return value tells a custom centre from this default.
             TpDevuroDocument::Point centre;
             const bool custom = c.document->getSymmetryCenter(false, centre);
             return pointText(centre) + (custom ? " custom" : " default");
         },
         "(400, 350) default"},
        {"a custom centre is kept and handed to the engine in canvas coordinates",
         [](Canvas& c) {
             // The document keeps the point as given, while the engine gets it with the offset
             // added: 10 + 100 = 110 and 20 + 50 = 70.
             c.document->setSymmetryCenter(TpDevuroDocument::Point(10, 20), true, false);
             TpDevuroDocument::Point centre;
             const bool custom = c.document->getSymmetryCenter(true, centre);
             return pointText(centre) + (custom ? " custom" : " default") + ", engine " + engineCentre();
         },
         "(10, 20) custom, engine (110, 70)"},
        {"a reset centre is the default again",
         [](Canvas& c) {
             c.document->setSymmetryCenter(TpDevuroDocument::Point(10, 20), false, false);
             // With the last argument true the point passed is ignored: the centre is (400, 350)
             // again, not (10, 20), and the engine gets the middle of the canvas, (500, 400).
             c.document->setSymmetryCenter(TpDevuroDocument::Point(10, 20), false, true);
             TpDevuroDocument::Point centre;
             const bool custom = c.document->getSymmetryCenter(false, centre);
             return pointText(centre) + (custom ? " custom" : " default") + ", engine " + engineCentre();
         },
         "(400, 350) default, engine (500, 400)"},
        {"updating hands the radial centre and says so",
         [](Canvas& c) {
             PaintCore.GetSymmetry()->setRadialSymmetry(true);
             c.document->setSymmetryCenter(TpDevuroDocument::Point(1, 2), true, false);
             // Moves the engine's centre away, so that the (101, 52) read afterwards can only have
             // been handed over by updateSymmetry: 1 + 100 and 2 + 50.
             PaintCore.GetSymmetry()->setSymmetryCenter(qoLinear::Point2Flt(0, 0));
             const bool radial = c.document->updateSymmetry();
             PaintCore.GetSymmetry()->setRadialSymmetry(false);
             return std::string(radial ? "radial " : "none ") + engineCentre();
         },
         "radial (101, 52)"},

        {"before it has a canvas the forwarding slots answer nothing",
         [](Canvas& c) {
             // A handle of -1 takes the document off its stack. The parameters set next have
             // nowhere to go, so GetViewerParms still has to answer null.
             c.document->SetLayerStackHandle(-1);
             ViewerParms parms = FakeHost::viewerParms(10, 10);
             c.document->SetViewerParms(parms);
             const LayerStackTransform& t = c.document->GetLayerStackTransform();
             std::string text = c.document->GetViewerParms() ? "parms " : "no parms ";
             text += c.document->GetViewer() ? "viewer " : "no viewer ";
             text += c.document->GetUpdateImage(false) ? "image " : "no image ";
             text += c.document->GetUpdateRegions() ? "regions " : "no regions ";
             char transform[128];
             std::snprintf(transform, sizeof transform, "offset (%g, %g) scale %g angle %g", double(t.m_offsetX),
                           double(t.m_offsetY), double(t.m_scaleX), double(t.m_angle));
             return text + transform;
         },
         "no parms no viewer no image no regions offset (0, 0) scale 1 angle 0"},
        {"the identity is one for every document without a canvas",
         [](Canvas& c) {
             // Addresses are compared, not values: two separate identities with equal contents
             // would fail here.
             c.document->SetLayerStackHandle(-1);
             TestDocument other;
             return std::string(&c.document->GetLayerStackTransform() == &other.GetLayerStackTransform() ? "shared"
                                                                                                           : "apart");
         },
         "shared"},
    };
    for (const auto& c : cases) {
        // A fresh canvas for each case, so that a resolution, a symmetry centre or a requested
        // size does not leak into the next. The size and the offset set below are the numbers
        // behind the expected symmetry centres.
        Canvas canvas(1000, 800);
        PaintCore.SetLayerStackOffset(100, 50, canvas.stack);
        EXPECT_EQ(c.run(canvas), c.expected) << c.name;
    }
}

// The group answers to bit 8. Bits 1, 2, 4 and 16 must leave it alone, and 15, which is 1 + 2 + 4
// + 8, must reset it because it contains that bit.
TEST(DocumentPreferences, ResetTogetherOnlyByTheirOwnBit)
{
    Canvas canvas;
    // The three of the group that are made where they are used.
    int* iOS = qoUserPreferenceInt::sCreate(L"Save for iOS Resolution", 4, 0);
    // The pointers are kept across the resets and read again by values(), so a reset has to change
    // the value in place for this test to see it.
    bool* icloud = qoUserPreferenceBool::sCreate(L"Default file location is icloud", false, 0);
    bool* transparent = qoUserPreferenceBool::sCreate(L"Default background is transparent", false, 0);
    // Moves all 17 values away from their defaults; one left at its default could not show whether
    // a reset reached it.
    const auto changeAll = [&] {
        setPreferences(false, 7, L"cm", 8, L"mm", 9, L"pixels/mm");
        *qoUserPreferenceUInt::sCreate(L"Undo Queue Size", 30, 0) = 5;
        for (const wchar_t* key : {L"Display Layers Introduction", L"Enable Scroll Bars",
                                   L"Import a image into a new layer", L"Default save format is Tiff"})
            *qoUserPreferenceBool::sGet(key) = false;
        *qoUserPreferenceBool::sGet(L"Page Up Is Previous") = false;
        *qoUserPreferenceBool::sGet(L"Default symmetry stop at center") = true;
        *iOS = 1;
        *icloud = *transparent = true;
    };
    // The 17 values as one line, defaults first.
    const auto values = [&] {
        // The flags are passed as bool and promoted to int, hence %d. Their order here has to
        // match the string of defaults below.
        char text[512];
        std::snprintf(text, sizeof text, "%d %g%s %g%s %g%s %u %d%d%d%d%d%d %d %d%d",
                      *qoUserPreferenceBool::sGet(L"New Canvas Size From Window"),
                      double(*qoUserPreferenceFloat::sCreate(L"New Canvas Width", 1024)),
                      qoUserPreferenceString::sGet(L"New Canvas Width Unit")->asUTF8(),
                      double(*qoUserPreferenceFloat::sCreate(L"New Canvas Height", 1024)),
                      qoUserPreferenceString::sGet(L"New Canvas Height Unit")->asUTF8(),
                      double(*qoUserPreferenceFloat::sCreate(L"New Canvas Resolution", 100)),
                      qoUserPreferenceString::sGet(L"New Canvas Resolution Unit")->asUTF8(),
                      unsigned(*qoUserPreferenceUInt::sCreate(L"Undo Queue Size", 30, 0)),
                      *qoUserPreferenceBool::sGet(L"Display Layers Introduction"),
                      *qoUserPreferenceBool::sGet(L"Enable Scroll Bars"),
                      *qoUserPreferenceBool::sGet(L"Page Up Is Previous"),
                      *qoUserPreferenceBool::sGet(L"Import a image into a new layer"),
                      *qoUserPreferenceBool::sGet(L"Default save format is Tiff"),
                      *qoUserPreferenceBool::sGet(L"Default symmetry stop at center"), *iOS, *icloud, *transparent);
        return std::string(text);
    };
    // In 111110 the last digit is the symmetry stop, the one flag of the six that is off by
    // default; 4 is the iOS resolution and 00 the iCloud and transparency flags.
    const std::string defaults = "1 1024pixel 1024pixel 100pixels/inch 30 111110 4 00";
    changeAll();
    const std::string changed = values();
    // Without a real change the comparisons with the defaults further down would pass even if
    // nothing were reset.
    ASSERT_NE(changed, defaults);
    for (unsigned bits : {1u, 2u, 4u, 16u}) {
        qoPersistentData::reset(qoPersistentData::PrefResetType(bits), false);
        EXPECT_EQ(values(), changed) << "bits " << bits;
    }
    qoPersistentData::reset(qoPersistentData::PrefResetType(8), true);
    EXPECT_EQ(values(), defaults);
    // The reset above left the defaults in place, so the values have to be changed again before
    // the combined bits can prove anything.
    changeAll();
    qoPersistentData::reset(qoPersistentData::PrefResetType(15), false);
    EXPECT_EQ(values(), defaults);
}

// Saving in place needs three things at once: a name, a file that is not read only, and extra data
// that is either absent or written by this program. Each refusing case breaks just one of them.
TEST(DocumentFile, MayBeSavedInPlaceOnlyUnderItsOwnNameAndAsOurs)
{
    const struct
    {
        const char* name;
        const char* path;
        bool readOnly;
        int extraData; // -1 none, else whether this program wrote it
        bool canSave;
    } cases[] = {
        {"untitled", "", false, -1, false},
        {"named", "/tmp/a.tif", false, -1, true},
        {"read only", "/tmp/a.tif", true, -1, false},
        {"a TIFF we wrote", "/tmp/a.tif", false, 1, true},
        {"a TIFF with another program's data", "/tmp/a.tif", false, 0, false},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.document->name(c.path, c.readOnly);
        if (c.extraData >= 0)
            canvas.document->extraData(c.extraData == 1);
        EXPECT_EQ(canvas.document->canSave(), c.canSave) << c.name;
    }
}

TEST(DocumentFile, LayerStatisticsAreCountedAfresh)
{
    DocumentOnStack canvas;
    LayerStack& layers = canvas.layers();
    void* group = layers.AddLayerGroup(qoString::IString(L"G"), nullptr, -2, true);
    PaintCore.AddChildLayer(group, nullptr, false, canvas.stack(), -1, nullptr, 0, 0, false);
    // Hides one layer, locks another and locks that one's alpha: the three flags checked below
    // have to be raised by a single layer each.
    PaintCore.SetLayerActive(false, 2, canvas.stack(), kLayerActiveUser);
    PaintCore.SetLayerLocked(true, 1, canvas.stack());
    PaintCore.SetChannelLock(1, 1, canvas.stack());
    PaintCore.SetLayerBlendMode(kPSDBlendMultiply, PaintCore.GetLayerHandle(1, canvas.stack(), true),
                                canvas.stack());

    qoFileMetadata metadata;
    // Stale figures, as left from an earlier save. A count that added to them would give 10 groups
    // instead of 1 and would keep the entry for Screen.
    metadata.m_groupCount = 9;
    metadata.m_blendModeCounts[kPSDBlendScreen] = 4;
    canvas.document().GetFileMetadata(metadata);
    EXPECT_EQ(metadata.m_layerCount, 3);
    EXPECT_EQ(metadata.m_groupCount, 1);
    EXPECT_EQ(metadata.m_textLayerCount, 0);
    EXPECT_TRUE(metadata.m_hasHiddenLayers);
    EXPECT_TRUE(metadata.m_hasLockedLayers);
    EXPECT_TRUE(metadata.m_hasAlphaLockedLayers);
    // Summed before the lookup with [] below, which would add an entry of 0 for a mode that is
    // missing. The sum has to equal the layer count of 3.
    int counted = 0;
    for (const auto& entry : metadata.m_blendModeCounts)
        counted += entry.second;
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(metadata.m_blendModeCounts[kPSDBlendMultiply], 1);
    // Asked with count(), because [] would insert the very entry that must not be there.
    EXPECT_EQ(metadata.m_blendModeCounts.count(kPSDBlendScreen), 0u);
}

TEST(DocumentLife, MakingOneInstallsItsEmptyHistory)
{
    StandInCallLog log;
    StandInNeighbours neighbours(log);
    // The preference is on only while the document is being made. The engine's flag checked below
    // is therefore taken over at that moment and not read later.
    bool* stopAtCenter = qoUserPreferenceBool::sCreate(L"Default symmetry stop at center", false, 0);
    *stopAtCenter = true;
    DocumentOnStack canvas;
    *stopAtCenter = false;
    TpDevuroDocument& document = canvas.document();
    EXPECT_EQ(TpDocumentManager::theOne()->currentDevuroDocument(), &document);
    // Fatal on failure, since the lines below dereference the undo manager.
    ASSERT_NE(document.undoManager(), nullptr);
    EXPECT_EQ(qoUndo::getInstalledManager(), document.undoManager());
    // The same 30 that is the default of the "Undo Queue Size" preference.
    EXPECT_EQ(document.undoManager()->getUndoGroupLimit(), 30);
    EXPECT_EQ(document.undoManager()->getNumGroups(false), 0);
    EXPECT_TRUE(PaintCore.GetSymmetry()->isSymmetryStopAtCenter());
    // The whole list is compared, so a second call, or the two in the other order, fails as well.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"TpDevuroZavedu::updateUndoConnection()",
                                                     "TpToolPaneController::updateUndoConnection()"}));
    EXPECT_FALSE(document.isDirty());
    EXPECT_FALSE(document.isAnimDocument());
    EXPECT_TRUE(document.needAddImageToNewLayer());
    EXPECT_EQ(document.readSaveForiOSType(), 4);
    EXPECT_EQ(document.GetSiblingLayerStackHandle(), -1);
    // The flag sits in the engine's symmetry, not in the document, so it is put back by hand.
    PaintCore.GetSymmetry()->setSymmetryStopAtCenter(false);
}

// Empty means no layer image to work on: a blank layer, which has no painted
// pages yet, is still one (the image adjustments are offered on it).
TEST(DocumentLife, OnlyADocumentWithoutALayerImageIsEmpty)
{
    DocumentOnStack canvas;
    TpDevuroDocument& document = canvas.document();
    EXPECT_FALSE(document.isEmpty());
    // A handle that no stack has, so there is no layer image to find. The real handle is put back
    // below, so that the canvas is taken down with its own stack.
    document.SetLayerStackHandle(canvas.stack() + 100);
    EXPECT_TRUE(document.isEmpty());
    document.SetLayerStackHandle(canvas.stack());
}

TEST(DocumentLife, ASecondDocumentTakesTheHistoryOver)
{
    DocumentOnStack canvas;
    TpDevuroDocument& first = canvas.document();
    {
        // Making the second document takes the history away from the first, which then has no undo
        // manager at all.
        TpDevuroDocument second;
        EXPECT_EQ(first.undoManager(), nullptr);
        EXPECT_EQ(qoUndo::getInstalledManager(), second.undoManager());
        bool refresh = false;
        // Must be harmless with no manager; the two answers after it have to be false for the same
        // reason.
        first.undo(refresh);
        EXPECT_FALSE(first.undoAvailable());
        EXPECT_FALSE(first.isDirty());
    }
    // When the second document goes, nothing is installed: the history is not handed back to the
    // first.
    EXPECT_EQ(qoUndo::getInstalledManager(), nullptr);
}

TEST(DocumentLife, ReleasingDeletesTheCanvasWithoutAnUndoRecord)
{
    FakeHost host;
    // In place before the stack is made, so that it hears what the engine announces from then on.
    FakeUndoCallback engineUndo;
    PaintCore.InitPaintManager();
    const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(50, 40));
    TpDevuroDocument* document = TpDocumentManager::theOne()->createNewDevuroDocument();
    document->SetLayerStackHandle(stack);
    // Taken after the setup, which may announce records of its own; only the difference caused by
    // the release is judged.
    const size_t announced = engineUndo.ids().size();
    EXPECT_TRUE(TpDocumentManager::theOne()->releaseDevuroDocument(document));
    EXPECT_EQ(TpDocumentManager::theOne()->currentDevuroDocument(), nullptr);
    EXPECT_EQ(qoUndo::getInstalledManager(), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStack(stack), nullptr);
    EXPECT_EQ(engineUndo.ids().size(), announced);
    EXPECT_EQ(engineUndo.list().GetRecordCount(), 0);
    PaintCore.ResetForTests();
}

// Memory the process has resident, from the VmRSS entry, which Linux gives in kB. atof skips the
// blanks and stops at the unit: 131072 kB gives 128 MiB. If the file cannot be read the answer is
// 0, and the caller's 0 - 0 > 48 then fails instead of passing unnoticed.
double residentMiB()
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kib = std::atof(line + 6);
    std::fclose(file);
    return kib / 1024;
}

// With the memory manager on, as the program runs: the pages of a released
// document's layers go back to the system, not only to the manager, so that
// the next document does not stand on top of them.  (The manager stays on
// for the rest of the process: memory it handed out may still be in use.)
TEST(DocumentLife, ReleasingGivesTheMemoryOfItsImagesBack)
{
    PCoreMemMgr::startup(true);
    FakeHost host;
    PaintCore.InitPaintManager();
    PaintCore.SetCanvasLimits(30000, 67108864);
    // 4096 x 4096 pixels of 4 bytes are 64 MiB. They are written in 64 bands of 64 rows, 1 MiB
    // each, so the scratch buffer stays small beside what is measured.
    constexpr int kSide = 4096;
    constexpr int kBand = 64;
    const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 64));
    {
        // 64 MiB of pages, every one different.
        qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
        // The buffer and the local reference to the image both end with this block. A reference
        // still held would keep the pages alive when the document is released.
        std::vector<uint32_t> band(size_t(kSide) * kBand);
        uint32_t seed = 1;
        for (int y = 0; y < kSide; y += kBand) {
            for (uint32_t& pixel : band) {
                // A simple generator on unsigned numbers, where overflow wraps by definition. The
                // upper 24 bits make the colour and the alpha is full, so no page is blank or
                // uniform and could be kept without memory of its own.
                seed = seed * 1664525u + 1013904223u;
                pixel = 0xff000000u | (seed >> 8);
            }
            image->setSubTile3D(0, y, 0, kSide, kBand, 1, band.data(), 0, y, 0, kSide, kBand, 1, nullptr);
        }
        PaintCore.AddLayer(image.get(), nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
    }
    TpDevuroDocument* document = TpDocumentManager::theOne()->createNewDevuroDocument();
    document->SetLayerStackHandle(stack);
    // Read while the document still holds its layer; the second reading follows directly after the
    // release.
    const double held = residentMiB();
    ASSERT_TRUE(TpDocumentManager::theOne()->releaseDevuroDocument(document));
    // 48 of the 64 MiB must come back. The other 16 leave room for what the process may keep or
    // take meanwhile.
    EXPECT_GT(held - residentMiB(), 48.0) << "resident with the document " << held << " MiB";
    PaintCore.ResetForTests();
}

} // namespace
