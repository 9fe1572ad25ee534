/*
 * Gets Photoshop layers out of a TIFF directory by passing its two private tags through one filer.
 * getPsTiffFiler() reads the image resources first, then points the same filer at the layer block,
 * where readPSDLayerInformation() finds and parses the layer section. openPhotoshopTiff() hands
 * the parsed filer to the importer, while getFileMetadata() only summarises it and so accepts more
 * depths and colour modes.
 */
#include "qoPhotoshopTiffReader.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>

#include "PSDBlendKeys.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoPhotoshopFileImporter.h"
#include "qoPsdFileIO.h"
#include "qoTiffFileExtraData.h"

using namespace brvk::libPSD;

namespace {

// The PSD colour mode of a directory's photometric interpretation.
std::uint16_t colorModeOf(TIFF* file)
{
    // The initial value stands when the directory has no photometric tag, so such a file counts as
    // RGB.
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetFieldDefaulted(file, TIFFTAG_PHOTOMETRIC, &photometric);
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    // Both greyscale senses give the same mode, so callers cannot tell from it whether zero is
    // white or black.
    case PHOTOMETRIC_MINISBLACK: return 1;
    case PHOTOMETRIC_PALETTE: return 2;
    case PHOTOMETRIC_RGB: return 3;
    case PHOTOMETRIC_SEPARATED: return 4;
    case PHOTOMETRIC_CIELAB: return 9;
    default: return 7;
    }
}

// The depths whose layer data is summarised.
bool depthRead(TIFF* file)
{
    uint16_t bits = 1;
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    return bits == 1 || bits == 8;
}

// The depth and colour modes whose layers are imported.
bool layersImported(TIFF* file)
{
    uint16_t bits = 1;
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    const std::uint16_t mode = colorModeOf(file);
    // Narrower than depthRead(): an 8-bit palette file gives mode 2 and opens flat, yet
    // getFileMetadata() can still summarise its layers.
    return bits == 8 && (mode == 1 || mode == 3);
}

} // namespace

qoPhotoshopTiffReader& qoPhotoshopTiffReader::theOne()
{
    static qoPhotoshopTiffReader sm_reader;
    return sm_reader;
}


// The filer keeps pointers into memory that libtiff owns, so it must not be used once the
// directory changes or the file is closed. Null covers absent layer data, an unread depth and a
// failed parse alike; openPhotoshopTiff() checks the tag itself beforehand to tell these apart.
std::unique_ptr<qoPhotoshopTiffFiler> qoPhotoshopTiffReader::getPsTiffFiler(tiff* file)
{
    uint16_t samples = 1;
    uint32_t width = 0, height = 0;
    uint32_t resourceCount = 0, layerCount = 0;
    const std::uint8_t* resources = nullptr;
    const std::uint8_t* layers = nullptr;
    uint16_t bits = 1;
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // The layer data decides, not the Software text: one changed bit of it
    // made a layered file flat.
    // The resources are not needed for the layers.
    if (TIFFGetField(file, TIFFTAG_PHOTOSHOP, &resourceCount, &resources) != 1)
        resourceCount = 0;
    if (!depthRead(file) || TIFFGetField(file, TIFFTAG_IMAGESOURCEDATA, &layerCount, &layers) != 1 || !layers ||
        layerCount == 0)
        return nullptr;
    TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height);
    // The tags hold no PSD header, so its fields are filled from the TIFF's own; readPsdHeader()
    // in the filer reads nothing.
    PSDFileMeta meta;
    meta.width = width;
    meta.height = height;
    meta.depth = bits;
    meta.channels = samples;
    meta.colorMode = colorModeOf(file);

    const qoPhotoshopTiffFiler::DirEntry resourceEntry{TIFFTAG_PHOTOSHOP, TIFF_BYTE, resources ? resourceCount : 0, 0};
    // Swapping is fixed for the resources, whereas the layer block below follows the TIFF's byte
    // order.
    std::unique_ptr<qoPhotoshopTiffFiler> filer(new qoPhotoshopTiffFiler(resourceEntry, resources, meta, true));
    if (resourceEntry.count != 0) {
        // The length is passed as a signed 32-bit number, so a larger count is capped rather than
        // turning negative.
        filer->setImageResourcesLength(std::int32_t(std::min<uint32_t>(resourceEntry.count, INT_MAX)));
        if (!filer->readImageResource())
            return nullptr;
    }
    const qoPhotoshopTiffFiler::DirEntry layerEntry{TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, layerCount, 0};
    filer->setDirEntry(layerEntry, layers, TIFFIsByteSwapped(file) != 0);
    if (!readPSDLayerInformation(filer.get()))
        return nullptr;
    return filer;
}

// Blocks follow the text as signature, key, length and data. If the text and its zero take 36
// bytes, the signature is at 36, the key at 40, the length at 44 and the data at 48; a length of
// 100 puts the next block at 148. The first matching block decides the result.
bool qoPhotoshopTiffReader::readPSDLayerInformation(qoPhotoshopTiffFiler* filer)
{
    // Kept because the filer's entry is narrowed to the section below and has to be put back.
    qoPhotoshopTiffFiler::DirEntry whole;
    filer->getDirEntry(whole);
    char c = 1;
    while (c != 0) {
        if (!filer->readChar(c))
            return false;
    }
    std::uint32_t signature = 0, key = 0;
    std::int32_t length = 0;
    while (filer->readUInt32(signature) && signature == FourCC("8BIM")) {
        if (!filer->readUInt32(key) || !filer->readInt32(length) || length < 0)
            return false;
        const std::int64_t lengthAt = filer->tell() - 4;
        const std::int64_t next = filer->tell() + length;
        if (key == FourCC("Layr") || key == FourCC("Lr16")) {
            // The section starts at the length field, not at the data, hence the four extra bytes:
            // offset 44 and count 104 in the example. The filer cuts a count that runs past the
            // block.
            qoPhotoshopTiffFiler::DirEntry section = whole;
            section.offset = std::uint32_t(lengthAt);
            section.count = std::uint32_t(std::int64_t(length) + 4);
            filer->setDirEntry(section);
            const bool read = filer->readLayerMaskInformation();
            // Restored whether or not the parse succeeded, which also moves the position back to
            // the start of the block.
            filer->setDirEntry(whole);
            return read && filer->lastError() == kPSDNoError;
        }
        // A block that reaches the end leaves no room for another, so the search ends here.
        if (next >= std::int64_t(whole.offset) + whole.count || !filer->seekTo(next, 0))
            return false;
    }
    return false;
}

// kFlat means there are no layers to import, kDamaged that layer data is present but could not be
// parsed or built.
qoPhotoshopTiffRoute::Opened qoPhotoshopTiffReader::openPhotoshopTiff(tiff* file, qoFileIOContext& context)
{
    uint32_t count = 0;
    const std::uint8_t* data = nullptr;
    if (TIFFGetField(file, TIFFTAG_IMAGESOURCEDATA, &count, &data) != 1 || !data || count == 0 ||
        !layersImported(file))
        return Opened::kFlat;
    std::unique_ptr<qoPhotoshopTiffFiler> filer = getPsTiffFiler(file);
    if (!filer)
        return Opened::kDamaged;
    if (filer->layers().empty())
        return Opened::kFlat;
    qoPhotoshopFileImporter importer;
    const ilSize size = importer.import(filer.get(), context);
    // Catches both of the importer's empty results, nothing found and failure, as each has a width
    // and height of zero.
    if (size.x <= 0 || size.y <= 0)
        return Opened::kDamaged;
    // Only the size of the image is used: the layers hold the pixels.
    context.m_image = new ilVQMemoryImg(nullptr, ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved);
    context.m_extraData = new qoTiffFileExtraData(filer->meta().IsWrittenByUs());
    return Opened::kLayers;
}

// Collected in a separate object first, so metadata is untouched when this returns false.
bool qoPhotoshopTiffReader::getFileMetadata(tiff* file, qoFileMetadata& metadata)
{
    std::unique_ptr<qoPhotoshopTiffFiler> filer = getPsTiffFiler(file);
    qoFileMetadata psd;
    if (!filer || !qoPsdFileIO::getFileMetadata(filer.get(), psd))
        return false;
    metadata.m_layerCount = psd.m_layerCount;
    metadata.m_groupCount = psd.m_groupCount;
    // The flags are merged, so one already set stays set, while the counts are replaced.
    metadata.m_hasHiddenLayers |= psd.m_hasHiddenLayers;
    metadata.m_hasLockedLayers |= psd.m_hasLockedLayers;
    metadata.m_hasAlphaLockedLayers |= psd.m_hasAlphaLockedLayers;
    metadata.m_blendModeCounts = psd.m_blendModeCounts;
    return true;
}
