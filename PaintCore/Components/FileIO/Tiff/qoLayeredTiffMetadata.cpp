/*
 * Summarises a TIFF from its tags, for callers that need its size and layer statistics but not its
 * layers. The first directory gives the size and document fields, and its Software text and strip
 * layout decide whether the file counts as this program's layered format. If not, the Photoshop
 * route may fill in the summary; if so, the layer lines of the sub-directories are tallied.
 */
#include <tiffio.h>

#include "LayerTypes.h"
#include "PSDBlendMode.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffInput.h"
#include "qoPathText.h"
#include "qoPhotoshopTiffRoute.h"

bool qoLayeredTiffIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    // The temporary UTF-8 string lives until the call returns, so the pointer stays valid
    // throughout.
    return getFileMetadataImp(qoOS::toUTF8(context.m_filename.path).c_str(), metadata);
}

bool qoLayeredTiffIO::getFileMetadataImp(const void* path, qoFileMetadata& metadata) const
{
    qoLayeredTiffInput input(static_cast<const char*>(path));
    TIFF* file = input.get();
    if (!file)
        return false;
    // Cleared only once the file has opened: a failed open leaves the caller's metadata as it was.
    metadata.FreeData();
    metadata = qoFileMetadata();
    uint32_t width = 0, height = 0;
    TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height);
    metadata.m_width = int(width);
    metadata.m_height = int(height);
    readDocumentMetadata(file, metadata);

    int version = 1;
    bool ours = parseVersion(textTag(file, TIFFTAG_SOFTWARE), version);
    uint32_t compositeRows = 0;
    TIFFGetFieldDefaulted(file, TIFFTAG_ROWSPERSTRIP, &compositeRows);
    // A readable version is not enough: a composite whose strips do not fit that version sends the
    // file down the branch for other TIFFs.
    if (ours && !compositeStripsFit(version, int(height), compositeRows))
        ours = false;
    if (!ours) {
        // PSD data inside a TIFF is summarised by the PSD formats; any other
        // TIFF is one layer.
        qoPhotoshopTiffRoute* route = photoshopTiffRoute();
        if (!route || !route->getFileMetadata(file, metadata))
            metadata.m_layerCount = 1;
        return true;
    }
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(file, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_JPEG)
        return false;
    qoFileAppInfo appInfo;
    if (parseAppInfo(textTag(file, kTagAppInfo), appInfo))
        metadata.m_appInfo = appInfo;
    metadata.m_isLayeredTiff = true;
    metadata.m_formatVersion = version;

    const char* line = lineTag(file, kTagLayerMetadata, TIFFTAG_HOSTCOMPUTER);
    // Without a stack line the file still counts as layered, but no layers are tallied.
    if (!line)
        return true;
    int layerCount = 0, currentLayer = 0, firstLayer = 0;
    deserializeStackProperties(line, version, layerCount, currentLayer, metadata.m_backgroundColor, firstLayer,
                               metadata.m_backgroundShown);
    metadata.m_layerCount = layerCount;
    uint16_t count = 0;
    toff_t* offsets = nullptr;
    if (layerCount <= 0 || TIFFGetField(file, TIFFTAG_SUBIFD, &count, &offsets) != 1 || !offsets || count == 0)
        return true;
    // The offsets belong to libtiff and go when another directory is loaded, so they are copied
    // before the loop changes directory.
    const std::vector<toff_t> subIFDs(offsets, offsets + count);
    int textLayers = 0, groups = 0;
    // The first layer may lie behind a thumbnail; a negative start is taken as 0.
    size_t sub = size_t(firstLayer < 0 ? 0 : firstLayer);
    for (int i = 0; i < layerCount && sub < subIFDs.size(); ++i) {
        if (TIFFSetSubDirectory(file, subIFDs[sub]) != 1)
            return false;
        float opacity = 1;
        unsigned int fill = 0, flags = 0, channelLock = 0;
        bool visible = true, locked = false, hasAux = false, isGroup = false, collapsed = false;
        int blendMode = 0, parent = 0;
        // A layer without a line, or whose line does not read, is counted
        // as nothing rather than as the defaults of a layer.
        const char* layerLine = lineTag(file, kTagLayerMetadata, TIFFTAG_MODEL);
        if (!layerLine || !deserializeLayerProperties(layerLine, opacity, fill, visible, locked, hasAux, flags,
                                                      blendMode, isGroup, collapsed, channelLock, parent, version)) {
            // Without a readable line nothing tells of an auxiliary image, so the walk moves on by
            // one directory, and this still uses up one of layerCount.
            ++sub;
            continue;
        }
        // An unknown mode is counted as mode 0, as open() loads it, so a stray number from the
        // file never selects a counter.
        if (!((blendMode >= 0 && blendMode <= 23) || blendMode == kPSDBlendPassThrough))
            blendMode = 0;
        ++metadata.m_blendModeCounts[blendMode];
        metadata.m_hasLockedLayers |= locked;
        metadata.m_hasAlphaLockedLayers |= channelLock != 0;
        metadata.m_hasHiddenLayers |= !visible;
        textLayers += (flags & LayerFlag::kText) ? 1 : 0;
        groups += isGroup ? 1 : 0;
        // An auxiliary image takes the directory after its layer: a layer at 1 that has one puts
        // the next layer at 3.
        sub += hasAux ? 2 : 1;
    }
    metadata.m_textLayerCount = textLayers;
    metadata.m_groupCount = groups;
    return true;
}
