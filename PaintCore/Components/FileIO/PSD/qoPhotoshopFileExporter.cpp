/*
 * Writes a layer stack and its flattened image as an 8-bit RGB PSD. preWrite collects the layers,
 * fills the file's metadata and allocates the buffers; the sections then follow in file order, and
 * postWrite releases the buffers. Lengths unknown in advance are written as placeholders and
 * patched by seeking back, after which the position must return to the end. Channel sizes are
 * gathered in m_channelTable while the planes are written and patched last. Single write results
 * are mostly ignored because the file remembers a failure.
 */
#include "qoPhotoshopFileExporter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "AnimFrames.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "PSDFile.h"
#include "PSDPackBits.h"
#include "PaintManager.h"
#include "ilVQMemoryImg.h"
#include "qoAtomicOutputFile.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

using namespace brvk::libPSD;

namespace {

// Has to begin with the name that IsWrittenByUs compares, or files saved here would not be
// recognised as our own.
const char kWriter[] = "Brenvik Inkmoor Zarin 7.0";
const char kReader[] = "Brenvik Inkmoor Zarin";

// The PSD key of a layer blend mode; modes PSD has no key for are "norm".
std::uint32_t keyOfOurMode(::PSDBlendMode mode)
{
    switch (mode) {
    case kPSDBlendMultiply: return FourCC("mul ");
    case kPSDBlendAdd: return FourCC("lddg");
    case kPSDBlendScreen: return FourCC("scrn");
    case kPSDBlendOverlay: return FourCC("over");
    case kPSDBlendLighten: return FourCC("lite");
    case kPSDBlendDarken: return FourCC("dark");
    case kPSDBlendExclusion: return FourCC("smud");
    case kPSDBlendColor: return FourCC("colr");
    case kPSDBlendHue: return FourCC("hue ");
    case kPSDBlendSaturation: return FourCC("sat ");
    case kPSDBlendLuminosity: return FourCC("lum ");
    case kPSDBlendDifference: return FourCC("diff");
    case kPSDBlendColorBurn: return FourCC("idiv");
    case kPSDBlendLinearBurn: return FourCC("lbrn");
    case kPSDBlendHardLight: return FourCC("hLit");
    case kPSDBlendSoftLight: return FourCC("sLit");
    case kPSDBlendVividLight: return FourCC("vLit");
    case kPSDBlendLinearLight: return FourCC("lLit");
    case kPSDBlendPinLight: return FourCC("pLit");
    case kPSDBlendHardMix: return FourCC("hMix");
    case kPSDBlendColorDodge: return FourCC("div ");
    // Pass-through also ends here; WriteLayerRecord stores it in the folder's section block.
    default: return FourCC("norm");
    }
}

} // namespace

qoPhotoshopFileExporter::qoPhotoshopFileExporter(PSDFile* file, int stack) : m_stack(stack), m_file(file) {}

qoPhotoshopFileExporter::~qoPhotoshopFileExporter() = default;

bool qoPhotoshopFileExporter::cancelled(qoUtil::AsyncTaskProgress* progress) const
{
    return progress && progress->cancelled();
}

bool qoPhotoshopFileExporter::savePSDImg(qoFileIOContext& context)
{
    return savePSDImgUTF8(context, qoOS::toUTF8(context.m_filename.path).c_str());
}

bool qoPhotoshopFileExporter::savePSDImgUTF8(qoFileIOContext& context, const char* path)
{
    qoAtomicOutputFile output{qoOS::Filename(qoOS::fromUTF8(path))};
    if (!output.open()) {
        std::printf("Error opening PSD filename: %s\n", path);
        return false;
    }
    // The stream stays with the atomic output, so the PSDFile is told not to close it.
    PSDFile* file = new PSDFile(output.stream(), false);
    m_file.reset(file);
    const bool written = savePSDImg(file, context);
    // Read before the reset below, after which the file object is no longer available.
    const bool failed = !written || file->writeFailed();
    m_file.reset();
    // Cancelling discards the output yet returns true when no write failed, so true does not prove
    // that a file was written.
    if (failed || (context.m_progress && context.m_progress->cancelled())) {
        output.discard();
        return !failed;
    }
    return output.commit();
}

bool qoPhotoshopFileExporter::savePSDImg(PSDFile* file, qoFileIOContext& context)
{
    // savePSDImgUTF8 has already stored this pointer; resetting a smart pointer to the object it
    // holds could destroy the file in use.
    if (m_file.get() != file)
        m_file.reset(file);
    if (!preWrite(context))
        return false;
    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    const float layers = float(m_layers.size());
    // A step of zero would leave no progress to share out, so the span falls back to 1.
    float span = layers * context.m_layerProgressStep;
    if (span < 1e-6f)
        span = 1;
    const float base = progress ? progress->get() : 0;
    if (progress && !progress->started())
        progress->start(qoUtil::AsyncTaskProgress::TaskInfo(m_width, m_height, int(m_layers.size()) + 1));

    // The 26-byte header: signature, version, reserved bytes, channel count, height before width,
    // depth and colour mode. The 3 channels must agree with the planes WriteImageData writes.
    file->writeUInt32(FourCC("8BPS"));
    file->writeShort(std::uint16_t(1));
    const std::uint8_t reserved[6] = {};
    file->writeChars(reserved, 6);
    file->writeShort(std::uint16_t(3));
    file->writeUInt32(std::uint32_t(m_height));
    file->writeUInt32(std::uint32_t(m_width));
    file->writeShort(std::uint16_t(8));
    file->writeShort(std::uint16_t(3));
    if (progress)
        progress->set(base + 0.05f * span);
    // The colour-mode section is empty, so its length is all there is of it.
    file->writeUInt32(0);
    WriteImageResources();
    // The composite counts as one more layer: with 3 layers, they get 0.675 of the span and the
    // composite 0.225.
    const float layerShare = 0.9f * layers / (layers + 1);
    if (!cancelled(progress)) {
        WriteLayerInformation(span * layerShare, progress);
        if (progress)
            progress->set(base + (0.05f + layerShare) * span);
    }
    if (!cancelled(progress)) {
        WriteImageData(context.m_image.get(), span * 0.9f / (layers + 1), progress);
        if (progress)
            progress->set(base + 0.95f * span);
    }
    // Needs the sizes that WriteLayerData has stored. A cancelled job skips this and keeps the
    // provisional sizes, so its output must not be kept.
    if (!cancelled(progress)) {
        BackPatchChannelSizes(progress);
        if (progress) {
            progress->set(span);
            progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
        }
    }
    postWrite();
    return !file->writeFailed();
}

// Settles all that the section writers rely on: a non-empty layer list, a valid stack, a canvas of
// at least 1 x 1 and allocated buffers. False means nothing has been written yet.
bool qoPhotoshopFileExporter::preWrite(qoFileIOContext& context)
{
    if (!context.m_image || !m_file)
        return false;
    context.collectLayers(m_layers);
    if (m_layers.empty())
        return false;
    m_stack = context.m_layerStack;
    // A flipbook frame's layers start with the background's, whose stack
    // stands in when the job names none.
    if (context.m_export && context.m_animFrames && !PaintCore.GetLayerStack(m_stack))
        m_stack = context.m_animFrames->getBackgroundLayerStackHandle();
    LayerStack* stack = PaintCore.GetLayerStack(m_stack);
    if (m_stack == -1 || !stack)
        return false;
    stack->GetLayerStackOffset(m_stackOffsetX, m_stackOffsetY);
    m_width = context.m_image->getWidth();
    m_height = context.m_image->getHeight();
    if (m_width < 1 || m_height < 1)
        return false;

    PSDFileMeta meta;
    int unit = 1;
    double x = 100, y = 100;
    if (context.m_metadata) {
        m_metadata = *context.m_metadata;
        const qoFileMetadata& m = *context.m_metadata;
        // Metadata units 2 and 3 become record units 1 (per inch) and 2 (per centimetre). Another
        // unit, or a resolution that is not positive, leaves the default of 100 per inch.
        if ((m.m_resolutionUnit == 2 || m.m_resolutionUnit == 3) && m.m_xResolution > 0 && m.m_yResolution > 0) {
            unit = m.m_resolutionUnit == 3 ? 2 : 1;
            x = m.m_xResolution;
            y = m.m_yResolution;
        }
    }
    // Units go first because SetXResolution and SetYResolution scale by the stored unit: 100 per
    // centimetre must be stored as 254 per inch.
    meta.SetXResUnit(unit);
    meta.SetYResUnit(unit);
    meta.SetWidthUnit(unit);
    meta.SetHeightUnit(unit);
    meta.SetXResolution(x);
    meta.SetYResolution(y);
    meta.height = std::uint32_t(m_height);
    meta.width = std::uint32_t(m_width);
    meta.channels = 3;
    meta.depth = 8;
    meta.colorMode = 3;
    meta.layerCount = std::uint32_t(m_layers.size());
    meta.versionInfo.emplace();
    // The composite written after the layers is a real one.
    meta.versionInfo->hasRealMergedData = 1;
    meta.SetWriterAndReader(qoString::IString(kWriter, qoString::UTF8), qoString::IString(kReader, qoString::UTF8));
    // The resource writers read their values from this copy, not from the context.
    m_file->meta() = meta;

    // The layer the document has current, as a position in the list.
    m_currentEntry = -1;
    const int current = stack->GetCurrentLayer();
    void* currentHandle = stack->GetLayerHandle(current, true);
    for (size_t i = 0; i < m_layers.size(); ++i) {
        // Closing markers have no handle and cannot match, so the position found belongs to a real
        // layer or group.
        if (m_layers[i].m_handle && m_layers[i].m_handle == currentHandle && m_layers[i].m_layer) {
            m_currentEntry = int(i);
            break;
        }
    }
    // With no match the position is derived from the stack's own index, held at 0 or above.
    if (m_currentEntry < 0)
        m_currentEntry = std::max(0, current - 1);

    try {
        m_canvas = new ilVQMemoryImg(ilSize(m_width, m_height, 1, 4), ilUChar, ilInterleaved);
        // The layer at list position i uses entry i + 1 here, in the record, data and patch steps
        // alike.
        m_channelTable.assign(m_layers.size() + 1, ChannelEntry());
        m_plane.assign(size_t(m_width) * size_t(m_height), 0);
    } catch (const std::bad_alloc&) {
        std::printf("Error allocating memory 1\n");
        return false;
    }
    if (!m_canvas->getData()) {
        std::printf("Error allocating memory 1\n");
        return false;
    }
    return true;
}

void qoPhotoshopFileExporter::postWrite()
{
    m_canvas = nullptr;
    m_plane.clear();
    // clear alone would keep the plane's memory allocated for as long as the exporter lives.
    m_plane.shrink_to_fit();
    m_channelTable.clear();
    m_layers.clear();
}

// Writes 28 bytes in all: a 12-byte block head and 16 of data. WriteImageResources counts on that
// size.
bool qoPhotoshopFileExporter::WriteResolutionInfo()
{
    PSDFile& f = *m_file;
    const ResolutionInfo r = f.meta().resolution ? *f.meta().resolution : ResolutionInfo();
    f.writeUInt32(FourCC("8BIM"));
    f.writeShort(std::uint16_t(1005));
    f.writeShort(std::uint16_t(0));
    f.writeUInt32(16);
    f.writeUInt32(r.hRes);
    f.writeShort(r.hResUnit);
    f.writeShort(r.widthUnit);
    f.writeUInt32(r.vRes);
    f.writeShort(r.vResUnit);
    return f.writeShort(r.heightUnit);
}

std::uint32_t qoPhotoshopFileExporter::WriteVersionInfo()
{
    PSDFile& f = *m_file;
    const VersionInfo info = f.meta().versionInfo ? *f.meta().versionInfo : VersionInfo();
    f.writeUInt32(FourCC("8BIM"));
    f.writeShort(std::uint16_t(1057));
    // An empty resource name: a zero length byte and one byte of padding.
    f.writeShort(std::uint16_t(0));
    // Names count two bytes per unit, terminator included. With 26 and 22 units the size is 17 +
    // 52 + 44 = 113.
    const std::uint32_t size = 4 + 1 + 4 + 2 * std::uint32_t(info.writer.size()) + 4 +
                               2 * std::uint32_t(info.reader.size()) + 4;
    f.writeUInt32(size);
    f.writeUInt32(info.version);
    f.writeChar(info.hasRealMergedData);
    f.writeUInt32(std::uint32_t(info.writer.size()));
    for (char16_t unit : info.writer)
        f.writeShort(std::uint16_t(unit));
    f.writeUInt32(std::uint32_t(info.reader.size()));
    for (char16_t unit : info.reader)
        f.writeShort(std::uint16_t(unit));
    f.writeUInt32(info.fileVersion);
    // The padding byte is left out of the stored size but included in the returned one: 12 + 113 +
    // 1 = 126.
    if (size % 2)
        f.writeChar(std::uint8_t(0));
    return 12 + size + size % 2;
}

// Takes 14 bytes, a 12-byte head and one short; a change of size must reach the total in
// WriteImageResources.
bool qoPhotoshopFileExporter::WriteLayerState()
{
    PSDFile& f = *m_file;
    f.writeUInt32(FourCC("8BIM"));
    f.writeShort(std::uint16_t(1024));
    f.writeShort(std::uint16_t(0));
    f.writeUInt32(2);
    return f.writeShort(std::uint16_t(std::max(0, m_currentEntry)));
}

bool qoPhotoshopFileExporter::WriteImageResources()
{
    PSDFile& f = *m_file;
    std::int64_t lengthAt = -1;
    // In the TIFF form the section has no length field of its own, so there is nothing to reserve
    // or patch.
    if (!f.isTiff()) {
        lengthAt = f.tell();
        f.writeUInt32(0);
    }
    WriteResolutionInfo();
    const std::uint32_t version = WriteVersionInfo();
    WriteLayerState();
    if (lengthAt >= 0) {
        const std::int64_t end = f.tell();
        f.seekTo(lengthAt, 0);
        // 42 is the 28 bytes of the resolution block plus the 14 of the layer state; the version
        // block varies with its names and reports its own size.
        f.writeUInt32(42 + version);
        f.seekTo(end, 0);
    }
    return !f.writeFailed();
}

bool qoPhotoshopFileExporter::WriteLayerInformation(float progressSpan, qoUtil::AsyncTaskProgress* progress)
{
    PSDFile& f = *m_file;
    std::int64_t sectionAt = -1;
    if (!f.isTiff()) {
        sectionAt = f.tell();
        f.writeUInt32(0);
    }
    const std::int64_t infoAt = f.tell();
    f.writeUInt32(0);
    const std::int64_t countAt = f.tell();
    f.writeShort(std::uint16_t(m_layers.size()));
    // All records come before the first plane, in the same order as the planes, since a reader
    // finds channel data by adding up the recorded sizes.
    for (size_t i = 0; i < m_layers.size(); ++i)
        WriteLayerRecord(int(i), m_layers[i]);
    const float perLayer = m_layers.empty() ? 0 : progressSpan / float(m_layers.size());
    for (size_t i = 0; i < m_layers.size() && !cancelled(progress); ++i) {
        // Markers are skipped because their records declare channels of length 0.
        if (m_layers[i].m_handle)
            WriteLayerData(int(i), m_layers[i], perLayer, progress);
    }
    // Padding is measured from the layer count, where the counted length begins, not from the
    // start of the file.
    while ((f.tell() - countAt) % 4)
        f.writeChar(std::uint8_t(0));
    const std::int64_t end = f.tell();
    const std::uint32_t infoLength = std::uint32_t(end - countAt);
    f.seekTo(infoAt, 0);
    f.writeUInt32(infoLength);
    if (sectionAt >= 0) {
        f.seekTo(sectionAt, 0);
        // The extra 8 are the layer-info length field and the empty global mask length written
        // below.
        f.writeUInt32(infoLength + 8);
    }
    f.seekTo(end, 0);
    if (sectionAt >= 0)
        f.writeUInt32(0); // no global layer mask
    return !f.writeFailed();
}

// Writes one record with provisional channel sizes. An entry without a handle is the marker that
// closes a group; a group, or a handle without a layer, gets an empty rectangle; a plain layer
// covers the whole canvas, as PopulateCurLayerImage draws it there.
bool qoPhotoshopFileExporter::WriteLayerRecord(int index, const qoFileIOContext::LayerInfo& entry)
{
    PSDFile& f = *m_file;
    Layer* layer = entry.m_handle ? entry.m_layer : nullptr;
    const bool marker = !entry.m_handle;
    LayerGroup* group = layer ? LayerGroup::As_LayerGroup(layer) : nullptr;
    const bool plain = layer && !group;
    f.writeInt32(0);
    f.writeInt32(0);
    f.writeInt32(plain ? m_height : 0);
    f.writeInt32(plain ? m_width : 0);
    ChannelEntry& table = m_channelTable[size_t(index) + 1];
    // Points at the channel count, so BackPatchChannelSizes has to step over 2 bytes to reach the
    // first id.
    table.position = f.tell();
    table.count = 4;
    f.writeShort(std::uint16_t(4));
    // For a plain layer this is the size of an uncoded plane with its 2-byte code, replaced once
    // the real size is known. A group keeps 2 per channel and a marker 0.
    const std::uint32_t size = marker ? 0 : plain ? std::uint32_t(m_width * m_height + 2) : 2;
    for (int id = -1; id <= 2; ++id) {
        f.writeShort(std::int16_t(id));
        f.writeUInt32(size);
    }
    const bool locked = layer && layer->IsLocked();
    const bool alphaLocked = layer && (layer->GetChannelLock() & 1u);
    f.writeUInt32(FourCC("8BIM"));
    f.writeUInt32(layer ? keyOfOurMode(layer->GetLayerBlendMode()) : FourCC("norm"));
    // The fraction is cut, not rounded, then held to 0..255: an opacity of 0.5 gives 127.
    f.writeChar(std::uint8_t(layer ? std::min(255, std::max(0, int(layer->GetOpacity() * 255))) : 255));
    f.writeChar(std::uint8_t(0));
    std::uint8_t flags = 0;
    if (layer && !layer->IsActive())
        flags |= 2;
    if (locked || alphaLocked)
        flags |= 0x29;
    f.writeChar(flags);
    f.writeChar(std::uint8_t(0));
    // The extra-data length stands here until the blocks that follow have been written.
    const std::int64_t extraAt = f.tell();
    f.writeUInt32(0);
    f.writeUInt32(0); // no layer mask
    // Ten 4-byte values: a source and destination pair for grey and for each of the 4 channels.
    f.writeUInt32(40);
    for (int i = 0; i < 10; ++i)
        f.writeUInt32(f.isTiff() ? 0xFFFF0000u : 0x0000FFFFu);

    qoString::IString name = entry.m_name;
    if (name.isEmpty() && layer)
        name = layer->GetLayerName();
    std::string text;
    if (marker) {
        text = "</Layer group>";
    } else if (name.isEmpty()) {
        char numbered[32];
        std::snprintf(numbered, sizeof numbered, "Layer %03d   ", index + 1);
        text = numbered;
    } else {
        text = name.asUTF8();
        if (text.size() > 255) {
            size_t cut = 255;
            // A cut must not split a UTF-8 character. If a two-byte character occupies bytes 254
            // and 255, byte 255 is a continuation, so the cut moves back to 254 and drops it
            // whole.
            while (cut > 0 && (std::uint8_t(text[cut]) & 0xc0) == 0x80)
                --cut;
            text.resize(cut);
        }
    }
    // Length byte and text together must fill a multiple of 4: the 14 characters of the group
    // marker get one space, making 1 + 15 = 16.
    while (text.size() % 4 != 3 && text.size() < 255)
        text.push_back(' ');
    f.writeChar(std::uint8_t(text.size()));
    f.writeChars(text.data(), text.size());

    // Keeps the full name beside the shortened one above. Layers with a made-up number, and
    // markers, get no such block.
    if (!marker && !name.isEmpty()) {
        std::u16string units = UTF16OfText(name);
        units.push_back(0);
        const std::uint32_t n = std::uint32_t(units.size());
        f.writeUInt32(FourCC("8BIM"));
        f.writeUInt32(FourCC("luni"));
        // The 4-byte count and the units, rounded up to a multiple of 4: 5 units need 4 + 10 and
        // are stored as 16, 6 units fill 16 exactly. The extra zero unit for odd n supplies the
        // difference.
        f.writeUInt32((2 * n + 6) / 4 * 4);
        f.writeUInt32(n);
        for (char16_t unit : units)
            f.writeShort(std::uint16_t(unit));
        if (n % 2)
            f.writeShort(std::uint16_t(0));
    }
    f.writeUInt32(FourCC("8BIM"));
    f.writeUInt32(FourCC("lclr"));
    f.writeUInt32(8);
    const std::uint8_t label[8] = {0, std::uint8_t(layer ? layer->GetLayerColorLabel() : 0), 0, 0, 0, 0, 0, 0};
    f.writeChars(label, 8);
    if (locked || alphaLocked) {
        f.writeUInt32(FourCC("8BIM"));
        f.writeUInt32(FourCC("lspf"));
        f.writeUInt32(4);
        // The top bit stands for a full lock and bit 0 for locked transparency; with both the
        // value is 0x80000001.
        f.writeUInt32((locked ? 0x80000000u : 0) + (alphaLocked ? 1u : 0));
    }
    if (marker || group) {
        // From depth 6 on, groups and their closing markers use the other key with the same
        // contents, so the two ends of a group must report the same depth to match.
        const bool deep = entry.m_depth >= 6;
        f.writeUInt32(FourCC("8BIM"));
        f.writeUInt32(deep ? FourCC("lsdk") : FourCC("lsct"));
        if (marker) {
            f.writeUInt32(4);
            // The section types match PSDLayerMeta::Section: 3 closes a group, 2 is a collapsed
            // folder and 1 an open one.
            f.writeUInt32(3);
        } else {
            const std::uint32_t type = group->IsCollapsed() ? 2 : 1;
            if (group->GetLayerBlendMode() == kPSDBlendPassThrough) {
                // Only pass-through needs the longer form with signature and key; other group
                // modes stand in the record itself.
                f.writeUInt32(12);
                f.writeUInt32(type);
                f.writeUInt32(FourCC("8BIM"));
                f.writeUInt32(FourCC("pass"));
            } else {
                f.writeUInt32(4);
                f.writeUInt32(type);
            }
        }
    }
    // A group or marker gets this block at depth 6, a plain layer from depth 7.
    if (entry.m_depth >= 6 && (marker || group || entry.m_depth > 6)) {
        f.writeUInt32(FourCC("8BIM"));
        f.writeUInt32(FourCC("lyvr"));
        f.writeUInt32(4);
        f.writeUInt32(120);
    }
    const std::int64_t end = f.tell();
    f.seekTo(extraAt, 0);
    // The length leaves out its own 4 bytes.
    f.writeUInt32(std::uint32_t(end - extraAt - 4));
    f.seekTo(end, 0);
    return !f.writeFailed();
}

void qoPhotoshopFileExporter::PopulateCurLayerImage(Layer* layer)
{
    unsigned char* canvas = m_canvas->getData();
    // The canvas is shared by all layers, so what the last one left must go; pixels outside this
    // layer's content stay transparent.
    std::memset(canvas, 0, size_t(m_width) * size_t(m_height) * 4);
    ilImage* image = layer ? layer->GetImage() : nullptr;
    if (!image)
        return;
    int offsetX = 0, offsetY = 0;
    layer->GetOffset(offsetX, offsetY);
    const ilTile box = LayerImages::bounds(image);
    // The part of the layer's content that falls on the canvas.
    const long long dx = (long long)offsetX + m_stackOffsetX, dy = (long long)offsetY + m_stackOffsetY;
    const long long x0 = std::max<long long>(box.x + dx, 0), y0 = std::max<long long>(box.y + dy, 0);
    const long long x1 = std::min<long long>((long long)box.x + box.nx + dx, m_width);
    const long long y1 = std::min<long long>((long long)box.y + box.ny + dy, m_height);
    if (x1 > x0 && y1 > y0)
        m_canvas->copyTile3D(int(x0), int(y0), 0, int(x1 - x0), int(y1 - y0), 1, image, int(x0 - dx), int(y0 - dy),
                             0, nullptr, 1);
    const size_t pixels = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* p = canvas + 4 * i;
        const unsigned a = p[3];
        // Handled apart because the division below would be by zero; any colour under zero alpha
        // is dropped, even when unpremultiplying is off.
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
        } else if (a != 255 && m_unPremultiplyAlpha) {
            for (int c = 0; c < 3; ++c)
                p[c] = (unsigned char)std::min(255u, (p[c] * 255u + a / 2) / a);
        }
    }
}

// Returns the bytes written, compression code included, which is what the channel record must
// state; 0 means a write failed. An empty plane writes the code alone and returns 2.
std::uint32_t qoPhotoshopFileExporter::writePlane(const std::uint8_t* plane, int width, int height)
{
    PSDFile& f = *m_file;
    // A pixel costs at most 2 coded bytes, and the spare 2 leave room for the closing pad, so a
    // row fits.
    const size_t capacity = 2 * size_t(width) + 2;
    std::vector<std::uint8_t> coded;
    std::vector<std::uint16_t> counts(static_cast<size_t>(height));
    bool runs = true;
    try {
        // Rows are held back because their table of counts precedes them in the file. Without
        // memory for that, the plane is written uncoded.
        coded.resize(capacity * size_t(height));
    } catch (const std::bad_alloc&) {
        runs = false;
    }
    size_t used = 0;
    for (int y = 0; y < height && runs; ++y) {
        const int n = PackBitsEncodeRow(plane + size_t(y) * size_t(width), width, coded.data() + used, int(capacity));
        // A count has two bytes in the table; a longer row forces the whole plane to the uncoded
        // form.
        if (n < 0 || n > 0xffff) {
            runs = false;
            break;
        }
        counts[size_t(y)] = std::uint16_t(n);
        used += size_t(n);
    }
    if (runs) {
        // Code 1 is followed by one big-endian count per row, then the rows; the code 0 below is
        // followed by bare pixels. A reader picks its layout by this value.
        f.writeShort(std::uint16_t(1));
        std::vector<std::uint8_t> table(2 * size_t(height));
        for (size_t y = 0; y < counts.size(); ++y) {
            table[2 * y] = std::uint8_t(counts[y] >> 8);
            table[2 * y + 1] = std::uint8_t(counts[y]);
        }
        f.writeChars(table.data(), table.size());
        f.writeChars(coded.data(), used);
        return f.writeFailed() ? 0 : std::uint32_t(2 + table.size() + used);
    }
    f.writeShort(std::uint16_t(0));
    f.writeChars(plane, size_t(width) * size_t(height));
    return f.writeFailed() ? 0 : std::uint32_t(2 + size_t(width) * size_t(height));
}

bool qoPhotoshopFileExporter::WriteLayerData(int index, const qoFileIOContext::LayerInfo& entry, float progressSpan,
                                             qoUtil::AsyncTaskProgress* progress)
{
    ChannelEntry& table = m_channelTable[size_t(index) + 1];
    Layer* layer = entry.m_layer;
    if (!layer || LayerGroup::As_LayerGroup(layer)) {
        // A group's record has an empty rectangle: its channels are codes only.
        for (int c = 0; c < 4; ++c)
            table.sizes[c] = writePlane(nullptr, 0, 0);
        return !m_file->writeFailed();
    }
    PopulateCurLayerImage(layer);
    const unsigned char* canvas = m_canvas->getData();
    const size_t width = size_t(m_width);
    // Canvas bytes in the order of the recorded ids -1, 0, 1, 2: alpha first, then red, green and
    // blue. It must stay in step with WriteLayerRecord.
    const int byteOf[4] = {3, 0, 1, 2};
    for (int c = 0; c < 4; ++c) {
        for (int j = 0; j < m_height; ++j) {
            // The canvas holds its bottom row first and the file its top row: with a height of
            // 100, file row 0 comes from canvas row 99.
            const unsigned char* row = canvas + size_t(m_height - 1 - j) * width * 4;
            std::uint8_t* out = m_plane.data() + size_t(j) * width;
            for (size_t x = 0; x < width; ++x)
                out[x] = row[4 * x + size_t(byteOf[c])];
        }
        if (progress) {
            progress->set(progress->get() + progressSpan / 4);
            // A cancelled layer has planes missing, yet the result is true; the callers test for
            // cancelling themselves.
            if (progress->cancelled())
                return true;
        }
        table.sizes[c] = writePlane(m_plane.data(), m_width, m_height);
    }
    return !m_file->writeFailed();
}

bool qoPhotoshopFileExporter::WriteImageData(ilVQMemoryImg* image, float progressSpan,
                                             qoUtil::AsyncTaskProgress* progress)
{
    PSDFile& f = *m_file;
    // The composite as byte runs: one table of 3 x height counts, then the
    // red, green and blue planes; no alpha, as the header says.
    const size_t width = size_t(m_width), height = size_t(m_height);
    // An image of another size is not read; row then stays zero and the composite comes out black.
    const unsigned char* pixels = image && image->getWidth() == m_width && image->getHeight() == m_height
                                      ? image->getData()
                                      : nullptr;
    const size_t capacity = 2 * width + 2;
    std::vector<std::uint8_t> table(3 * height * 2);
    std::vector<std::uint8_t> coded(capacity);
    std::vector<std::uint8_t> row(width, 0);
    f.writeShort(std::uint16_t(1));
    const std::int64_t tableAt = f.tell();
    // A table of zeros keeps the place, so rows can be written as they are coded with just one in
    // memory.
    f.writeChars(table.data(), table.size());
    for (size_t c = 0; c < 3; ++c) {
        for (size_t j = 0; j < height; ++j) {
            if (pixels) {
                const unsigned char* source = pixels + (height - 1 - j) * width * 4;
                for (size_t x = 0; x < width; ++x)
                    row[x] = source[4 * x + c];
            }
            const int n = PackBitsEncodeRow(row.data(), int(width), coded.data(), int(capacity));
            if (n < 0)
                return false;
            // Counts run plane after plane: for green (c = 1) at height 100, row 5 has index 105
            // and bytes 210 and 211.
            table[2 * (c * height + j)] = std::uint8_t(n >> 8);
            table[2 * (c * height + j) + 1] = std::uint8_t(n);
            f.writeChars(coded.data(), size_t(n));
        }
        if (progress) {
            progress->set(progress->get() + progressSpan / 3);
            if (progress->cancelled())
                return true;
        }
    }
    const std::int64_t end = f.tell();
    f.seekTo(tableAt, 0);
    f.writeChars(table.data(), table.size());
    f.seekTo(end, 0);
    return !f.writeFailed();
}

// Replaces the provisional sizes in the layer records with those writePlane returned. Runs after
// the composite, so the position is put back to the end of the file.
bool qoPhotoshopFileExporter::BackPatchChannelSizes(qoUtil::AsyncTaskProgress*)
{
    PSDFile& f = *m_file;
    const std::int64_t end = f.tell();
    for (size_t i = 1; i <= m_layers.size() && i < m_channelTable.size(); ++i) {
        const ChannelEntry& entry = m_channelTable[i];
        // A marker has no data, and its recorded sizes of 0 are already right.
        if (!m_layers[i - 1].m_handle)
            continue;
        f.seekTo(entry.position + 2, 0);
        // Ids are written again unchanged, which spares a seek per size: each pass moves 6 bytes
        // on to the next channel. Id -1 takes sizes[0], the alpha plane.
        for (int id = -1; id <= 2; ++id) {
            f.writeShort(std::int16_t(id));
            f.writeUInt32(entry.sizes[id + 1]);
        }
    }
    f.seekTo(end, 0);
    return !f.writeFailed();
}
