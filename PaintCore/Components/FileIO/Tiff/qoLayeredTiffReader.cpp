#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerHierarchy.h"
#include "LayerStack.h"
#include "LayersBlendCache.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffInput.h"
#include "qoLayeredTiffStrips.h"
#include "qoPhotoshopTiffRoute.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// The largest side and pixel count a directory may have before anything is
// allocated for it.
constexpr long long kMaxSide = 30000;
constexpr long long kMaxPixels = 67108864;
// Layer positions beyond this are refused as nonsense.
constexpr double kMaxPosition = 1e6;

bool sizeAllowed(uint32_t width, uint32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           (long long)width * height <= kMaxPixels;
}

int position(TIFF* file, uint32_t tag)
{
    float value = 0;
    if (TIFFGetField(file, tag, &value) != 1 || !std::isfinite(value) || std::fabs(value) > kMaxPosition)
        return 0;
    return static_cast<int>(value);
}

void swapRedBlue(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[4 * i], pixels[4 * i + 2]);
}

const char kDamaged[] = "the file is damaged: its layers cannot be read";
const char kVersionRefusal[] =
    "the file cannot be read: it names a version of the layered format that this program does not read";

// Why a file of a version this program reads is still not read: its
// composite's strips are not those its version writes.
std::string compositeRefusal(int version, uint32_t height, uint32_t rowsPerStrip)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "the file cannot be read: its composite of %u rows lies in %s %u rows%s, which this program does "
                  "not read in a file of version V%d.%d",
                  unsigned(height), rowsPerStrip < height ? "strips of" : "one strip declared",
                  unsigned(rowsPerStrip), rowsPerStrip < height ? "" : " long", version / 10, version % 10);
    return text;
}

// What the reader takes from a stack line.
struct StackLine
{
    int layerCount = 0, currentLayer = 0, firstLayer = 0;
    unsigned int background = 0xFFFFFFFFu;
    bool backgroundShown = true;

    bool operator==(const StackLine& o) const
    {
        return layerCount == o.layerCount && currentLayer == o.currentLayer && firstLayer == o.firstLayer &&
               background == o.background && backgroundShown == o.backgroundShown;
    }
};

StackLine stackLineOf(const char* text, int version)
{
    StackLine line;
    qoLayeredTiffIO::deserializeStackProperties(text, version, line.layerCount, line.currentLayer, line.background,
                                                line.firstLayer, line.backgroundShown);
    return line;
}

// Why the stack line of a file of ours that names layered records leads to
// no layers, or to other layers than were written; empty when it leads to
// its layers.  The writer puts the same line in ZeltoLayerMetadata and
// HostComputer, so a copy that says otherwise shows that one of them changed;
// hostCopy is null when HostComputer does not read as a stack line.  Layers
// start at sub-directory 1 only behind a thumbnail, which only a canvas above
// kThumbnailMinPixels has.
std::string stackLineDamage(const char* line, const char* metadataCopy, const char* hostCopy, int version,
                            size_t subDirectories, uint32_t width, uint32_t height)
{
    if (metadataCopy && *metadataCopy && hostCopy && *hostCopy &&
        !(stackLineOf(metadataCopy, version) == stackLineOf(hostCopy, version)))
        return "its stack line and the copy of it in HostComputer disagree";
    if (!line)
        return "it has layer records but no stack line";
    const StackLine stack = stackLineOf(line, version);
    char text[256];
    if (stack.layerCount < 1) {
        std::snprintf(text, sizeof text, "its stack line counts %d layers", stack.layerCount);
    } else if (subDirectories == 0) {
        std::snprintf(text, sizeof text, "its stack line counts %d layer%s, and it has no layer directories",
                      stack.layerCount, stack.layerCount == 1 ? "" : "s");
    } else if (stack.firstLayer < 0 || size_t(stack.firstLayer) >= subDirectories) {
        std::snprintf(text, sizeof text, "its stack line starts its layers at sub-directory %d, past the %zu it has",
                      stack.firstLayer, subDirectories);
    } else if (stack.firstLayer == 1 && (long long)width * height <= qoLayeredTiffIO::kThumbnailMinPixels) {
        std::snprintf(text, sizeof text,
                      "its stack line starts its layers after a thumbnail, which a canvas of %u x %u pixels does "
                      "not have",
                      unsigned(width), unsigned(height));
    } else {
        return {};
    }
    return text;
}

std::string layerRecords(int records)
{
    return std::to_string(records) +
           (records == 1 ? " sub-directory carries a layer record" : " sub-directories carry layer records");
}

bool blendModeKnown(int mode) { return (mode >= 0 && mode <= 23) || mode == kPSDBlendPassThrough; }

// Layer pixels must be four contiguous 8-bit samples, or strips would not
// fit the buffer they are read into.
bool layerLayoutSupported(TIFF* file)
{
    uint16_t samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file, TIFFTAG_PLANARCONFIG, &planar);
    return samples == 4 && bits == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(file);
}

} // namespace

void qoLayeredTiffIO::readDocumentMetadata(tiff* file, qoFileMetadata& metadata)
{
    float x = 100, y = 100;
    uint16_t unit = RESUNIT_INCH;
    metadata.m_xResolution = TIFFGetField(file, TIFFTAG_XRESOLUTION, &x) == 1 && std::isfinite(x) ? x : 100;
    metadata.m_yResolution = TIFFGetField(file, TIFFTAG_YRESOLUTION, &y) == 1 && std::isfinite(y) ? y : 100;
    metadata.m_resolutionUnit = TIFFGetField(file, TIFFTAG_RESOLUTIONUNIT, &unit) == 1 ? unit : 2;
    const struct
    {
        uint32_t tag;
        std::string qoFileMetadata::*field;
    } texts[] = {{TIFFTAG_ARTIST, &qoFileMetadata::m_artist},
                 {TIFFTAG_IMAGEDESCRIPTION, &qoFileMetadata::m_imageDescription},
                 {TIFFTAG_DATETIME, &qoFileMetadata::m_dateTime},
                 {TIFFTAG_COPYRIGHT, &qoFileMetadata::m_copyright},
                 {TIFFTAG_MAKE, &qoFileMetadata::m_make},
                 {TIFFTAG_MODEL, &qoFileMetadata::m_model},
                 {TIFFTAG_DOCUMENTNAME, &qoFileMetadata::m_documentName},
                 {TIFFTAG_PAGENAME, &qoFileMetadata::m_pageName}};
    for (const auto& text : texts) {
        if (const char* value = textTag(file, text.tag))
            metadata.*text.field = value;
    }
    uint16_t page = 0, pages = 0;
    if (TIFFGetField(file, TIFFTAG_PAGENUMBER, &page, &pages) == 1) {
        metadata.m_pageNumber[0] = page;
        metadata.m_pageNumber[1] = pages;
    }
    float px = 0, py = 0;
    if (TIFFGetField(file, TIFFTAG_XPOSITION, &px) == 1 && std::isfinite(px))
        metadata.m_xPosition = px;
    if (TIFFGetField(file, TIFFTAG_YPOSITION, &py) == 1 && std::isfinite(py))
        metadata.m_yPosition = py;
}

const char* qoLayeredTiffIO::textTag(tiff* file, unsigned int tag)
{
    const char* text = nullptr;
    return TIFFGetField(file, tag, &text) == 1 ? text : nullptr;
}

const char* qoLayeredTiffIO::lineTag(tiff* file, unsigned int tag, unsigned int fallback)
{
    const char* text = textTag(file, tag);
    return text && *text ? text : textTag(file, fallback);
}

void qoLayeredTiffIO::tryToUngroup(void* handle, int stack, int depth, int& layerCount)
{
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    LayerGroup* group = layers ? LayerGroup::As_LayerGroup(layers->GetLayerFromHandle(handle)) : nullptr;
    if (!group)
        return;
    for (int at = 1; at <= group->GetChildCount(false);) {
        Layer* child = group->GetChildAt(at, false);
        if (!child || !child->IsGroup()) {
            ++at;
            continue;
        }
        if (depth >= MAX_LAYER_GROUP_DEPTH) {
            qo::vector<void*> groups;
            groups.append(child->GetHandle());
            if (LayerHierarchy::UngroupLayers(groups, stack, false))
                --layerCount;
            continue;
        }
        tryToUngroup(child->GetHandle(), stack, depth + 1, layerCount);
        ++at;
    }
}

void qoLayeredTiffIO::tryToUngroupTooDeepLayerGroups(int stack, int& layerCount)
{
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    if (!layers)
        return;
    for (int i = 1; i <= layers->GetLayerCount(false); ++i) {
        Layer* layer = layers->GetLayerFromIndex(i, false);
        if (layer && layer->IsGroup())
            tryToUngroup(layer->GetHandle(), stack, 1, layerCount);
    }
}

// The writer writes a directory for every layer it counts, each auxiliary
// image in the directory after its layer, and no other layer directory.
// Other writers' files may count more layers than they hold, and open with
// those there are: this is asked of files of this program only.
std::string qoLayeredTiffIO::layerDirectoryDamage(tiff* file, const std::vector<uint64_t>& subIFDs, int firstLayer,
                                                  int layerCount, int version)
{
    // Layers there are directories for, directories with a layer line, and
    // the first layer whose auxiliary image has no directory.
    int reached = 0, records = 0, auxMissing = 0;
    constexpr size_t kNone = ~size_t(0);
    // The directories of the next layer and of the auxiliary image that the
    // layer before names.
    size_t next = size_t(firstLayer), aux = kNone;
    for (size_t sub = next; sub < subIFDs.size(); ++sub) {
        // A directory that does not read is left to the read of the layers.
        const char* line =
            TIFFSetSubDirectory(file, subIFDs[sub]) == 1 ? lineTag(file, kTagLayerMetadata, TIFFTAG_MODEL) : nullptr;
        if (line)
            ++records;
        // A layer where the auxiliary image should be is the next layer.
        if (sub == aux && line) {
            auxMissing = auxMissing > 0 ? auxMissing : reached;
            next = sub;
        }
        if (sub != next || reached == layerCount)
            continue;
        ++reached;
        float opacity = 1;
        unsigned int fill = 0, flags = 0, channelLock = 0;
        bool visible = true, locked = false, hasAux = false, isGroup = false, collapsed = false;
        int blendMode = 0, parent = 0;
        // A line that does not read is refused with the layer's number later.
        deserializeLayerProperties(line, opacity, fill, visible, locked, hasAux, flags, blendMode, isGroup, collapsed,
                                   channelLock, parent, version);
        next = sub + (hasAux ? 2 : 1);
        aux = hasAux ? sub + 1 : kNone;
        if (hasAux && aux == subIFDs.size() && auxMissing == 0)
            auxMissing = reached;
    }
    char text[256];
    if (reached < layerCount || records > layerCount) {
        std::snprintf(text, sizeof text, "its stack line counts %d layer%s, and %s", layerCount,
                      layerCount == 1 ? "" : "s", layerRecords(records).c_str());
    } else if (auxMissing > 0) {
        std::snprintf(text, sizeof text, "its layer %d names an auxiliary image that no sub-directory holds",
                      auxMissing);
    } else {
        return {};
    }
    return text;
}

bool qoLayeredTiffIO::open(qoFileIOContext& context, const char* path)
{
    context.m_photoshopTiff = false;
    context.m_refusal.clear();
    const int remembered = PaintCore.GetCurrentLayerStack();
    const std::string name = path ? std::string(path) : qoOS::toUTF8(context.m_filename.path);
    qoLayeredTiffInput input(name.c_str());
    TIFF* file = input.get();
    if (!file)
        return false;
    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    bool cancelled = false;
    // Whether the target stack's layers may have changed, and whether the
    // file was taken for a layered one.
    bool touched = false, layered = false;

    // Ends a read that went wrong.  A stack whose layers were replaced holds
    // one empty layer; one refused before that keeps its own.  A layered file
    // that does not read is refused, so that no other reader takes its
    // composite for the picture; why is the refusal's reason, and one whose
    // layers stopped reading part-way is damaged.
    const auto fail = [&](const std::string& why = std::string()) {
        PaintCore.SetCurrentLayerStack(remembered);
        input.close();
        if (context.m_layerStack != -1) {
            LayerStack* layers = touched ? PaintCore.GetLayerStack(context.m_layerStack) : nullptr;
            if (layers) {
                layers->DeleteAllLayers();
                layers->AddLayer(nullptr, nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                                 nullptr, true);
            }
            context.m_layersLoaded = false;
        }
        context.m_refusal = !layered || cancelled ? std::string() : why.empty() ? std::string(kDamaged) : why;
        return cancelled;
    };

    uint32_t width = 0, height = 0;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(file, TIFFTAG_COMPRESSION, &compression);
    if (width == 0 || height == 0 || compression == COMPRESSION_JPEG || !sizeAllowed(width, height))
        return fail();
    if (context.m_metadata) {
        context.m_metadata->FreeData();
        *context.m_metadata = qoFileMetadata();
        readDocumentMetadata(file, *context.m_metadata);
    }

    // A file whose directory names layered records is never opened as a
    // flat picture: when its layers cannot be read it is refused, saying why.
    const auto refused = [&](const std::string& why) {
        input.messages().add(name.c_str(), why.c_str(), true);
        layered = true;
        return fail(why);
    };
    const auto damaged = [&]() { return refused(kDamaged); };
    // Whether the file is layered is told by its layered records, not by the
    // Software text alone (one changed bit of it made a layered file flat):
    // our stack records in the first directory, or PSD layer data of a kind
    // the route reads.  Records that do not read are damage; a file of ours
    // whose version, or whose composite for its version, this program does
    // not read is refused for that.
    const char* software = textTag(file, TIFFTAG_SOFTWARE);
    int version = 0;
    const bool versionRead = parseVersion(software, version);
    uint32_t compositeRows = 0;
    TIFFGetFieldDefaulted(file, TIFFTAG_ROWSPERSTRIP, &compositeRows);
    const bool ours = versionRead && compositeStripsFit(version, int(height), compositeRows);
    const bool ourRecords = input.directoryNames(kTagLayerMetadata) || input.directoryNames(kTagAppInfo);
    if (!ours && ourRecords) {
        if (versionRead)
            return refused(compositeRefusal(version, height, compositeRows));
        return refused(namesFormat(software) ? kVersionRefusal : kDamaged);
    }
    uint32_t psdLength = 0;
    const unsigned char* psdData = nullptr;
    if (!ours && photoshopTiffRoute() && input.directoryNames(TIFFTAG_IMAGESOURCEDATA)) {
        if (TIFFGetField(file, TIFFTAG_IMAGESOURCEDATA, &psdLength, &psdData) != 1)
            return damaged();
        touched = true;
        const qoPhotoshopTiffRoute::Opened opened = photoshopTiffRoute()->openPhotoshopTiff(file, context);
        if (progress && progress->cancelled()) {
            cancelled = true;
            return fail();
        }
        if (opened == qoPhotoshopTiffRoute::Opened::kDamaged ||
            (opened == qoPhotoshopTiffRoute::Opened::kLayers && !context.m_image))
            return damaged();
        if (opened == qoPhotoshopTiffRoute::Opened::kLayers) {
            context.m_size = ilSize(context.m_image->getWidth(), context.m_image->getHeight(), 1, 4);
            context.m_photoshopTiff = true;
            PaintCore.SetCurrentLayerStack(remembered);
            return true;
        }
    }

    StackLine stackLine;
    std::vector<toff_t> subIFDs;
    if (ours) {
        // HostComputer is taken for the line's copy only when it reads as a
        // stack line: a metadata tool may have put a machine's name there.
        const char* metadataLine = textTag(file, kTagLayerMetadata);
        const char* host = textTag(file, TIFFTAG_HOSTCOMPUTER);
        const char* hostLine = isStackLine(host, version) ? host : nullptr;
        const char* line = metadataLine && *metadataLine ? metadataLine : hostLine;
        if (line)
            stackLine = stackLineOf(line, version);
        uint16_t count = 0;
        toff_t* offsets = nullptr;
        if (stackLine.layerCount >= 1 && TIFFGetField(file, TIFFTAG_SUBIFD, &count, &offsets) == 1 && offsets)
            subIFDs.assign(offsets, offsets + count);
        if (const char* perspective = textTag(file, kTagPerspectivePoints))
            context.SetPerspectiveData(perspective);
        // Without any layered record a file of ours is a flat picture.
        if (ourRecords || input.directoryNames(TIFFTAG_SUBIFD)) {
            std::string why = stackLineDamage(line, metadataLine, hostLine, version, subIFDs.size(), width, height);
            // The layer directories of a file this program wrote are counted
            // before any layer goes; the composite's directory is read again
            // after.
            if (why.empty() && isOwnAppInfo(textTag(file, kTagAppInfo))) {
                why = layerDirectoryDamage(file, subIFDs, stackLine.firstLayer, stackLine.layerCount, version);
                if (TIFFSetDirectory(file, 0) != 1)
                    return damaged();
            }
            if (!why.empty())
                return refused(std::string(kDamaged) + "; " + why);
        }
    }
    const int layerCount = stackLine.layerCount;

    LayerStack* layers = PaintCore.GetLayerStack(context.m_layerStack);
    if (ours && layerCount >= 1 && !subIFDs.empty() && context.m_layerStack != -1 && layers) {
        const int stack = context.m_layerStack;
        touched = layered = true;
        layers->DeleteAllLayers();
        // The composites kept of the layers just deleted could never be used
        // again; they would hold their pages for as long as the stack lives.
        layers->GetBlendCache().Clear();
        const char* stackMetadata = textTag(file, kTagXMLMetadata);
        layers->SetLayerStackMetadata(stackMetadata);
        const float step = context.m_layerProgressStep > 0 ? context.m_layerProgressStep : 0.98f / layerCount;
        if (progress && !progress->started())
            progress->start(qoUtil::AsyncTaskProgress::TaskInfo(int(width), int(height), layerCount));
        qo::vector<void*> handles;
        std::vector<int> parents;
        std::vector<bool> groups;
        int read = 0;
        qoLayeredTiffStripReader strips(file);
        const auto refuseLayer = [&](const char* what) {
            char message[64];
            std::snprintf(message, sizeof message, "layer %d %s", read + 1, what);
            input.messages().add(name.c_str(), message, true);
            return fail(std::string(kDamaged) + "; " + message);
        };
        for (size_t sub = size_t(stackLine.firstLayer); read < layerCount && sub < subIFDs.size(); ++sub) {
            const float base = progress ? progress->get() : 0;
            if (TIFFSetSubDirectory(file, subIFDs[sub]) != 1)
                return fail();
            const char* line = lineTag(file, kTagLayerMetadata, TIFFTAG_MODEL);
            const char* additional = textTag(file, kTagLayerAdditionalData);
            // Every layer directory of this format carries its line; one
            // missing lies past a cut (libtiff drops a value it cannot read
            // whole), and so does an additional line that the directory names
            // but that did not read.  The layer would open as something it
            // was not.
            if (!line || (!additional && input.directoryNames(kTagLayerAdditionalData)))
                return refuseLayer("has lost its properties");
            const int x = position(file, TIFFTAG_XPOSITION);
            const int y = position(file, TIFFTAG_YPOSITION);
            uint32_t layerWidth = 0, layerHeight = 0, rowsPerStrip = 0;
            TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &layerWidth);
            TIFFGetField(file, TIFFTAG_IMAGELENGTH, &layerHeight);
            TIFFGetFieldDefaulted(file, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
            if (!sizeAllowed(layerWidth, layerHeight) || !layerLayoutSupported(file))
                return fail();
            qoString::IString layerName = GetUnicodeLayerNameField(file);
            if (layerName.length() == 0) {
                if (const char* page = textTag(file, TIFFTAG_PAGENAME))
                    layerName = qoString::IString(page, qoString::UTF8);
            }
            float opacity = 1;
            unsigned int fill = 0, flags = 0, channelLock = 0, colourLabel = 0;
            bool visible = true, locked = false, hasAux = false, isGroup = false, collapsed = false;
            int blendMode = 0, parent = 0;
            if (!deserializeLayerProperties(line, opacity, fill, visible, locked, hasAux, flags, blendMode, isGroup,
                                            collapsed, channelLock, parent, version) ||
                !deserializeAdditionalLayerProperties(additional, colourLabel, version))
                return refuseLayer("has damaged properties");
            if (!blendModeKnown(blendMode))
                blendMode = 0;
            if (colourLabel > kMaxLayerColorLabel)
                colourLabel = 0;
            if (!std::isfinite(opacity))
                opacity = 1;
            opacity = std::min(1.0f, std::max(0.0f, opacity));

            qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4, &fill)));
            rowsPerStrip = std::min(std::max(rowsPerStrip, 1u), layerHeight);
            if (!strips.read(image.get(), x, y, int(layerWidth), int(layerHeight), int(rowsPerStrip), progress, base,
                             step, cancelled) ||
                cancelled)
                return fail();

            context.m_layersLoaded = true;
            Layer* layer = nullptr;
            if (isGroup) {
                layer = layers->GetLayerFromHandle(layers->AddLayerGroup(layerName, nullptr, -2, true));
                if (LayerGroup* group = LayerGroup::As_LayerGroup(layer))
                    group->SetCollapsed(collapsed);
            } else {
                layers->AddLayer(new Layer(image.get(), nullptr, false, false, LayerFlag::kNewLayer, 0, 0), -2, false,
                                 nullptr, true);
                layer = layers->GetCurrentLayerObject();
            }
            if (!layer)
                return fail();
            handles.append(layer->GetHandle());
            parents.push_back(parent);
            groups.push_back(isGroup);
            if (!visible)
                layer->SetActive(false, kLayerActiveUser);
            if (locked)
                layer->SetLocked(true, true);
            if (opacity < 1)
                layer->SetOpacity(opacity);
            layer->SetLayerName(layerName);
            layer->SetLayerColorLabel(colourLabel);
            layer->SetChannelLock(channelLock);
            layer->SetMetadata(textTag(file, kTagXMLMetadata));
            layer->SetLayerFlags(flags == 0 ? 1 : flags);
            layer->SetLayerBlendMode(PSDBlendMode(blendMode));

            std::uint32_t recordLength = 0;
            const unsigned char* record = nullptr;
            if ((flags & LayerFlag::kText) &&
                TIFFGetField(file, kTagBinaryMetadata, &recordLength, &record) == 1 && record) {
                int xShift = 0, yShift = 0;
                unsigned short recordVersion = 0;
                qo::Reference<LayerTextObj> text(
                    deserializeLayerTextObject(record, recordLength, xShift, yShift, recordVersion));
                if (text) {
                    if (recordVersion > 1)
                        layer->SetOffset(float(xShift), float(yShift));
                    layer->SetTextObject(text.get());
                } else {
                    std::printf("ERROR loading text object from Tiff file!");
                }
            }

            if (hasAux && sub + 1 < subIFDs.size()) {
                ++sub;
                if (TIFFSetSubDirectory(file, subIFDs[sub]) != 1)
                    return fail();
                uint32_t auxWidth = 0, auxHeight = 0;
                TIFFGetField(file, TIFFTAG_IMAGEWIDTH, &auxWidth);
                TIFFGetField(file, TIFFTAG_IMAGELENGTH, &auxHeight);
                if (!sizeAllowed(auxWidth, auxHeight))
                    return fail();
                qo::Reference<ilVQMemoryImg> aux(
                    new ilVQMemoryImg(ilSize(int(auxWidth), int(auxHeight), 1, 4), ilUChar, ilInterleaved));
                if (TIFFReadRGBAImage(file, auxWidth, auxHeight, reinterpret_cast<uint32_t*>(aux->getData()), 1) != 1)
                    return fail();
                swapRedBlue(aux->getData(), size_t(auxWidth) * auxHeight);
                layer->SetAuxImage(aux.get());
            }
            ++read;
            if (progress) {
                if (progress->cancelled()) {
                    cancelled = true;
                    return fail();
                }
                progress->set(base + step);
            }
        }
        input.close();
        PaintColor colour;
        colour.SetABGR(stackLine.background);
        layers->SetBackgroundColor(colour, stackLine.backgroundShown, false);
        // A parent must be a group that comes later in the file, so that no
        // list of parents can make a cycle.
        qo::vector<int> accepted;
        for (size_t i = 0; i < parents.size(); ++i) {
            const int p = parents[i];
            accepted.append(p > int(i) + 1 && p <= int(parents.size()) && groups[size_t(p - 1)] ? p : 0);
        }
        LayerHierarchy::BuildLayerHierarchy(handles, accepted, stack);
        int count = layers->GetLayerCount(true);
        tryToUngroupTooDeepLayerGroups(stack, count);
        layers->SetCurrentLayer(std::min(layers->GetLayerCount(true), stackLine.currentLayer), false, false, true);
        if (progress && context.m_layerProgressStep > 0)
            progress->set(1);
        context.m_image = new ilVQMemoryImg(nullptr, ilSize(int(width), int(height), 1, 4), ilUChar, ilInterleaved);
    } else {
        qo::Reference<ilVQMemoryImg> flat(
            new ilVQMemoryImg(ilSize(int(width), int(height), 1, 4), ilUChar, ilInterleaved));
        char message[1024] = {};
        if (!TIFFRGBAImageOK(file, message)) {
            // A layout the RGBA reader cannot convert (16-bit CMYK, say): its
            // reason is the job's error.
            input.messages().add(name.c_str(), message, true);
            return fail();
        }
        if (TIFFReadRGBAImageOriented(file, width, height, reinterpret_cast<uint32_t*>(flat->getData()),
                                      ORIENTATION_BOTLEFT, 1) != 1)
            return fail();
        input.close();
        context.m_image = flat;
        context.m_layersLoaded = false;
    }
    PaintCore.SetCurrentLayerStack(remembered);
    if (progress && !progress->cancelled())
        progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
    context.m_size = ilSize(int(width), int(height), 1, 4);
    return true;
}
