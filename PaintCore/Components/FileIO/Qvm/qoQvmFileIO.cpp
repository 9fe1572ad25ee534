/*
 * Opening, composite, size and metadata reads all go through readFile, which inflates the whole
 * file and leaves the stream just past the header, at the first record. Each record is preceded by
 * its length, and the walk jumps to its start plus that length, whatever its reader consumed. File
 * pixels are straight A, R, G, B from the top row and image pixels are premultiplied R, G, B, A
 * from the bottom row; fromFilePixels and toFilePixels convert between them. Saving builds the
 * same layout in memory, compresses it and commits it at the end.
 */
#include "qoQvmFileIO.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "Layer.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ShapeType.h"
#include "ThreadPool.h"
#include "ilSmartImage.h"
#include "qoAtomicOutputFile.h"
#include "qoDataStream.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoMemAllocator.h"
#include "qoPathText.h"
#include "qoUtilError.h"

namespace {

// The sum of the header fields: version 2, reserved 2, width 4, height 4, layer count 2 and
// composite offset 4. The offset is read from version 3 on, so the header of an older file ends at
// byte 14.
constexpr int kHeaderBytes = 18;
// Layer rectangles reach at most this far from the canvas origin; their
// arithmetic then stays well inside int.
constexpr long long kMaxPosition = 1000000;

// The position is the file's blend index, the value the layer mode. Indexes 2, 5, 7, 8 and 13 hold
// 0 like index 0, so they open as mode 0 and are saved as index 0. Modes 1 to 21 appear once each,
// which lets indexOfBlendMode reverse them.
const int kModeOfIndex[27] = {0, 2, 0, 6, 12, 0, 15, 0, 0, 5, 1, 4, 3, 0, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19, 20, 21};

// Adding 0.5 before the cut to a byte rounds to the nearest value: colour 200 at alpha 128 gives
// 100.39 + 0.5, stored as 100. Alpha 255 keeps the colour and alpha 0 gives 0.
unsigned char premultiplied(unsigned char c, unsigned char a)
{
    const float v = float(c) * (float(a) / 255.0f) + 0.5f;
    return v >= 255.0f ? 255 : (unsigned char)(v);
}

// Alpha must not be 0, as it divides; toFilePixels handles such pixels itself. Rounding loses a
// little: 100 at alpha 128 returns 199, not the 200 that premultiplied() may have started from. A
// colour above its alpha can pass 255 and is held there, as 200 at alpha 100 gives 510.
unsigned char straight(unsigned char c, unsigned char a)
{
    const float v = float(c) * (1.0f / (float(a) * 0.003921569f)) + 0.5f;
    return v >= 255.0f ? 255 : (unsigned char)(v);
}

// premultiplied() for every alpha and colour byte, made once: an open
// converts hundreds of millions of channels, and a lookup gives the float
// rounding's bytes exactly.
struct PremultiplyTable
{
    // Alpha is the first index, so that a pixel picks one row of 256 bytes and finds its three
    // colours in it.
    unsigned char m_byAlpha[256][256];

    PremultiplyTable()
    {
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                m_byAlpha[a][c] = premultiplied((unsigned char)c, (unsigned char)a);
    }
};

const PremultiplyTable& premultiplyTable()
{
    // Built on the first call. The language runs this initialisation once even when several
    // threads arrive together; the others wait for it.
    static const PremultiplyTable table;
    return table;
}

// Rows of file pixels (A, R, G, B bytes, straight, top row first) into image
// pixels (R, G, B, A, premultiplied, rows bottom-up).
void fromFileRows(const unsigned char* in, ilVQMemoryImg& image, int first, int end)
{
    const int width = image.getWidth(), height = image.getHeight();
    unsigned char* out = image.getData();
    const PremultiplyTable& table = premultiplyTable();
    for (int row = first; row < end; ++row) {
        const unsigned char* src = in + size_t(row) * size_t(width) * 4;
        // File row 0 lands in the last image row: with height 3, rows 0, 1, 2 go to 2, 1, 0.
        // Separate bands therefore write separate rows and need no lock.
        unsigned char* dst = out + size_t(height - 1 - row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            const unsigned char a = src[0];
            const unsigned char* byColour = table.m_byAlpha[a];
            dst[0] = byColour[src[1]];
            dst[1] = byColour[src[2]];
            dst[2] = byColour[src[3]];
            dst[3] = a;
        }
    }
}

// A whole image's file pixels, in bands of rows that the worker pool
// converts side by side: a layer of a large canvas holds tens of megabytes.
void fromFilePixels(const unsigned char* in, ilVQMemoryImg& image)
{
    constexpr size_t kBandBytes = 64 * 1024;
    const int height = image.getHeight();
    const size_t rowBytes = size_t(image.getWidth()) * 4;
    // A width of 1024 has rows of 4096 bytes, so a band is 16 rows; a row longer than 64 KiB still
    // makes a band of one. The width must be at least 1 for the division, which the callers check
    // with validSize.
    const int bandRows = int(std::min<size_t>(size_t(height), std::max<size_t>(1, kBandBytes / rowBytes)));
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    // Builds the table before tasks are queued, so that no worker has to wait for it.
    premultiplyTable();
    std::vector<npc::TaskFuture> bands;
    if (pool.getNumberOfThreads() > 1) {
        for (int first = bandRows; first < height; first += bandRows) {
            const int end = std::min(height, first + bandRows);
            bands.push_back(pool.addTask([in, &image, first, end]() { fromFileRows(in, image, first, end); },
                                         npc::kPriorityNormal));
        }
    }
    // The calling thread converts the first band itself. With no bands queued, because the pool
    // has no second thread or the image fits one band, it converts all rows.
    fromFileRows(in, image, 0, bands.empty() ? height : bandRows);
    // The tasks use the input and the image by address, so the function may not return before the
    // last of them ends.
    for (npc::TaskFuture& band : bands)
        band.wait();
}

// Converts n bytes at the stream's position, which must lie within the
// data, straight from its buffer, and moves past them.
void readFilePixels(qoDataStream& stream, long long n, ilVQMemoryImg& image)
{
    // n has to be the image's width * height * 4: the conversion takes its extent from the image,
    // while n serves the range check and the move. Passing this check also means that n fits the
    // int below, since the length is one.
    if (n > (long long)stream.getLength() - stream.getPos())
        throw qoUtil::Error(0, "qoDataStream::readBuffer, Out of range!");
    fromFilePixels(stream.getData() + stream.getPos(), image);
    stream.setPos(stream.getPos() + int(n));
}

// The reverse: straight colour; a transparent pixel becomes 0.
std::vector<unsigned char> toFilePixels(ilVQMemoryImg& image)
{
    const int width = image.getWidth(), height = image.getHeight();
    std::vector<unsigned char> out(size_t(width) * size_t(height) * 4);
    const unsigned char* in = image.getData();
    for (int row = 0; row < height; ++row) {
        const unsigned char* src = in + size_t(height - 1 - row) * size_t(width) * 4;
        unsigned char* dst = out.data() + size_t(row) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, src += 4, dst += 4) {
            const unsigned char a = src[3];
            dst[0] = a;
            // Full alpha would come out of straight() unchanged, so the three bytes are copied.
            if (a == 255) {
                std::memcpy(dst + 1, src, 3);
            } else if (a == 0) {
                dst[1] = dst[2] = dst[3] = 0;
            } else {
                dst[1] = straight(src[0], a);
                dst[2] = straight(src[1], a);
                dst[3] = straight(src[2], a);
            }
        }
    }
    return out;
}

bool validSize(long long width, long long height)
{
    // The limit is applied before the narrowing to int: a side of 4294967297 would otherwise wrap
    // to 1 and pass.
    return width >= 1 && height >= 1 && PaintCore.isValidSize(int(std::min<long long>(width, INT_MAX)),
                                                              int(std::min<long long>(height, INT_MAX)));
}

bool validPosition(long long at) { return at >= -kMaxPosition && at <= kMaxPosition; }

// The header at the start of the inflated data, read from the first bytes of
// the zlib stream alone.
bool peekHeader(const unsigned char* data, size_t length, qoQvmFileIO::Header& header)
{
    unsigned char head[kHeaderBytes] = {};
    z_stream z;
    // Zeroed allocator fields select zlib's own allocator; inflateInit reads them, so they must be
    // set beforehand.
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = unsigned(std::min<size_t>(length, UINT_MAX));
    z.next_out = head;
    z.avail_out = sizeof head;
    // The output holds 18 bytes, so inflating stops there however large the file is. Z_STREAM_END
    // means the stream ended within them, and 14 bytes are the least that hold the fields up to
    // the layer count.
    const int result = inflate(&z, Z_SYNC_FLUSH);
    const size_t got = sizeof head - z.avail_out;
    inflateEnd(&z);
    if ((result != Z_OK && result != Z_STREAM_END) || got < 14)
        return false;
    qoDataStream stream(head, int(got), true, false);
    try {
        stream.readShort(header.m_version).readShort(header.m_reserved).readInt32(header.m_width);
        stream.readInt32(header.m_height).readShort(header.m_layerCount);
        // Stays 0 below version 3, or when too few bytes came out to hold the offset.
        header.m_compositeOffset = 0;
        if (header.m_version >= 3 && got == sizeof head)
            stream.readUInt32(header.m_compositeOffset);
    } catch (const qoUtil::Error&) {
        return false;
    }
    return true;
}

// What a well-made file inflates to: its records end at the composite
// offset, and the composite fills the canvas.  0 where the header cannot say.
long long expectedInflatedSize(const qoQvmFileIO::Header& header)
{
    if (header.m_version < 3 || header.m_compositeOffset < unsigned(kHeaderBytes) ||
        !validSize(header.m_width, header.m_height))
        return 0;
    // A canvas of 100 by 50 whose records end at byte 1000 gives 1000 + 20000 = 21000.
    return (long long)header.m_compositeOffset + (long long)header.m_width * header.m_height * 4;
}

// The whole file inflated into a stream, its header read.  The inflated size
// may not pass what the header's canvas and layer count can hold.
std::unique_ptr<qoDataStream> readFile(const qoOS::Filename& file, qoQvmFileIO::Header& header)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the fstat check then
    // refuses whatever is not a regular file. The size has to fit the stream's int length.
    const int fd = ::open(qoOS::toUTF8(file.path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1)
        return nullptr;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 || status.st_size >= INT_MAX) {
        ::close(fd);
        return nullptr;
    }
    const size_t size = size_t(status.st_size);
    unsigned char* data = static_cast<unsigned char*>(qoMemAllocator::alloc(size));
    if (!data) {
        ::close(fd);
        return nullptr;
    }
    size_t got = 0;
    // A read may return fewer bytes than asked for, so it is repeated. An early end or an error
    // stops the loop and shows as got != size below.
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    // The stream takes over the data here, so the returns that follow need no free of their own.
    std::unique_ptr<qoDataStream> stream(new qoDataStream(data, int(got), true, true));
    if (got != size || !peekHeader(data, got, header))
        return nullptr;
    const long long canvas = validSize(header.m_width, header.m_height)
                                 ? (long long)header.m_width * header.m_height * 4
                                 : 0;
    // Each layer may hold up to twice the canvas (content past its edges).
    const long long layers = std::max<long long>(header.m_layerCount, 0);
    // One share for each layer and one more, each of twice the canvas plus 65536 bytes. Two layers
    // on 100 by 100 give 18 + 3 * (80000 + 65536) = 436626. INT_MAX - 1 keeps the result within
    // the int that uncompress takes.
    const long long cap = std::min<long long>(INT_MAX - 1, kHeaderBytes + (layers + 1) * (2 * canvas + 65536));
    const long long expected = expectedInflatedSize(header);
    // An expected size above the cap is passed as 0, which leaves the inflate to grow its buffer
    // up to the cap.
    if (!stream->uncompress(int(cap), expected <= cap ? int(expected) : 0))
        return nullptr;
    // The header is read again, now from the inflated data, which also leaves the position at the
    // first record: byte 18, or byte 14 below version 3.
    stream->setPos(0);
    stream->readShort(header.m_version).readShort(header.m_reserved).readInt32(header.m_width);
    stream->readInt32(header.m_height).readShort(header.m_layerCount);
    header.m_compositeOffset = 0;
    if (header.m_version >= 3)
        stream->readUInt32(header.m_compositeOffset);
    return stream;
}

// Moves to at, which must lie within the data.
void moveTo(qoDataStream& stream, long long at)
{
    // setPos does not move for a place outside the data, and a reader would then carry on from the
    // old one. Throwing makes a bad length end the read instead.
    if (at < 0 || at > stream.getLength())
        throw qoUtil::Error(0, "qoDataStream::setPos, Out of range!");
    stream.setPos(int(at));
}

void printError(const qoUtil::Error& error)
{
    // The message is passed as an argument, so that a percent sign in it prints as it stands.
    std::printf("%s", error.message());
    std::fflush(stdout);
}

} // namespace

qoQvmFileIO::qoQvmFileIO()
{
    m_readFilters.append(qoString::IString(L"QVM Files (*.qvm)|*.qvm|"));
    m_writeFilters.append(qoString::IString(L"QVM Files (*.qvm)|*.qvm|"));
    m_readExtensions.append(qoString::IString(L".qvm"));
    m_writeExtensions.append(qoString::IString(L".qvm"));
}

// The allocator's free takes the size as well, so m_bytes has to be the count that was allocated.
void qoQvmFileIO::FreePixels::operator()(unsigned char* pixels) const { qoMemAllocator::free(pixels, m_bytes); }

// Index 6 gives mode 15; an index outside 0 to 26 gives mode 0.
int qoQvmFileIO::blendModeOfIndex(int index) { return index >= 0 && index <= 26 ? kModeOfIndex[index] : 0; }

// Searches the table for the index that holds the mode: 15 gives 6. Mode 0 gives index 0, and so
// does a mode the table lacks, so a layer with such a mode reopens with mode 0.
qoQvmFileIO::BlendMode qoQvmFileIO::indexOfBlendMode(int mode)
{
    for (int index = 0; index <= 26; ++index) {
        if (kModeOfIndex[index] == mode && (mode != 0 || index == 0))
            return BlendMode(index);
    }
    return 0;
}

// m_version must already hold this file's version: the lock byte is read from version 2 on, and
// expecting it in an older file would shift everything after it by one byte. Short data throws,
// while false means a rectangle that cannot be.
bool qoQvmFileIO::readLayerProperties(qoDataStream& stream, Record& record) const
{
    char* name = nullptr;
    stream.readUTF(name);
    record.m_name = name;
    delete[] name;
    unsigned char kind = 0, opacity = 0;
    // Read to move past its byte; the value is not used.
    stream.readByte(kind);
    stream.readInt32(record.m_x).readInt32(record.m_y).readInt32(record.m_width).readInt32(record.m_height);
    stream.readByte(opacity).readBool(record.m_visible).readByte(record.m_blend);
    record.m_opacity = opacity;
    record.m_locked = false;
    if (m_version >= 2)
        stream.readBool(record.m_locked);
    // A layer without pixels has no sides; any layer's place is checked, so
    // that the row arithmetic of the open cannot overflow.
    return record.m_width >= 0 && record.m_height >= 0 && (record.m_width == 0 || record.m_height == 0 ||
                                                           validSize(record.m_width, record.m_height)) &&
           validPosition(record.m_x) && validPosition(record.m_y);
}

// Reads what follows a record's length: properties, pixels, a skipped block, styles and resources.
// An impossible record returns false and a cut-off one throws; open fails on both.
bool qoQvmFileIO::readLayer(qoDataStream& stream, Record& record) const
{
    if (!readLayerProperties(stream, record))
        return false;
    unsigned count = 0;
    stream.readUInt32(count);
    record.m_image = nullptr;
    record.m_pixels.reset();
    // The count is 0 or exactly four bytes per pixel, 400 for 10 by 10. With any other count the
    // conversion, which goes by the image's size, would read a different number of bytes than the
    // record holds.
    if (count != 0) {
        if (!validSize(record.m_width, record.m_height) ||
            (long long)count != (long long)record.m_width * record.m_height * 4)
            return false;
        // A cut-off file fails as the stream's own reads do, before the image is made.
        if ((long long)count > stream.getLength() - stream.getPos())
            throw qoUtil::Error(0, "qoDataStream::readBuffer, Out of range!");
        record.m_pixels = std::unique_ptr<unsigned char, FreePixels>(
            static_cast<unsigned char*>(qoMemAllocator::alloc(count)), FreePixels(count));
        if (!record.m_pixels)
            return false;
        record.m_image = new ilVQMemoryImg(record.m_pixels.get(), ilSize(record.m_width, record.m_height, 1, 4), ilUChar,
                                           ilInterleaved);
        if (!record.m_image->getData())
            return false;
        readFilePixels(stream, count, *record.m_image);
    }
    // This block is passed over by its stored length. The sum is made in long long so that a huge
    // length cannot wrap, and moveTo throws when it leads past the data.
    unsigned skipped = 0;
    stream.readUInt32(skipped);
    moveTo(stream, (long long)stream.getPos() + skipped);
    return readLayerStyle(stream) && readLayerResources(stream);
}

// Steps over the styles and keeps nothing of them. The stored size includes the kind byte: for
// size 5 one byte is read and the move passes the other 4, while size 0 has no kind byte at all.
bool qoQvmFileIO::readLayerStyle(qoDataStream& stream) const
{
    unsigned char count = 0;
    stream.readByte(count);
    for (int i = 0; i < count; ++i) {
        unsigned size = 0;
        stream.readUInt32(size);
        // A block that reaches exactly to the end of the data is refused too, since the resource
        // count still has to follow.
        if ((long long)size >= stream.getLength() - stream.getPos())
            return false;
        unsigned char kind = 0;
        if (size > 0)
            stream.readByte(kind);
        moveTo(stream, (long long)stream.getPos() + size - (size > 0 ? 1 : 0));
    }
    return true;
}

bool qoQvmFileIO::readLayerResources(qoDataStream& stream) const
{
    short count = 0;
    // A negative count acts like 0, because the loop does not run.
    stream.readShort(count);
    for (int i = 0; i < count; ++i) {
        unsigned size = 0;
        stream.readUInt32(size);
        if ((long long)size >= stream.getLength() - stream.getPos())
            return false;
        // Text resources (kind 101) carry nothing the engine keeps.
        moveTo(stream, (long long)stream.getPos() + size);
    }
    return true;
}

bool qoQvmFileIO::open(qoFileIOContext& context)
{
    context.m_layersLoaded = false;
    const int stackIndex = context.m_layerStack;
    const int previous = PaintCore.GetCurrentLayerStack();
    // Every record is read before the stack is touched, so that a file that
    // fails anywhere leaves the stack as it was.
    std::vector<Record> records;
    Header header;
    try {
        std::unique_ptr<qoDataStream> stream = readFile(context.m_filename, header);
        if (!stream || header.m_layerCount < 1)
            return false;
        m_version = header.m_version;
        records.resize(size_t(header.m_layerCount));
        for (Record& record : records) {
            unsigned length = 0;
            stream->readUInt32(length);
            const long long start = stream->getPos();
            if (!readLayer(*stream, record))
                return false;
            moveTo(*stream, start + length);
        }
    } catch (const qoUtil::Error& error) {
        printError(error);
        return false;
    }
    // A negative index stands for the current stack. If no stack is found, the open ends before
    // the context's size or any layer changes.
    LayerStack* stack = PaintCore.GetLayerStack(stackIndex < 0 ? previous : stackIndex);
    if (!stack)
        return false;
    context.m_size.x = header.m_width;
    context.m_size.y = header.m_height;
    PaintCore.SetCurrentLayerStack(stackIndex);
    stack->DeleteAllLayers();
    for (const Record& record : records) {
        // The engine counts y from the canvas bottom.
        const long long y = (long long)header.m_height - record.m_y - record.m_height;
        // On a canvas of height 100, a layer at y 10 with height 30 gets y = 100 - 10 - 30 = 60. A
        // record without pixels passes a null image. The returned index addresses the new layer in
        // the calls below.
        const int index = stack->AddLayer(record.m_image.get(), nullptr, false, false, false, false, ShapeType(0),
                                          -2, false, record.m_x, int(y), false, nullptr, true);
        stack->SetLayerActive(index, record.m_visible, kLayerActiveUser);
        stack->SetLayerLocked(index, record.m_locked);
        // The file holds whole percent and the stack a fraction: 50 becomes 0.5.
        stack->SetLayerOpacity(index, float(record.m_opacity) / 100.0f);
        stack->SetLayerName(qoString::IString(record.m_name.c_str(), qoString::UTF8), index);
        stack->setLayerBlendMode(PSDBlendMode(blendModeOfIndex(record.m_blend)), index);
    }
    context.m_layersLoaded = true;
    PaintCore.SetCurrentLayerStack(previous);
    return true;
}

// Writes one record in the order readLayer reads it, without the length, which save puts in front.
// False, for a layer that is not found or an image without memory, makes save give up.
bool qoQvmFileIO::writeLayer(LayerStack& stack, int index, int canvasHeight, qoDataStream& stream) const
{
    void* handle = stack.GetLayerHandle(index, true);
    Layer* layer = stack.GetLayerFromHandle(handle);
    if (!layer)
        return false;
    std::string name = qoString::IString(stack.GetLayerName(index)).asUTF8();
    if (name.empty()) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Layer %03d", index);
        name = fallback;
    }
    if (name.size() > 255)
        name.resize(255);

    // All four stay 0 for a group, a layer without an image or an empty one; readLayerProperties
    // accepts a rectangle without sides.
    int x = 0, y = 0, width = 0, height = 0;
    qo::Reference<ilVQMemoryImg> pixels;
    if (!stack.IsLayerGroup(handle) && layer->GetImage()) {
        ilImage* image = layer->GetImage();
        if (ilSmartImage* smart = dynamic_cast<ilSmartImage*>(image))
            smart->ForceShrinkAttempt(false);
        const ilTile box = LayerImages::bounds(image);
        if (!box.isEmpty()) {
            pixels = new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUChar, ilInterleaved);
            if (!pixels->getData()) {
                std::printf("Error allocating memory qoQvmFileIO::extractLayerImage");
                return false;
            }
            pixels->copyTile3D(0, 0, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
            int offsetX = 0, offsetY = 0, stackX = 0, stackY = 0;
            layer->GetOffset(offsetX, offsetY);
            stack.GetLayerStackOffset(stackX, stackY);
            width = box.nx;
            height = box.ny;
            // The offsets of the layer and the stack turn the box within the image into a place on
            // the canvas.
            x = offsetX + stackX + box.x;
            // The reverse of the step in open: canvas height 100, layer height 30 and lower edge
            // 60 give 100 - 30 - 60 = 10 from the top.
            y = canvasHeight - height - (offsetY + stackY + box.y);
        }
    }
    stream.writeUTF(name.c_str()).writeByte(0);
    stream.writeInt32(x).writeInt32(y).writeInt32(width).writeInt32(height);
    // Rounded to the stored whole percent, so that saving an opened file keeps it.
    const float percent = std::min(100.0f, std::max(0.0f, stack.GetLayerOpacity(index) * 100.0f));
    stream.writeByte((unsigned char)(std::lround(percent)));
    stream.writeBool(stack.isLayerActive(index, nullptr));
    stream.writeByte(indexOfBlendMode(stack.getLayerBlendMode(index)));
    stream.writeBool(stack.isLayerLocked(index));
    if (pixels) {
        const std::vector<unsigned char> bytes = toFilePixels(*pixels);
        // The size is width * height * 4 of the rectangle written above, the only count besides 0
        // that readLayer accepts.
        stream.writeUInt32(unsigned(bytes.size())).writeBuffer(bytes.data(), int(bytes.size()));
    } else {
        stream.writeUInt32(0);
    }
    // An empty skipped block, no styles and no resources: the three parts readLayer expects after
    // the pixels.
    stream.writeUInt32(0).writeByte(0).writeShort(0);
    return true;
}

void qoQvmFileIO::writeFlattened(qoDataStream& stream, ilVQMemoryImg& image) const
{
    // The composite is stored straight like the layers.
    const std::vector<unsigned char> bytes = toFilePixels(image);
    // Written at the stream's position, which save has put back at the end of the records, so the
    // composite starts exactly at the stored offset.
    stream.writeBuffer(bytes.data(), int(bytes.size()));
}

bool qoQvmFileIO::save(qoFileIOContext& context)
{
    LayerStack* stack = PaintCore.GetLayerStack(context.m_layerStack < 0 ? PaintCore.GetCurrentLayerStack()
                                                                          : context.m_layerStack);
    ilVQMemoryImg* composite = context.m_image.get();
    // toFilePixels steps four bytes per pixel, so the composite must have four channels.
    if (!stack || !composite || !composite->getData() || composite->getNumChans() != 4)
        return false;
    const int count = stack->GetLayerCount(true);
    // The header stores the count as a signed 16-bit number.
    if (count > 32767)
        return false;
    qoAtomicOutputFile output(context.m_filename);
    if (!output.open())
        return false;
    try {
        qoDataStream file(1024u, true, true);
        file.writeShort(3).writeShort(0).writeInt32(composite->getWidth()).writeInt32(composite->getHeight());
        // The composite offset is known only after the records are written; the 0 holds its place.
        file.writeShort(short(count)).writeUInt32(0);
        qoDataStream record(1024u, true, true);
        for (int index = 1; index <= count; ++index) {
            // One buffer serves all layers. Emptying it makes getLength() below the length of this
            // record alone.
            record.reset(0, 0);
            if (!writeLayer(*stack, index, composite->getHeight(), record))
                return false;
            file.writeUInt32(unsigned(record.getLength())).writeBuffer(record.getData(), record.getLength());
        }
        const int end = file.getLength();
        // The offset field lies after 2 + 2 + 4 + 4 + 2 = 14 bytes. With a single record of 100
        // bytes, end is 18 + 4 + 100 = 122. The position must return to end afterwards, or the
        // composite would overwrite the records.
        file.setPos(14);
        file.writeUInt32(unsigned(end));
        file.setPos(end);
        writeFlattened(file, *composite);
        file.compress();
        if (std::fwrite(file.getData(), 1, size_t(file.getLength()), output.stream()) != size_t(file.getLength())) {
            output.fail();
            return false;
        }
    } catch (const qoUtil::Error& error) {
        printError(error);
        return false;
    }
    return output.commit();
}

bool qoQvmFileIO::readFlattenedImage(qoFileIOContext& context)
{
    context.m_fileType = "QVM";
    // Cleared first, so that a failure leaves no earlier image in the context.
    context.m_image = nullptr;
    try {
        Header header;
        std::unique_ptr<qoDataStream> stream = readFile(context.m_filename, header);
        if (!stream)
            return false;
        m_version = header.m_version;
        if (header.m_version < 3 || header.m_layerCount < 1 || !validSize(header.m_width, header.m_height))
            return false;
        const long long bytes = (long long)header.m_width * header.m_height * 4;
        // The position is just past the header, and at least one record length lies before the
        // composite, so the composite must be smaller than what is left. The offset is widened
        // before the sum, which could otherwise wrap for a large one.
        if (bytes >= stream->getLength() - stream->getPos() ||
            (long long)header.m_compositeOffset + bytes > stream->getLength())
            return false;
        moveTo(*stream, header.m_compositeOffset);
        qo::Reference<ilVQMemoryImg> image(
            new ilVQMemoryImg(ilSize(header.m_width, header.m_height, 1, 4), ilUChar, ilInterleaved));
        if (!image->getData())
            return false;
        readFilePixels(*stream, bytes, *image);
        context.m_image = image;
    } catch (const qoUtil::Error& error) {
        printError(error);
        return false;
    }
    return true;
}

// The whole file is inflated although only the header is used, so a damaged body fails here too.
// Width and height are set on success alone.
bool qoQvmFileIO::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    try {
        Header header;
        if (!readFile(file, header))
            return false;
        width = header.m_width;
        height = header.m_height;
    } catch (const qoUtil::Error& error) {
        printError(error);
        return false;
    }
    return true;
}

// Walks the records as open does, but reads just their properties and jumps over the pixels.
// Counts and flags are added on the way and the size at the end, so a false return can leave the
// metadata partly filled.
bool qoQvmFileIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    try {
        Header header;
        std::unique_ptr<qoDataStream> stream = readFile(context.m_filename, header);
        if (!stream || header.m_version < 3 || header.m_layerCount < 1)
            return false;
        m_version = header.m_version;
        for (int i = 0; i < header.m_layerCount; ++i) {
            unsigned length = 0;
            stream->readUInt32(length);
            const long long start = stream->getPos();
            Record record;
            if (!readLayerProperties(*stream, record))
                return false;
            // File indexes that share mode 0 are counted together. The mapping yields 0 to 21, so
            // the array needs at least 22 entries.
            ++metadata.m_blendModeCounts[blendModeOfIndex(record.m_blend)];
            if (!record.m_visible)
                metadata.m_hasHiddenLayers = true;
            if (record.m_locked)
                metadata.m_hasLockedLayers = true;
            moveTo(*stream, start + length);
        }
        metadata.m_width = header.m_width;
        metadata.m_height = header.m_height;
        metadata.m_layerCount = header.m_layerCount;
    } catch (const qoUtil::Error& error) {
        printError(error);
        return false;
    }
    return true;
}
