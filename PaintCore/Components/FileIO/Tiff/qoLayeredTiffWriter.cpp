/*
 * Writes one or more layer stacks as a single TIFF: the flattened composite first, a thumbnail
 * when the canvas is large, then a directory for each layer, followed by one for its auxiliary
 * image if it has one. saveTiffImg lists the layers before it opens the output, because the first
 * directory must announce how many directories follow and the layer lines name parents by place in
 * that list. The two writing helpers share libtiff's current directory, so tags go in before
 * pixels and TIFFWriteDirectory ends each one. The target is replaced only by the commit at the
 * end.
 */
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "qoAtomicOutputFile.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffOutput.h"
#include "qoLayeredTiffStrips.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

const char kFilter[] = "TIFF Files (*.tif,*.tiff)|*.tif;*.tiff|";

// Exchanges the first and third byte of each of count pixels.
void swapRedBlue(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[4 * i], pixels[4 * i + 2]);
}

// Tags do not carry over from one directory to the next, so this runs for each. A predictor must
// be set after this call: libtiff knows that tag only once a codec that has it is chosen. The
// chain stops at the first tag refused.
bool setPixelLayoutTags(TIFF* file, uint16_t orientation, uint16_t compression)
{
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    return TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 4) && TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 8) &&
           TIFFSetField(file, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
           TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
           TIFFSetField(file, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
           TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFSetField(file, TIFFTAG_ORIENTATION, orientation) &&
           TIFFSetField(file, TIFFTAG_COMPRESSION, compression) && TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, extra);
}

// An empty text counts as success and leaves the tag out of the file.
bool setText(TIFF* file, uint32_t tag, const std::string& text)
{
    return text.empty() || TIFFSetField(file, tag, text.c_str()) == 1;
}

// Images no taller than kRowsPerStrip become one strip of their own height, so a strip buffer is
// never taller than the image.
int rowsPerStripFor(int height) { return height <= qoLayeredTiffIO::kRowsPerStrip ? height : qoLayeredTiffIO::kRowsPerStrip; }

// One layer to be written, settled before the output is opened. The pointers are borrowed, so the
// layers and stacks must stay alive until the save ends.
struct LayerEntry
{
    Layer* layer;
    // Names, offsets and indices are looked up in the layer's own stack, which may not be the
    // first one.
    LayerStack* stack;
    // The place among the written layers (from 1, over every stack written)
    // of the group around the layer; 0 at top level.
    int parent;
    // Decided once, because the announced directory count, the layer line and the writing of the
    // second directory must agree.
    bool hasAux;
};

// The layers of a stack in the order they are written.  Stencil layers are
// left out wherever they lie (the walk leaves out top-level ones only): the
// format has no place for one, and the reader would open it as a paint
// layer of its coverage.
std::vector<Layer*> layersToWrite(int stack)
{
    std::vector<qoFileIOContext::LayerInfo> walked;
    qoFileIOContext walk;
    walk.m_layerStack = stack;
    walk.collectLayers(walked);
    std::vector<Layer*> layers;
    for (const qoFileIOContext::LayerInfo& info : walked) {
        if (info.m_layer && !info.m_layer->IsStencilLayer())
            layers.push_back(info.m_layer);
    }
    return layers;
}

// Turns a stack's indices (counted with children, stencil layers among
// them) into places among the layers written, counted from 1 over every
// stack written: the places of a later stack follow the before layers of the
// stacks ahead of it.  An index takes the place of the nearest written layer
// at or below it; one below them all, that of the last layer before the
// stack (0 when there is none); no layer takes 0.
class WrittenPlaces
{
public:
    // Counts the written layers at each index, then sums the counts. With 5 layers, of which 1, 3
    // and 4 are written, the table becomes 0 1 1 2 3 3 3. The unwritten layer 2 then takes place
    // 1, or 5 when before is 4.
    WrittenPlaces(LayerStack* stack, const std::vector<Layer*>& written, int before)
        : m_stack(stack), m_atOrBelow(size_t(stack->GetLayerCount(true)) + 2, 0), m_before(before)
    {
        for (Layer* layer : written)
            ++m_atOrBelow[indexOf(layer)];
        std::partial_sum(m_atOrBelow.begin(), m_atOrBelow.end(), m_atOrBelow.begin());
    }

    int of(const Layer* layer) const
    {
        const size_t index = indexOf(layer);
        // Index 0 is singled out before m_before is added. Otherwise a top-level layer of a later
        // stack would name the last layer of the stack ahead as its parent.
        return index == 0 ? 0 : m_before + m_atOrBelow[index];
    }

private:
    // The layer's index, held within the table; 0 for none.
    size_t indexOf(const Layer* layer) const
    {
        const int index = layer ? m_stack->GetIndexFromLayer(layer, true) : 0;
        // A negative index becomes 0 and so counts as no layer; one past the end takes the last
        // slot, which holds the number of all layers written.
        return size_t(std::min(std::max(index, 0), int(m_atOrBelow.size()) - 1));
    }

    LayerStack* m_stack;
    // After construction, entry i holds how many written layers have an index of i or less.
    std::vector<int> m_atOrBelow;
    int m_before;
};

// The layer a stack's current layer is written as: itself, or for a stencil
// layer, which is not written, the layer it rides on.
const Layer* currentToWrite(LayerStack* stack)
{
    // May return null when the stack has no current layer. A stencil layer without an owner is
    // returned itself, and WrittenPlaces then gives it the nearest written layer at or below.
    Layer* current = stack->GetCurrentLayerObject();
    Layer* owner = current && current->IsStencilLayer() ? current->GetOwnerLayer() : nullptr;
    return owner ? owner : current;
}

bool hasAuxImage(Layer* layer)
{
    ilImage* aux = layer->GetAuxImage();
    if (!aux)
        return false;
    // An auxiliary image with empty bounds counts as none, since a TIFF directory cannot have a
    // width or height of 0.
    const ilTile box = LayerImages::bounds(aux);
    return box.nx >= 1 && box.ny >= 1 && box.nz >= 1;
}

} // namespace

qoLayeredTiffIO::qoLayeredTiffIO()
{
    // Comes before any other setup, so that the library is prepared by the time an instance can be
    // used.
    initTiffLib();
    m_readFilters.append(qoString::IString(kFilter, qoString::UTF8));
    m_writeFilters.append(qoString::IString(kFilter, qoString::UTF8));
    m_exportFilters.append(qoString::IString(kFilter, qoString::UTF8));
    for (const char* ext : {".tif", ".tiff"}) {
        m_readExtensions.append(qoString::IString(ext, qoString::UTF8));
        m_writeExtensions.append(qoString::IString(ext, qoString::UTF8));
    }
}

qoLayeredTiffIO* qoLayeredTiffIO::Instance_()
{
    // One count of its own keeps the object for the life of the process.
    static qo::Reference<qoLayeredTiffIO> sm_instance(new qoLayeredTiffIO);
    return sm_instance.get();
}

int qoLayeredTiffIO::getExportFilterCount(const qoExportOptions& options) const
{
    // A single frame can be exported, a range cannot: frames 3 to 3 offer the filters, frames 3 to
    // 4 offer none. The two methods below apply the same test and must stay in step with it.
    return options.m_startFrame == options.m_endFrame ? m_exportFilters.size() : 0;
}

qoString::IString qoLayeredTiffIO::getExportFilterAt(const qoExportOptions& options, int index) const
{
    if (options.m_startFrame != options.m_endFrame || index < 0 || index >= m_exportFilters.size())
        return qoString::IString();
    return m_exportFilters[index];
}

bool qoLayeredTiffIO::matchExportExtension(const qoString::CString& ext, const qoExportOptions& options) const
{
    if (options.m_startFrame != options.m_endFrame)
        return false;
    // Works on a lowered copy, dot included: ".TIF" matches, "tif" does not.
    qoString::CString lower(ext);
    lower.toLowerCase();
    return lower == ".tif" || lower == ".tiff";
}

// Writes the pixels of the current directory, whose size and layout tags the caller must already
// have set. The image must have 4 channels, and its bytes go out in the order it holds them. With
// closeDirectory false the directory stays open.
bool qoLayeredTiffIO::writeCompositeImage(tiff* file, ilVQMemoryImg* image, bool closeDirectory)
{
    if (!file || !image || image->getNumChans() != 4 || !image->getData())
        return false;
    const int width = image->getWidth(), height = image->getHeight();
    if (width < 1 || height < 1)
        return false;
    const int rowsPerStrip = rowsPerStripFor(height);
    if (!TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip)))
        return false;
    // Computed as size_t, because the byte count of a large image exceeds an int: 30000 by 30000
    // pixels take 3.6 billion bytes.
    const size_t rowBytes = size_t(width) * 4;
    std::vector<unsigned char> buffer(rowBytes * rowsPerStrip);
    const unsigned char* pixels = image->getData();
    // The engine's row 0 is the bottom one; the file starts with the top.
    int strip = 0;
    // With height 10 and 4 rows per strip, the strips start at 0, 4 and 8 and hold 4, 4 and 2
    // rows. The last row of the last strip is 10 - 1 - 8 - 1 = 0, the engine's bottom row.
    for (int top = 0; top < height; top += rowsPerStrip, ++strip) {
        const int rows = std::min(rowsPerStrip, height - top);
        for (int r = 0; r < rows; ++r)
            std::memcpy(buffer.data() + r * rowBytes, pixels + size_t(height - 1 - top - r) * rowBytes, rowBytes);
        if (TIFFWriteEncodedStrip(file, uint32_t(strip), buffer.data(), tmsize_t(rows * rowBytes)) < 0)
            return false;
    }
    return !closeDirectory || TIFFWriteDirectory(file) == 1;
}

// Scales an image so that its longer side comes to about size pixels. Returns null for a null
// image, one without 4 channels or a size below 1.
qo::Reference<ilVQMemoryImg> qoLayeredTiffIO::ResizeImg(ilVQMemoryImg* image, int size)
{
    if (!image || image->getNumChans() != 4 || size < 1)
        return qo::Reference<ilVQMemoryImg>();
    qo::Reference<ilVQMemoryImg> source(image);
    const int longer = std::max(image->getWidth(), image->getHeight());
    float f = float(size) / float(longer);
    // The result is then the caller's own image, shared and not copied.
    if (f == 1)
        return source;
    int kind = f >= 0.5f && f <= 3 ? 1 : 2;
    // A reduction to less than half goes through the box filter first, by no less than 1/16, and
    // the scaling below does the rest. From 8000 to 256, f is 0.032 and is raised to 0.0625; a
    // reduced side of 500 leaves f = 0.512. If the filter returns null, the full image is scaled
    // by the first f.
    if (f < 0.5f) {
        qo::Reference<ilVQMemoryImg> reduced = source->BoxFilter(std::max(f, 0.0625f));
        if (reduced) {
            source = reduced;
            f = float(size) / float(std::max(source->getWidth(), source->getHeight()));
        }
        kind = 1;
        if (f == 1)
            return source;
    }
    // The conversion truncates, so the short side of a very thin image could become 0; both sides
    // are kept at 1 or more.
    const int width = std::max(1, int(source->getWidth() * f));
    const int height = std::max(1, int(source->getHeight() * f));
    qo::Reference<ilVQMemoryImg> scaled(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    // The scale is state of the source, which may still be the caller's image, so it is set back
    // to 1 after the pixels are fetched.
    source->SetScale(f, f);
    source->SetFilterModes(kind, kind);
    source->getScaleTile(0, 0, float(source->getWidth()), float(source->getHeight()), scaled->getData(), width,
                         height);
    source->SetScale(1, 1);
    return scaled;
}

bool qoLayeredTiffIO::saveTiffImg(qoFileIOContext& context, const char* path)
{
    return saveTiffImg(context, path, std::vector<int>{context.m_layerStack});
}

// Needs a 4-channel composite in the context, whose size is the canvas. The first stack supplies
// the background colour and the stack metadata. Returns false on failure but true for a cancelled
// save, so a caller that must tell a cancel from a finished file has to ask the progress object.
bool qoLayeredTiffIO::saveTiffImg(qoFileIOContext& context, const char* path, const std::vector<int>& stacks)
{
    LayerStack* stack = stacks.empty() ? nullptr : PaintCore.GetLayerStack(stacks.front());
    ilVQMemoryImg* composite = context.m_image.get();
    if (!stack || stacks.front() == -1 || !composite || composite->getNumChans() != 4)
        return false;
    // Directories of several stacks follow one another.  The stack line's
    // count, its current layer and the parents in the layer lines all name
    // places among the layers written, so that they hold for the directories
    // there are: parents of a later stack count the layers written before
    // it, and so does the current layer when a later stack is the current
    // one.  A current layer below every written one names the first.
    std::vector<LayerEntry> entries;
    int current = 0;
    for (size_t s = 0; s < stacks.size(); ++s) {
        LayerStack* part = PaintCore.GetLayerStack(stacks[s]);
        if (!part)
            return false;
        const std::vector<Layer*> layers = layersToWrite(stacks[s]);
        // Built before this stack's layers are appended, while entries.size() is still the number
        // written ahead of it. With 3 layers ahead, the second layer here takes place 5.
        const WrittenPlaces places(part, layers, int(entries.size()));
        for (Layer* layer : layers)
            entries.push_back({layer, part, places.of(layer->GetParent()), hasAuxImage(layer)});
        // The first stack's current layer stands unless the application's current stack is also in
        // the list.
        if (s == 0 || stacks[s] == PaintCore.GetCurrentLayerStack())
            current = std::max(1, places.of(currentToWrite(part)));
    }
    const int layerCount = int(entries.size());
    // Leaves before the output is opened when there is no layer to write.
    if (entries.empty())
        return false;

    // A null path means the context's own file name.
    const qoOS::Filename target = path ? qoOS::Filename(qoOS::fromUTF8(path)) : context.m_filename;
    qoAtomicOutputFile output(target);
    if (!output.open())
        return false;
    // Declared after output, so an early return destroys the TIFF wrapper first, while the output
    // it was built on still exists.
    qoLayeredTiffOutput file(output);
    TIFF* tif = file.get();
    if (!tif)
        return false;

    const int width = composite->getWidth(), height = composite->getHeight();
    // Widened before multiplying, since 50000 by 50000 would overflow an int.
    const bool thumbnail = (long long)width * height > kThumbnailMinPixels;
    // Must equal the number of directories written after the composite. A thumbnail and three
    // layers, one of them with an auxiliary image, give 1 + 1 + 1 + 2 = 5.
    int subCount = thumbnail ? 1 : 0;
    for (const LayerEntry& entry : entries)
        subCount += entry.hasAux ? 2 : 1;

    bool ok = true;
    std::vector<toff_t> offsets(size_t(subCount), 0);
    // The zeros are placeholders: libtiff links the next subCount directories as children of this
    // one and fills in their offsets as they are written.
    ok = TIFFSetField(tif, TIFFTAG_SUBIFD, uint16_t(subCount), offsets.data()) == 1;
    // TIFFSetField is variadic, so the casts here and below must match the type libtiff reads for
    // each tag.
    ok = ok && TIFFSetField(tif, TIFFTAG_SOFTWARE, "Zelto MultiLayer TIFF V1.1") &&
         TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
         TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) && setPixelLayoutTags(tif, ORIENTATION_TOPLEFT, COMPRESSION_LZW);
    const char* perspective = context.GetPerspectiveData();
    // A text of one character or none counts as no data.
    if (ok && std::strlen(perspective) > 1)
        ok = TIFFSetField(tif, kTagPerspectivePoints, perspective) == 1;
    const qoFileMetadata* metadata = context.m_metadata;
    if (ok && metadata) {
        // The position tags are unsigned rationals, so negative positions are raised to 0.
        ok = TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(metadata->m_xResolution)) &&
             TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(metadata->m_yResolution)) &&
             TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(metadata->m_resolutionUnit)) &&
             setText(tif, TIFFTAG_ARTIST, metadata->m_artist) &&
             setText(tif, TIFFTAG_IMAGEDESCRIPTION, metadata->m_imageDescription) &&
             setText(tif, TIFFTAG_DATETIME, metadata->m_dateTime) &&
             setText(tif, TIFFTAG_COPYRIGHT, metadata->m_copyright) && setText(tif, TIFFTAG_MAKE, metadata->m_make) &&
             setText(tif, TIFFTAG_MODEL, metadata->m_model) &&
             setText(tif, TIFFTAG_DOCUMENTNAME, metadata->m_documentName) &&
             setText(tif, TIFFTAG_PAGENAME, metadata->m_pageName) &&
             TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(metadata->m_pageNumber[0]),
                          uint16_t(metadata->m_pageNumber[1])) &&
             TIFFSetField(tif, TIFFTAG_XPOSITION, float(std::max(0.0, metadata->m_xPosition))) &&
             TIFFSetField(tif, TIFFTAG_YPOSITION, float(std::max(0.0, metadata->m_yPosition)));
    } else if (ok) {
        // Without metadata the file still states a resolution, 100 per inch, and a position at the
        // origin.
        ok = TIFFSetField(tif, TIFFTAG_XRESOLUTION, 100.0f) && TIFFSetField(tif, TIFFTAG_YRESOLUTION, 100.0f) &&
             TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH)) &&
             TIFFSetField(tif, TIFFTAG_XPOSITION, 0.0f) && TIFFSetField(tif, TIFFTAG_YPOSITION, 0.0f);
    }
    // One buffer serves every property line, as libtiff copies a string when its tag is set.
    char line[kLineBufferSize];
    serializeStackProperties(layerCount, current,
                             stack->GetBackgroundColor()->GetABGR(), thumbnail, stack->IsBackgroundColorOn(), line);
    ok = ok && TIFFSetField(tif, TIFFTAG_HOSTCOMPUTER, line) && TIFFSetField(tif, kTagLayerMetadata, line);
    if (ok && stack->GetLayerStackMetadata())
        ok = TIFFSetField(tif, kTagXMLMetadata, stack->GetLayerStackMetadata()) == 1;
    const qoString::CString appInfo = getAppInfoString(sm_appInfo);
    if (ok && appInfo.length() > 2)
        ok = TIFFSetField(tif, kTagAppInfo, appInfo.asChar()) == 1;
    // Ends the main directory; the directories written from here on are the announced children.
    ok = ok && writeCompositeImage(tif, composite, true);

    if (ok && thumbnail) {
        qo::Reference<ilVQMemoryImg> small = ResizeImg(composite, kThumbnailSide);
        ok = small && TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE) &&
             TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(small->getWidth())) &&
             TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(small->getHeight())) &&
             setPixelLayoutTags(tif, ORIENTATION_TOPLEFT, COMPRESSION_LZW) &&
             TIFFSetField(tif, TIFFTAG_PAGENAME, "Thumbnail") &&
             TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
             writeCompositeImage(tif, small.get(), true);
    }

    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    // Without a step from the context the layers share the whole range evenly: 4 layers advance
    // 0.25 each.
    float step = context.m_layerProgressStep > 0 ? context.m_layerProgressStep
                                                 : (entries.size() >= 1 ? 1.0f / float(entries.size()) : 0);
    // A caller may have started the progress already, for a job of which this save is a part.
    if (progress && !progress->started())
        progress->start(qoUtil::AsyncTaskProgress::TaskInfo(width, height, int(entries.size())));
    bool cancelled = false;
    std::vector<unsigned char> record;
    for (size_t e = 0; ok && !cancelled && e < entries.size(); ++e) {
        const LayerEntry& entry = entries[e];
        Layer* layer = entry.layer;
        const bool isGroup = layer->IsGroup();
        const std::uint32_t flags = layer->GetLayerFlags();
        const bool isText = (flags & LayerFlag::kText) != 0;
        qo::Reference<ilImage> image;
        // A group has no pixels of its own; it gets an empty image here and an empty box below,
        // which leads to the one-pixel case.
        if (isGroup) {
            image = new ilSmartImage(ilPixel(ilUChar, 4));
        } else {
            image = layer->GetImage();
            if (!image)
                image = new ilSmartImage(ilPixel(ilUChar, 4));
        }
        // Done before the bounds are read, so that the box reflects any shrinking.
        if (ilSmartImage* smart = dynamic_cast<ilSmartImage*>(image.get()))
            smart->ForceShrinkAttempt(false);
        int x = 0, y = 0;
        if (!isGroup)
            layer->GetOffset(x, y);
        int stackX = 0, stackY = 0;
        entry.stack->GetLayerStackOffset(stackX, stackY);
        ilTile box = LayerImages::bounds(image.get());
        if (isGroup)
            box = ilTile(0, 0, 0, 0, 0, 1);
        // x and y become the canvas position of the box's lower left corner. A layer offset of 10,
        // a box.x of -30 and a stack offset of 5 give x = -15.
        x += box.x + stackX;
        y += box.y + stackY;
        const float base = progress ? progress->get() : 0;
        int xShift = 0, yShift = 0;
        // Text layers keep their whole box, even beyond the canvas. The position tags cannot go
        // below 0, so the negative part goes into the text record: x = -12 is written as position
        // 0 with a shift of -12.
        if (isText && !box.isEmpty()) {
            xShift = std::min(x, 0);
            yShift = std::min(y, 0);
        } else {
            // Other layers are cut to the canvas. For x = -15, box.x = -30 and nx = 100, the box
            // starts at -15 with nx = 85; a canvas 60 wide then cuts nx to 60.
            if (x < 0) {
                box.x -= x;
                box.nx += x;
                x = 0;
            }
            if (y < 0) {
                box.y -= y;
                box.ny += y;
                y = 0;
            }
            box.nx = std::min(box.nx, width - x);
            box.ny = std::min(box.ny, height - y);
        }
        // A layer wholly outside ends up here with a negative size: x = 70 on a canvas 60 wide
        // gives nx = -10. Groups and empty layers arrive with size 0.
        if (box.nx < 1 || box.ny < 1) {
            // Nothing on the canvas: one pixel of the layer's fill, never one
            // of its own pixels, which would show at the canvas's corner.
            image = new ilSmartImage(image->getFill());
            box = ilTile(0, 0, 0, 1, 1, 1);
            x = y = 0;
        }
        // The index within the layer's own stack, for the name lookup; it is not the place in the
        // file.
        const int layerIndex = entry.stack->GetIndexFromLayer(layer, true);
        // Layer rows are tagged bottom row first, unlike the composite's, which are flipped and
        // tagged top-left. The loop condition guarantees that ok is true here, so it can be
        // assigned afresh.
        ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(box.nx)) &&
             TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(box.ny)) &&
             setPixelLayoutTags(tif, ORIENTATION_BOTLEFT, COMPRESSION_ADOBE_DEFLATE) &&
             TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
             TIFFSetField(tif, TIFFTAG_XPOSITION, float(std::max(x, 0))) &&
             TIFFSetField(tif, TIFFTAG_YPOSITION, float(std::max(y, 0)));
        const qoString::IString name = entry.stack->GetLayerName(layerIndex);
        ok = ok && SetUnicodeLayerNameField(tif, name);
        // Points into name, which must outlive its use.
        const char* utf8 = name.asUTF8();
        ok = ok && TIFFSetField(tif, TIFFTAG_PAGENAME, utf8 ? utf8 : "") &&
             TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStripFor(box.ny)));
        const ilPixel fill = image->getFill();
        std::uint32_t fillWord = 0;
        // Copies the four fill bytes in memory order. An image replaced above was made with the
        // layer's fill, so the value is still the layer's.
        std::memcpy(&fillWord, fill.getData(), 4);
        const LayerGroup* group = LayerGroup::As_LayerGroup(layer);
        serializeLayerProperties(layer->GetOpacity(), fillWord, layer->IsActive(), layer->IsLocked(), entry.hasAux,
                                 flags, int(layer->GetLayerBlendMode()), isGroup, group && group->IsCollapsed(),
                                 layer->GetChannelLock(), entry.parent, line);
        // Both tags must be set before the next call reuses line for the additional properties.
        ok = ok && TIFFSetField(tif, TIFFTAG_MODEL, line) && TIFFSetField(tif, kTagLayerMetadata, line);
        serializeAdditionalLayerProperties(layer->GetLayerColorLabel(), line);
        ok = ok && TIFFSetField(tif, kTagLayerAdditionalData, line);
        if (ok && layer->GetMetadata())
            ok = TIFFSetField(tif, kTagXMLMetadata, layer->GetMetadata()) == 1;
        if (ok && isText && layer->GetTextObject()) {
            // The record is sized first and filled next; a serialised length of 0 fails the save.
            record.assign(sizeOfLayerTextObject(layer->GetTextObject()), 0);
            const unsigned int length =
                serializeLayerTextObject(layer->GetTextObject(), xShift, yShift, stackX, stackY, record.data());
            ok = length > 0 && TIFFSetField(tif, kTagBinaryMetadata, uint32_t(length), record.data()) == 1;
        }
        qoLayeredTiffStripWriter strips(tif);
        ok = ok && strips.write(image.get(), box, rowsPerStripFor(box.ny), progress, base, step, cancelled);
        // Leaves before TIFFWriteDirectory, so the half-written layer is not completed as a
        // directory.
        if (cancelled)
            break;
        ok = ok && TIFFWriteDirectory(tif) == 1;
        // Written straight after its layer, as the second directory counted for it.
        if (ok && entry.hasAux) {
            ilImage* aux = layer->GetAuxImage();
            const ilTile auxBox = LayerImages::bounds(aux);
            std::vector<unsigned char> pixels(size_t(auxBox.nx) * auxBox.ny * 4, 0);
            aux->getSubTile3D(auxBox.x, auxBox.y, 0, auxBox.nx, auxBox.ny, 1, pixels.data(), auxBox.x, auxBox.y, 0,
                              auxBox.nx, auxBox.ny, 1, nullptr);
            // The exchange turns the engine's byte order into the R, G, B order the tags declare.
            // The buffer is a copy, so the layer's image keeps its own bytes.
            swapRedBlue(pixels.data(), size_t(auxBox.nx) * auxBox.ny);
            ok = TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE) &&
                 TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(auxBox.nx)) &&
                 TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(auxBox.ny)) &&
                 setPixelLayoutTags(tif, ORIENTATION_BOTLEFT, COMPRESSION_ADOBE_DEFLATE) &&
                 TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
                 TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(auxBox.ny)) &&
                 TIFFWriteEncodedStrip(tif, 0, pixels.data(), tmsize_t(pixels.size())) >= 0 &&
                 TIFFWriteDirectory(tif) == 1;
        }
        // Setting base + step lands on the layer's exact end, whatever the strips reported on the
        // way.
        if (progress) {
            if (progress->cancelled())
                cancelled = true;
            else
                progress->set(base + step);
        }
    }
    // A cancelled or failed save keeps the previous file.
    if (cancelled)
        return true;
    // close() stands first so that it runs even after a failure, and its own failure also fails
    // the save. It must come before the commit, so that the file is complete by then.
    ok = file.close() && ok;
    if (!ok) {
        output.fail();
        return false;
    }
    // A cancel while the last directory was written still keeps the
    // previous file.
    if (progress && progress->cancelled()) {
        output.discard();
        return true;
    }
    if (!output.commit())
        return false;
    // Reported only after the commit, when the new file is in place.
    if (progress)
        progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
    return true;
}
