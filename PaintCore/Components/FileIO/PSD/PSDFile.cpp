/*
 * Reads a PSD stream into header, resource and layer records, decodes channel and composite pixels
 * on request, and offers big-endian write primitives. PSDOpen runs the section readers in file
 * order, since each one starts where the one before left the stream. They record where the pixel
 * data lies without decoding it; the two image functions later seek to those offsets. Lengths from
 * the file are compared with the enclosing block or the bytes left before memory is reserved for
 * them. All reading shares one stream position, so the calls on a PSDFile depend on each other's
 * seeks.
 */
#include "PSDFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <zlib.h>

#include "PSDPackBits.h"

namespace brvk {
namespace libPSD {

namespace {

// Additional blocks may carry either signature; image resources and layer records are accepted
// with 8BIM only.
constexpr std::uint32_t k8BIM = FourCC("8BIM");
constexpr std::uint32_t k8B64 = FourCC("8B64");

std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

// Inflates input into out, at most capacity bytes; the bytes produced, or -1
// for a damaged stream.  The output bound stops a stream that would expand
// beyond what the plane holds.
std::int64_t inflateInto(const std::uint8_t* input, size_t inputLength, std::uint8_t* out, size_t capacity)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return -1;
    stream.next_in = const_cast<Bytef*>(input);
    // zlib counts in 32 bits, so longer lengths are clamped rather than cut to their low bits.
    stream.avail_in = uInt(std::min<size_t>(inputLength, 0xffffffffu));
    stream.next_out = out;
    stream.avail_out = uInt(std::min<size_t>(capacity, 0xffffffffu));
    int status = Z_OK;
    // Ends when the output is full, even if the stream has more to give; a caller that wants only
    // the first planes relies on this.
    while (status == Z_OK && stream.avail_out > 0)
        status = inflate(&stream, Z_SYNC_FLUSH);
    const std::int64_t produced = std::int64_t(stream.total_out);
    inflateEnd(&stream);
    // Input that runs out early ends in Z_BUF_ERROR with output room left, and counts as damaged.
    if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && stream.avail_out == 0))
        return -1;
    return produced;
}

// Undoes the row-wise differences of zip-with-prediction data.
bool undoPrediction(std::uint8_t* data, std::int64_t rows, std::int64_t width, int depth)
{
    if (depth == 8) {
        for (std::int64_t y = 0; y < rows; ++y) {
            std::uint8_t* row = data + y * width;
            // Each byte holds the difference to its left neighbour, modulo 256: stored 10, 5, 250
            // become 10, 15, 9. The first byte of a row is a plain value, so rows don't depend on
            // each other.
            for (std::int64_t x = 1; x < width; ++x)
                row[x] = std::uint8_t(row[x] + row[x - 1]);
        }
        return true;
    }
    if (depth == 16) {
        for (std::int64_t y = 0; y < rows; ++y) {
            std::uint8_t* row = data + y * width * 2;
            std::uint16_t previous = be16(row);
            for (std::int64_t x = 1; x < width; ++x) {
                // The sum must be taken on whole samples, because a carry crosses the bytes:
                // 0x00FF plus 0x0001 is 0x0100, where adding byte by byte would lose the carry.
                previous = std::uint16_t(previous + be16(row + 2 * x));
                row[2 * x] = std::uint8_t(previous >> 8);
                row[2 * x + 1] = std::uint8_t(previous);
            }
        }
        return true;
    }
    // Other depths are refused, and the callers turn this into a failed read.
    return false;
}

// Rows of byte-run data into out, row r into out + r * rowLength.  counts
// holds one big-endian u16 per row; data follows.
bool decodeRuns(const std::uint8_t* counts, std::int64_t rows, const std::uint8_t* data, size_t dataLength,
                std::uint8_t* out, size_t outLength, std::int64_t rowLength)
{
    size_t at = 0;
    for (std::int64_t r = 0; r < rows; ++r) {
        const size_t count = be16(counts + 2 * r);
        // at never passes dataLength, so the subtraction can't wrap around.
        if (count > dataLength - at)
            return false;
        const size_t rowStart = size_t(r * rowLength);
        if (rowStart > outLength)
            return false;
        // The last row may be cut short when the caller's buffer ends inside it.
        const size_t room = std::min<size_t>(size_t(rowLength), outLength - rowStart);
        size_t decoded = 0;
        if (!PackBitsDecodeRow(data + at, count, out + rowStart, room, decoded))
            return false;
        // Advances by the row's stored count, not by what the decoder used, so each row starts
        // where the table says.
        at += count;
    }
    return true;
}

} // namespace

PSDFile::PSDFile(FILE* file, bool ownsFile) : m_file(file), m_ownsFile(ownsFile) {}

// The stream is closed only when the object owns it, as it does for files from PSDOpen.
PSDFile::~PSDFile()
{
    if (m_file && m_ownsFile)
        std::fclose(m_file);
}

// Keeps the first error, so an outer reader that fails because an inner one did can't overwrite
// the more exact cause. It returns false so that callers can write "return fail(...)".
bool PSDFile::fail(int error)
{
    if (m_lastError == kPSDNoError)
        m_lastError = error;
    return false;
}

// A seek may move past the end of a file, so the difference is clamped at 0. The readers use this
// as the upper limit for lengths they find in the file.
std::int64_t PSDFile::bytesLeft()
{
    const std::int64_t left = length() - tell();
    return left > 0 ? left : 0;
}

// Bytes in one row of one channel. At depth 1 pixels are packed eight to a byte and rounded up, so
// width 10 takes 2 bytes; at depth 16 it takes 20 and at depth 32 it takes 40.
std::int64_t PSDFile::rowBytes(std::int64_t width) const
{
    if (m_meta.depth == 1)
        return (width + 7) / 8;
    return width * std::max(1, m_meta.depth / 8);
}

// ---- stream ---------------------------------------------------------------

bool PSDFile::seekTo(std::int64_t offset, int whence)
{
    if (!m_file)
        return false;
    // whence is 1 for the current position and 2 for the end; other values count from the start.
    // Success doesn't prove that data exists at the target, since a seek beyond the end is
    // allowed.
    const int how = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
    return fseeko(m_file, off_t(offset), how) == 0;
}

std::int64_t PSDFile::tell() { return m_file ? std::int64_t(ftello(m_file)) : -1; }

// Measures by seeking to the end and back, so the read position is unchanged for the caller.
std::int64_t PSDFile::length()
{
    if (!m_file)
        return 0;
    const off_t here = ftello(m_file);
    fseeko(m_file, 0, SEEK_END);
    const off_t end = ftello(m_file);
    fseeko(m_file, here, SEEK_SET);
    return end < 0 ? 0 : std::int64_t(end);
}

bool PSDFile::isEof() { return !m_file || std::feof(m_file); }

// All or nothing for the caller: a short read returns false, though the bytes that were there are
// consumed. Zero bytes succeed without touching the buffer, which lets empty vectors be passed.
bool PSDFile::readChars(void* buffer, size_t n)
{
    return m_file && (n == 0 || std::fread(buffer, 1, n, m_file) == n);
}

bool PSDFile::readChar(char& value) { return readChars(&value, 1); }
bool PSDFile::readChar(std::uint8_t& value) { return readChars(&value, 1); }

// Assembles the number byte by byte from big-endian order, independent of the machine. value keeps
// its old content when the bytes run out, which is why callers that ignore the result set a
// default first.
bool PSDFile::readShort(std::uint16_t& value)
{
    std::uint8_t b[2];
    if (!readChars(b, 2))
        return false;
    value = be16(b);
    return true;
}

// Reinterprets the same 16 bits as signed, so stored 0xFFFE becomes -2.
bool PSDFile::readShort(std::int16_t& value)
{
    std::uint16_t u;
    if (!readShort(u))
        return false;
    value = std::int16_t(u);
    return true;
}

bool PSDFile::readUInt32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!readChars(b, 4))
        return false;
    value = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    return true;
}

bool PSDFile::readInt32(std::int32_t& value)
{
    std::uint32_t u;
    if (!readUInt32(u))
        return false;
    value = std::int32_t(u);
    return true;
}

// Exchanges the bytes of each 16-bit unit in place. With an odd n the last byte stays where it is:
// 5 bytes are two swapped pairs and one untouched byte.
void PSDFile::memSwap(void* buffer, size_t n)
{
    std::uint8_t* p = static_cast<std::uint8_t*>(buffer);
    for (size_t i = 0; i + 1 < n; i += 2)
        std::swap(p[i], p[i + 1]);
}

// A failure also sets m_writeFailed, so a run of writes whose results are ignored can still be
// judged at the end.
bool PSDFile::writeChars(const void* data, size_t n)
{
    if (!m_file || (n && std::fwrite(data, 1, n, m_file) != n)) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool PSDFile::writeChar(char value) { return writeChars(&value, 1); }
bool PSDFile::writeChar(std::uint8_t value) { return writeChars(&value, 1); }

bool PSDFile::writeShort(std::uint16_t value)
{
    const std::uint8_t b[2] = {std::uint8_t(value >> 8), std::uint8_t(value)};
    return writeChars(b, 2);
}

bool PSDFile::writeShort(std::int16_t value) { return writeShort(std::uint16_t(value)); }

bool PSDFile::writeUInt32(std::uint32_t value)
{
    const std::uint8_t b[4] = {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                               std::uint8_t(value)};
    return writeChars(b, 4);
}

bool PSDFile::writeInt32(std::int32_t value) { return writeUInt32(std::uint32_t(value)); }

int PSDFile::writePascalString(const char* text, int padding)
{
    const size_t n = text ? std::min<size_t>(std::strlen(text), 255) : 0;
    if (n == 0) {
        writeChar(std::uint8_t(0));
        writeChar(std::uint8_t(0));
        return 2;
    }
    // Returns the bytes written, length byte included. With unit 4, "abc" already fills 4 bytes,
    // while "abcd" grows to 7 characters and takes 8. The text is cut at 255, the most a length
    // byte can express.
    const int unit = padding > 0 ? padding : 4;
    size_t padded = n;
    while ((padded + 1) % size_t(unit) && padded < 255)
        ++padded;
    writeChar(std::uint8_t(padded));
    writeChars(text, n);
    for (size_t i = n; i < padded; ++i)
        writeChar(' ');
    return int(padded + 1);
}

// Writes two zero lengths and the layer count. Slots 1 and 3 of m_writerCounters keep the
// positions of those lengths, so each tell must come before its write.
bool PSDFile::writePreLayerMeta()
{
    m_writerCounters[0] = 0;
    m_writerCounters[1] = std::uint32_t(tell());
    writeUInt32(0);
    m_writerCounters[2] = 0;
    m_writerCounters[3] = std::uint32_t(tell());
    writeUInt32(0);
    return writeShort(std::uint16_t(m_meta.layerCount));
}

// ---- reading --------------------------------------------------------------

bool PSDFile::readPsdHeader()
{
    std::uint32_t signature = 0;
    std::uint16_t version = 0;
    // A wrong signature or version is reported as not being a PSD, apart from the read error that
    // later header fields give.
    if (!readUInt32(signature) || !readShort(version) || signature != FourCC("8BPS") || version != 1)
        return fail(kPSDNotPSD);
    m_meta.signature = signature;
    m_meta.version = version;
    if (!readChars(m_meta.reserved, 6) || !readShort(m_meta.channels) || !readUInt32(m_meta.height) ||
        !readUInt32(m_meta.width) || !readShort(m_meta.depth) || !readShort(m_meta.colorMode))
        return fail(kPSDReadFailed);
    const bool depthKnown = m_meta.depth == 1 || m_meta.depth == 8 || m_meta.depth == 16 || m_meta.depth == 32;
    // Each side first: two sides of 0xffffffff overflow their 64-bit product.
    if (m_meta.channels < 1 || m_meta.channels > kPSDMaxChannels || m_meta.width < 1 || m_meta.height < 1 ||
        m_meta.width > std::uint32_t(kPSDMaxSide) || m_meta.height > std::uint32_t(kPSDMaxSide) || !depthKnown ||
        std::int64_t(m_meta.width) * std::int64_t(m_meta.height) > kPSDMaxPixels)
        return fail(kPSDReadFailed);
    return true;
}

bool PSDFile::readColorModeData()
{
    std::uint32_t size = 0;
    // The size is checked against the file before the vector is made, so a false length can't
    // cause a huge allocation.
    if (!readUInt32(size) || std::int64_t(size) > bytesLeft())
        return fail(kPSDReadFailed);
    m_meta.colorModeData.assign(size, 0);
    return readChars(m_meta.colorModeData.data(), size) || fail(kPSDReadFailed);
}

// Walks the resource blocks up to end. Known ids are parsed into m_meta and the rest are kept raw
// in otherResources. In the TIFF case no length is read, so m_imageResourcesLength has to be set
// beforehand.
bool PSDFile::readImageResource()
{
    if (!isTiff()) {
        if (!readInt32(m_imageResourcesLength))
            return fail(kPSDReadFailed);
    }
    if (m_imageResourcesLength < 1)
        return true;
    const std::int64_t start = tell();
    if (m_imageResourcesLength > bytesLeft())
        return fail(kPSDReadFailed);
    const std::int64_t end = start + m_imageResourcesLength;
    std::uint32_t signature = 0;
    while (end - tell() >= 4 && readUInt32(signature)) {
        // An unknown signature ends the walk without an error. The four bytes are given back,
        // which matters for TIFF, where no seek to end follows.
        if (signature != k8BIM) {
            seekTo(-4, 1);
            break;
        }
        IMAGERESOURCES block;
        std::uint8_t nameLength = 0;
        if (!readShort(block.id) || !readChar(nameLength))
            return fail(kPSDReadFailed);
        // Name and length byte together take an even number of bytes: a length of 3 reads 3, a
        // length of 4 reads 5, and an empty name still has one filler byte.
        const std::int64_t namePadded = (nameLength + 1) % 2 ? nameLength + 1 : nameLength;
        if (namePadded > end - tell())
            return fail(kPSDReadFailed);
        block.name.assign(size_t(namePadded), '\0');
        if (!readChars(&block.name[0], size_t(namePadded)))
            return fail(kPSDReadFailed);
        block.name.resize(nameLength);
        std::uint32_t size = 0;
        if (!readUInt32(size))
            return fail(kPSDReadFailed);
        const std::int64_t dataStart = tell();
        // Data is padded to an even size, but only the real size is checked, so a last block
        // without its filler byte is still accepted.
        const std::int64_t padded = std::int64_t(size) + (size % 2);
        if (std::int64_t(size) > end - dataStart)
            return fail(kPSDReadFailed);
        // A 1005 block under 16 bytes, or a 1024 block under 2, falls through to the last branch
        // and is kept raw.
        if (block.id == 1005 && size >= 16) {
            ResolutionInfo r;
            readUInt32(r.hRes);
            readShort(r.hResUnit);
            readShort(r.widthUnit);
            readUInt32(r.vRes);
            readShort(r.vResUnit);
            readShort(r.heightUnit);
            m_meta.resolution = r;
        } else if (block.id == 1024 && size >= 2) {
            std::uint16_t state = 0;
            readShort(state);
            m_meta.layerState = state;
        } else if (block.id == 1044) {
            // A seed number of layer ids, of no use here.
        } else if (block.id == 1057) {
            VersionInfo info;
            std::uint32_t n = 0;
            const std::int64_t dataEnd = dataStart + size;
            const auto readName = [&](std::u16string& name) {
                // The count is in UTF-16 units, so it is doubled in 64 bits before the comparison;
                // in 32 bits a large count could wrap and pass.
                if (!readUInt32(n) || std::int64_t(n) * 2 > dataEnd - tell())
                    return false;
                name.assign(n, u'\0');
                for (std::uint32_t i = 0; i < n; ++i) {
                    std::uint16_t unit = 0;
                    readShort(unit);
                    name[i] = char16_t(unit);
                }
                return true;
            };
            if (size < 5 || !readUInt32(info.version) || !readChar(info.hasRealMergedData) || !readName(info.writer) ||
                !readName(info.reader))
                return fail(kPSDReadFailed);
            // The trailing version number is optional; without it the field keeps its default.
            if (dataEnd - tell() >= 4)
                readUInt32(info.fileVersion);
            m_meta.versionInfo = std::move(info);
        } else {
            block.data.assign(size, 0);
            if (!readChars(block.data.data(), size))
                return fail(kPSDReadFailed);
            m_meta.otherResources.push_back(std::move(block));
        }
        // Seeks from the block's start, so it doesn't matter how much of the data a branch
        // consumed.
        if (!seekTo(dataStart + std::min(padded, end - dataStart), 0))
            return fail(kPSDReadFailed);
    }
    if (!isTiff())
        seekTo(end, 0);
    return true;
}

bool PSDFile::readLayerMaskInformation()
{
    if (!readUInt32(m_layerAndMaskLength))
        return fail(kPSDReadFailed);
    const std::int64_t start = tell();
    if (std::int64_t(m_layerAndMaskLength) > bytesLeft())
        return fail(kPSDReadFailed);
    const std::int64_t end = start + m_layerAndMaskLength;
    // Set before the early return, because the composite image follows this section even in a file
    // without layers.
    m_imageDataStart = end;
    if (m_layerAndMaskLength == 0)
        return true;
    // In a TIFF the whole block is layer information, with no inner length and no global mask to
    // read.
    if (isTiff()) {
        m_layerInfoLength = m_layerAndMaskLength;
        return readLayerInfoBounded(end);
    }
    if (end - tell() < 4 || !readUInt32(m_layerInfoLength) || std::int64_t(m_layerInfoLength) > end - tell())
        return fail(kPSDReadFailed);
    if (m_layerInfoLength != 0) {
        const std::int64_t infoEnd = tell() + m_layerInfoLength;
        if (!readLayerInfoBounded(infoEnd) || !seekTo(infoEnd, 0))
            return false;
        if (!readGlobalMaskInfo(end))
            return false;
    } else {
        // The mask comes first, since the block with the deeper samples' layers is looked for
        // right behind it.
        if (!readGlobalMaskInfo(end))
            return false;
        // Documents of deeper samples keep their layers in an additional block.
        std::uint32_t signature = 0, key = 0, length = 0;
        const std::int64_t here = tell();
        if (end - here >= 12 && readUInt32(signature) && readUInt32(key) &&
            (signature == k8BIM || signature == k8B64) && (key == FourCC("Lr16") || key == FourCC("Lr32")) &&
            readUInt32(length) && std::int64_t(length) <= end - tell()) {
            if (length != 0) {
                const std::int64_t infoEnd = tell() + length;
                m_layerInfoLength = length;
                // The block is padded to a multiple of 4: a length of 10 leaves 2 over, so 2 more
                // bytes are skipped.
                if (!readLayerInfoBounded(infoEnd) || !seekTo(infoEnd + (length % 4 ? 4 - length % 4 : 0), 0))
                    return false;
            }
        } else {
            // Not a layer block, so its header is given back for readGlobalAdditionalInfo to read
            // again.
            seekTo(here, 0);
        }
    }
    // Whatever these blocks yield, the stream is then moved to the section's end.
    readGlobalAdditionalInfo(end);
    seekTo(end, 0);
    return true;
}

// Needs the stream to stand at the layer count and m_layerInfoLength to be known.
bool PSDFile::readLayerInfo() { return readLayerInfoBounded(tell() + m_layerInfoLength); }

bool PSDFile::readLayerInfoBounded(std::int64_t end)
{
    std::int16_t stored = 0;
    if (end - tell() < 2 || !readShort(stored))
        return fail(kPSDReadFailed);
    // The count may be stored negative; only its size is used here. Widening to int first lets
    // -32768 become 32768.
    const int count = stored < 0 ? -int(stored) : int(stored);
    // The smallest record takes 34 bytes: a count beyond what the block holds
    // is refused before anything is made for it.
    if (std::int64_t(count) * 34 > end - tell())
        return fail(kPSDReadFailed);
    m_meta.layerCount = std::uint32_t(count);
    m_layers.clear();
    m_layers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<PSDLayerMeta> layer(new PSDLayerMeta);
        if (!readLayerRecord(*layer, end))
            return fail(kPSDReadFailed);
        m_layers.push_back(std::move(layer));
    }
    m_channelDataStart = tell();
    // The pixel data follows all the records, layer by layer and channel by channel. Offsets are
    // thus running sums: channels of 100 and 60 bytes starting at 1000 get offsets 1000 and 1100,
    // and the data ends at 1160.
    std::int64_t at = m_channelDataStart;
    for (const std::unique_ptr<PSDLayerMeta>& layer : m_layers) {
        for (ChannelInfo& channel : layer->channels) {
            channel.offset = at;
            at += channel.length;
        }
    }
    if (at > end)
        return fail(kPSDReadFailed);
    return seekTo(at, 0) || fail(kPSDReadFailed);
}

bool PSDFile::readLayerRecord(PSDLayerMeta& layer, std::int64_t end)
{
    std::uint16_t channelCount = 0;
    if (!readInt32(layer.top) || !readInt32(layer.left) || !readInt32(layer.bottom) || !readInt32(layer.right) ||
        !readShort(channelCount))
        return false;
    // Subtracted in 64 bits, because the difference of two 32-bit edges can overflow. An empty
    // rectangle is allowed; a reversed one is refused.
    const std::int64_t width = std::int64_t(layer.right) - layer.left;
    const std::int64_t height = std::int64_t(layer.bottom) - layer.top;
    if (width < 0 || height < 0 || width > kPSDMaxSide || height > kPSDMaxSide || width * height > kPSDMaxPixels)
        return false;
    layer.width = int(width);
    layer.height = int(height);
    layer.pixelCount = width * height;
    // Each channel entry takes 6 bytes, and 16 more follow the list: signature, key, four single
    // bytes and the extra length.
    if (channelCount > kPSDMaxChannels || std::int64_t(channelCount) * 6 + 16 > end - tell())
        return false;
    layer.channels.resize(channelCount);
    for (ChannelInfo& channel : layer.channels) {
        if (!readShort(channel.id) || !readUInt32(channel.length))
            return false;
    }
    if (!readUInt32(layer.blendSignature) || layer.blendSignature != k8BIM || !readUInt32(layer.blendKey) ||
        !readChar(layer.opacity) || !readChar(layer.clipping) || !readChar(layer.flags) || !readChar(layer.filler) ||
        !readUInt32(layer.extraDataLength))
        return false;
    // The default for layers without a section block; readAdditionalBlock may replace it.
    layer.sectionBlendKey = layer.blendKey;
    const std::int64_t extraStart = tell();
    if (std::int64_t(layer.extraDataLength) > end - extraStart)
        return false;
    const std::int64_t extraEnd = extraStart + layer.extraDataLength;

    // The layer mask.
    LayerMaskData& mask = layer.layerMask;
    if (extraEnd - tell() < 4 || !readUInt32(mask.length) || std::int64_t(mask.length) > extraEnd - tell())
        return false;
    const std::int64_t maskStart = tell();
    // 18 bytes are the rectangle, colour and flags, and 36 add the second set. Any other
    // remainder, such as the last 2 bytes of a 20-byte mask, is skipped by the seek below.
    if (mask.length >= 18) {
        readInt32(mask.top);
        readInt32(mask.left);
        readInt32(mask.bottom);
        readInt32(mask.right);
        readChar(mask.defaultColor);
        readChar(mask.flags);
        if (mask.length >= 36) {
            readChar(mask.realFlags);
            readChar(mask.realBackground);
            readInt32(mask.realTop);
            readInt32(mask.realLeft);
            readInt32(mask.realBottom);
            readInt32(mask.realRight);
        }
    }
    seekTo(maskStart + mask.length, 0);

    // Blending ranges.
    BlendingRanges& ranges = layer.blendingRanges;
    if (extraEnd - tell() < 4 || !readUInt32(ranges.length) || std::int64_t(ranges.length) > extraEnd - tell())
        return false;
    const std::int64_t rangesStart = tell();
    if (ranges.length >= 8) {
        readUInt32(ranges.greySource);
        readUInt32(ranges.greyDestination);
        // The first 8 bytes are the grey pair, and each further 8 add two values: a length of 40
        // gives 40 / 8 - 1 = 4 pairs, or 8 numbers.
        ranges.channelRanges.resize(size_t(ranges.length / 8 - 1) * 2);
        for (std::uint32_t& value : ranges.channelRanges)
            readUInt32(value);
    }
    seekTo(rangesStart + ranges.length, 0);

    // The name, padded to a multiple of 4 with its length byte.
    std::uint8_t nameLength = 0;
    if (extraEnd - tell() < 1 || !readChar(nameLength))
        return false;
    // Counts the bytes after the length byte: a name of 5 gives 9 / 4 * 4 - 1 = 7, so 2 filler
    // bytes follow it, while a name of 3 needs none.
    const std::int64_t padded = ((nameLength + 1 + 3) / 4) * 4 - 1;
    if (padded > extraEnd - tell())
        return false;
    // Zero-filled and one byte longer than the longest name, so the text is terminated even at 255
    // bytes.
    char name[256] = {};
    if (!readChars(name, nameLength))
        return false;
    bool utf8 = false;
    layer.name = qoString::IString(name, qoString::UTF8, &utf8);
    if (!utf8)
        layer.name = qoString::IString(name, qoString::Multibyte);
    seekTo(tell() + (padded - nameLength), 0);

    // Twelve bytes are a block's signature, key and length. A block that can't be read ends the
    // list but not the layer, since the seek to extraEnd brings the stream back in step.
    while (extraEnd - tell() >= 12) {
        if (!readAdditionalBlock(layer, extraEnd))
            break;
    }
    return seekTo(extraEnd, 0);
}

bool PSDFile::readAdditionalBlock(PSDLayerMeta& layer, std::int64_t end)
{
    AdditionalInfo info;
    if (!readUInt32(info.signature) || (info.signature != k8BIM && info.signature != k8B64) ||
        !readUInt32(info.key) || !readUInt32(info.length))
        return false;
    const std::int64_t dataStart = tell();
    const std::int64_t length = std::int64_t(info.length) + (info.length % 2);
    if (std::int64_t(info.length) > end - dataStart)
        return false;
    info.data.assign(info.length, 0);
    if (!readChars(info.data.data(), info.length))
        return false;
    const std::vector<std::uint8_t>& d = info.data;
    // The numbers inside a block follow the stream's byte order.
    const bool big = numbersBigEndian();
    const auto u32At = [&](size_t at) {
        return big ? std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 | d[at + 3]
                   : std::uint32_t(d[at + 3]) << 24 | std::uint32_t(d[at + 2]) << 16 | std::uint32_t(d[at + 1]) << 8 | d[at];
    };
    const auto u16At = [&](size_t at) { return big ? be16(d.data() + at) : std::uint16_t(d[at + 1] << 8 | d[at]); };
    if (info.key == FourCC("luni") && d.size() >= 4) {
        // The stored count is limited to the units the block can hold after its 4-byte count: 20
        // bytes allow at most 8. The result replaces the name from the layer record.
        const std::uint32_t count = std::min<std::uint32_t>(u32At(0), std::uint32_t((d.size() - 4) / 2));
        std::u16string units;
        for (std::uint32_t i = 0; i < count; ++i)
            units.push_back(char16_t(u16At(4 + 2 * i)));
        layer.name = TextOfUTF16(units);
    } else if ((info.key == FourCC("lsct") || info.key == FourCC("lsdk")) && d.size() >= 4) {
        layer.sectionType = u32At(0);
        // The shorter form carries only the type, and the section then keeps the layer's own blend
        // key.
        if (d.size() >= 12) {
            layer.sectionBlendSignature = u32At(4);
            layer.sectionBlendKey = u32At(8);
        }
    } else if (info.key == FourCC("lspf") && d.size() >= 4) {
        const std::uint32_t protection = u32At(0);
        layer.allLocked = protection & 0x80000000u;
        layer.transparencyLocked = protection & 1u;
    } else if (info.key == FourCC("lyid") && d.size() >= 4) {
        layer.layerId = u32At(0);
    } else if (info.key == FourCC("lclr") && d.size() >= 2) {
        layer.colorLabel = d[1];
    }
    // Moved only now, because d refers to the vector inside info. Parsed blocks are kept as well,
    // with their raw bytes.
    layer.additionalInfo.push_back(std::move(info));
    return seekTo(dataStart + std::min(length, end - dataStart), 0);
}

bool PSDFile::readGlobalMaskInfo(std::int64_t end)
{
    // Already read: a later call only moves the stream behind the mask, as the first one left it.
    if (m_afterGlobalMask != 0)
        return seekTo(m_afterGlobalMask, 0);
    std::uint32_t size = 0;
    // No room for a length counts as having no mask, not as an error.
    if (end - tell() < 4 || !readUInt32(size)) {
        m_afterGlobalMask = tell();
        return true;
    }
    // A size beyond the section is cut to what is there.
    const std::int64_t kept = std::min<std::int64_t>(size, end - tell());
    m_globalMask.assign(size_t(kept), 0);
    if (!readChars(m_globalMask.data(), size_t(kept)))
        return fail(kPSDReadFailed);
    m_afterGlobalMask = tell();
    return true;
}

// Collects the blocks left in the section once; a list that already has entries is not added to. A
// malformed header stops the walk without an error, so layers that were read stay usable.
bool PSDFile::readGlobalAdditionalInfo(std::int64_t end)
{
    if (!m_globalAdditionalInfo.empty())
        return true;
    while (end - tell() >= 12) {
        AdditionalInfo info;
        const std::int64_t here = tell();
        if (!readUInt32(info.signature) || (info.signature != k8BIM && info.signature != k8B64) ||
            !readUInt32(info.key) || !readUInt32(info.length) || std::int64_t(info.length) > end - tell()) {
            seekTo(here, 0);
            break;
        }
        const std::int64_t dataStart = tell();
        // The blocks with deeper samples' layers are stepped over, not kept.
        if (info.key != FourCC("Lr16") && info.key != FourCC("Lr32")) {
            info.data.assign(info.length, 0);
            if (!readChars(info.data.data(), info.length))
                break;
            m_globalAdditionalInfo.push_back(std::move(info));
        }
        std::int64_t next = dataStart + info.length;
        // Blocks are padded to 4 bytes from the start of their data: 10 bytes occupy 12. The last
        // block may lack the filler, hence the limit at end.
        next += (next - dataStart) % 4 ? 4 - (next - dataStart) % 4 : 0;
        seekTo(std::min(next, end), 0);
    }
    return true;
}

// Folders take their blend key from the section block, other layers from the record. For a folder
// whose section block had no key, readLayerRecord has already made the two equal.
PSDBlendMode PSDLayerMeta::getBlendingType() const
{
    const bool folder = sectionType == kOpenFolder || sectionType == kClosedFolder;
    return BlendModeOfKey(folder ? sectionBlendKey : blendKey);
}

// ---- the library's functions ---------------------------------------------

PSDFile* PSDOpen(const char* path, bool forWriting)
{
    FILE* stream = path ? std::fopen(path, forWriting ? "w+b" : "rb") : nullptr;
    PSDFile* file = new PSDFile(stream, true);
    if (!stream) {
        file->setLastError(kPSDCannotOpen);
        return file;
    }
    if (forWriting)
        return file;
    const bool read = file->readPsdHeader() && file->readColorModeData() && file->readImageResource() &&
                      file->readLayerMaskInformation();
    if (!read && file->lastError() == kPSDNoError)
        file->setLastError(kPSDReadFailed);
    return file;
}

void PSDClose(PSDFile* file) { delete file; }

int PSDGetLastError(const PSDFile* file) { return file ? file->lastError() : kPSDNoFile; }

PSDFileMeta* PSDGetFileMeta(PSDFile* file) { return file ? &file->meta() : nullptr; }

PSDLayerMeta* PSDGetLayerMeta(PSDFile* file, int index)
{
    // The limit is the number of records read, not layerCount, which is set before the records and
    // can be larger after a failed read.
    if (!file || index < 0 || size_t(index) >= file->layers().size())
        return nullptr;
    return file->layers()[size_t(index)].get();
}

bool PSDReadChannelImageData(PSDFile* file, int layerIndex, int channelIndex, void* buffer, size_t size)
{
    if (!file || size == 0 || !buffer)
        return false;
    // Cleared up front, so a plane that is missing or smaller than the buffer leaves zeros behind
    // it.
    std::memset(buffer, 0, size);
    const PSDLayerMeta* layer = PSDGetLayerMeta(file, layerIndex);
    if (!layer || channelIndex < 0 || size_t(channelIndex) >= layer->channels.size())
        return false;
    const ChannelInfo& channel = layer->channels[size_t(channelIndex)];
    // A channel without any data is a valid, all-zero plane.
    if (channel.length == 0)
        return true;
    if (channel.length < 2 || !file->seekTo(channel.offset, 0))
        return false;
    std::uint16_t compression = 0;
    if (!file->readShort(compression))
        return false;
    // The channel's length includes the 2 bytes of the compression code.
    const size_t dataLength = channel.length - 2;
    if (std::int64_t(dataLength) > file->bytesLeft())
        return false;
    std::vector<std::uint8_t> data;
    try {
        data.resize(dataLength);
    } catch (const std::bad_alloc&) {
        file->setLastError(kPSDOutOfMemory);
        return false;
    }
    if (!file->readChars(data.data(), dataLength))
        return false;
    const std::int64_t rows = layer->height;
    const std::int64_t rowLength = file->rowBytes(layer->width);
    // The smaller of the plane and the caller's buffer. For 100 by 50 pixels at depth 16, a row is
    // 200 bytes and the plane 10000.
    const size_t plane = size_t(std::min<std::int64_t>(rows * rowLength, std::int64_t(size)));
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    switch (compression) {
    case 0:
        if (dataLength < plane)
            return false;
        std::memcpy(out, data.data(), plane);
        return true;
    case 1:
        if (rows == 0)
            return true;
        // The row table comes first, 2 bytes for each row, and the packed rows start right after
        // it.
        if (std::int64_t(dataLength) < rows * 2)
            return false;
        if (!decodeRuns(data.data(), rows, data.data() + rows * 2, dataLength - size_t(rows * 2), out, size,
                        rowLength)) {
            // Rows decoded before the failure are wiped, so the caller doesn't get half a picture.
            std::memset(buffer, 0, size);
            return false;
        }
        return true;
    case 2:
    case 3: {
        const std::int64_t produced = inflateInto(data.data(), dataLength, out, plane);
        // Too little output is a failure even if the stream itself was sound.
        if (produced != std::int64_t(plane)) {
            std::memset(buffer, 0, size);
            return false;
        }
        // The divisor is kept at 1 or more because a layer of zero width has empty rows.
        if (compression == 3 && !undoPrediction(out, std::int64_t(plane) / std::max<std::int64_t>(rowLength, 1),
                                                layer->width, file->meta().depth)) {
            std::memset(buffer, 0, size);
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool PSDReadCompositeImageData(PSDFile* file, int channels, int width, int height, void* buffer, size_t size)
{
    // imageDataStart is set by readLayerMaskInformation, so that must have run first.
    if (!file || !buffer || channels < 1 || width < 1 || height < 1 || file->imageDataStart() <= 0)
        return false;
    std::memset(buffer, 0, size);
    if (!file->seekTo(file->imageDataStart(), 0))
        return false;
    std::uint16_t compression = 0;
    if (!file->readShort(compression))
        return false;
    const std::int64_t rowLength = file->rowBytes(width);
    // The planes lie one after another in the file and in the buffer, not interleaved.
    const std::int64_t planeBytes = rowLength * height;
    const std::int64_t wanted = std::min<std::int64_t>(planeBytes * channels, std::int64_t(size));
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    const std::int64_t left = file->bytesLeft();
    switch (compression) {
    case 0:
        if (wanted > left || !file->readChars(out, size_t(wanted))) {
            file->setLastError(kPSDReadFailed);
            return false;
        }
        return true;
    case 1: {
        // The table covers all channels of the file, so it must be read whole even when fewer are
        // wanted. With height 100, 4 channels in the file and 3 asked for, 400 counts are read and
        // 300 rows decoded.
        const std::int64_t tableRows = std::int64_t(height) * file->meta().channels;
        const std::int64_t rows = std::min<std::int64_t>(std::int64_t(height) * channels, tableRows);
        if (tableRows * 2 > left)
            return false;
        std::vector<std::uint8_t> table(size_t(tableRows * 2));
        if (!file->readChars(table.data(), table.size()))
            return false;
        std::int64_t packed = 0;
        // Only the wanted rows are summed, so the packed data of further channels is left unread.
        for (std::int64_t r = 0; r < rows; ++r)
            packed += be16(table.data() + 2 * r);
        if (packed > file->bytesLeft())
            return false;
        std::vector<std::uint8_t> data(static_cast<size_t>(packed));
        if (!file->readChars(data.data(), data.size()))
            return false;
        return decodeRuns(table.data(), rows, data.data(), data.size(), out, size_t(wanted), rowLength);
    }
    case 2:
    case 3: {
        // No compressed size is stored, so the rest of the file is the input and inflateInto stops
        // after the wanted bytes.
        std::vector<std::uint8_t> data(static_cast<size_t>(left));
        if (!file->readChars(data.data(), data.size()))
            return false;
        const std::int64_t produced = inflateInto(data.data(), data.size(), out, size_t(wanted));
        if (produced != wanted)
            return false;
        // The rows of all planes are undone in one run: 3 planes of 50 rows count as 150.
        return compression == 2 || undoPrediction(out, wanted / std::max<std::int64_t>(rowLength, 1), width,
                                                  file->meta().depth);
    }
    default:
        return false;
    }
}

void PSDInterleaveImageData(size_t count, const std::uint8_t* red, const std::uint8_t* green,
                            const std::uint8_t* blue, const std::uint8_t* alpha, std::uint32_t* out,
                            bool premultiply)
{
    // Premultiplying needs all three colours; without them out is left untouched.
    if (premultiply && (!red || !green || !blue))
        return;
    const bool scale = premultiply && alpha;
    for (size_t i = 0; i < count; ++i) {
        // A missing colour plane reads as 0, and missing alpha as fully opaque.
        std::uint32_t r = red ? red[i] : 0, g = green ? green[i] : 0, b = blue ? blue[i] : 0;
        const std::uint32_t a = alpha ? alpha[i] : 255;
        if (scale && a != 255) {
            // Adding 128 rounds the division: 200 at alpha 128 gives 25728 / 255 = 100. The result
            // stays below 256, so it can't spill into the neighbouring channel below.
            r = (r * a + 128) / 255;
            g = (g * a + 128) / 255;
            b = (b * a + 128) / 255;
        }
        // Red takes the lowest byte and alpha the highest, which is R, G, B, A in memory on a
        // little-endian machine.
        out[i] = r | g << 8 | b << 16 | a << 24;
    }
}

} // namespace libPSD
} // namespace brvk
