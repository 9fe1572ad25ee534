/*
 * Feeds mutated pen files to the WPI and InkML readers and checks that each run ends in one of two
 * ways: a document whose bounding boxes nest, or a failure that left a line in the log. Both tests
 * hand runFuzz a few seed files and a callback that writes the bytes to disk, clears the log,
 * parses and checks the outcome. One cache folder per test holds the input file and the log, so
 * every run overwrites the state of the run before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuzzDriver.h"
#include "PenTestSupport.h"
#include "ZizeDocumentReader.h"
#include "ZizeWpiParser.h"

namespace {

// Every point of a complete document lies in its layer's box and the
// layer's box in the document's.
void expectBoxesHold(const Zize::Document& document)
{
    // ASSERT_TRUE leaves only this function, so a box that fails marks the test as failed but does
    // not stop the fuzz loop. The comparisons are inclusive, as the points that span a box lie on
    // its edge.
    const Zize::BindingRectangle& outer = document.getBindingRectangle();
    for (const Zize::Layer& layer : document.getElements()) {
        const Zize::BindingRectangle& box = layer.getBindingRectangle();
        ASSERT_TRUE(box.minX() >= outer.minX() && box.maxX() <= outer.maxX());
        ASSERT_TRUE(box.minY() >= outer.minY() && box.maxY() <= outer.maxY());
        for (const Zize::Stroke& stroke : layer.getElements())
            for (const Zize::Point& p : stroke.getElements())
                ASSERT_TRUE(p.m_x >= box.minX() && p.m_x <= box.maxX() && p.m_y >= box.minY() && p.m_y <= box.maxY());
    }
}

// Turns InkML text into fuzz input byte for byte; no terminating zero is added.
FuzzBytes bytesOf(const std::string& text) { return FuzzBytes(text.begin(), text.end()); }

// Mutated files either read to the end or fail with a line in the log, and
// never hang: the watchdog of the driver fails an input that runs too long.
TEST(PenFuzz, WpiReader)
{
    ScopedCacheFolder cache;
    const Bytes head = wpiDescriptor();
    // The seeds steer mutation into different branches: strokes, layers and tilt first, then
    // header packets and a skipped foreign packet, then a zero length byte, then a negative
    // pressure. The 34 filler bytes after 0x46 match its decoded length of 36, less the tag and
    // length bytes.
    const std::vector<FuzzBytes> seeds = {
        head + wpiCoordinate(5, 0) + wpiPressure(1, 1000) + wpiCoordinate(15, 5) + wpiStatus(0x01) +
            wpiCoordinate(25, 10) + wpiTilt(3, 4) + wpiStatus(0x80) + wpiCoordinate(-35, -10),
        head + wpiPacket(0x11, 0x09, {1, 2, 3, 4, 5, 6, 7}) + wpiPacket(0x31, 0x09, {1, 2, 3, 4, 5, 6, 7}) +
            wpiTimestamp(17, 99) + wpiCoordinate(100, 200) + wpiPacket(0x99, 0x46, Bytes(34, 0x20)) +
            wpiPressure(6, -3) + wpiCoordinate(300, 400) + wpiStatus(0x81),
        head + wpiPacket(0x09, 0x03, {0x40}) + Bytes{0x77, 0x00} + wpiCoordinate(1, 1),
        head + wpiPressure(6, -5) + wpiCoordinate(5, 0),
    };
    const std::string input = cache.folder().file("input.wpi");
    FuzzOptions options;
    options.seconds = fuzzSeconds(3);
    options.hangFile = cache.folder().path() + ".hang";
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        // The log has to be empty before parsing, or a SEVERE line from an earlier input would
        // satisfy the check below.
        cache.clearLog();
        Zize::WpiParser parser(input.c_str());
        const Zize::WpiDocument& document = *parser.getDocument();
        // The constructor has already parsed the file, so m_complete decides which promise is
        // tested.
        if (document.m_complete)
            expectBoxesHold(document);
        else
            ASSERT_NE(cache.logText().find("SEVERE"), std::string::npos);
    }, options);
    // A count no higher than the number of seeds would mean that hardly any mutated input was
    // tried.
    EXPECT_GT(runs, int(seeds.size()));
}

TEST(PenFuzz, InkMLReader)
{
    ScopedCacheFolder cache;
    // The first seed is a full document with brush, context and two layers, the second uses a
    // comment, CDATA and nested unknown elements, and the third holds numbers at the limits of
    // 32-bit and 64-bit integers.
    const std::vector<FuzzBytes> seeds = {
        bytesOf("<?xml version=\"1.0\"?>\n<ink><definitions><traceFormat id=\"f\"><channel name=\"X\" type=\"DECIMAL\" "
                "min=\"0\" max=\"9\" units=\"mm\"/></traceFormat><brush id=\"b\"><annotationXML><color>Red</color>"
                "<width>3</width><antialiased>true</antialiased></annotationXML></brush><context id=\"c\" "
                "brushRef=\"#b\" traceFormatRef=\"#f\"/></definitions><annotation type=\"t\">x</annotation>"
                "<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2 0 512,3 4,,5 6 7 8 9 10 11</trace>"
                "<annotation type=\"n\">a</annotation></tracegroup><tracegroup id=\"layer1\"><trace "
                "contextRef=\"#c\">-10 20,30 -40</trace></tracegroup></ink>\n"),
        bytesOf("<ink><!-- c --><tracegroup id=\"layer2\"><trace contextRef='#c'><![CDATA[1 1,2 2]]></trace>"
                "</tracegroup><g><g><g><g/></g></g></g></ink>"),
        bytesOf("<ink><tracegroup id=\"layer0\"><trace contextRef=\"#c\">1000000 -2147483648 0 -5 0 0 -289,"
                "1 2 0 4294967295 0 0 18446744073709551615</trace></tracegroup></ink>"),
    };
    const std::string input = cache.folder().file("input.wac");
    FuzzOptions options;
    options.seconds = fuzzSeconds(3);
    options.hangFile = cache.folder().path() + ".hang";
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        cache.clearLog();
        Zize::DocumentReader reader(input.c_str());
        // Unlike WpiParser, this reader parses in a separate call whose result tells success, and
        // its failures are looked up as WARNING, not SEVERE.
        if (reader.readDocFromFile())
            expectBoxesHold(*reader.getDocument());
        else
            ASSERT_NE(cache.logText().find("WARNING"), std::string::npos);
    }, options);
    EXPECT_GT(runs, int(seeds.size()));
}

} // namespace
