/*
 * Checks that layer, label and stack lines, version and application strings, and binary text
 * records pass through qoLayeredTiffIO in their written form, and that malformed layer lines,
 * label lines, strings and records are refused. The line tests compare serialized text character
 * by character and then parse it back. The record tests size a two-run LayerTextObj, serialize it
 * into a buffer of that size and read it back, or build and patch bytes by hand to reach the
 * refusals. Offsets in those patches follow the record layout, so a layout change must be carried
 * into them. The tests share no state and need no order.
 */
#include "qoLayeredTiffIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LayerTextObj.h"

namespace {

// A line has eight or eleven fields: opacity, fill in hex, visible, locked, aux, group, flags and
// blend, then optionally collapsed, lock and parent. Group therefore stands sixth on the line
// although it comes after blend in the argument list. With the short form, collapsed must read as
// false and parent as 0 and not be left unset.
TEST(LayeredTiffFormat, LayerLinesParse)
{
    // The second case puts a 2 in five yes/no fields. Visible, locked and aux take it as true, but
    // group and collapsed take it as false, so these two groups of fields cannot share one
    // conversion.
    struct Case
    {
        const char* name;
        const char* line;
        float opacity;
        bool visible, locked, aux, group, collapsed;
        unsigned flags;
        int blend, parent;
    } cases[] = {
        {"eight fields", "0.500, 00000000, 1, 0, 0, 0, 1, 3", 0.5f, true, false, false, false, false, 1, 3, 0},
        {"two reads true only for flags", "1.000, 00000000, 2, 2, 2, 2, 4, 0, 2, 0, 00000", 1, true, true, true,
         false, false, 4, 0, 0},
        {"full group line", "0.250, 00000000, 0, 1, 0, 1, 1, 65535, 1, 3, 00007", 0.25f, false, true, false, true,
         true, 1, 65535, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float opacity;
        unsigned fill, flags, lock;
        bool visible, locked, aux, group, collapsed;
        int blend, parent;
        EXPECT_TRUE(qoLayeredTiffIO::deserializeLayerProperties(c.line, opacity, fill, visible, locked, aux, flags,
                                                                blend, group, collapsed, lock, parent));
        EXPECT_FLOAT_EQ(opacity, c.opacity);
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(aux, c.aux);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(collapsed, c.collapsed);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(blend, c.blend);
        EXPECT_EQ(parent, c.parent);
    }
}

// A flipped byte in a line changed the layer it describes (a blend mode of
// 15 read as 0, a label of 3 as 0); every field must read in its written form.
TEST(LayeredTiffFormat, LinesNotInTheirWrittenFormAreRefused)
{
    // This line must parse before the variants are tried. Otherwise a parser that refuses
    // everything would pass the loop below.
    const char* good = "1.000, 00000000, 1, 0, 0, 0, 1, 15, 0, 0, 00000";
    // The variants pin width and count as well as digits. Opacity needs its decimals (1 is
    // refused, 1.000 is not), fill needs eight hex digits, a plus sign or an empty field is not a
    // number, and 99999999999 does not fit a 32-bit int. Seven or twelve fields are refused, as is
    // a field with trailing characters such as 15x.
    const char* layerLines[] = {
        "",
        "1.000, 00000000, 1, 0, 0, 0, 1, q5, 0, 0, 00000",  // blend mode
        "1.000, 00000000, 1, 0, 0, 0, 1, 15x, 0, 0, 00000", // blend mode
        "1.000, 00000000, 1, 0, 0, 0, 1, 15, 0, 0 00000",   // a comma lost
        "1.000, 00000000, 1, 0, 0, 0, 1, 15, 0, 0, 00000, 1",
        "1.000, 00000000, 1, 0, 0, 0, 1",
        "1.0a0, 00000000, 1, 0, 0, 0, 1, 15, 0, 0, 00000",
        "1, 00000000, 1, 0, 0, 0, 1, 15, 0, 0, 00000",
        "1.000, 0000000g, 1, 0, 0, 0, 1, 15, 0, 0, 00000",
        "1.000, 0000000, 1, 0, 0, 0, 1, 15, 0, 0, 00000",
        "1.000, 00000000, 1, 0, +1, 0, 1, 15, 0, 0, 00000",
        "1.000, 00000000, 1, 0, 0, 0, 1, 99999999999, 0, 0, 00000",
        "1.000, 00000000, 1, , 0, 0, 1, 15, 0, 0, 00000",
    };
    float opacity;
    unsigned fill, flags, lock;
    bool visible, locked, aux, group, collapsed;
    int blend, parent;
    ASSERT_TRUE(qoLayeredTiffIO::deserializeLayerProperties(good, opacity, fill, visible, locked, aux, flags, blend,
                                                            group, collapsed, lock, parent));
    EXPECT_EQ(blend, 15);
    for (const char* line : layerLines)
        EXPECT_FALSE(qoLayeredTiffIO::deserializeLayerProperties(line, opacity, fill, visible, locked, aux, flags,
                                                                 blend, group, collapsed, lock, parent))
            << line;
    // A minus sign counts towards the padded width: -0001 is five characters, just as 00000 is,
    // and reads as -1. A stricter parser that takes digits only would refuse lines with a negative
    // opacity, blend or parent.
    EXPECT_TRUE(qoLayeredTiffIO::deserializeLayerProperties("-0.500, 00000000, 1, 0, 0, 0, 1, -5, 0, 0, -0001", opacity,
                                                            fill, visible, locked, aux, flags, blend, group,
                                                            collapsed, lock, parent))
        << "signs as the writer writes them";
    EXPECT_EQ(parent, -1);

    // A label line has eight fields with the label first. The other seven are not handed back, yet
    // they still have to be numbers: a z in the last one refuses the line, and so does a ninth
    // field.
    unsigned label = 0;
    EXPECT_TRUE(qoLayeredTiffIO::deserializeAdditionalLayerProperties("3, 0, 0, 0, 0, 0, 0, 0", label));
    EXPECT_EQ(label, 3u);
    for (const char* line : {"", "q, 0, 0, 0, 0, 0, 0, 0", "3x, 0, 0, 0, 0, 0, 0, 0", "3, 0, 0, 0, 0, 0, 0, 0, 0",
                             "3, 0, 0, 0, 0, 0, 0, z"}) {
        label = 7;
        EXPECT_FALSE(qoLayeredTiffIO::deserializeAdditionalLayerProperties(line, label)) << line;
    }
}

TEST(LayeredTiffFormat, LinesRoundTripInTheirWrittenForm)
{
    // One buffer serves the layer, label and stack lines in turn, so each must be parsed before
    // the next one overwrites it.
    char line[qoLayeredTiffIO::kLineBufferSize];
    // The arguments give flags and blend before group, while the line gives group first: the sixth
    // field is the 1 for group, followed by 4 and 12. Parent 9 is padded to 00009.
    qoLayeredTiffIO::serializeLayerProperties(0.5f, 0x11223344, true, false, true, 4, 12, true, true, 2, 9, line);
    EXPECT_STREQ(line, "0.500, 11223344, 1, 0, 1, 1, 4, 12, 1, 2, 00009");
    float opacity;
    unsigned fill, flags, lock;
    bool visible, locked, aux, group, collapsed;
    int blend, parent;
    qoLayeredTiffIO::deserializeLayerProperties(line, opacity, fill, visible, locked, aux, flags, blend, group,
                                                collapsed, lock, parent);
    EXPECT_EQ(fill, 0x11223344u);
    EXPECT_TRUE(aux && group && collapsed);
    EXPECT_EQ(parent, 9);

    qoLayeredTiffIO::serializeAdditionalLayerProperties(5, line);
    EXPECT_STREQ(line, "5, 0, 0, 0, 0, 0, 0, 0");
    // A null line leaves the label as the caller set it, so 99 survives. Callers can put a default
    // there before the call.
    unsigned label = 99;
    qoLayeredTiffIO::deserializeAdditionalLayerProperties(nullptr, label);
    EXPECT_EQ(label, 99u);
    qoLayeredTiffIO::deserializeAdditionalLayerProperties(line, label);
    EXPECT_EQ(label, 5u);

    // The line holds count, current, background in hex, first layer and the shown flag, then ten
    // zero fields. The version passed to the reader decides what the fourth field means, so 11
    // here yields first as 1.
    qoLayeredTiffIO::serializeStackProperties(3, 2, 0xff0000ffu, true, false, line);
    EXPECT_STREQ(line, "003, 002, ff0000ff, 001, 0, 000, 000, 000, 000, 000, 000, 000, 000, 000, 000");
    int count, current, first;
    unsigned background;
    bool shown;
    qoLayeredTiffIO::deserializeStackProperties(line, 11, count, current, background, first, shown);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(background, 0xff0000ffu);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(shown);
    // Version 10 has no first-layer field: the fourth field is the flag.
    qoLayeredTiffIO::deserializeStackProperties("002, 001, ffffffff, 0", 10, count, current, background, first, shown);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(shown);
}

TEST(LayeredTiffFormat, VersionsAndAppInfo)
{
    // The number is major times ten plus a single minor digit, so V2.5 gives 25 and V1.10 is
    // refused. The last two rows sit on either side of the int limit: 214748364.7 gives
    // 2147483647, which just fits, while 214748365.0 would give 2147483650.
    struct VersionCase
    {
        const char* software;
        bool ours;
        int version;
    } versions[] = {
        {"Zelto MultiLayer TIFF V1.0", true, 10}, {"Zelto MultiLayer TIFF V1.1", true, 11},
        {"Zelto MultiLayer TIFF V1.2", true, 12}, {"Zelto MultiLayer TIFF V2.5", true, 25},
        {"Zelto MultiLayer TIFF V1.10", false, 0}, {"Zelto MultiLayer TIFF V0.9", false, 0},
        {"ImageMagick 6.9", false, 0},           {"Zelto MultiLayer TIFF V", false, 0},
        {"Zelto MultiLayer TIFF V214748364.7", true, 2147483647},
        {"Zelto MultiLayer TIFF V214748365.0", false, 0},
    };
    for (const VersionCase& c : versions) {
        SCOPED_TRACE(c.software);
        // A refused string must leave the output alone. No row yields -7, so finding it afterwards
        // shows that nothing was written.
        int version = -7;
        EXPECT_EQ(qoLayeredTiffIO::parseVersion(c.software, version), c.ours);
        EXPECT_EQ(version, c.ours ? c.version : -7);
    }
    int untouched = 3;
    EXPECT_FALSE(qoLayeredTiffIO::parseVersion(nullptr, untouched));

    // The form is V1, platform, product and version, joined by underscores. Anything after a
    // further underscore is ignored, as the row ending in _extra shows, but a missing part refuses
    // the whole string.
    struct AppCase
    {
        const char* text;
        bool ok;
        const char* platform;
        const char* product;
        const char* version;
    } apps[] = {
        {"V1_Mac_X_1.0", true, "Mac", "X", "1.0"},
        {"V1_Linux_Devuro_8.2.0_extra", true, "Linux", "Devuro", "8.2.0"},
        {"V1___", false, "", "", ""},
        {"V_Mac_X_1", false, "", "", ""},
        {"V1_Mac_X_", false, "", "", ""},
        {"V1_Mac", false, "", "", ""},
    };
    for (const AppCase& c : apps) {
        SCOPED_TRACE(c.text);
        qoFileAppInfo info;
        // No row expects this text, so the parser has to replace it on refusal as well as on
        // success. That differs from parseVersion, which keeps the old value when it refuses.
        info.m_platform = "stale";
        EXPECT_EQ(qoLayeredTiffIO::parseAppInfo(c.text, info), c.ok);
        EXPECT_EQ(info.m_platform, c.platform);
        EXPECT_EQ(info.m_productName, c.product);
        EXPECT_EQ(info.m_version, c.version);
    }
    // An info with nothing filled in writes the same string that the table above expects the
    // parser to refuse, so writing succeeds here although reading back would not.
    qoFileAppInfo empty;
    EXPECT_STREQ(qoLayeredTiffIO::getAppInfoString(empty).asChar(), "V1___");
}

// Returns a new object that the callers hand straight to a qo::Reference. Run 0 keeps the default
// style and run 1 changes bold, two colours and the font, so mixing up the runs shows. The scales
// 2 and 0.5, rotation 30, pivot (4, 6) and size 120 by 40 differ from each other, so swapped
// fields show too.
LayerTextObj* twoRuns(const std::string& longText)
{
    TxtStyle styles[2];
    styles[1].bold = 1;
    styles[1].red = 0;
    styles[1].blue = 0.5f;
    std::strcpy(styles[1].fontName, "Serif");
    const char* strings[] = {"Hello", longText.c_str()};
    LayerTextObj* text = new LayerTextObj(strings, styles, 2, 2, 0.5f, 30, LayerTextObj::Point());
    LayerTextObj::Point pivot;
    pivot.x = 4;
    pivot.y = 6;
    text->setPivot(pivot);
    text->setSize(120, 40);
    return text;
}

TEST(LayeredTiffFormat, TextRecordRoundTripsAndIsSizedFirst)
{
    // 70000 is more than 65535, so a text length cut to 16 bits anywhere on the way would fail the
    // second pass.
    for (size_t length : {size_t(3), size_t(70000)}) {
        SCOPED_TRACE(length);
        qo::Reference<LayerTextObj> text(twoRuns(std::string(length, 'x')));
        const unsigned size = qoLayeredTiffIO::sizeOfLayerTextObject(text.get());
        // One extra byte holds a marker behind the record. The writer must return exactly the size
        // computed beforehand and leave the marker as it was, since callers allocate from that
        // size.
        std::vector<unsigned char> record(size + 1, 0xEE);
        EXPECT_EQ(qoLayeredTiffIO::serializeLayerTextObject(text.get(), -10, -3, 1, 2, record.data()), size);
        EXPECT_EQ(record[size], 0xEE) << "wrote past its size";
        int x = 0, y = 0;
        unsigned short version = 0;
        qo::Reference<LayerTextObj> back(
            qoLayeredTiffIO::deserializeLayerTextObject(record.data(), size, x, y, version));
        ASSERT_TRUE(back);
        EXPECT_EQ(version, 3);
        EXPECT_EQ(x, -10);
        EXPECT_EQ(y, -3);
        ASSERT_EQ(back->getCount(), 2);
        EXPECT_EQ(std::string(back->getTextString(1)).size(), length);
        EXPECT_STREQ(back->getTextStyle(1)->fontName, "Serif");
        EXPECT_EQ(back->getTextStyle(1)->bold, 1);
        // Colours are stored as bytes: 0.5 times 255 is 127.5, which is kept as 128, so the value
        // read back is about 0.502 and not 0.5.
        EXPECT_FLOAT_EQ(back->getTextStyle(1)->blue, 128 / 255.0f);
        float sx, sy, w, h;
        back->getScales(sx, sy);
        back->getSize(w, h);
        EXPECT_FLOAT_EQ(sx, 2);
        EXPECT_FLOAT_EQ(back->getRotation(), 30);
        // The last two offsets passed to the writer are added to the pivot: 4 + 1 gives 5 and 6 +
        // 2 gives 8. The position -10, -3 comes back unchanged.
        EXPECT_FLOAT_EQ(back->getPivot().x, 5);
        EXPECT_FLOAT_EQ(back->getPivot().y, 8);
        EXPECT_FLOAT_EQ(w, 120);
        // A stored length one byte off is refused.
        EXPECT_FALSE(qoLayeredTiffIO::deserializeLayerTextObject(record.data(), size - 1, x, y, version));
    }
    // No text object means zero bytes, and the null buffer is not needed.
    EXPECT_EQ(qoLayeredTiffIO::serializeLayerTextObject(nullptr, 0, 0, 0, 0, nullptr), 0u);
}

// A record with the header of the given version and the bytes that follow.
std::vector<unsigned char> record(unsigned short version, std::vector<unsigned char> body)
{
    // The first four bytes are placeholders for the total length, filled in below once the body is
    // in place. The next two are the fixed marker, then comes the version.
    const unsigned char header[] = {0, 0, 0, 0, 0x01, 0xAA, static_cast<unsigned char>(version), 0};
    std::vector<unsigned char> bytes(sizeof header + body.size());
    std::copy(header, header + sizeof header, bytes.begin());
    std::copy(body.begin(), body.end(), bytes.begin() + long(sizeof header));
    const size_t n = bytes.size();
    // The length is stored lowest byte first and includes the header: a 12-byte body gives 20,
    // written as 20, 0, 0, 0. It has to be right, or the reader would refuse the record for its
    // length and the intended defect would go untested.
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = static_cast<unsigned char>(n >> (8 * i));
    return bytes;
}

TEST(LayeredTiffFormat, TextRecordsThatLieAreRefused)
{
    // These 12 bytes follow the 8-byte header: eight bytes of zeros, then the run count, which
    // lands at offset 16 of the record.
    const std::vector<unsigned char> oneRunV2Header = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    std::vector<unsigned char> runTooLong = oneRunV2Header;
    // A run whose font name claims more bytes than remain.
    std::vector<unsigned char> run = {0xFF, 0, 0, 0xFF, 0, 0, 0x10, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    // The run ends right after its name length of 0xFFFF, so 65535 bytes are claimed and none are
    // left.
    runTooLong.insert(runTooLong.end(), run.begin(), run.end());
    std::vector<unsigned char> unterminated = oneRunV2Header;
    // All lengths fit here. The name has length 2 and holds A and B with no zero byte, while the
    // text of length 2 ends in one, so the missing name terminator is the defect under test.
    std::vector<unsigned char> run2 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'A', 'B',
                                       2, 0, 0, 0, 'c', 0};
    unterminated.insert(unterminated.end(), run2.begin(), run2.end());
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        bool decodes;
        int runs;
    } cases[] = {
        {"version 2 without runs", record(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true, 0},
        {"version 1 without runs", record(1, {0, 0, 0, 0}), true, 0},
        {"version 0", record(0, {0, 0, 0, 0}), false, 0},
        {"version 3 without room for the trailer", record(3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false, 0},
        {"run longer than what remains", record(2, runTooLong), false, 0},
        {"font name without terminator", record(2, unterminated), false, 0},
        {"header cut short", {8, 0, 0, 0, 0x01, 0xAA, 2, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = 0, y = 0;
        unsigned short version = 0;
        qo::Reference<LayerTextObj> text(qoLayeredTiffIO::deserializeLayerTextObject(
            c.bytes.data(), unsigned(c.bytes.size()), x, y, version));
        EXPECT_EQ(bool(text), c.decodes);
        if (text) {
            EXPECT_EQ(text->getCount(), c.runs);
            // The starting values differ from the expected ones, so a getter that writes nothing
            // would fail. Versions 1 and 2 carry no trailer, and the object must then have size 0
            // and scale 1.
            float w = 1, h = 1, sx = 0, sy = 0;
            text->getSize(w, h);
            text->getScales(sx, sy);
            EXPECT_EQ(w, 0);
            EXPECT_EQ(sx, 1);
        }
    }
}

// The little-endian 32-bit number at offset at of a record.
std::uint32_t u32At(const std::vector<unsigned char>& bytes, size_t at)
{
    // Each byte is widened to unsigned 32 bits before the shift, because a high byte shifted by 24
    // as an int could run into the sign bit. The caller must make sure that four bytes exist at
    // the offset.
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// Overwrites four bytes in place, lowest first, the reverse of u32At. The record keeps its length,
// so the stored total stays valid after a patch.
void putU32At(std::vector<unsigned char>& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A written record of two runs, changed: the trailer sits at the record's end
// whatever the runs say, and a record whose runs cannot all be read gives no
// text object.
TEST(LayeredTiffFormat, TheTrailerIsReadFromTheRecordsEnd)
{
    qo::Reference<LayerTextObj> text(twoRuns("abc"));
    std::vector<unsigned char> written(qoLayeredTiffIO::sizeOfLayerTextObject(text.get()));
    ASSERT_EQ(qoLayeredTiffIO::serializeLayerTextObject(text.get(), 0, 0, 0, 0, written.data()), written.size());
    // Run 1 starts at 20, its name length at +16 and its text length after
    // the name; run 2 follows it.
    const size_t secondRun = 20 + 24 + u32At(written, 36) + u32At(written, 40 + u32At(written, 36));
    // A run is 20 fixed bytes, the name, a 4-byte text length and the text, which is where the 24
    // above comes from. If run 1 had a 6-byte name and a 6-byte text, run 2 would start at 20 + 24
    // + 6 + 6 = 56 and its name length would be at 72.
    const size_t secondTextLength = secondRun + 20 + u32At(written, secondRun + 16);
    struct Case
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
        int runs; // -1: no text object
    };
    // Offset 16 is the run count, and +4 within a run is the font size as float bits. NaN needs
    // its own row because every ordered comparison with it is false, so a test for too small or
    // too large would let it pass. The last row, 100000, is the upper limit and must still decode.
    const Case cases[] = {
        {"as written", [](std::vector<unsigned char>&) {}, 2},
        {"one run claimed, two present", [](std::vector<unsigned char>& r) { putU32At(r, 16, 1); }, 1},
        {"three runs claimed, two present", [](std::vector<unsigned char>& r) { putU32At(r, 16, 3); }, -1},
        {"second run's text reaching past the record",
         [secondTextLength](std::vector<unsigned char>& r) { putU32At(r, secondTextLength, 0x7fffffffu); }, -1},
        {"second run's name reaching past the record",
         [secondRun](std::vector<unsigned char>& r) { putU32At(r, secondRun + 16, 0x10000u); }, -1},
        // Sizes no text can have: NaN, 1e30, 3e9 and a negative one.
        {"second run's size NaN", [secondRun](std::vector<unsigned char>& r) { putU32At(r, secondRun + 4, 0x7fc00000u); },
         -1},
        {"second run's size 1e30", [secondRun](std::vector<unsigned char>& r) { putU32At(r, secondRun + 4, 0x7149f2cau); },
         -1},
        {"second run's size 3e9", [secondRun](std::vector<unsigned char>& r) { putU32At(r, secondRun + 4, 0x4f32d05eu); },
         -1},
        {"second run's size -1", [secondRun](std::vector<unsigned char>& r) { putU32At(r, secondRun + 4, 0xbf800000u); },
         -1},
        {"second run's size the largest",
         [secondRun](std::vector<unsigned char>& r) { putU32At(r, secondRun + 4, 0x47c35000u); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case patches its own copy, so one change cannot leak into the next.
        std::vector<unsigned char> bytes = written;
        c.change(bytes);
        int x = 0, y = 0;
        unsigned short version = 0;
        qo::Reference<LayerTextObj> back(
            qoLayeredTiffIO::deserializeLayerTextObject(bytes.data(), unsigned(bytes.size()), x, y, version));
        // A refused record has no object to question, so the checks below are skipped for it.
        if (c.runs < 0) {
            EXPECT_FALSE(back);
            continue;
        }
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getCount(), c.runs);
        // These values live in the trailer. With one run claimed, the bytes of the second run lie
        // between the last run read and the trailer, so a reader that simply carried on after the
        // runs would pick up wrong numbers here.
        float sx = 0, sy = 0, w = 0, h = 0;
        back->getScales(sx, sy);
        back->getSize(w, h);
        EXPECT_FLOAT_EQ(sx, 2);
        EXPECT_FLOAT_EQ(sy, 0.5f);
        EXPECT_FLOAT_EQ(back->getRotation(), 30);
        EXPECT_FLOAT_EQ(back->getPivot().x, 4);
        EXPECT_FLOAT_EQ(back->getPivot().y, 6);
        EXPECT_FLOAT_EQ(w, 120);
        EXPECT_FLOAT_EQ(h, 40);
    }
}

} // namespace
