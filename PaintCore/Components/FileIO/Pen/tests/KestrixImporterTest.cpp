/*
 * Checks how WPI and WAC pen files become strokes on a canvas. Small documents are built from
 * packet helpers or InkML text, written to a scoped cache folder and opened through the importer,
 * whose subclass here catches the strokes at drawPath, so most tests compare positions, pressures
 * and layers without painting. A separate test lets real strokes through and looks at pixels. The
 * engine, the current layer stack and the undo state are reached through the global PaintCore, so
 * the flat reads are also checked for leaving them as they were. The fuzz test sends mutated files
 * along the same entry points.
 */
#include "qoKestrixImporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "FuzzDriver.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PenTestSupport.h"
#include "StrokeParameters.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoKestrixDocument.h"
#include "qoPathText.h"

namespace {

// One stroke as the importer handed it over.
struct DrawnStroke
{
    // Positions are in canvas coordinates, after the importer has fitted the document, and
    // pressure is already divided by 1023.
    std::vector<StrokePointData> points;
    float squish = 0;
    float angle = 0;
    void* layer = nullptr; // the current layer it went into
};

// Replaces the painting step with a record, so a test needs no brush and sees exactly what the
// importer computed. Strokes pile up over several draws; a test that draws more than once clears
// the vector in between.
class RecordingImporter : public qoKestrixImporter
{
public:
    std::vector<DrawnStroke> strokes;

protected:
    void drawPath(const qo::vector<StrokePointData>& points, float squish, float angle) override
    {
        DrawnStroke stroke;
        // Copied point by point into a vector of its own, so the record stays valid after the call
        // that owns the argument has returned.
        stroke.points.assign(points.begin(), points.end());
        stroke.squish = squish;
        stroke.angle = angle;
        // The current stack is looked up at each stroke and not taken from the fixture, because a
        // flat read draws into a stack of its own that is gone again when the read returns.
        LayerStack* stack = PaintCore.GetLayerStack(PaintCore.GetCurrentLayerStack());
        // Null when there is no stack or no current layer. The handle serves for comparison only:
        // after a flat read the layer behind it may no longer exist, so it must not be
        // dereferenced.
        stroke.layer = stack && stack->GetCurrentLayerObject() ? stack->GetCurrentLayerObject()->GetHandle() : nullptr;
        strokes.push_back(stroke);
    }
};

qoOS::Filename filename(const std::string& path)
{
    qoOS::Filename file;
    file.path = qoOS::fromUTF8(path.c_str());
    return file;
}

// Gives "x,y/pressure" for each point, separated by blanks, so a whole stroke can be compared as
// one string. A stroke without points gives an empty string.
std::string points(const DrawnStroke& stroke)
{
    std::string text;
    char buffer[64];
    for (const StrokePointData& p : stroke.points) {
        // %g keeps six significant digits and drops trailing zeros, which hides float rounding:
        // 99.99999 prints as "100". Three such numbers take at most 13 characters each, so 64
        // bytes are enough.
        std::snprintf(buffer, sizeof buffer, "%s%g,%g/%g", text.empty() ? "" : " ", p.x, p.y, p.pressure);
        text += buffer;
    }
    return text;
}

// x = (raw + 5) / 10, y = (raw + 2.5) / 5: these give (10, 0.5), (210, 100.5)
// and the middle (110, 50.5), a span of 200 x 100.
const Bytes kLeft = wpiCoordinate(95, 0), kRight = wpiCoordinate(2095, 500), kMiddle = wpiCoordinate(1095, 250);

class KestrixImporter : public ::testing::Test
{
protected:
    // The expected positions in the fixture's tests rest on this 1000 x 800 size. The one layer
    // matters too: the first pen layer is drawn into the current layer, and the layer counts below
    // start from 1.
    KestrixImporter() : m_engine(1000, 800) { m_engine.addLayer("bottom"); }

    // Calls with the same name replace the earlier contents, and the returned path then leads to
    // the newer bytes. Files that must exist side by side need names of their own.
    std::string write(const Bytes& bytes, const char* name = "pen.wpi")
    {
        const std::string path = m_cache.folder().file(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // Wraps the body in the root element, so a test passes just what goes inside it. The name is
    // fixed, so a second call replaces the first file.
    std::string writeInk(const std::string& body)
    {
        const std::string path = m_cache.folder().file("pen.wac");
        writeText(path, "<ink>" + body + "</ink>");
        return path;
    }
    // Opens the file into the fixture's stack and returns the canvas size the importer answers.
    // The type is passed on as given and not derived from the path, so a test can pair a file with
    // a type other than its extension suggests.
    ilSize draw(const std::string& path, const char* type, float squish = 1, float angle = 0)
    {
        qoString::CString code(type);
        return m_importer.openKestrixFile(filename(path), m_engine.stack(), code, squish, angle);
    }
    // Looks at the fixture's own stack whichever stack is current, so layers of a temporary canvas
    // would not show up here.
    int layerCount() { return m_engine.layerStack()->GetLayerCount(true); }

    // Declared first, so the folder is there before the engine and the importer are built and
    // outlives both, as members are destroyed in reverse order.
    ScopedCacheFolder m_cache;
    HeadlessEngine m_engine;
    RecordingImporter m_importer;
};

TEST_F(KestrixImporter, DocumentIsFittedCentredAndMirrored)
{
    // kLeft lies 100 left of and 50 below the document's middle. Times 4 that is 400 and 200, so x
    // is 500 - 400 = 100, and y is 400 + 200 = 600 because the vertical axis is flipped. kRight
    // mirrors this to 900,200. The squish and angle are arbitrary values that must arrive at
    // drawPath unchanged.
    const ilSize size = draw(write(wpiDescriptor() + kLeft + kMiddle + kRight), "WPI", 0.5f, 30);
    EXPECT_EQ(size, ilSize(1000, 800, 1, 4));
    ASSERT_EQ(m_importer.strokes.size(), 1u);
    // Scale min(1000, 800) / 200 = 4 about (500, 400), y upward.
    EXPECT_EQ(points(m_importer.strokes[0]), "100,600/0 500,400/0 900,200/0");
    EXPECT_EQ(m_importer.strokes[0].squish, 0.5f);
    EXPECT_EQ(m_importer.strokes[0].angle, 30);
}

TEST_F(KestrixImporter, EveryPenLayerAfterTheFirstAddsALayer)
{
    // Taken before drawing, since the added layers become current and the first one could no
    // longer be found this way.
    void* current = m_engine.layerStack()->GetCurrentLayerObject()->GetHandle();
    ASSERT_EQ(layerCount(), 1);
    // Status 0x01 starts another stroke in the same layer, while 0x80 starts another layer. The
    // strokes are therefore left-right and middle in the existing layer, then left and right in
    // one new layer each: four strokes, and 1 + 2 = 3 layers.
    draw(write(wpiDescriptor() + kLeft + kRight + wpiStatus(0x01) + kMiddle + wpiStatus(0x80) + kLeft +
               wpiStatus(0x80) + kRight),
         "WPI");
    EXPECT_EQ(layerCount(), 3);
    ASSERT_EQ(m_importer.strokes.size(), 4u);
    EXPECT_EQ(m_importer.strokes[0].layer, current);
    EXPECT_EQ(m_importer.strokes[1].layer, current);
    EXPECT_NE(m_importer.strokes[2].layer, current);
    EXPECT_NE(m_importer.strokes[3].layer, m_importer.strokes[2].layer);
    // The layer added last stays current after the import.
    EXPECT_EQ(m_importer.strokes[3].layer, m_engine.layerStack()->GetCurrentLayerObject()->GetHandle());
}

TEST_F(KestrixImporter, PressureIsRawOver1023)
{
    // A pressure packet holds for the points after it until the next one, so kLeft and kRight
    // share the first value. With first argument 1 the value 4092 counts as 1023 and gives 1; with
    // 6 the value 2046 counts in full and gives 2.
    draw(write(wpiDescriptor() + wpiPressure(1, 1023 << 2) + kLeft + kRight + wpiPressure(6, 2046) + kMiddle),
         "WPI");
    ASSERT_EQ(m_importer.strokes.size(), 1u);
    // Above 1 is left to the paint manager, which clamps it.
    EXPECT_EQ(points(m_importer.strokes[0]), "100,600/1 900,200/1 500,400/2");
}

TEST_F(KestrixImporter, SinglePointLandsFinitelyInTheMiddle)
{
    // Both packets name the same position, so the document's box has no width or height. A scale
    // computed as canvas over span would divide by zero here; the point must come out at the
    // canvas middle, not as infinity or NaN.
    draw(write(wpiDescriptor() + kRight + wpiStatus(0x01) + kRight), "WPI");
    ASSERT_EQ(m_importer.strokes.size(), 1u);
    ASSERT_EQ(m_importer.strokes[0].points.size(), 1u);
    EXPECT_TRUE(std::isfinite(m_importer.strokes[0].points[0].x));
    EXPECT_EQ(points(m_importer.strokes[0]), "500,400/0");
}

TEST_F(KestrixImporter, InkMLStrokesAndOthersThatDrawNothing)
{
    // The box is 100 x 50, so the scale is 800 / 100 = 8 about its middle (50, 25), which puts (0,
    // 0) at 500 - 400 = 100 and 400 + 200 = 600. The fourth number of a point is its pressure,
    // 1023 giving 1; a point without one gets 0.
    draw(writeInk("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">0 0 0 1023,100 50</trace>"
                  "<trace contextRef=\"#c\">,</trace></tracegroup>"),
         "WAC");
    ASSERT_EQ(m_importer.strokes.size(), 2u);
    EXPECT_EQ(points(m_importer.strokes[0]), "100,600/1 900,200/0");
    EXPECT_EQ(m_importer.strokes[1].points.size(), 0u) << "a stroke without points is still drawn";

    struct Case { const char* name; std::string path; const char* type; };
    const Case cases[] = {
        {"another type", write(wpiDescriptor() + kLeft + kRight), "PNG"},
        {"a WPI file that fails", write(wpiDescriptor() + kLeft + Bytes{0x99, 0x40}), "WPI"},
        {"an InkML file that fails", writeInk("<tracegroup"), "WAC"},
        {"a missing file", m_cache.folder().file("absent.wpi"), "WPI"},
    };
    for (const Case& c : cases) {
        m_importer.strokes.clear();
        // The canvas size is answered even when nothing is drawn, so a caller cannot tell success
        // from failure by it. A failed open must not leave an added layer behind either.
        EXPECT_EQ(draw(c.path, c.type), ilSize(1000, 800, 1, 4)) << c.name;
        EXPECT_TRUE(m_importer.strokes.empty()) << c.name;
        EXPECT_EQ(layerCount(), 1) << c.name;
    }
}

// A document read before is drawn as it was read, whatever the file holds
// by then; one not read whole draws nothing.
TEST_F(KestrixImporter, ADocumentReadBeforeDrawsWhatWasRead)
{
    struct Case { const char* name; Bytes read; std::string strokes; };
    const Case cases[] = {
        {"read whole", wpiDescriptor() + kLeft + kRight, "100,600/0 900,200/0"},
        {"not read whole", wpiDescriptor() + kLeft + Bytes{0x99, 0x40}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_importer.strokes.clear();
        const std::string path = write(c.read);
        const qoKestrixDocument document(filename(path), "WPI");
        // The same path now holds a single point. Were the file read again while drawing, that
        // point would land at 500,400 and the expected string would not match.
        write(wpiDescriptor() + kMiddle);
        EXPECT_EQ(m_importer.drawKestrixDocument(document, m_engine.stack(), 1, 0), ilSize(1000, 800, 1, 4));
        EXPECT_EQ(m_importer.strokes.empty() ? "" : points(m_importer.strokes[0]), c.strokes);
        // The comparison above looks at the first stroke alone, so this catches any further ones.
        EXPECT_LE(m_importer.strokes.size(), 1u);
    }
}

TEST_F(KestrixImporter, MetadataAndSizeReadTheFile)
{
    struct Case { const char* name; std::string path; bool read; int layers; };
    // The files are all written before the loop reads the first, hence the distinct names. The
    // .png file holds valid WPI bytes, so it is refused for its type and not for its contents. An
    // InkML trace group without traces still counts as a layer.
    const Case cases[] = {
        {"WPI of two layers", write(wpiDescriptor() + kLeft + wpiStatus(0x80) + kRight, "two.wpi"), true, 2},
        {"WPI that fails", write(wpiDescriptor() + kLeft + Bytes{0x99, 0x01}, "bad.wpi"), false, 0},
        {"InkML", writeInk("<tracegroup id=\"layer0\"/>"), true, 1},
        {"InkML that fails", write(Bytes{'<', 'x', '>'}, "bad.wac"), false, 0},
        {"another type", write(wpiDescriptor() + kLeft, "pen.png"), false, 0},
    };
    for (const Case& c : cases) {
        qoFileIOContext context;
        context.m_filename = filename(c.path);
        qoFileMetadata metadata;
        EXPECT_EQ(m_importer.getFileMetadata(context, metadata), c.read) << c.name;
        EXPECT_EQ(metadata.m_layerCount, c.layers) << c.name;
        // The metadata answers 100 x 100 for files that read and for files that fail, so it says
        // nothing about the drawing's size; the canvas size comes from getFlattenedImageSize
        // below.
        EXPECT_EQ(metadata.m_width, 100) << c.name;
        EXPECT_EQ(metadata.m_height, 100) << c.name;
        // Starting at 0 shows that a failed size query leaves both values alone or sets them to 0,
        // never to the canvas size.
        int width = 0, height = 0;
        EXPECT_EQ(m_importer.getFlattenedImageSize(context.m_filename, width, height), c.read) << c.name;
        EXPECT_EQ(width, c.read ? 1000 : 0) << c.name;
        EXPECT_EQ(height, c.read ? 800 : 0) << c.name;
    }
}

TEST_F(KestrixImporter, FlatReadDrawsIntoATemporaryCanvas)
{
    const int stacks = PaintCore.GetLayerStackCount();
    // Puts undo into a known state and keeps the former one. SuspendUndo returns the state it
    // replaces, so the call further down both checks that the read put false back and restores
    // what was set before the test.
    const bool undo = PaintCore.SuspendUndo(false);
    qoFileIOContext context;
    context.m_filename = filename(write(wpiDescriptor() + kLeft + wpiStatus(0x80) + kRight));
    context.m_fileType = "WPI";
    ASSERT_TRUE(m_importer.readFlattenedImage(context));
    ASSERT_TRUE(context.m_image);
    EXPECT_EQ(context.m_image->getWidth(), 1000);
    EXPECT_EQ(context.m_image->getHeight(), 800);
    // The two pen layers give a stroke each, yet the fixture's stack must still have its single
    // layer, as both went into the temporary one.
    ASSERT_EQ(m_importer.strokes.size(), 2u);
    EXPECT_EQ(m_importer.strokes[0].squish, 1);
    EXPECT_EQ(m_importer.strokes[0].angle, 0);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_engine.stack());
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks);
    EXPECT_EQ(layerCount(), 1);
    EXPECT_FALSE(PaintCore.SuspendUndo(undo)) << "undo is recorded again as before";

    qoFileIOContext broken;
    broken.m_filename = filename(write(wpiDescriptor() + kLeft + Bytes{0x99, 0x40}, "broken.wpi"));
    broken.m_fileType = "WPI";
    // A failed read must clean up as well: no image, the former stack current again and no stack
    // left over.
    EXPECT_FALSE(m_importer.readFlattenedImage(broken));
    EXPECT_FALSE(broken.m_image);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_engine.stack());
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks);
}

TEST_F(KestrixImporter, RegistryRows)
{
    qoImageFileManager* manager = qoImageFileManager::makeMeTheOne();
    for (const char* type : {"WPI", "WAC"}) {
        EXPECT_TRUE(manager->canReadImageFileType(type)) << type;
        EXPECT_FALSE(manager->canWriteImageFileType(type)) << type;
        EXPECT_FALSE(manager->canWriteMultilayerImageFileType(type)) << type;
    }
    int rows = 0;
    // One importer object serves both types, so exactly one row of the registry may be of this
    // class; a second registration would make the count 2.
    for (const qo::Reference<qoImageFileIO>& format : manager->getFileIOs()) {
        if (auto* importer = dynamic_cast<qoKestrixImporter*>(format.get())) {
            ++rows;
            ASSERT_EQ(importer->getReadExtensions().size(), 2);
            EXPECT_EQ(qoOS::toUTF8(importer->getReadExtensions()[0]), ".wac");
            EXPECT_EQ(qoOS::toUTF8(importer->getReadExtensions()[1]), ".wpi");
            EXPECT_TRUE(importer->getWriteExtensions().empty());
            EXPECT_TRUE(importer->getReadFilters().empty());
            EXPECT_TRUE(importer->willLoseData(0));
        }
    }
    EXPECT_EQ(rows, 1);

    qoFileIOContext context;
    context.m_filename = filename(write(wpiDescriptor() + kLeft + wpiStatus(0x80) + kRight + wpiStatus(0x80) + kLeft));
    qoFileMetadata metadata;
    // The context carries no file type here, so the manager has to find the importer from the file
    // name. Two 0x80 packets after the first stroke make three layers.
    EXPECT_TRUE(manager->getFileMetadata(context, metadata));
    EXPECT_EQ(metadata.m_layerCount, 3);
    unsigned count = 0;
    EXPECT_TRUE(manager->getImageLayerCount(context, count));
    EXPECT_EQ(count, 3u);

    // The manager's own pen-file open sets the type; a file that fails draws
    // nothing and still answers the canvas size.
    qoString::CString type;
    qo::Reference<ilVQMemoryImg> blank =
        manager->openKestrixIntoLayerStack(filename(write(wpiDescriptor() + Bytes{0x99, 0x40})), m_engine.stack(),
                                           type, 1, 0);
    EXPECT_EQ(std::string(type.asChar()), "WPI");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->getWidth(), 1000);
    EXPECT_EQ(blank->getHeight(), 800);
    EXPECT_EQ(layerCount(), 1);
}

} // namespace

namespace {

// Mutated pen files through the importer's entry points: the size query,
// the metadata and the flat read agree on whether the file can be read, and
// whatever is drawn lands at finite positions.
TEST_F(KestrixImporter, Fuzz)
{
    const Bytes head = wpiDescriptor();
    // The seeds mix pressure, tilt, stroke and layer packets so that mutations reach many
    // branches. In the raw packets the second argument is the payload length plus two: 9 for seven
    // bytes, 3 for one.
    const std::vector<FuzzBytes> wpiSeeds = {
        head + kLeft + wpiPressure(1, 4000) + kRight + wpiStatus(0x01) + kMiddle + wpiStatus(0x80) + kRight,
        head + wpiPacket(0x31, 0x09, {1, 2, 3, 4, 5, 6, 7}) + kRight + wpiPacket(0x20, 0x03, {0}) + wpiTilt(1, 2),
    };
    // Includes an empty point between two commas, negative coordinates, and points with and
    // without pressure.
    const std::string ink = "<ink><definitions><brush id=\"b\"><annotationXML><color>Red</color></annotationXML>"
                            "</brush></definitions><tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2 0 512,"
                            "3 4,,5 6</trace></tracegroup><tracegroup id=\"layer1\"><trace contextRef=\"#c\">-9 9"
                            "</trace></tracegroup></ink>";
    const std::vector<FuzzBytes> inkSeeds = {FuzzBytes(ink.begin(), ink.end())};
    // Holds the seeds by reference, which is fine as both vectors live until the test ends.
    struct Reader { const char* name; const std::vector<FuzzBytes>& seeds; };
    for (const Reader& reader : {Reader{"input.wpi", wpiSeeds}, Reader{"input.wac", inkSeeds}}) {
        const std::string input = m_cache.folder().file(reader.name);
        const qoOS::Filename file = filename(input);
        FuzzOptions options;
        options.seconds = fuzzSeconds(2);
        options.hangFile = m_cache.folder().path() + ".hang";
        const int runs = runFuzz(reader.seeds, [&](const FuzzBytes& bytes) {
            writeFileBytes(input, bytes);
            // Emptied for each input, so that the check for no strokes after a failed read does
            // not see those of the input before.
            m_importer.strokes.clear();
            int width = 0, height = 0;
            const bool sized = m_importer.getFlattenedImageSize(file, width, height);
            qoFileIOContext context;
            context.m_filename = file;
            qoFileMetadata metadata;
            // The size query sets the expectation, and the other two entry points must agree with
            // it. An ASSERT inside this lambda leaves the lambda only, not the test.
            ASSERT_EQ(m_importer.getFileMetadata(context, metadata), sized);
            context.m_fileType = qoImageFileManager::theOne()->guessImageFileType(file);
            ASSERT_EQ(m_importer.readFlattenedImage(context), sized);
            if (sized) {
                ASSERT_EQ(context.m_image->getWidth(), 1000);
            } else {
                ASSERT_FALSE(context.m_image);
                ASSERT_TRUE(m_importer.strokes.empty());
            }
            for (const DrawnStroke& stroke : m_importer.strokes)
                for (const StrokePointData& p : stroke.points)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.pressure));
            // Runs after each input, so a temporary canvas that leaked layers into the fixture's
            // stack would be noticed at the input that caused it.
            ASSERT_EQ(layerCount(), 1);
        }, options);
        EXPECT_GT(runs, 1) << reader.name;
    }
}

} // namespace

namespace {

// Reads a 1 x 1 x 1 tile at the given position into a local value. That value starts at 0, the
// same as an unpainted pixel.
std::uint32_t pixelAt(ilImage* image, int x, int y)
{
    std::uint32_t pixel = 0;
    image->getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

// The manager's pen-file open through the paint manager's real strokes: a
// stroke across the pen document lands across the middle of the canvas.
TEST(KestrixImporterStrokes, OneWpiFileMarksPixelsAlongItsStroke)
{
    ScopedCacheFolder cache;
    HeadlessEngine engine(200, 100);
    engine.addLayer("pen");
    PaintCore.InitPaintManager();
    BrushParameters brush;
    brush.color = PaintColor(0, 0, 1, 1);
    brush.profile.type = BrushProfile::eCustom;
    brush.hardness = 1;
    // The file has no pressure packets, so its points arrive with pressure 0. With minimum equal
    // to maximum for radius and opacity, the stroke is still drawn 3 pixels wide to each side and
    // fully opaque.
    brush.minRadius = brush.maxRadius = 3;
    brush.minOpacity = brush.maxOpacity = 1;
    PaintCore.SetBrushParameters(brush, true);
    StrokeParameters stroke;
    stroke.interpolationType = StrokeParameters::eInterpolateStraight;
    PaintCore.SetStrokeParameters(stroke);

    // (10, 50.5) to (210, 50.5): scale 100 / 200 about the canvas's middle,
    // so the stroke runs from (50, 50) to (150, 50).
    const std::string path = cache.folder().file("line.wpi");
    writeFileBytes(path, wpiDescriptor() + wpiCoordinate(95, 250) + wpiCoordinate(1095, 250) +
                             wpiCoordinate(2095, 250));
    qoString::CString type;
    qo::Reference<ilVQMemoryImg> blank =
        qoImageFileManager::makeMeTheOne()->openKestrixIntoLayerStack(filename(path), engine.stack(), type, 1, 0);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->getWidth(), 200);
    // The document's only pen layer goes into the layer that was current, so this is where the
    // stroke must be.
    ilImage* image = engine.layerStack()->GetCurrentLayerObject()->GetImage();
    // The samples stay between the stroke's ends at 50 and 150, close to both at 52 and 147, and
    // the pixel's top byte must be nearly full.
    for (int x : {52, 75, 100, 125, 147})
        EXPECT_GT(pixelAt(image, x, 50) >> 24, 200u) << x;
    // Each position is 10 pixels off the stroke, beside it or beyond an end, well outside the
    // radius of 3.
    for (const std::pair<int, int>& away : {std::make_pair(100, 60), std::make_pair(100, 40), std::make_pair(40, 50),
                                            std::make_pair(160, 50)})
        EXPECT_EQ(pixelAt(image, away.first, away.second), 0u) << away.first << "," << away.second;

    // The flat read draws the same stroke on a canvas of its own.
    qoKestrixImporter importer;
    qoFileIOContext context;
    context.m_filename = filename(path);
    context.m_fileType = "WPI";
    ASSERT_TRUE(importer.readFlattenedImage(context));
    EXPECT_EQ(pixelAt(context.m_image.get(), 100, 50), pixelAt(image, 100, 50)) << "blue, as on the canvas";
    EXPECT_EQ(pixelAt(context.m_image.get(), 100, 60), 0u);
}

} // namespace
