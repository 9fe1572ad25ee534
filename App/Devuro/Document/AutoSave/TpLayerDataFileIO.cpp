/*
 * Stores one layer as a TIFF file and reads it back into a LayerData record. save() writes a main
 * directory with the properties, name, text record and pixel strips, then, if there is one, the
 * auxiliary image as a sub-directory, and commits the output file only when every step succeeded.
 * load() checks the marker first, then reads properties, pixels, text and auxiliary image in that
 * order, since the pixel image needs the fill colour and the sub-directory replaces the current
 * one. Writer and reader depend on each other in strip size, place record and blank-pixel form.
 */
#include "TpLayerDataFileIO.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>
#include <unistd.h>

#include "Layer.h"
#include "TpAutoSaveRecords.h"
#include "qoAtomicOutputFile.h"
#include "qoFilename.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffOutput.h"
#include "qoPathText.h"
#include "qoUtilError.h"

// Written into each layer file and compared in full by readLayer, so a changed text makes files
// already on disk unreadable.
const char* const TpLayerDataFileIO::kSoftware = "org.devuro.autosave.layer";

namespace {

constexpr std::uint32_t kTagLayerMetadata = qoLayeredTiffIO::kTagLayerMetadata;
constexpr std::uint32_t kTagTextRecord = qoLayeredTiffIO::kTagBinaryMetadata;
constexpr std::uint32_t kTagAdditional = qoLayeredTiffIO::kTagLayerAdditionalData;

// Builds the error but does not throw it; callers write the throw themselves. Code 4 marks a file
// that is there but damaged, against code 1 for one that cannot be opened.
qoUtil::Error badFile(const char* message) { return qoUtil::Error(4, message); }

// Sets the tags common to both directories; returns false at the first one libtiff refuses.
// checkLayout tests the sample count, depth and planar layout chosen here, so these must agree.
bool setPixelLayout(TIFF* file, uint16_t orientation, uint16_t compression)
{
    // Associated alpha: the fourth sample is alpha, and the colours are declared as already
    // multiplied by it.
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    return TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 8) &&
           TIFFSetField(file, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
           TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
           TIFFSetField(file, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
           TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFSetField(file, TIFFTAG_ORIENTATION, orientation) && TIFFSetField(file, TIFFTAG_COMPRESSION, compression) &&
           TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, extra);
}

bool writeMainDirectory(TIFF* file, const LayerData& data)
{
    const int width = data.pixelBox.nx, height = data.pixelBox.ny;
    // False for a group or an empty layer, and for a box with a size but no image; such layers
    // take the one-pixel form.
    const bool pixels = width > 0 && height > 0 && data.pixels;
    bool ok = true;
    if (data.auxImage) {
        // The zero is a placeholder. After this tag libtiff links the next directory written as a
        // sub-directory of this one and fills in its offset, so writeAuxDirectory must come
        // straight after this directory.
        toff_t offsets[1] = {0};
        ok = TIFFSetField(file, TIFFTAG_SUBIFD, 1, offsets) == 1;
    }
    ok = ok && TIFFSetField(file, TIFFTAG_SOFTWARE, TpLayerDataFileIO::kSoftware) &&
         TIFFSetField(file, TIFFTAG_IMAGEWIDTH, uint32_t(pixels ? width : 1)) &&
         TIFFSetField(file, TIFFTAG_IMAGELENGTH, uint32_t(pixels ? height : 1)) &&
         setPixelLayout(file, ORIENTATION_TOPLEFT, COMPRESSION_LZW) && TIFFSetField(file, TIFFTAG_XRESOLUTION, 100.0) &&
         TIFFSetField(file, TIFFTAG_YRESOLUTION, 100.0) && TIFFSetField(file, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The name is stored twice: in the Unicode field, and as the page name, which readLayer falls
    // back to when the first is empty.
    const char* name = data.name.asUTF8();
    ok = ok && qoLayeredTiffIO::SetUnicodeLayerNameField(file, data.name) &&
         TIFFSetField(file, TIFFTAG_PAGENAME, name ? name : "");
    char line[256];
    // The place of the pixels; libtiff writes no image of no size, so a group
    // or an empty layer is one blank pixel without a place, which the reader
    // skips.
    std::snprintf(line, sizeof line, "%08x, %08x, %08x, %08x", unsigned(data.pixelBox.x), unsigned(data.pixelBox.y),
                  unsigned(data.offsetX), unsigned(data.offsetY));
    if (pixels)
        ok = ok && TIFFSetField(file, TIFFTAG_HOSTCOMPUTER, line);
    // The same buffer serves each record in turn; that works because libtiff copies a text when
    // the tag is set.
    qoLayeredTiffIO::serializeLayerProperties(data.opacity, data.fillColour, data.visible, data.locked,
                                              data.hasAuxImage, data.flags, data.blendMode, data.isGroup, false,
                                              data.channelLock, 0, line);
    ok = ok && TIFFSetField(file, kTagLayerMetadata, line);
    qoLayeredTiffIO::serializeAdditionalLayerProperties(data.colourLabel, line);
    ok = ok && TIFFSetField(file, kTagAdditional, line);
    // The flag alone is not enough: a layer whose text could not be read keeps the flag but has no
    // object, and is then saved without a record.
    if (ok && (data.flags & LayerData::kTextLayerFlag) && data.text) {
        // Sized first: a long text overflows any fixed buffer.
        std::vector<unsigned char> record(qoLayeredTiffIO::sizeOfLayerTextObject(data.text.get()));
        // The tag gets the length really written, not the size reserved; a length of 0 counts as a
        // failure.
        const unsigned length = qoLayeredTiffIO::serializeLayerTextObject(data.text.get(), data.pixelBox.x,
                                                                          data.pixelBox.y, 0, 0, record.data());
        ok = length > 0 && TIFFSetField(file, kTagTextRecord, uint32_t(length), record.data()) == 1;
    }
    if (!pixels) {
        const unsigned char zeros[4] = {0, 0, 0, 0};
        // The raw call bypasses the LZW encoder, so the strip holds exactly 4 bytes. readPixels
        // relies on that count to tell a blank layer from one that lost its place record.
        return ok && TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, 1) && TIFFWriteRawStrip(file, 0, (void*)zeros, 4) == 4 &&
               TIFFWriteDirectory(file);
    }
    // A layer lower than 256 rows gets one strip of its own height.
    const int rows = height > TpLayerDataFileIO::kRowsPerStrip ? TpLayerDataFileIO::kRowsPerStrip : height;
    ok = ok && TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, uint32_t(rows));
    std::vector<unsigned char> strip(size_t(width) * size_t(rows) * 4);
    // Goes down the box strip by strip. A height of 600 gives strips of 256, 256 and 88 rows, at
    // first = 0, 256 and 512.
    for (int first = 0, index = 0; ok && first < height; first += rows, ++index) {
        const int count = first + rows > height ? height - first : rows;
        const int x = data.pixelBox.x, y = data.pixelBox.y + first;
        // Rows are fetched in the layer's own coordinates, hence the box origin added to first,
        // and packed without gaps at the start of the buffer.
        data.pixels->getSubTile3D(x, y, 0, width, count, 1, strip.data(), x, y, 0, width, count, 1, nullptr);
        // Counts only the rows present, so the last strip never writes rows left in the buffer
        // from the one before. A short write is a failure.
        const tmsize_t bytes = tmsize_t(width) * count * 4;
        ok = TIFFWriteEncodedStrip(file, uint32_t(index), strip.data(), bytes) == bytes;
    }
    return ok && TIFFWriteDirectory(file);
}

bool writeAuxDirectory(TIFF* file, ilVQMemoryImg& aux)
{
    // The image goes out as a single strip of its full height, which readAuxImage insists on. The
    // rows are written as they lie in memory, and the orientation tag says that the first is the
    // bottom one.
    const int width = aux.getWidth(), height = aux.getHeight();
    // Widened before multiplying: 30000 by 30000 pixels at 4 bytes is 3600000000, more than an int
    // holds.
    const tmsize_t bytes = tmsize_t(width) * height * 4;
    return TIFFSetField(file, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE) &&
           TIFFSetField(file, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
           TIFFSetField(file, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
           setPixelLayout(file, ORIENTATION_BOTLEFT, COMPRESSION_ADOBE_DEFLATE) &&
           TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, uint32_t(height)) &&
           TIFFWriteEncodedStrip(file, 0, aux.getData(), bytes) == bytes && TIFFWriteDirectory(file);
}

// A text tag of the current directory; null when absent.
const char* textTag(TIFF* file, std::uint32_t tag)
{
    // The text belongs to libtiff and lasts only while this directory is current and the file
    // open, so callers must copy what they want to keep.
    const char* text = nullptr;
    return TIFFGetField(file, tag, &text) == 1 ? text : nullptr;
}

// The layout every directory of ours has: 4 samples of 8 bits, interleaved,
// and strips of RowsPerStrip rows that agree with the image's height.
void checkLayout(TIFF* file, std::uint32_t width, std::uint32_t height, std::uint32_t& rowsPerStrip)
{
    uint16_t samples = 0, bits = 0, planar = 0;
    if (TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples) != 1 || samples != 4 ||
        TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits) != 1 || bits != 8 ||
        TIFFGetFieldDefaulted(file, TIFFTAG_PLANARCONFIG, &planar) != 1 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(file))
        throw badFile("Incorrect file format.");
    // Zero is refused here because it is the divisor below.
    if (TIFFGetField(file, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) != 1 || rowsPerStrip == 0)
        throw badFile("Incorrect file format.");
    // A file may give more rows per strip than the image has, up to the largest 32-bit value. Cut
    // to the height, the value can size the caller's buffer.
    if (rowsPerStrip > height)
        rowsPerStrip = height;
    // Rounds up in 64 bits, so the sum cannot wrap. For 600 rows in strips of 256 it is 855 / 256
    // = 3.
    const std::uint64_t strips = (std::uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip;
    // The strip size must be exactly that of 4-byte pixels, as the callers size their buffers by
    // it.
    if (TIFFNumberOfStrips(file) != strips || TIFFStripSize64(file) != std::uint64_t(width) * rowsPerStrip * 4)
        throw badFile("Incorrect file format.");
}

void readPixels(TIFF* file, LayerData& data)
{
    // Starting from 0 makes a missing size tag look like an empty image.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height);
    const char* place = textTag(file, TIFFTAG_HOSTCOMPUTER);
    if (!place) {
        // Only a layer without pixels is written without its place: one
        // blank pixel in one raw 4-byte strip.  Anything else has lost it.
        toff_t* counts = nullptr;
        if (width != 1 || height != 1 || TIFFNumberOfStrips(file) != 1 ||
            TIFFGetField(file, TIFFTAG_STRIPBYTECOUNTS, &counts) != 1 || !counts || counts[0] != 4)
            throw badFile("The layer's place record is missing.");
        return;
    }
    if (width < 1 || height < 1)
        return;
    // Checked before any buffer is made, so a damaged size cannot ask for a huge allocation.
    if (!Layer::WithinCanvasLimits(width, height))
        throw badFile("Incorrect file format.");
    // Positions were printed as unsigned hex and are cast back to int: -16 is written as fffffff0
    // and returns as -16. All four numbers must be found.
    unsigned x = 0, y = 0, offsetX = 0, offsetY = 0;
    if (std::sscanf(place, "%08x, %08x, %08x, %08x", &x, &y, &offsetX, &offsetY) != 4)
        throw badFile("Incorrect file format.");
    data.pixelBox = ilTile(int(x), int(y), 0, int(width), int(height), 1);
    data.offsetX = int(offsetX);
    data.offsetY = int(offsetY);
    // The box must lie where ints reach.
    if (std::int64_t(data.pixelBox.x) + width > INT32_MAX || std::int64_t(data.pixelBox.y) + height > INT32_MAX)
        throw badFile("Incorrect file format.");
    std::uint32_t rows = 0;
    checkLayout(file, width, height, rows);
    // One buffer of a full strip is reused for all strips; the last one may fill only its upper
    // part.
    qo::Reference<ilVQMemoryImg> strip(new ilVQMemoryImg(ilSize(int(width), int(rows), 1, 4), ilUChar, ilInterleaved));
    for (std::uint32_t first = 0, index = 0; first < height; first += rows, ++index) {
        const std::uint32_t count = first + rows > height ? height - first : rows;
        const tmsize_t bytes = tmsize_t(width) * count * 4;
        // Both a failed read and a short strip give a different count and refuse the file. Strips
        // before it are already in the image by then.
        if (TIFFReadEncodedStrip(file, index, strip->getData(), bytes) != bytes)
            throw badFile("Incorrect file format.");
        const int top = data.pixelBox.y + int(first);
        data.pixels->copyTile3D(data.pixelBox.x, top, 0, int(width), int(count), 1, strip.get(), 0, 0, 0, nullptr, 1);
    }
}

// Makes the sub-directory current, so tags of the main directory can no longer be read afterwards.
void readAuxImage(TIFF* file, toff_t offset, LayerData& data)
{
    if (!TIFFSetSubDirectory(file, offset))
        throw badFile("Incorrect file format.");
    std::uint32_t width = 0, height = 0;
    TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height);
    if (width < 1 || height < 1)
        return;
    if (!Layer::WithinCanvasLimits(width, height))
        throw badFile("Incorrect file format.");
    std::uint32_t rows = 0;
    checkLayout(file, width, height, rows);
    // The single read below fetches only strip 0, so that strip must cover the whole image.
    if (rows != height)
        throw badFile("Incorrect file format.");
    qo::Reference<ilVQMemoryImg> aux(new ilVQMemoryImg(ilSize(int(width), int(height), 1, 4), ilUChar, ilInterleaved));
    const tmsize_t bytes = tmsize_t(width) * height * 4;
    if (TIFFReadEncodedStrip(file, 0, aux->getData(), bytes) != bytes)
        throw badFile("Incorrect file format.");
    // Handed over only once fully read; a failure above leaves the record's image untouched.
    data.auxImage = aux;
}

// Fills the record from the open file and throws on damage, leaving the record partly filled;
// closing the file is left to load().
void readLayer(TIFF* file, LayerData& data)
{
    const char* software = textTag(file, TIFFTAG_SOFTWARE);
    if (!software || std::strcmp(software, TpLayerDataFileIO::kSoftware) != 0)
        throw badFile("Incorrect file format.");
    // The offsets are copied because the array belongs to libtiff and goes away when the directory
    // changes.
    std::vector<toff_t> subDirectories;
    uint16_t subCount = 0;
    toff_t* subOffsets = nullptr;
    if (TIFFGetField(file, TIFFTAG_SUBIFD, &subCount, &subOffsets) == 1 && subOffsets)
        subDirectories.assign(subOffsets, subOffsets + subCount);
    const char* properties = textTag(file, kTagLayerMetadata);
    if (!properties)
        throw badFile("Failed reading layer metadata.");
    // The properties record also carries a collapsed state and a parent, which are parsed to
    // satisfy the call and then dropped; save() writes false and 0 for them.
    bool collapsed = false;
    int parent = 0;
    if (!qoLayeredTiffIO::deserializeLayerProperties(properties, data.opacity, data.fillColour, data.visible,
                                                     data.locked, data.hasAuxImage, data.flags, data.blendMode,
                                                     data.isGroup, collapsed, data.channelLock, parent))
        throw badFile("Failed reading layer metadata.");
    const char* additional = textTag(file, kTagAdditional);
    if (!additional || !qoLayeredTiffIO::deserializeAdditionalLayerProperties(additional, data.colourLabel))
        throw badFile("Failed reading additional layer data.");
    // The name is always written, empty included; files without one are
    // older.
    data.name = qoLayeredTiffIO::GetUnicodeLayerNameField(file);
    // The page name stands in for an empty Unicode name. The fixed name is used only when there is
    // no page name tag either.
    const char* page = textTag(file, TIFFTAG_PAGENAME);
    if (data.name.isEmpty() && page)
        data.name = qoString::IString(page, qoString::UTF8);
    else if (data.name.isEmpty())
        data.name = qoString::IString(L"LAYER");
    // Must follow the properties, as the fill colour read there is the image's fill value, and
    // precede readPixels, which copies into this image.
    data.pixels = new ilSmartImage(ilPixel(ilUChar, 4, &data.fillColour));
    readPixels(file, data);
    if (data.flags & LayerData::kTextLayerFlag) {
        uint32_t length = 0;
        const unsigned char* record = nullptr;
        LayerTextObj* text = nullptr;
        int xShift = 0, yShift = 0;
        unsigned short version = 0;
        if (TIFFGetField(file, kTagTextRecord, &length, &record) == 1 && record)
            text = qoLayeredTiffIO::deserializeLayerTextObject(record, length, xShift, yShift, version);
        // The record takes ownership of the object. Lost text is only reported: the layer still
        // loads with its pixels.
        if (text)
            data.text.reset(text);
        else
            std::puts("ERROR loading text object from Tiff file!");
    }
    // Last, because it leaves the main directory. A file with no sub-directory, or with several,
    // loads without an auxiliary image.
    if (subDirectories.size() == 1)
        readAuxImage(file, subDirectories[0], data);
}

} // namespace

void TpLayerDataFileIO::save(const qoString::IString& path)
{
    qoAtomicOutputFile output{qoOS::Filename(path)};
    if (!output.open())
        throw qoUtil::Error(1, "Failed opening (%s) for write.", qoOS::toUTF8(path).c_str());
    bool ok = false;
    {
        // Lives in its own block so that the TIFF side is gone before the output file is committed
        // or discarded.
        qoLayeredTiffOutput tiff(output);
        ok = tiff.get() && writeMainDirectory(tiff.get(), m_data) &&
             (!m_data.auxImage || writeAuxDirectory(tiff.get(), *m_data.auxImage));
        // close() stands first so that it runs even after a failed write; its own failure also
        // counts, as data may be written only then.
        ok = tiff.close() && ok;
    }
    if (!ok) {
        // Drops the new file before throwing, so that a failed save never reaches commit().
        output.discard();
        throw qoUtil::Error(1, "Failed writing (%s).", qoOS::toUTF8(path).c_str());
    }
    if (!output.commit())
        throw qoUtil::Error(1, "Failed closing file.");
}

void TpLayerDataFileIO::load(const qoString::IString& path)
{
    const std::string name = qoOS::toUTF8(path);
    // Tells a file that cannot be read (error 1) from one whose content is bad (error 4), which
    // TIFFOpen's null alone would not.
    if (access(name.c_str(), R_OK) != 0)
        throw qoUtil::Error(1, "Failed opening (%s) for read.", name.c_str());
    // A file there that libtiff refuses is a damaged one, as a bad tag is.
    TIFF* file = TIFFOpen(name.c_str(), "r");
    if (!file)
        throw badFile("Incorrect file format.");
    // The handle is a plain pointer, so it is closed here on any exception before that goes on to
    // the caller.
    try {
        readLayer(file, m_data);
    } catch (...) {
        TIFFClose(file);
        throw;
    }
    TIFFClose(file);
}
