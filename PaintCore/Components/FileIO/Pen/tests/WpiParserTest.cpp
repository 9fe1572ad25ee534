/*
 * Pins down how WpiParser turns WPI packets into layers, strokes and points, and what it logs when
 * a file is damaged. The fixture writes bytes to a file in its own cache folder, the parser reads
 * that file in its constructor, and the tests compare the document and the log with what is
 * expected. The largest test is a table in which each row is one small file; the others cover
 * length decoding, bounding boxes and paths that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "PenTestSupport.h"
#include "ZizeWpiParser.h"

namespace {

// Every row fits one rule: the low six bits times six to the power of the top two bits. So 0x46 is
// 6 * 6 = 36, 0x81 is 1 * 36 = 36 and 0xFF is 63 * 216 = 13608, while 0x40 gives 0 because its low
// bits are empty.
TEST(WpiPacket, LengthByteDecoding)
{
    struct Case { unsigned char byte; int length; };
    const Case cases[] = {{0x46, 36}, {0x06, 6}, {0x03, 3}, {0x08, 8}, {0x40, 0}, {0x01, 1}, {0x81, 36}, {0xFF, 13608}};
    for (const Case& c : cases)
        EXPECT_EQ(Zize::BasePacket::calculateLength(c.byte), c.length) << int(c.byte);
}

// GoogleTest builds a new fixture for each test, so the folder and log are shared between the rows
// of one test but not between tests.
class WpiFile : public ::testing::Test
{
protected:
    // Uses one fixed name, so each call replaces the file of the previous row; parse it before
    // writing the next.
    std::string write(const Bytes& bytes)
    {
        const std::string path = m_cache.folder().file("pen.wpi");
        writeFileBytes(path, bytes);
        return path;
    }
    ScopedCacheFolder m_cache;
};

// Points: x = (raw + 5) / 10, y = (raw + 2.5) / 5; raw (5, 0) is (1, 0.5).
TEST_F(WpiFile, Packets)
{
    const Bytes head = wpiDescriptor();
    // By the formula above, a is (1, 0.5), b is (2, 1.5) and c is (3, 2.5).
    const Bytes a = wpiCoordinate(5, 0), b = wpiCoordinate(15, 5), c = wpiCoordinate(25, 10);
    // In the document text, square brackets enclose a layer and parentheses a stroke. After the
    // bar, the second number is the pressure, the third and fourth are the tilt and the fifth is
    // the time; the bar is left out when these are zero. An empty logged text demands an empty
    // log, any other must occur somewhere in it.
    struct Case { const char* name; Bytes bytes; bool complete; const char* document; const char* logged; };
    // Pen values reach back only to a stroke's single point: in the row with 400 and 800, the
    // first pressure changes point a, but the second leaves b at 400 and shows up at c. Kinds 1
    // and 5 carry the pressure shifted left by two bits, kind 6 carries it as it is, so 0x0123
    // reads as 291. A packet's length counts its tag and length bytes, hence 6 bytes of content
    // for 0x08. Failing rows still expect the points read before the damage.
    const Case cases[] = {
        {"descriptor only", head, true, "", ""},
        {"points of one stroke", head + a + b + c, true, "[(1,0.5 2,1.5 3,2.5)]", ""},
        {"duplicate coordinates are dropped", head + a + a + b + b + a, true, "[(1,0.5 2,1.5 1,0.5)]", ""},
        {"pressure after the first point applies to it",
         head + a + wpiPressure(1, 400 << 2) + b + wpiPressure(5, 800 << 2) + c, true,
         "[(1,0.5|0,400,0,0,0 2,1.5|0,400,0,0,0 3,2.5|0,800,0,0,0)]", ""},
        {"pressure kind 6 is signed", head + wpiPressure(6, 0x0123) + a, true, "[(1,0.5|0,291,0,0,0)]", ""},
        // The point's pressure is unsigned: a negative one reads as 0.
        {"negative pressure of kind 6 reads as 0", head + wpiPressure(6, -5) + a + wpiPressure(6, -5), true,
         "[(1,0.5)]", ""},
        {"tilt and time reach the lone point", head + a + wpiTilt(7, 9) + wpiTimestamp(17, 0x010203) + b, true,
         "[(1,0.5|0,0,7,9,66051 2,1.5|0,0,7,9,66051)]", ""},
        {"time of another kind is 0", head + wpiTimestamp(3, 0x010203) + a, true, "[(1,0.5)]", ""},
        {"pen up starts a stroke at the next point, pen down continues it",
         head + a + wpiPressure(1, 100 << 2) + wpiStatus(0x01) + b + wpiStatus(0x00) + c, true,
         "[(1,0.5|0,100,0,0,0)(2,1.5 3,2.5)]", ""},
        {"new layer resets the pen values", head + wpiPressure(1, 100 << 2) + a + wpiStatus(0x80) + b, true,
         "[(1,0.5|0,100,0,0,0)][(2,1.5)]", ""},
        // 0x81 leaves the pen-up flag set, so the second lift resets nothing.
        {"status 0x81 starts a layer and keeps the pen-up flag",
         head + a + b + wpiStatus(0x01) + wpiStatus(0x81) + wpiPressure(1, 300 << 2) + wpiStatus(0x01) + c, true,
         "[(1,0.5 2,1.5)][(3,2.5|0,300,0,0,0)]", ""},
        {"header packets are read", head + wpiPacket(0x11, 0x09, {1, 2, 3, 4, 5, 6, 7}) +
                                        wpiPacket(0x31, 0x09, {1, 2, 3, 4, 5, 6, 7}) + a,
         true, "[(1,0.5)]", ""},
        {"other tag with 0x08 skips 6 bytes", head + wpiPacket(0x99, 0x08, {0x61, 6, 0, 0, 0, 0}) + a, true,
         "[(1,0.5)]", ""},
        {"other tag with 0x46 skips 34 bytes", head + wpiPacket(0x99, 0x46, Bytes(34, 0x61)) + a, true, "[(1,0.5)]",
         ""},
        {"tag bytes 9-13 and 32 are tags",
         head + wpiPacket(0x09, 0x03, {0x61}) + wpiPacket(0x0A, 0x03, {0x61}) + wpiPacket(0x0B, 0x03, {0x61}) +
             wpiPacket(0x0C, 0x03, {0x61}) + wpiPacket(0x0D, 0x03, {0x61}) + wpiPacket(0x20, 0x03, {0x61}) + a,
         true, "[(1,0.5)]", ""},
        {"length byte 0 is passed over", head + Bytes{0x99, 0x00} + a, true, "[(1,0.5)]",
         "SEVERE packet length is invlaid\tWpiParser::parse()"},
        {"length byte 0x40 fails at once", head + a + Bytes{0x99, 0x40} + b, false, "[(1,0.5)]",
         "SEVERE packet length is invlaid\tWpiParser::parse()"},
        {"length byte 0x01 fails at once", head + Bytes{0x99, 0x01} + a, false, "",
         "SEVERE packet length is invlaid\tWpiParser::parse()"},
        {"coordinate format 1 fails the file", wpiDescriptor(1) + a, false, "",
         "SEVERE Invalid coordinate format - currently only cooridnates are supported"},
        {"first packet not a descriptor", a, false, "",
         "SEVERE bad packet tag: 1 expected for file descriptor"},
        {"empty file", Bytes(), false, "", "SEVERE invalid file descriptor\tWpiParser::parse()"},
        {"second descriptor", head + a + head, false, "[(1,0.5)]",
         "SEVERE multipe file descriptors found\tWpiParser::parse()"},
        {"coordinate of a wrong length", head + wpiPacket(0x61, 0x07, {0, 5, 0, 0, 0}), false, "",
         "SEVERE failed to parse coordinate\tWpiParser::parse()"},
        {"cut-off coordinate", head + a + Bytes{0x61, 0x06, 0, 5}, false, "[(1,0.5)]",
         "SEVERE failed to parse coordinate\tWpiParser::parse()"},
        {"pressure of an unknown kind", head + wpiPressure(2, 4), false, "",
         "WARNING invalid pressure algorithm type\tPressureData::readFromStream()"},
        {"bad tilt", head + wpiPacket(0x65, 0x03, {0}), false, "", "SEVERE failed to parse tilt value"},
        {"bad time", head + wpiPacket(0xC2, 0x03, {0}), false, "", "SEVERE failed to parse timestamp"},
        {"bad status", head + wpiPacket(0xF1, 0x06, {0, 0, 0, 0}), false, "",
         "SEVERE failed to parse status change"},
        {"bad physical parameters", head + wpiPacket(0x11, 0x06, {0, 0, 0, 0}), false, "",
         "SEVERE failed to parse file physical parameters"},
        {"bad date", head + wpiPacket(0x31, 0x06, {0, 0, 0, 0}), false, "", "SEVERE failed to parse file date"},
    };
    for (const Case& c : cases) {
        // Without this, a message from a failing row would break the next row that expects an
        // empty log.
        m_cache.clearLog();
        const std::string path = write(c.bytes);
        Zize::WpiParser parser(path.c_str());
        const Zize::WpiDocument& document = *parser.getDocument();
        // EXPECT rather than ASSERT keeps the remaining rows running, and the row's name tells
        // which one failed.
        EXPECT_EQ(document.m_complete.Get(), c.complete) << c.name;
        EXPECT_EQ(describe(document), c.document) << c.name;
        const std::string log = m_cache.logText();
        if (*c.logged) {
            // Only the presence of the message is checked, so further log lines do not matter. A
            // complete document can have one too, as with length byte 0.
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
        } else {
            EXPECT_EQ(log, "") << c.name;
        }
    }
}

TEST_F(WpiFile, DocumentBoxSpansEveryLayer)
{
    // The points come out as (1, 0.5), (-9, 9.5) and (20, -9.5) in the first layer and (30, 19.5)
    // in the second. The document's minimum thus comes from one layer and its maximum from the
    // other, which a box built from a single layer would miss.
    const std::string path = write(wpiDescriptor() + wpiCoordinate(5, 0) + wpiCoordinate(-95, 45) +
                                   wpiStatus(0x01) + wpiCoordinate(195, -50) + wpiStatus(0x80) +
                                   wpiCoordinate(295, 95));
    Zize::WpiParser parser(path.c_str());
    const Zize::BindingRectangle& box = parser.getDocument()->getBindingRectangle();
    EXPECT_DOUBLE_EQ(box.minX(), -9);
    EXPECT_DOUBLE_EQ(box.minY(), -9.5);
    EXPECT_DOUBLE_EQ(box.maxX(), 30);
    EXPECT_DOUBLE_EQ(box.maxY(), 19.5);
    // Stops here on a wrong count, since front() needs a layer to exist.
    ASSERT_EQ(parser.getDocument()->getElements().size(), 2u);
    // The first layer ends at 20 although the document reaches 30: a later layer must not widen an
    // earlier one.
    EXPECT_DOUBLE_EQ(parser.getDocument()->getElements().front().getBindingRectangle().maxX(), 20);
}

TEST_F(WpiFile, FilesThatCannotBeRead)
{
    const std::string missing = m_cache.folder().file("absent.wpi");
    Zize::WpiParser parser(missing.c_str());
    EXPECT_FALSE(parser.getDocument()->m_complete.Get());
    // The message joins the path straight to the words before it, without a space, and the
    // expected text follows that.
    EXPECT_NE(m_cache.logText().find("SEVERE file not found" + missing + "\tWpiParser::parse()"), std::string::npos);

    // A pipe would block the reader until someone writes to it.
    const std::string pipe = m_cache.folder().file("pipe.wpi");
    // Asserted because without a pipe the next parser would merely meet a second missing file and
    // prove nothing new.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Zize::WpiParser fromPipe(pipe.c_str());
    // A parser that opened the pipe and waited would hang the test instead of failing it. Only the
    // incomplete result is required here, no particular message.
    EXPECT_FALSE(fromPipe.getDocument()->m_complete.Get());
}

} // namespace
