/*
 * Turns the properties of a layered TIFF document that have no standard tag into text lines and a
 * binary text record, and reads them back under strict checks. The private tags become known to
 * libtiff through initTiffLib, which therefore has to run before a file is opened. Each writer has
 * a reader that relies on the same field order, so the two must change together. The readers take
 * the format version, which parseVersion gets from the Software text, because fields were added
 * and moved between versions. Shared state is limited to the Photoshop route, an atomic pointer,
 * and the application info that isOwnAppInfo compares against.
 */
#include <tiffio.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "LayerTextObj.h"
#include "qoLayeredTiffIO.h"

// Plain strings without a lock, unlike the route below, so setAppInfo has to be finished before
// another thread reads them.
qoFileAppInfo qoLayeredTiffIO::sm_appInfo;

namespace {
// Set once by the PSD formats, read by readers on any thread.
std::atomic<qoPhotoshopTiffRoute*> sm_photoshopTiffRoute{nullptr};
} // namespace

// Only the pointer is kept and nothing here deletes it, so the route must outlive the readers that
// fetch it.
void qoLayeredTiffIO::setPhotoshopTiffRoute(qoPhotoshopTiffRoute* route) { sm_photoshopTiffRoute.store(route); }

qoPhotoshopTiffRoute* qoLayeredTiffIO::photoshopTiffRoute() { return sm_photoshopTiffRoute.load(); }

namespace {

// The blank at the end belongs to the prefix: parseVersion cuts the text at this length and
// expects the V right there.
const char kSoftwarePrefix[] = "Zelto MultiLayer TIFF ";
constexpr unsigned short kTextMagic = 0xAA01;
// The fixed bytes of one run: colour, size, four style bytes, character set and the two string
// lengths, six times 4 bytes. The second length does not sit with the others but after the font
// name.
constexpr unsigned int kRunHeader = 24;
// Seven floats: two scales, the rotation, the pivot's x and y, width and height.
constexpr unsigned int kTrailer = 28;

// Counts of the BYTE and SHORT tags are 32 bits wide, so that a record above
// 65,535 bytes reads back.
const TIFFFieldInfo kPrivateTags[] = {
    {qoLayeredTiffIO::kTagLayerMetadata, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
     const_cast<char*>("ZeltoLayerMetadata")},
    {qoLayeredTiffIO::kTagXMLMetadata, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
     const_cast<char*>("ZeltoXMLMetadata")},
    {qoLayeredTiffIO::kTagBinaryMetadata, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1,
     const_cast<char*>("ZeltoBINARYMetadata")},
    {qoLayeredTiffIO::kTagLayerAdditionalData, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
     const_cast<char*>("ZeltoLayerAdditionaldata")},
    {qoLayeredTiffIO::kTagLayerUnicodeName, TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_SHORT, FIELD_CUSTOM, 1, 1,
     const_cast<char*>("ZeltoLayerUnicodeName")},
    {qoLayeredTiffIO::kTagPerspectivePoints, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
     const_cast<char*>("ZeltoPerspectivePoints")},
    {qoLayeredTiffIO::kTagAppInfo, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("ZeltoAppInfo")},
    {qoLayeredTiffIO::kTagCanvasData, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("ZeltoCanvasData")},
};

// libtiff calls this while it sets up a TIFF handle; without the merge, TIFFSetField and
// TIFFGetField would refuse the private tags as unknown.
void tagExtender(TIFF* file)
{
    for (const TIFFFieldInfo& info : kPrivateTags)
        TIFFMergeFieldInfo(file, &info, 1);
}

// The fields of a line: each read from the current position, which then
// moves past the next comma (to the end when there is none).
class LineScanner
{
public:
    // A null line is read as an empty one, so every field of it comes out as 0.
    explicit LineScanner(const char* line) : m_at(line ? line : "") {}

    // atoi skips leading blanks and stops at the comma, so the field need not be cut out first.
    // The argument is evaluated before fieldDone moves the position on.
    int nextInt() { return fieldDone(std::atoi(m_at)); }
    double nextDouble() { return fieldDone(std::atof(m_at)); }
    unsigned int nextHex() { return fieldDone(static_cast<unsigned int>(std::strtoul(m_at, nullptr, 16))); }

private:
    template <class T>
    T fieldDone(T value)
    {
        const char* comma = std::strchr(m_at, ',');
        // At the end of the line the position stays on the terminator, so reading further fields
        // gives 0 and never runs past the text.
        m_at = comma ? comma + 1 : m_at + std::strlen(m_at);
        return value;
    }

    // Borrowed: the line must live as long as the scanner.
    const char* m_at;
};

// The fields of a property line: split at the commas, the blanks the writer
// puts after each comma left out.
std::vector<std::string> lineFields(const char* line)
{
    // There is always at least one field: an empty line gives one empty string, and a comma at the
    // end gives an empty last field. Such fields later fail the number checks. Blanks before a
    // comma are kept and fail them too.
    std::vector<std::string> fields;
    const char* at = line;
    for (;;) {
        while (*at == ' ')
            ++at;
        const char* comma = std::strchr(at, ',');
        fields.emplace_back(at, comma ? size_t(comma - at) : std::strlen(at));
        if (!comma)
            return fields;
        at = comma + 1;
    }
}

// Whether a line has the fields its version writes, of which the last may be
// missing as in older lines; fields that a later version adds are dropped
// unread, the known ones are still judged.
bool knownFields(std::vector<std::string>& fields, size_t fewest, size_t known, int version)
{
    // The cut has to come before the count is judged. A layer line of 13 fields from version 12 is
    // shortened to 11 and accepted, while the same line claiming version 11 is refused.
    if (version > qoLayeredTiffIO::kVersion && fields.size() > known)
        fields.resize(known);
    return fields.size() >= fewest && fields.size() <= known;
}

bool allOf(const std::string& text, size_t from, int (*kind)(int))
{
    // Nothing left to test counts as a failure, so an empty field or a lone minus sign is not a
    // number.
    if (from >= text.size())
        return false;
    // The cast matters because the ctype functions are undefined for negative values, which a
    // plain char above 127 may have.
    for (size_t i = from; i < text.size(); ++i)
        if (!kind(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// A whole number as "%d" writes it, within an int.
bool wholeField(const std::string& text, long& value)
{
    // Ten digits are the most an int needs. Zero padding is allowed, and base 10 is given
    // outright, so the parent field 00003 reads as 3. A plus sign or a blank inside the field is
    // refused.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (!allOf(text, digits, isdigit) || text.size() - digits > 10)
        return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return value >= INT_MIN && value <= INT_MAX;
}

// A number as "%05.3f" writes it: digits, a point and digits.
bool decimalField(const std::string& text, double& value)
{
    // Digits are required on both sides of the point, so 0.500 passes while .5, 1. and 1e3 do not.
    // This also keeps out the words for infinity and not-a-number that strtod would accept.
    const size_t point = text.find('.');
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (point == std::string::npos || point == digits || point - digits > 10 ||
        !allOf(text.substr(0, point), digits, isdigit) || !allOf(text, point + 1, isdigit))
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// Eight hexadecimal digits, as "%08x" writes them.
bool hexField(const std::string& text, unsigned long& value)
{
    if (text.size() != 8 || !allOf(text, 0, isxdigit))
        return false;
    value = std::strtoul(text.c_str(), nullptr, 16);
    return true;
}

// Lowest byte first whatever the host's byte order, and the caller's pointer moves past what was
// written. The value 0xAA01 becomes the bytes 01 AA 00 00.
void putU32(unsigned char*& at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        *at++ = static_cast<unsigned char>(v >> (8 * i));
}
void putU16(unsigned char*& at, std::uint16_t v)
{
    *at++ = static_cast<unsigned char>(v);
    *at++ = static_cast<unsigned char>(v >> 8);
}
void putFloat(unsigned char*& at, float f)
{
    std::uint32_t v;
    // Copying the bits keeps the float exact and avoids reading it through a pointer of another
    // type.
    std::memcpy(&v, &f, 4);
    putU32(at, v);
}
std::uint32_t getU32(const unsigned char* at)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 128 or more would be
    // shifted into the sign bit.
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}
float getFloat(const unsigned char* at)
{
    const std::uint32_t v = getU32(at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
// Rounds to the nearest byte for channels from 0 to 1: 0.5 gives 127.5 + 0.5 = 128.
int channelByte(float c) { return static_cast<int>(c * 255 + 0.5f) & 0xFF; }
float byteChannel(unsigned int byte)
{
    // The snapping below touches only the two ends, as byte 1 gives about 0.0039 and byte 254
    // about 0.9961.
    float c = byte / 255.0f;
    if (c < 0.0001f)
        c = 0;
    if (c > 0.9999f)
        c = 1;
    return c;
}

// A 0-terminated string starting at at with at most left bytes; its length
// with the terminator, or 0 when no terminator lies inside.
unsigned int terminatedLength(const unsigned char* at, std::uint32_t left)
{
    // The search is bounded by left, where strlen could run past the end of a damaged record.
    const void* zero = std::memchr(at, 0, left);
    return zero ? static_cast<unsigned int>(static_cast<const unsigned char*>(zero) - at) + 1 : 0;
}

} // namespace

void qoLayeredTiffIO::TP_TIFFError(const char* module, const char* format, va_list arguments)
{
    std::printf("Tiff Library Message - Module: %s\n", module ? module : "");
    std::vprintf(format, arguments);
    std::printf("\n");
}

void qoLayeredTiffIO::initTiffLib()
{
    // Concurrent first callers wait here until the handlers and the extender are in place. These
    // settings hold for the whole process, not for one file.
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(TP_TIFFError);
        TIFFSetErrorHandler(TP_TIFFError);
        TIFFSetTagExtender(tagExtender);
    });
}

void qoLayeredTiffIO::serializeLayerProperties(float opacity, unsigned int fillPixel, bool visible, bool locked,
                                               bool hasAuxImage, unsigned int flags, int blendMode, bool isGroup,
                                               bool collapsed, unsigned int channelLock, int parentIndex,
                                               char* buffer)
{
    if (!buffer)
        return;
    // The order here is the one deserializeLayerProperties indexes. An opaque visible layer with
    // parent 3 and all else zero gives "1.000, 00000000, 1, 0, 0, 0, 0, 0, 0, 0, 00003". Flags
    // above INT_MAX are written as negative numbers, and the reader's cast to unsigned restores
    // their bits.
    std::snprintf(buffer, kLineBufferSize, "%05.3f, %08x, %1d, %1d, %1d, %1d, %1d, %1d, %1d, %1d, %05d", opacity,
                  fillPixel, visible ? 1 : 0, locked ? 1 : 0, hasAuxImage ? 1 : 0, isGroup ? 1 : 0, int(flags),
                  blendMode, collapsed ? 1 : 0, int(channelLock), parentIndex);
}

bool qoLayeredTiffIO::deserializeLayerProperties(const char* line, float& opacity, unsigned int& fillPixel,
                                                 bool& visible, bool& locked, bool& hasAuxImage, unsigned int& flags,
                                                 int& blendMode, bool& isGroup, bool& collapsed,
                                                 unsigned int& channelLock, int& parentIndex, int version)
{
    // The defaults are set before anything is judged and the line is parsed into locals, so a
    // refused line leaves these defaults and never a half-read layer.
    opacity = 1;
    fillPixel = 0;
    visible = true;
    locked = hasAuxImage = isGroup = collapsed = false;
    flags = channelLock = 0;
    blendMode = parentIndex = 0;
    if (!line)
        return true;
    std::vector<std::string> fields = lineFields(line);
    // The first eight fields are the oldest line's; the last three came later.
    if (!knownFields(fields, 8, 11, version))
        return false;
    // Indexed like the fields, so slots 0 and 1 stay unused. The zeros stand in for fields an
    // older line lacks: with eight fields, collapsed is false and channelLock and parentIndex are
    // 0.
    long values[11] = {};
    double opacityRead = 0;
    unsigned long fill = 0;
    if (!decimalField(fields[0], opacityRead) || !hexField(fields[1], fill))
        return false;
    for (size_t i = 2; i < fields.size(); ++i)
        if (!wholeField(fields[i], values[i]))
            return false;
    opacity = static_cast<float>(opacityRead);
    fillPixel = static_cast<unsigned int>(fill);
    visible = values[2] != 0;
    locked = values[3] != 0;
    hasAuxImage = values[4] != 0;
    // Only exactly 1 marks a group, and likewise collapsed below, whereas the visible, locked and
    // auxiliary fields accept any value but 0.
    isGroup = values[5] == 1;
    flags = static_cast<unsigned int>(values[6]);
    blendMode = static_cast<int>(values[7]);
    collapsed = values[8] == 1;
    channelLock = static_cast<unsigned int>(values[9]);
    parentIndex = static_cast<int>(values[10]);
    return true;
}

void qoLayeredTiffIO::serializeAdditionalLayerProperties(unsigned int colourLabel, char* buffer)
{
    // Only the first field carries data; the seven zeros fill the line up to the eight fields the
    // reader knows.
    if (buffer)
        std::snprintf(buffer, kLineBufferSize, "%1d, %1d, %1d, %1d, %1d, %1d, %1d, %1d", int(colourLabel), 0, 0, 0,
                      0, 0, 0, 0);
}

bool qoLayeredTiffIO::deserializeAdditionalLayerProperties(const char* line, unsigned int& colourLabel, int version)
{
    if (!line)
        return true;
    std::vector<std::string> fields = lineFields(line);
    if (!knownFields(fields, 1, 8, version))
        return false;
    long label = 0;
    // The fields after the first are checked but not used. The label is held back until all have
    // passed, so a refused line leaves colourLabel as it was.
    for (size_t i = 0; i < fields.size(); ++i) {
        long value = 0;
        if (!wholeField(fields[i], value))
            return false;
        if (i == 0)
            label = value;
    }
    colourLabel = static_cast<unsigned int>(label);
    return true;
}

void qoLayeredTiffIO::serializeStackProperties(int layerCount, int currentLayer, unsigned int backgroundABGR,
                                               bool thumbnailFirst, bool backgroundShown, char* buffer)
{
    // thumbnailFirst comes back as firstLayerIndex: with a thumbnail in front the layers start at
    // index 1, otherwise at 0. Three layers with the second current, a white background and a
    // thumbnail begin "003, 001, ffffffff, 001, 1".
    if (buffer)
        std::snprintf(buffer, kLineBufferSize,
                      "%03d, %03d, %08x, %03d, %1d, 000, 000, 000, 000, 000, 000, 000, 000, 000, 000", layerCount,
                      currentLayer, backgroundABGR, thumbnailFirst ? 1 : 0, backgroundShown ? 1 : 0);
}

void qoLayeredTiffIO::deserializeStackProperties(const char* line, int version, int& layerCount, int& currentLayer,
                                                 unsigned int& backgroundABGR, int& firstLayerIndex,
                                                 bool& backgroundShown)
{
    // This reader cannot fail: missing or unreadable fields become 0. A caller unsure that the
    // text is a stack line has to ask isStackLine first.
    LineScanner scan(line);
    layerCount = scan.nextInt();
    currentLayer = scan.nextInt();
    backgroundABGR = scan.nextHex();
    // Before version 11 the scanner must not move here, because the fourth field of such a line is
    // already the background flag.
    firstLayerIndex = version >= 11 ? scan.nextInt() : 0;
    backgroundShown = scan.nextInt() != 0;
}

bool qoLayeredTiffIO::isStackLine(const char* text, int version)
{
    if (!text)
        return false;
    const std::vector<std::string> fields = lineFields(text);
    // The layer count, the current layer, the background, the first layer
    // (from version 11) and whether the background shows; a later version's
    // added fields are not judged.
    const size_t read = version >= 11 ? 5 : 4;
    // There is no upper limit, since the writer itself puts ten more zero fields behind the five
    // that are read.
    if (fields.size() < read)
        return false;
    for (size_t i = 0; i < read; ++i) {
        long whole = 0;
        unsigned long colour = 0;
        // The third field is the colour and needs the hexadecimal test; ffffffff would fail as a
        // whole number.
        if (i == 2 ? !hexField(fields[i], colour) : !wholeField(fields[i], whole))
            return false;
    }
    return true;
}

bool qoLayeredTiffIO::SetUnicodeLayerNameField(tiff* file, const qoString::IString& name)
{
    unsigned short* units = nullptr;
    int count = 0;
    name.convertToUTF16(units, count);
    bool ok = true;
    // A name of one unit or none writes no tag and still counts as success. libtiff keeps its own
    // copy of the units, which is why the array can be deleted right afterwards.
    if (units && count > 1)
        ok = TIFFSetField(file, kTagLayerUnicodeName, std::uint32_t(count), units) == 1;
    delete[] units;
    return ok;
}

qoString::IString qoLayeredTiffIO::GetUnicodeLayerNameField(tiff* file)
{
    std::uint32_t count = 0;
    const unsigned short* units = nullptr;
    qoString::IString name;
    // The units belong to libtiff and are not freed here; the conversion takes place while the
    // directory is still current. Without the tag the name stays as default-constructed.
    if (TIFFGetField(file, kTagLayerUnicodeName, &count, &units) == 1 && units && count > 0)
        name.convertFromUTF16(units, static_cast<int>(count));
    return name;
}

unsigned int qoLayeredTiffIO::sizeOfLayerTextObject(const LayerTextObj* text)
{
    if (!text)
        return 0;
    // The 20 bytes are the length, magic and version, both shifts and the run count. One run with
    // font "Arial" and text "Hi" makes 48 + 24 + 6 + 3 = 81. The sum is 64 bits wide so that a
    // total too large for the record's 32-bit length is noticed and gives 0, not a wrapped size.
    std::uint64_t size = 20 + kTrailer;
    for (int i = 0; i < text->getCount(); ++i) {
        const TxtStyle* style = text->getTextStyle(i);
        const char* string = text->getTextString(i);
        size += kRunHeader + std::strlen(style ? style->fontName : "") + 1 + std::strlen(string ? string : "") + 1;
    }
    return size > 0xFFFFFFFFu ? 0 : static_cast<unsigned int>(size);
}

unsigned int qoLayeredTiffIO::serializeLayerTextObject(const LayerTextObj* text, int xShift, int yShift,
                                                       int stackOffsetX, int stackOffsetY, unsigned char* buffer)
{
    // Also refuses a null text object, whose size is 0. The buffer must hold this many bytes, as
    // nothing below checks for room.
    const unsigned int length = sizeOfLayerTextObject(text);
    if (!length || !buffer)
        return 0;
    unsigned char* at = buffer;
    putU32(at, length);
    putU16(at, kTextMagic);
    // Record version 3, which tells the reader that both the shifts and the trailer are present.
    putU16(at, 3);
    putU32(at, static_cast<std::uint32_t>(xShift));
    putU32(at, static_cast<std::uint32_t>(yShift));
    putU32(at, static_cast<std::uint32_t>(text->getCount()));
    // Stands in for a missing style. Its font name has to be empty, because sizeOfLayerTextObject
    // counts a missing style as an empty name and the buffer is sized by that.
    static const TxtStyle kPlain;
    for (int i = 0; i < text->getCount(); ++i) {
        const TxtStyle* style = text->getTextStyle(i) ? text->getTextStyle(i) : &kPlain;
        const char* string = text->getTextString(i) ? text->getTextString(i) : "";
        // Red goes into the lowest byte and alpha into the highest, so opaque red is 0xFF0000FF.
        putU32(at, std::uint32_t(channelByte(style->red)) | std::uint32_t(channelByte(style->green)) << 8 |
                       std::uint32_t(channelByte(style->blue)) << 16 | std::uint32_t(channelByte(style->alpha)) << 24);
        putFloat(at, style->size);
        *at++ = style->bold;
        *at++ = style->italic;
        *at++ = style->underline;
        *at++ = style->strikethrough;
        putU32(at, static_cast<std::uint32_t>(style->charSet));
        // Both string lengths include the terminator, so even an empty string has length 1 and the
        // reader can treat 0 as damage.
        const std::uint32_t a = static_cast<std::uint32_t>(std::strlen(style->fontName)) + 1;
        putU32(at, a);
        std::memcpy(at, style->fontName, a);
        at += a;
        const std::uint32_t b = static_cast<std::uint32_t>(std::strlen(string)) + 1;
        putU32(at, b);
        std::memcpy(at, string, b);
        at += b;
    }
    float scaleX = 1, scaleY = 1, width = 0, height = 0;
    text->getScales(scaleX, scaleY);
    text->getSize(width, height);
    putFloat(at, scaleX);
    putFloat(at, scaleY);
    putFloat(at, text->getRotation());
    // The stack offset is added into the stored pivot, and the reader hands the pivot back as
    // stored without taking it off. The shifts in the header are separate values.
    putFloat(at, text->getPivot().x + stackOffsetX);
    putFloat(at, text->getPivot().y + stackOffsetY);
    putFloat(at, width);
    putFloat(at, height);
    return length;
}

LayerTextObj* qoLayeredTiffIO::deserializeLayerTextObject(const unsigned char* data, unsigned int length, int& xShift,
                                                          int& yShift, unsigned short& version)
{
    if (!data || length == 0)
        return nullptr;
    std::printf("Loading text object for text layer!");
    // Twelve bytes are the whole header of version 1: length, magic, version and run count.
    if (length < 12)
        return nullptr;
    // Set before the record is judged, so the caller may see a version even when null is returned.
    // The shifts are written only from version 2 on and otherwise keep the caller's values.
    version = static_cast<unsigned short>(data[6] | data[7] << 8);
    const unsigned short magic = static_cast<unsigned short>(data[4] | data[5] << 8);
    if (magic != kTextMagic || getU32(data) != length || version == 0)
        return nullptr;
    std::uint32_t at = 12;
    std::uint32_t count = getU32(data + 8);
    // From version 2 the two shifts sit in front of the run count, which moves it from offset 8 to
    // 16 and the first run from 12 to 20.
    if (version >= 2) {
        if (length < 20)
            return nullptr;
        xShift = static_cast<std::int32_t>(getU32(data + 8));
        yShift = static_cast<std::int32_t>(getU32(data + 12));
        count = getU32(data + 16);
        at = 20;
    }
    // Runs must leave room for the trailer of version 3 and later.
    const std::uint32_t end = version >= 3 ? (length >= kTrailer + at ? length - kTrailer : 0) : length;
    // A version 3 record shorter than 48 bytes, header plus trailer, has an end of 0 and is turned
    // away here.
    if (end < at)
        return nullptr;
    std::vector<TxtStyle> styles;
    // These point into data and are not copies, so data must stay valid until the text object has
    // been built from them.
    std::vector<const char*> strings;
    std::uint32_t read = 0;
    // The room for a full run header is checked first, so the subtractions from end - at below
    // cannot wrap.
    while (read < count && at + kRunHeader <= end) {
        const unsigned char* run = data + at;
        const std::uint32_t a = getU32(run + 16);
        // The limits are formed by subtracting from the room left, since adding a huge claimed
        // length to an offset could wrap and pass. In the 81-byte example end is 53 and at is 20:
        // 13 bytes are left for the name and what follows, and the name takes 6.
        if (a == 0 || a > end - at - 20 || terminatedLength(run + 20, a) == 0)
            break;
        if (end - at - 20 - a < 4)
            break;
        const std::uint32_t b = getU32(run + 20 + a);
        // The text's length word follows the name. In the same example 53 - 20 - 24 - 6 leaves 3
        // bytes, just enough for "Hi" and its terminator.
        if (b == 0 || b > end - at - 24 - a || terminatedLength(run + 24 + a, b) == 0)
            break;
        TxtStyle style;
        const std::uint32_t colour = getU32(run);
        style.red = byteChannel(colour & 0xFF);
        style.green = byteChannel((colour >> 8) & 0xFF);
        style.blue = byteChannel((colour >> 16) & 0xFF);
        style.alpha = byteChannel(colour >> 24);
        style.size = getFloat(run + 4);
        // Leaving the loop here makes read fall short of count, so one bad size refuses the whole
        // record.
        if (!TxtStyle::isSize(style.size))
            break;
        style.bold = run[8];
        style.italic = run[9];
        style.underline = run[10];
        style.strikethrough = run[11];
        style.charSet = static_cast<std::int32_t>(getU32(run + 12));
        // A name too long for the style is cut. strncpy writes no terminator when it fills its
        // limit, hence the explicit zero on the next line.
        std::strncpy(style.fontName, reinterpret_cast<const char*>(run + 20), TxtStyle::kFontNameBytes - 1);
        style.fontName[TxtStyle::kFontNameBytes - 1] = 0;
        styles.push_back(style);
        strings.push_back(reinterpret_cast<const char*>(run + 24 + a));
        // Advances by the stored lengths, not by the possibly shortened name, or the next run
        // would be read from the wrong place. The example goes from 20 to 53, exactly the end.
        at += kRunHeader + a + b;
        ++read;
    }
    // A record that cannot be read whole is refused: what follows a broken
    // run is not known, and a later save would store the guess as sound.
    if (read < count) {
        std::printf("oading Text Object -- not as many strings as expected %d, %d\n", int(read), int(count));
        return nullptr;
    }
    // A record claiming no runs is valid and gives an object without text. Versions 1 and 2 keep
    // the scales of 1, the rotation of 0 and the default pivot passed here.
    LayerTextObj* text = new LayerTextObj(strings.data(), styles.data(), int(read), 1, 1, 0, LayerTextObj::Point());
    if (version >= 3) {
        // The trailer has its fixed place at the record's end.
        const unsigned char* trailer = data + end;
        text->setScales(getFloat(trailer), getFloat(trailer + 4));
        text->setRotation(getFloat(trailer + 8));
        LayerTextObj::Point pivot;
        pivot.x = getFloat(trailer + 12);
        pivot.y = getFloat(trailer + 16);
        text->setPivot(pivot);
        text->setSize(getFloat(trailer + 20), getFloat(trailer + 24));
    }
    return text;
}

qoString::CString qoLayeredTiffIO::getAppInfoString(const qoFileAppInfo& info)
{
    // The underscore separates the parts, so platform and product must not contain one if
    // parseAppInfo is to read them back.
    std::string text = "V1_" + info.m_platform + "_" + info.m_productName + "_" + info.m_version;
    return qoString::CString(text.c_str());
}

bool qoLayeredTiffIO::parseAppInfo(const char* text, qoFileAppInfo& info)
{
    // Cleared first, so a refused record leaves no values from an earlier one.
    info.clear();
    if (!text)
        return false;
    const char* first = std::strchr(text, '_');
    // Needs a V, at least one more character before the first underscore, and something after it.
    // Which record version follows the V is not judged.
    if (!first || first - text < 2 || text[0] != 'V' || !first[1])
        return false;
    const char* platform = first + 1;
    const char* second = std::strchr(platform, '_');
    if (!second || second == platform || !second[1]) {
        info.clear();
        return false;
    }
    const char* product = second + 1;
    const char* third = std::strchr(product, '_');
    if (!third || third == product || !third[1]) {
        info.clear();
        return false;
    }
    const char* version = third + 1;
    const char* fourth = std::strchr(version, '_');
    info.m_platform.assign(platform, second);
    info.m_productName.assign(product, third);
    // Text after a fourth underscore is dropped: V1_Win_Paint_2.0_x gives the version 2.0.
    info.m_version = fourth ? std::string(version, fourth) : std::string(version);
    return true;
}

void qoLayeredTiffIO::setAppInfo(const char* platform, const char* product, const char* version)
{
    // All three or nothing, so the stored record never mixes old and new parts.
    if (!platform || !product || !version)
        return;
    sm_appInfo.m_platform = platform;
    sm_appInfo.m_productName = product;
    sm_appInfo.m_version = version;
}

bool qoLayeredTiffIO::isOwnAppInfo(const char* record)
{
    // With the version emptied the text still ends in an underscore, so the comparison covers the
    // whole product name: Paint does not match a record of Paint2.
    qoFileAppInfo unversioned = sm_appInfo;
    unversioned.m_version.clear();
    const qoString::CString prefix = getAppInfoString(unversioned);
    return record && std::strncmp(record, prefix.asChar(), prefix.length()) == 0;
}

bool qoLayeredTiffIO::parseVersion(const char* software, int& version)
{
    if (!software)
        return false;
    const std::string text(software);
    const std::string prefix(kSoftwarePrefix);
    if (text == prefix + "V1.0") {
        version = 10;
        return true;
    }
    if (text == prefix + "V1.1") {
        version = 11;
        return true;
    }
    if (!namesFormat(software))
        return false;
    // namesFormat has found the prefix in the text, so the text is at least that long and substr
    // cannot throw.
    const std::string rest = text.substr(prefix.size());
    if (rest.size() <= 3 || rest[0] != 'V')
        return false;
    // The minor number is held to one digit because the version is major * 10 + minor: 1.2 gives
    // 12, while 1.10 would give 20, the same as 2.0. On any failure version keeps the caller's
    // value.
    int major = 0, minor = 0;
    // A major number whose version would not fit an int names no version.
    if (std::sscanf(rest.c_str() + 1, "%d.%d", &major, &minor) != 2 || major <= 0 || minor < 0 || minor > 9 ||
        major > (INT_MAX - minor) / 10)
        return false;
    version = major * 10 + minor;
    return true;
}

bool qoLayeredTiffIO::namesFormat(const char* software)
{
    return software && std::strstr(software, kSoftwarePrefix);
}

bool qoLayeredTiffIO::compositeStripsFit(int version, int height, unsigned int rowsPerStrip)
{
    // Up to version 10 the composite is a single strip, and a picture lower than 256 rows is one
    // in later versions too. With 1000 rows, version 10 needs 1000 rows per strip and version 11
    // needs 256.
    if (version <= 10 || height < kRowsPerStrip)
        return rowsPerStrip == static_cast<unsigned int>(height);
    return rowsPerStrip == static_cast<unsigned int>(kRowsPerStrip);
}
