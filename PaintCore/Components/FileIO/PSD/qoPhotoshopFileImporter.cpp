/*
 * Reads PSD documents into a layer stack, or into one flattened image. A layered read goes from
 * openPSDImage to import, which copies the layer records into m_importedLayers, folds them into a
 * tree of Nodes and hands that to addNodes, which decodes and adds one layer at a time. A document
 * without layer records is read from its composite and becomes a single layer. The Nodes refer to
 * m_importedLayers by position, so that list has to keep file order while the tree is in use.
 * m_cancelled is set from the progress object inside addNodes and ends the strip loop and the
 * recursion. readFlattenedImageUTF8 stands apart: it touches no layer stack and leaves its result
 * in the context's m_image.
 */
#include "qoPhotoshopFileImporter.h"

#include <algorithm>
#include <new>

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PSDFile.h"
#include "PaintManager.h"
#include "ShapeType.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoFilename.h"
#include "qoImageFileIO.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

using namespace brvk::libPSD;

namespace {

// The values are the mode numbers of the PSD header, because they are compared directly with
// meta.colorMode. Bitmap is listed but readableMode turns it down.
enum ColorMode : int { kBitmap = 0, kGrayscale = 1, kIndexed = 2, kRGB = 3 };

// Layers are converted in strips of this many rows, so the interleaved buffer stays at width * 128
// pixels however tall the layer is, and progress and cancelling are handled once per strip.
constexpr int kStripRows = 128;

// Only 8-bit RGB, greyscale and indexed documents are read; their samples
// become RGB without guessing.
bool readableMode(const PSDFileMeta& meta)
{
    // The planes are held as one byte per sample throughout, so other depths have no
    // representation here.
    if (meta.depth != 8)
        return false;
    // 768 is three tables of 256 entries. expandIndexed does no bounds check of its own: an index
    // of 255 reads up to offset 512 + 255 = 767, so this test is what keeps its reads inside the
    // palette.
    if (meta.colorMode == kIndexed)
        return meta.colorModeData.size() >= 768;
    return meta.colorMode == kGrayscale || meta.colorMode == kRGB;
}

// Index samples to red, green and blue through the palette (256 reds, then
// greens, then blues).
void expandIndexed(const PSDFileMeta& meta, const std::vector<std::uint8_t>& index, std::vector<std::uint8_t>& red,
                   std::vector<std::uint8_t>& green, std::vector<std::uint8_t>& blue)
{
    // The caller must have passed the document through readableMode. The index vector must not be
    // one of the three outputs, since red[i] is written before index[i] is read again for green
    // and blue.
    const std::uint8_t* palette = meta.colorModeData.data();
    red.resize(index.size());
    green.resize(index.size());
    blue.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) {
        // For example, index 5 takes its red from byte 5, its green from byte 261 and its blue
        // from byte 517.
        red[i] = palette[index[i]];
        green[i] = palette[256 + index[i]];
        blue[i] = palette[512 + index[i]];
    }
}

// Remembers the current layer stack and puts it back when the scope ends, so that each return path
// of import, early or late, leaves the caller's stack selected.
class StackKeeper
{
public:
    StackKeeper() : m_previous(PaintCore.GetCurrentLayerStack()) {}
    ~StackKeeper() { PaintCore.SetCurrentLayerStack(m_previous); }

private:
    int m_previous;
};

} // namespace

// The tree of records that become layers and groups.
struct qoPhotoshopFileImporter::Node
{
    // Position in m_importedLayers, which equals the record's position in the file. The children
    // are in file order too, so the bottom layer comes first.
    int record = 0;
    bool group = false;
    std::vector<Node> children;
};

qoPhotoshopFileImporter::~qoPhotoshopFileImporter() { clear(); }

::PSDBlendMode qoPhotoshopFileImporter::mapBlendModeToOurs(brvk::libPSD::PSDBlendMode mode)
{
    // Modes without a case, whether normal or unknown, end up as normal, so an unfamiliar mode
    // never stops an import.
    switch (mode) {
    case kPSDMultiply: return kPSDBlendMultiply;
    case kPSDLinearDodge: return kPSDBlendAdd;
    case kPSDScreen: return kPSDBlendScreen;
    case kPSDOverlay: return kPSDBlendOverlay;
    case kPSDLighten: return kPSDBlendLighten;
    case kPSDDarken: return kPSDBlendDarken;
    case kPSDExclusion: return kPSDBlendExclusion;
    case kPSDColor: return kPSDBlendColor;
    case kPSDHue: return kPSDBlendHue;
    case kPSDSaturation: return kPSDBlendSaturation;
    case kPSDLuminosity: return kPSDBlendLuminosity;
    case kPSDDifference: return kPSDBlendDifference;
    case kPSDColorBurn: return kPSDBlendColorBurn;
    case kPSDLinearBurn: return kPSDBlendLinearBurn;
    case kPSDHardLight: return kPSDBlendHardLight;
    case kPSDSoftLight: return kPSDBlendSoftLight;
    case kPSDVividLight: return kPSDBlendVividLight;
    case kPSDLinearLight: return kPSDBlendLinearLight;
    case kPSDPinLight: return kPSDBlendPinLight;
    case kPSDHardMix: return kPSDBlendHardMix;
    case kPSDColorDodge: return kPSDBlendColorDodge;
    case kPSDPassThrough: return kPSDBlendPassThrough;
    default: return kPSDBlendNormal;
    }
}

// Reads the size from the header data alone. Depth and colour mode are not looked at, so a true
// result does not promise that import will accept the document. On failure both sizes stay 0.
bool qoPhotoshopFileImporter::getPSDImageSize(const qoOS::Filename& file, int& width, int& height)
{
    width = height = 0;
    PSDFile* psd = PSDOpen(qoOS::toUTF8(file.path).c_str(), false);
    const bool known = PSDGetLastError(psd) == kPSDNoError;
    if (known) {
        width = int(psd->meta().width);
        height = int(psd->meta().height);
    }
    PSDClose(psd);
    return known;
}

// Success is judged by the size import returns: a refused document or a failed import gives 0 x 0.
// A cancelled import still returns the document size, so it counts as opened, with the layers
// added up to then.
bool qoPhotoshopFileImporter::openPSDImage(qoFileIOContext& context)
{
    clear();
    PSDFile* file = PSDOpen(qoOS::toUTF8(context.m_filename.path).c_str(), false);
    context.m_size = import(file, context);
    PSDClose(file);
    return context.m_size.x != 0 && context.m_size.y != 0;
}

// Sorts a record's channels into planes by channel id: -1 is alpha and 0, 1 and 2 are red, green
// and blue. A plane whose channel is absent stays empty, and addNodes relies on that to choose a
// substitute. A record without pixels is no error and leaves the planes as they are.
bool qoPhotoshopFileImporter::readPlanes(PSDFile* file, ImportedLayer& layer)
{
    const PSDLayerMeta* record = PSDGetLayerMeta(file, layer.index);
    const size_t pixels = size_t(layer.width) * size_t(layer.height);
    if (!record || pixels == 0)
        return true;
    bool ok = true;
    std::vector<std::uint8_t> index;
    for (size_t c = 0; c < record->channels.size() && ok; ++c) {
        const int id = record->channels[c].id;
        std::vector<std::uint8_t>* plane = id == -1 ? &layer.alpha
                                         : id == 0  ? (file->meta().colorMode == kIndexed ? &index : &layer.red)
                                         : id == 1  ? &layer.green
                                         : id == 2  ? &layer.blue
                                                    : nullptr;
        // Other ids, such as those of masks, are skipped. Outside RGB only channel 0 carries
        // colour, so ids 1 and 2 are skipped there as well, while alpha is still read.
        if (!plane || (file->meta().colorMode != kRGB && id > 0))
            continue;
        plane->resize(pixels);
        // The reader is given the channel's position in the record, not its id; the two differ as
        // soon as alpha is stored first.
        ok = PSDReadChannelImageData(file, layer.index, int(c), plane->data(), pixels);
    }
    if (!ok) {
        // A channel that does not decode makes the whole layer transparent,
        // so that no other layer's pixels or stale bytes show in it.
        layer.red.clear();
        layer.green.clear();
        layer.blue.clear();
        layer.alpha.clear();
        return false;
    }
    // The palette can only be applied after the loop, when the index plane is complete. For
    // greyscale just the red plane is filled here, and addNodes uses it for green and blue too.
    if (!index.empty())
        expandIndexed(file->meta(), index, layer.red, layer.green, layer.blue);
    return true;
}

// Adds the nodes from bottom to top beneath the given group, or at the top level when group is
// null, and recurses into groups. False means that a layer could not be added, upon which import
// empties the stack. Cancelling returns true, so the layers made so far are kept. Both handles and
// done are shared by the whole recursion.
bool qoPhotoshopFileImporter::addNodes(std::vector<Node>& nodes, void* group, LayerStack* stack, PSDFile* file,
                                       qoFileIOContext& context, std::vector<void*>& handles, int& done)
{
    const int total = std::max<int>(1, int(m_importedLayers.size()));
    for (Node& node : nodes) {
        if (m_cancelled)
            return true;
        ImportedLayer& entry = *m_importedLayers[size_t(node.record)];
        const PSDLayerMeta* record = PSDGetLayerMeta(file, entry.index);
        // A layer of the top level goes above the top-level layer last added,
        // not into the group that holds the current layer.
        if (!group) {
            Layer* current = stack->GetCurrentLayerObject();
            if (current && current->GetParent())
                stack->SetCurrentLayer(stack->GetLayerCount(true), false, false, true);
        }
        void* handle = nullptr;
        if (node.group) {
            // The group has to exist before its children, because its handle is the parent they
            // are added to in the recursive call below.
            handle = stack->AddLayerGroup(entry.name, group, -2, true);
            if (LayerGroup* made = LayerGroup::As_LayerGroup(stack->GetLayerFromHandle(handle)))
                made->SetCollapsed(entry.sectionType == PSDLayerMeta::kClosedFolder);
        } else {
            // The result can be ignored: after a failed decode the planes are empty, so no image
            // is built and the layer is added with a null image, keeping its name, place and
            // settings.
            readPlanes(file, entry);
            qo::Reference<ilSmartImage> image;
            if (!entry.red.empty() || !entry.green.empty() || !entry.blue.empty()) {
                // Missing colour planes take the first present of blue, green, red.
                const std::vector<std::uint8_t>& any =
                    !entry.blue.empty() ? entry.blue : !entry.green.empty() ? entry.green : entry.red;
                const std::uint8_t* red = entry.red.empty() ? any.data() : entry.red.data();
                const std::uint8_t* green = entry.green.empty() ? any.data() : entry.green.data();
                const std::uint8_t* blue = entry.blue.empty() ? any.data() : entry.blue.data();
                const std::uint8_t* alpha = entry.alpha.empty() ? nullptr : entry.alpha.data();
                image = new ilSmartImage(ilPixel(ilUChar, 4));
                // Rounded up so that a short last strip is counted. A height of 300 gives (300 +
                // 127) / 128 = 3 strips, of 128, 128 and 44 rows.
                const int strips = (entry.height + kStripRows - 1) / kStripRows;
                std::vector<std::uint32_t> strip(size_t(entry.width) * kStripRows);
                for (int s = 0; s < strips && !m_cancelled; ++s) {
                    const int first = s * kStripRows;
                    const int rows = std::min(kStripRows, entry.height - first);
                    const size_t at = size_t(first) * size_t(entry.width);
                    const size_t width = size_t(entry.width);
                    // Interleave the strip, then reverse its rows: engine rows
                    // run bottom-up.
                    PSDInterleaveImageData(width * size_t(rows), red + at, green + at, blue + at,
                                           alpha ? alpha + at : nullptr, strip.data(), m_premultiplyAlpha);
                    // Row k changes places with row rows - 1 - k, so half the rows suffice and the
                    // middle row of an odd count stays put.
                    for (int k = 0; k < rows / 2; ++k)
                        std::swap_ranges(strip.begin() + long(size_t(k) * width),
                                         strip.begin() + long(size_t(k + 1) * width),
                                         strip.begin() + long(size_t(rows - 1 - k) * width));
                    qo::Reference<ilVQMemoryImg> rowsImage(
                        new ilVQMemoryImg(strip.data(), ilSize(entry.width, rows, 1, 4), ilUChar, ilInterleaved));
                    // Turns the strip's top-down position into the bottom-up row of its lowest
                    // line. With a canvas height of 1000, a layer top of 100, first = 128 and rows
                    // = 128, the strip covers rows 228 to 355 from the top, and y = 1000 - 100 -
                    // 128 - 128 = 644.
                    const int y = m_height - entry.top - first - rows;
                    image->copyTile3D(entry.left, y, 0, entry.width, rows, 1, rowsImage.get(), 0, 0, 0, nullptr, 1);
                    if (context.m_progress) {
                        // The strips advance the bar within the share of one layer. With 2 of 4
                        // entries done and the first of 3 strips finished, it shows (2 + 1/3) / 4,
                        // about 0.58.
                        context.m_progress->set((float(done) + float(s + 1) / float(strips)) / float(total));
                        m_cancelled = context.m_progress->cancelled();
                    }
                }
            }
            entry.red.clear();
            entry.green.clear();
            entry.blue.clear();
            entry.alpha.clear();
            // An entry without colour planes still gets a layer, since the image may be null. The
            // new layer becomes the current one, which is how its handle is fetched on the next
            // step.
            if (stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0,
                                m_forceAlphaValid && image, group, true) == -1)
                return false;
            handle = stack->GetCurrentLayerObject()->GetHandle();
        }
        context.m_layersLoaded = true;
        // Kept by record number so that import can turn the file's saved layer state into a layer
        // once the tree is built.
        if (node.record >= 0 && size_t(node.record) < handles.size())
            handles[size_t(node.record)] = handle;
        Layer* layer = stack->GetLayerFromHandle(handle);
        if (layer) {
            layer->SetOpacity(entry.opacity);
            if (record) {
                layer->SetActive(!record->isHidden(), kLayerActiveUser);
                // The detailed lock settings count only if the record's own protection flag is set
                // as well; without it the layer is neither locked nor channel-locked.
                const bool protectedBit = record->flags & PSDLayerMeta::kTransparencyProtected;
                layer->SetLocked(protectedBit && record->allLocked, true);
                layer->SetChannelLock(protectedBit && record->transparencyLocked ? 1u : 0u);
                layer->SetLayerColorLabel(std::min<LayerColorLabel>(record->colorLabel, kMaxLayerColorLabel));
                layer->SetLayerBlendMode(mapBlendModeToOurs(entry.blendMode));
            }
            layer->SetLayerName(entry.name);
        }
        ++done;
        if (context.m_progress) {
            context.m_progress->set(float(done) / float(total));
            // The earlier value is kept with an "or", so a cancel noticed during the strips is not
            // lost here.
            m_cancelled = m_cancelled || context.m_progress->cancelled();
        }
        // Settings are applied to the group before its contents are added. After a cancel the call
        // returns at once, because the first node it meets sees m_cancelled.
        if (node.group && !addNodes(node.children, handle, stack, file, context, handles, done))
            return false;
    }
    return true;
}

// Returns the document size, or a size of 0 x 0 when nothing was imported. The conditions that
// refuse a document are tested before the stack is emptied, so a refusal leaves the existing
// layers in place.
ilSize qoPhotoshopFileImporter::import(PSDFile* file, qoFileIOContext& context)
{
    const ilSize nothing(0, 0, 1, 4);
    // Must be constructed before the context's stack is selected, otherwise it would remember the
    // wrong one.
    StackKeeper keeper;
    PaintCore.SetCurrentLayerStack(context.m_layerStack);
    context.m_layersLoaded = false;
    m_cancelled = false;
    LayerStack* stack = PaintCore.GetLayerStack(context.m_layerStack);
    if (!stack || PSDGetLastError(file) != kPSDNoError)
        return nothing;
    const PSDFileMeta& meta = file->meta();
    if (!readableMode(meta))
        return nothing;
    if (context.m_metadata) {
        *context.m_metadata = qoFileMetadata();
        // The unit is set in either case, while the two resolution values keep their defaults if
        // the file has no resolution entry.
        context.m_metadata->m_resolutionUnit = meta.GetXResUnit() + 1;
        if (meta.resolution) {
            context.m_metadata->m_xResolution = meta.GetXResolution();
            context.m_metadata->m_yResolution = meta.GetYResolution();
        }
    }
    m_width = int(meta.width);
    m_height = int(meta.height);
    m_layerCount = meta.layerCount;
    clear();
    try {
        const int records = int(file->layers().size());
        // Entry i is made from record i with none left out, dividers and folders included.
        // Node::record, the handles and the saved layer state all count this way.
        for (int i = 0; i < records; ++i) {
            const PSDLayerMeta& record = *file->layers()[size_t(i)];
            std::unique_ptr<ImportedLayer> entry(new ImportedLayer);
            entry->channelCount = int(record.channels.size());
            entry->name = record.name;
            // Maps the stored range of 0 to 255 onto 0 to 1, so 51 becomes 0.2.
            entry->opacity = float(record.opacity) / 255.0f;
            entry->index = i;
            entry->sectionType = record.sectionType;
            entry->top = record.top;
            entry->left = record.left;
            entry->bottom = record.bottom;
            entry->right = record.right;
            entry->blendMode = record.getBlendingType();
            entry->width = record.width;
            entry->height = record.height;
            m_importedLayers.push_back(std::move(entry));
        }
        std::unique_ptr<ImportedLayer> composite;
        if (records == 0) {
            const int channels = meta.channels;
            if (channels != 1 && channels != 3 && channels != 4)
                return nothing;
            // The composite is decoded plane after plane, so channel c starts at c * plane in the
            // buffer.
            const size_t plane = size_t(m_width) * size_t(m_height);
            std::vector<std::uint8_t> buffer(size_t(channels) * plane);
            if (!PSDReadCompositeImageData(file, channels, m_width, m_height, buffer.data(), buffer.size()))
                return nothing;
            composite.reset(new ImportedLayer);
            composite->name = qoString::IString(L"CompositeImage");
            composite->index = -1;
            composite->right = m_width;
            composite->bottom = m_height;
            composite->width = m_width;
            composite->height = m_height;
            composite->channelCount = channels == 1 ? 3 : channels;
            const auto planeAt = [&](int c) {
                return std::vector<std::uint8_t>(buffer.begin() + long(size_t(c) * plane),
                                                 buffer.begin() + long(size_t(c + 1) * plane));
            };
            if (meta.colorMode == kIndexed) {
                expandIndexed(meta, planeAt(0), composite->red, composite->green, composite->blue);
            } else {
                composite->red = planeAt(0);
                // A single channel is repeated in all three colours, which gives neutral grey.
                // That is also why channelCount was set to 3 for it.
                composite->green = channels == 1 ? composite->red : planeAt(1);
                composite->blue = channels == 1 ? composite->red : planeAt(2);
            }
        }
        // Comes after the checks and after the composite has been decoded, the last points at
        // which a document can be refused.
        stack->DeleteAllLayers();
        if (context.m_progress && !context.m_progress->started())
            context.m_progress->start(qoUtil::AsyncTaskProgress::TaskInfo(m_width, m_height, int(m_layerCount)));

        // The handle of each record's layer, in file order.
        std::vector<void*> handles(size_t(records), nullptr);
        int done = 0;
        if (composite) {
            // The composite's planes are already read; it becomes one layer.
            m_importedLayers.push_back(std::move(composite));
            ImportedLayer& entry = *m_importedLayers.back();
            std::vector<std::uint32_t> pixels(size_t(m_width) * size_t(m_height));
            // Alpha is passed as null even if the composite has four channels; the fourth plane is
            // decoded but not used.
            PSDInterleaveImageData(pixels.size(), entry.red.data(), entry.green.data(), entry.blue.data(), nullptr,
                                   pixels.data(), m_premultiplyAlpha);
            qo::Reference<ilVQMemoryImg> image(
                new ilVQMemoryImg(pixels.data(), ilSize(m_width, m_height, 1, 4), ilUChar, ilInterleaved));
            image->VerticalFlip();
            stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                            nullptr, true);
            stack->GetCurrentLayerObject()->SetLayerName(entry.name);
            context.m_layersLoaded = true;
        } else {
            // PSD keeps a group bottom-up: a bounding divider below its
            // layers, the folder record above them.  Groups nested deeper than
            // the limit become plain layers.
            std::vector<std::vector<Node>> open(1);
            // Zero at the top level and one lower for each divider passed, so -d is the nesting
            // depth. The vector "open" holds one list of nodes for each group being collected,
            // with the innermost last. For the records divider, A, B, folder, C, the divider opens
            // a list, A and B go into it, the folder takes it as its children, and the top level
            // ends up as folder, C.
            int d = 0;
            for (int p = 0; p < records; ++p) {
                const std::uint32_t type = m_importedLayers[size_t(p)]->sectionType;
                Node node;
                node.record = p;
                if (type == PSDLayerMeta::kBoundingDivider) {
                    // Beyond the limit no list is opened and the divider falls through to become a
                    // plain node, as its folder will.
                    const bool within = -d < qoImageFileIO::MAX_LAYER_GROUP_DEPTH;
                    --d;
                    if (within) {
                        open.emplace_back();
                        continue;
                    }
                } else if (type == PSDLayerMeta::kOpenFolder || type == PSDLayerMeta::kClosedFolder) {
                    // d still includes the matching divider's step, so one is taken off to repeat
                    // that divider's test. A divider met at d = -2 tests 2 and leaves d at -3; its
                    // folder then tests 3 - 1 = 2. The two must agree, or a folder would take the
                    // list of another group.
                    const bool within = -d - 1 < qoImageFileIO::MAX_LAYER_GROUP_DEPTH;
                    ++d;
                    if (within) {
                        node.group = true;
                        if (open.size() > 1) {
                            // The list is removed before the folder itself is stored, so the
                            // folder lands in its parent's list. A folder with no open list
                            // becomes an empty group.
                            node.children = std::move(open.back());
                            open.pop_back();
                        }
                    }
                }
                open.back().push_back(std::move(node));
            }
            // Dividers without a folder: their layers stay where they are.
            while (open.size() > 1) {
                // Works from the innermost list outwards and appends in order: with X outside and
                // A, B in the unclosed list, the outer list becomes X, A, B.
                std::vector<Node> unclosed = std::move(open.back());
                open.pop_back();
                for (Node& node : unclosed)
                    open.back().push_back(std::move(node));
            }
            if (!addNodes(open.front(), nullptr, stack, file, context, handles, done)) {
                stack->DeleteAllLayers();
                context.m_layersLoaded = false;
                return ilSize(0, 0, 1, 0);
            }
        }
        if (!m_cancelled) {
            // The fallback when no layer matches the saved state: the entry is absent, the number
            // is out of range, or it points to a divider that was folded into a group and so has a
            // null handle.
            int current = 1;
            // The state counts every record from the bottom, dividers too.
            const size_t state = meta.GetLayerState();
            if (meta.layerState && state < handles.size() && handles[state])
                current = stack->GetLayerIndex(handles[state], true);
            stack->SetCurrentLayer(std::max(current, 1), false, false, true);
            if (context.m_progress)
                context.m_progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory at any step of the import ends here, and the partly filled stack
        // is emptied so that no half-read document remains.
        stack->DeleteAllLayers();
        context.m_layersLoaded = false;
        clear();
        return ilSize(0, 0, 1, 0);
    }
    clear();
    return ilSize(m_width, m_height, 1, 4);
}

bool qoPhotoshopFileImporter::readFlattenedImage(qoFileIOContext& context)
{
    return readFlattenedImageUTF8(context, qoOS::toUTF8(context.m_filename.path).c_str());
}

// Reads only the composite, as an opaque picture without regard to layers. m_image is reset first,
// so it is null whenever the result is false.
bool qoPhotoshopFileImporter::readFlattenedImageUTF8(qoFileIOContext& context, const char* path)
{
    context.m_image = nullptr;
    PSDFile* file = PSDOpen(path, false);
    // A reference into the open file, so it may be used only until PSDClose below.
    const PSDFileMeta& meta = file->meta();
    const int channels = meta.channels;
    bool ok = PSDGetLastError(file) == kPSDNoError && readableMode(meta) &&
              (channels == 1 || channels == 3 || channels == 4);
    if (ok) {
        const int width = int(meta.width), height = int(meta.height);
        const size_t plane = size_t(width) * size_t(height);
        // At most three channels are requested, so a fourth is left unread. The buffer is always
        // sized for three, but the reader is told just the part it may fill.
        const int read = std::min(channels, 3);
        std::vector<std::uint8_t> planes(3 * plane);
        ok = PSDReadCompositeImageData(file, read, width, height, planes.data(), size_t(read) * plane);
        if (ok) {
            std::vector<std::uint8_t> red(planes.begin(), planes.begin() + long(plane)), green, blue;
            if (meta.colorMode == kIndexed) {
                // The index plane is copied because red is also an output and would be overwritten
                // while still being read.
                expandIndexed(meta, std::vector<std::uint8_t>(red), red, green, blue);
            } else if (read == 1) {
                green = blue = red;
            } else {
                green.assign(planes.begin() + long(plane), planes.begin() + long(2 * plane));
                blue.assign(planes.begin() + long(2 * plane), planes.end());
            }
            qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
            // Writes straight into the image's own memory, one 32-bit value per pixel, which fits
            // because the image was created with four interleaved 8-bit channels.
            PSDInterleaveImageData(plane, red.data(), green.data(), blue.data(), nullptr,
                                   reinterpret_cast<std::uint32_t*>(image->getData()), false);
            // The planes are top row first while the engine's rows run bottom-up, so the whole
            // image is turned over once here instead of strip by strip.
            image->VerticalFlip();
            context.m_image = image;
        }
    }
    PSDClose(file);
    return ok;
}
