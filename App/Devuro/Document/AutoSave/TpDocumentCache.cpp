/*
 * Saves an open document's layers into the auto-save folder and rebuilds the stack from it later.
 * buildCache snapshots the stack and its dirty layers, writeToDiskAsync turns them into writer
 * tasks under staged names, and a last task commits the set. onComplete ticks the tasks off until
 * finishSave either records the layers as written or marks them dirty again. A restore first lets
 * recover settle the folder, then reads the frame index and the layer files, and only then
 * replaces the stack. buildCache must come before writeToDiskAsync, which uses up what was
 * gathered.
 */
#include "TpDocumentCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "PaintColor.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpAsyncTaskManager.h"
#include "TpAutoSaveCommit.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpAutoSaveWriters.h"
#include "TpDevuroDocument.h"
#include "TpDocumentInfoFileIO.h"
#include "TpFrameInfoFileIO.h"
#include "TpLayerDataFileIO.h"
#include "TpMultiFrameDocumentCache.h"
#include "ilSmartImage.h"
#include "qoLog.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// Layers the engine keeps for a stroke in progress; never saved.
constexpr std::uint32_t kTemporaryLayerFlag = 0x200;
// The single frame folder of a devuro.
const char* const kDevuroFrame = "0";
// File name for a layer that has no id. collectLayerStackInfo gives an id to each layer it lists,
// so submitFrame needs this only for a layer gathered without being listed first.
const wchar_t* const kBadLayerId = L"_bad_layer_";

std::function<void(int)>& commitStepHook()
{
    // The setter and the commit task share this one function object. As a function-local static it
    // is built on first use, and it stays empty until a hook is set.
    static std::function<void(int)> hook;
    return hook;
}

std::string utf8(const qoString::IString& text) { return text.asUTF8(); }

qoString::IString folderPath(const std::string& relative)
{
    return qoOS::fromUTF8((utf8(TpAutoSaveRestoreManager::getAutosaveFolder()) + "/" + relative).c_str());
}

} // namespace

std::vector<void*> TpDocumentCache::savedLayers(int stack)
{
    std::vector<void*> layers;
    const int count = PaintCore.GetLayerCount(stack, true);
    // Engine indexes start at 1. Because temporary layers are left out, a place in the result can
    // differ from the engine index: with layer 2 of 3 temporary, engine layer 3 is the second
    // entry.
    for (int index = 1; index <= count; ++index) {
        void* handle = PaintCore.GetLayerHandle(index, stack, true);
        if (handle && !(PaintCore.GetLayerFlags(handle, stack) & kTemporaryLayerFlag))
            layers.push_back(handle);
    }
    return layers;
}

namespace {

// Keeps a layer id read from disk inside its frame folder. "7" passes, while "../7" fails on the
// slash. A NUL is refused because the path is handed on through c_str(), which would end there and
// name a different file.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

int indexOf(void* handle, int stack)
{
    int layer = -1, owner = -1;
    PaintCore.GetLayerFromHandle(handle, layer, owner);
    // The engine index of the layer, or -1 when the handle belongs to another stack. Both values
    // start at -1, so a lookup that fills in nothing gives -1 for a real stack too.
    return owner == stack ? layer : -1;
}

// Clamps before scaling, so the result always fits in 8 bits: 0.5 gives 127.5, which lround takes
// to 128, and 1.7 gives 255. A NaN channel becomes 0, since fmax returns its other argument.
std::uint32_t byteOf(float channel) { return std::uint32_t(std::lround(std::fmin(std::fmax(channel, 0.f), 1.f) * 255)); }

float channelOf(std::uint32_t packed, int shift)
{
    // Undoes byteOf for the byte at shift: 128 comes back as about 0.502. The product with 1/255
    // may miss the ends by a rounding error, so values next to 0 and 1 are snapped to exactly 0
    // and 1.
    const float value = float((packed >> shift) & 0xffu) * (1.f / 255);
    return value < 0.0001f ? 0.f : value > 0.9999f ? 1.f : value;
}

// One layer's record; the pixels a copy-on-write snapshot sharing the
// layer's pages.
std::unique_ptr<LayerData> gather(void* handle, int index, int stack)
{
    auto data = std::make_unique<LayerData>();
    data->layerHandle = handle;
    data->name = PaintCore.GetLayerName(index, stack);
    data->flags = PaintCore.GetLayerFlags(handle, stack);
    data->colourLabel = PaintCore.GetLayerColorLabel(index, stack);
    data->opacity = PaintCore.GetLayerOpacity(index, stack);
    data->blendMode = int(PaintCore.GetLayerBlendMode(handle, stack));
    data->locked = PaintCore.isLayerLocked(index, stack);
    data->channelLock = PaintCore.GetChannelLock(index, stack);
    data->visible = PaintCore.isLayerActive(index, stack, nullptr);
    data->isGroup = PaintCore.IsLayerGroup(handle, stack);
    // A group has no pixels of its own to save. Its pixel box stays as LayerData sets it up, and
    // the image, aux and text steps below are skipped.
    if (data->isGroup)
        return data;
    int x = 0, y = 0;
    if (ilSmartImage* image = PaintCore.GetRawLayerImage(x, y, handle, stack)) {
        data->offsetX = x;
        data->offsetY = y;
        data->pixelBox = image->getBounds();
        const ilPixel& fill = image->getFill();
        // Exactly four bytes are copied, so the fill must be four 8-bit channels; for another
        // format fillColour keeps its initial value.
        if (fill.getType() == ilUChar && fill.getNumChans() == 4)
            std::memcpy(&data->fillColour, fill.getData(), 4);
        data->pixels = image->Replicate();
    }
    if (ilImage* aux = PaintCore.GetLayerAuxImage(handle, stack)) {
        const ilSize size = aux->getSize();
        if (size.x > 0 && size.y > 0 && size.z > 0) {
            // Unlike the layer's pixels, the aux image is really copied, into a new four-channel
            // 8-bit image of a single slice. The later file write therefore does not depend on the
            // engine's own aux image.
            data->auxImage = new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved);
            data->auxImage->copyTile3D(0, 0, 0, size.x, size.y, 1, aux, 0, 0, 0, nullptr, 1);
            data->hasAuxImage = true;
        }
    }
    // The layer's own stack: another frame's stack may be the current one.
    if (data->flags & LayerData::kTextLayerFlag)
        if (LayerTextObj* text = PaintCore.GetLayerTextObject(handle, stack))
            data->text = std::make_unique<LayerTextObj>(*text);
    return data;
}

} // namespace

// ---- layer ids ----------------------------------------------------------------------

qoString::IString TpDocumentCache::LayerIdMgr::idOf(void* handle)
{
    const auto found = ids.find(handle);
    if (found != ids.end())
        return found->second;
    // Ids are the decimal numbers 0, 1, 2 and so on, in the order layers are first seen. They
    // double as file names in the frame folder, and being digits only they cannot clash with its
    // "index" file. An id stays with its handle, so a later save of the layer writes the same file
    // name.
    const qoString::IString id = qoOS::fromUTF8(std::to_string(next++).c_str());
    ids[handle] = id;
    return id;
}

const qoString::IString* TpDocumentCache::LayerIdMgr::find(void* handle) const
{
    const auto found = ids.find(handle);
    return found == ids.end() ? nullptr : &found->second;
}

// ---- the cache -----------------------------------------------------------------------

qo::Reference<TpDocumentCache> TpDocumentCache::create(TpDevuroDocument* document)
{
    // The cast decides as well as the flag: a document that says it is animated but is no
    // TpAnimDocument still gets the single-frame cache.
    if (document && document->isAnimDocument())
        if (auto* flipbook = dynamic_cast<TpAnimDocument*>(document))
            return qo::Reference<TpDocumentCache>(new TpMultiFrameDocumentCache(flipbook));
    return qo::Reference<TpDocumentCache>(new TpDocumentCache(document));
}

TpDocumentCache::TpDocumentCache(TpDevuroDocument* document) : m_document(document)
{
    m_documentInfo.type = document && document->isAnimDocument() ? 1 : 0;
    if (document)
        m_documentInfo.name = document->fileName();
}

TpDocumentCache::~TpDocumentCache()
{
    TpAsyncTaskManager& tasks = TpAsyncTaskManager::theOne();
    for (const auto& task : m_pendingTasks) {
        // The observer is removed before the cancel, so that a completion brought on by the cancel
        // cannot reach onComplete, which erases from the very map this loop walks.
        tasks.removeObserver(task.first);
        tasks.cancelTask(task.first);
    }
    // What a cancelled save staged never becomes the folder's save.
    if (!m_pendingTasks.empty())
        TpAutoSaveCommit::recover(utf8(TpAutoSaveRestoreManager::getAutosaveFolder()));
}

int TpDocumentCache::buildCache()
{
    // The frame list is rebuilt for each save; without the clear, collectFrameIndices would add
    // frame 0 once more every time.
    m_documentInfo.frames.clear();
    collectFrameIndices();
    collectPerspectiveGuides();
    return collectDirtiedFrames();
}

void TpDocumentCache::collectFrameIndices() { m_documentInfo.frames.push_back(0); }

// The guides are document data a save writes into the file, so a restore
// after a crash brings them back too.  Written, like the file's, in
// image-plane positions.
void TpDocumentCache::collectPerspectiveGuides()
{
    char text[TpPerspectiveGuidesData::kTextSize] = {};
    if (m_document) {
        int offsetX = 0, offsetY = 0;
        PaintCore.GetLayerStackOffset(offsetX, offsetY, m_document->GetLayerStackHandle());
        m_document->perspectiveGuides().serialize(text, offsetX, offsetY);
    }
    m_documentInfo.perspectiveGuides = qoString::CString(text);
}

void TpDocumentCache::restorePerspectiveGuides()
{
    DocumentInfo info;
    // Guides are an extra to the restore: when the document index cannot be read, the layers stay
    // restored and the guides are left as they are.
    if (!m_document || loadDocumentInfo(info).code() != 0)
        return;
    int offsetX = 0, offsetY = 0;
    // This offset must be the restored one, because the saved positions are relative to the image
    // plane. restoreContent therefore calls this method only after loadLayerStack has set the
    // offset.
    PaintCore.GetLayerStackOffset(offsetX, offsetY, m_document->GetLayerStackHandle());
    m_document->perspectiveGuides().deserialize(info.perspectiveGuides.asMultibyte(), offsetX, offsetY);
}

int TpDocumentCache::collectDirtiedFrames()
{
    const int stack = m_document->GetLayerStackHandle();
    m_pendingFrame = std::make_unique<FrameInfo>();
    m_pendingFrame->layerStack = stack;
    m_pendingFrame->frameIndex = 0;
    // Runs before the layers are gathered, because it hands out the ids that submitFrame later
    // looks up through the const find. The list covers all saved layers, including those
    // collectDirtiedLayer leaves for a later save.
    collectLayerStackInfo(stack, m_pendingFrame->stack, m_layerIds);
    m_pendingLayers.clear();
    return collectDirtiedLayer(stack, m_pendingLayers);
}

void TpDocumentCache::collectLayerStackInfo(int stack, LayerStackInfo& info, LayerIdMgr& ids)
{
    const std::vector<void*> layers = savedLayers(stack);
    // Parents are positions in this list (1-based), which the restore keeps.
    std::map<void*, int> positions;
    // All positions are filled in before the main loop, since children come before their group: a
    // child at 1 may name a group at 3 that the loop has not reached yet.
    for (size_t i = 0; i < layers.size(); ++i)
        positions[layers[i]] = int(i) + 1;
    const int current = PaintCore.GetCurrentLayer(stack);
    info.layers.clear();
    for (void* handle : layers) {
        LayerStackInfo::LayerInfo layer;
        layer.id = ids.idOf(handle);
        void* group = PaintCore.GetGroup(handle, stack);
        const auto parent = group ? positions.find(group) : positions.end();
        // 0 means no parent. It is also used when the group is not in the saved list, for example
        // because it is a temporary layer.
        layer.parent = parent == positions.end() ? 0 : parent->second;
        const int index = indexOf(handle, stack);
        layer.name = PaintCore.GetLayerName(index, stack);
        if (index == current)
            info.activeLayer = layer.id;
        info.layers.push_back(layer);
    }
    info.canvas = PaintCore.GetLayerStackSize();
    PaintCore.GetLayerStackOffset(info.offsetX, info.offsetY, stack);
    const PaintColor* colour = PaintCore.GetBackgroundColor(stack);
    // Red sits in the lowest byte and alpha in the highest, so opaque red packs to 0xFF0000FF.
    // loadLayerStack unpacks with the shifts 0, 8, 16 and 24 and must stay in step with this.
    if (colour)
        info.backgroundColour = byteOf(colour->r) | byteOf(colour->g) << 8 | byteOf(colour->b) << 16 |
                                byteOf(colour->a) << 24;
    info.backgroundShown = PaintCore.IsBackgroundColorOn(stack);
}

int TpDocumentCache::collectDirtiedLayer(int stack, std::vector<std::unique_ptr<LayerData>>& out)
{
    std::vector<std::pair<void*, int>> chosen;
    // A clean layer is still chosen until a committed save holds its file, so a layer that was
    // never dirty gets written once too.
    for (void* handle : savedLayers(stack))
        if (PaintCore.isLayerDirty(handle, stack) || !m_written.count(handle))
            chosen.emplace_back(handle, indexOf(handle, stack));
    std::uint32_t total = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        out.push_back(gather(chosen[i].first, chosen[i].second, stack));
        const ilTile& box = out.back()->pixelBox;
        total += std::uint32_t(box.nx) * std::uint32_t(box.ny);
        // The test follows the push, so at least one layer goes into each save and a layer larger
        // than the budget cannot block it. With five layers of 8192 by 5000, two make exactly
        // 81920000 and do not exceed it; the third does, and 5 - 2 - 1 = 2 are left over.
        if (total > kPixelBudget)
            return int(chosen.size() - i - 1);
    }
    return 0;
}

void TpDocumentCache::writeToDiskAsync()
{
    // submitFrame takes the frame over by move, which leaves this pointer null. A second call
    // without a new buildCache therefore does nothing.
    if (!m_pendingFrame)
        return;
    beginSave();
    submitFrame(kDevuroFrame, std::move(m_pendingFrame), m_pendingLayers, m_layerIds);
    submitIndexAndCommit();
}

void TpDocumentCache::beginSave()
{
    m_saveFiles.clear();
    m_saveLayers.clear();
    m_saveFailed = false;
    // Each save gets a flag of its own. Writers of an earlier save that still hold the old one
    // cannot mark this save as failed.
    m_saveFailedFlag = std::make_shared<std::atomic<bool>>(false);
    m_retryDue = false;
}

void TpDocumentCache::submitFrame(const std::string& folder, std::unique_ptr<FrameInfo> frame,
                                  std::vector<std::unique_ptr<LayerData>>& layers, const LayerIdMgr& ids)
{
    // The folder is made before the worker writes into it.
    TpAutoSaveRestoreManager::getSubFolder(qoOS::fromUTF8(folder.c_str()));
    // Read now, because the frame is moved into its writer at the end, while the loop still needs
    // the stack. The same goes for the handle, which is taken before its layer is moved away.
    const int stack = frame->layerStack;
    for (std::unique_ptr<LayerData>& layer : layers) {
        void* handle = layer->layerHandle;
        const qoString::IString* id = ids.find(handle);
        const std::string file = folder + "/" + (id ? utf8(*id) : utf8(qoString::IString(kBadLayerId)));
        submitTask(qo::Reference<FileWriter>(
                       new LayerDataWriter(folderPath(TpAutoSaveCommit::stagedName(file)), std::move(layer))),
                   file);
        // Clean from the snapshot on: a stroke while the file is written
        // makes it dirty again, and a failed save puts the mark back.
        PaintCore.SetLayerDirty(false, handle, stack);
        m_saveLayers.emplace_back(handle, stack);
    }
    layers.clear();
    const std::string frameIndex = folder + "/index";
    submitTask(qo::Reference<FileWriter>(
                   new FrameInfoWriter(folderPath(TpAutoSaveCommit::stagedName(frameIndex)), std::move(frame))),
               frameIndex);
}

void TpDocumentCache::submitIndexAndCommit()
{
    submitTask(qo::Reference<FileWriter>(
                   new DocInfoWriter(folderPath(TpAutoSaveCommit::stagedName("index")), m_documentInfo)),
               "index");
    // Submitted last, when m_saveFiles names every file of the save, the document index included.
    // The commit passes an empty file name, so it is a pending task but not an entry of the list
    // it commits.
    submitTask(qo::Reference<FileWriter>(new CommitWriter(TpAutoSaveRestoreManager::getAutosaveFolder(), m_saveFiles,
                                                          m_saveFailedFlag, commitStepHook())),
               std::string());
}

void TpDocumentCache::saveFinished(bool) {}

void TpDocumentCache::submitTask(qo::Reference<FileWriter> writer, const std::string& file)
{
    TpAsyncTaskManager& tasks = TpAsyncTaskManager::theOne();
    const int id = tasks.createTask(writer);
    tasks.addObserver(id, this);
    writer->reportFailureTo(m_saveFailedFlag);
    // The failure flag, the observer and the map entry are all in place before runTask. A task
    // that ended before its entry existed would be ignored by onComplete, and saving() would then
    // stay true.
    m_pendingTasks[id] = writer;
    if (!file.empty())
        m_saveFiles.push_back(file);
    tasks.runTask(id);
}

void TpDocumentCache::onComplete(int taskId, bool written)
{
    const auto found = m_pendingTasks.find(taskId);
    // Ids that are not pending are ignored, so a repeated report cannot finish the save twice.
    if (found == m_pendingTasks.end())
        return;
    TpAsyncTaskManager::theOne().removeObserver(taskId);
    m_pendingTasks.erase(found);
    // One failure marks the whole save, but the remaining tasks are still waited for: finishSave
    // runs only when the last one is in.
    if (!written)
        m_saveFailed = true;
    if (m_pendingTasks.empty())
        finishSave();
}

void TpDocumentCache::setCommitStepHook(std::function<void(int step)> hook) { commitStepHook() = std::move(hook); }

void TpDocumentCache::finishSave()
{
    const std::string folder = utf8(TpAutoSaveRestoreManager::getAutosaveFolder());
    // The commit ran on the worker after the files; any failure, its own
    // included, leaves the previous save.
    const bool committed = !m_saveFailed;
    m_failing = !committed;
    if (committed) {
        // Only a commit makes a layer count as written. After a failed save a new layer is still
        // missing here, so collectDirtiedLayer picks it again whatever its dirty mark says.
        for (const auto& layer : m_saveLayers)
            m_written.insert(layer.first);
        ++m_committedSaves;
    } else {
        qoLog::log("AutoSave", "auto-save of %s not committed; its layers are saved again next time",
                   folder.c_str());
        TpAutoSaveCommit::recover(folder);
        m_retryDue = true;
        for (const auto& layer : m_saveLayers)
            if (indexOf(layer.first, layer.second) >= 0)
                PaintCore.SetLayerDirty(true, layer.first, layer.second);
    }
    m_saveFiles.clear();
    m_saveLayers.clear();
    // Called last, when the flags are set and the lists are empty, so an override sees the save
    // fully settled.
    saveFinished(committed);
}

// ---- the restore ----------------------------------------------------------------------

bool TpDocumentCache::hasRestorableContent(qoString::IString& name, int& type)
{
    // It is enough that the variable exists; its value is not looked at.
    if (std::getenv("IKZ_AUTORESTORE_OFF"))
        return false;
    const qoString::IString folder = TpAutoSaveRestoreManager::getAutosaveFolder();
    if (folder.isEmpty())
        return false;
    // Recovery comes first so that the index read below belongs to a settled save and not to one
    // cut short. name and type are written only when the result is true.
    TpAutoSaveCommit::recover(utf8(folder));
    DocumentInfo info;
    if (loadDocumentInfo(info).code() != 0)
        return false;
    name = info.name;
    type = info.type;
    return true;
}

qoUtil::Error TpDocumentCache::loadDocumentInfo(DocumentInfo& info)
{
    const std::string path = utf8(TpAutoSaveRestoreManager::getAutosaveFolder()) + "/index";
    std::error_code ignored;
    // The error_code overload does not throw, and a failed check gives false. A folder that cannot
    // be examined is thus reported as error 2, like a missing index.
    if (!std::filesystem::exists(path, ignored))
        return qoUtil::Error(2, "file '%s' not found.", path.c_str());
    try {
        TpDocumentInfoFileIO(info).load(qoOS::fromUTF8(path.c_str()));
    } catch (const qoUtil::Error& error) {
        return error;
    }
    return qoUtil::Error();
}

qoUtil::Error TpDocumentCache::loadFrameInfo(const qoString::IString& folder, FrameInfo& info)
{
    const std::string path = utf8(TpAutoSaveRestoreManager::getSubFolder(folder)) + "/index";
    try {
        TpFrameInfoFileIO(info).load(qoOS::fromUTF8(path.c_str()));
    } catch (const qoUtil::Error& error) {
        return error;
    }
    return qoUtil::Error();
}

qoUtil::Error TpDocumentCache::loadLayerStack(const qoString::IString& folder, const FrameInfo& info, int stack,
                                              qoUtil::AsyncTaskProgress* progress, float step, int* skipped)
{
    // Undo is suspended for the whole rebuild, and each return below must put the earlier state
    // back, the cancelled and the empty case included.
    const bool undoWas = PaintCore.SuspendUndo(true);
    struct Kept
    {
        std::unique_ptr<LayerData> data;
        // 1-based position in the frame index, and of the parent there.
        int listed = 0;
        int parent = 0;
    };
    std::vector<Kept> kept;
    int active = 0;
    const std::string base = utf8(TpAutoSaveRestoreManager::getSubFolder(folder)) + "/";
    int listed = 0;
    for (const LayerStackInfo::LayerInfo& layer : info.stack.layers) {
        ++listed;
        auto data = std::make_unique<LayerData>();
        bool read = true;
        try {
            const std::string id = utf8(layer.id);
            // An id from the index names a file of this folder, nothing else.
            if (!isPlainFileName(id))
                throw qoUtil::Error(4, "layer id '%s' names no file of the frame folder.", id.c_str());
            TpLayerDataFileIO(*data).load(qoOS::fromUTF8((base + id).c_str()));
        } catch (const qoUtil::Error& error) {
            qoLog::log("AutoSave", "auto-saved layer %s skipped: %s", layer.id.asUTF8(), error.message());
            read = false;
            if (skipped)
                ++*skipped;
        }
        // Cancelling is possible only in this reading loop, before any layer of the stack is
        // deleted, so a cancelled restore leaves the stack as it was.
        if (progress && progress->cancelled()) {
            PaintCore.SuspendUndo(undoWas);
            return qoUtil::Error(6, "Cancelled by user");
        }
        // A skipped layer advances the progress as well, so the steps add up however many files
        // could be read.
        if (progress)
            progress->set(progress->get() + step);
        if (!read)
            continue;
        kept.push_back({std::move(data), listed, layer.parent});
        if (layer.id == info.stack.activeLayer)
            active = int(kept.size());
    }
    // With nothing readable the method gives up before DeleteAllLayers, so the existing stack is
    // not traded for an empty one.
    if (kept.empty()) {
        PaintCore.SuspendUndo(undoWas);
        return qoUtil::Error(4, "Failed loading autosaved content.");
    }

    // Parent numbers name positions of the full list; the kept layers get
    // their own, and a parent that was not kept is dropped.
    std::map<int, int> keptPosition;
    // If layer 2 of 4 was skipped, listed positions 1, 3 and 4 map to 1, 2 and 3. A parent of 4
    // then becomes 3, and a parent of 2 finds no entry and becomes 0. Listed positions start at 1,
    // so a stored parent of 0 never matches.
    for (size_t i = 0; i < kept.size(); ++i)
        keptPosition[kept[i].listed] = int(i) + 1;
    qo::vector<void*> handles;
    qo::vector<int> parents;
    bool anyParent = false;
    PaintCore.DeleteAllLayers(stack);
    for (Kept& layer : kept) {
        LayerData& data = *layer.data;
        void* handle = data.isGroup
                           ? PaintCore.AddLayerGroup(data.name, false, stack, nullptr, -2, true)
                           : PaintCore.AddLayer(data.pixels.get(), nullptr, false, true, true, stack, false,
                                                data.offsetX, data.offsetY, -2, false, false, true, nullptr, true);
        // The calls by index below rely on the add having made the new layer the current one.
        const int index = PaintCore.GetCurrentLayer(stack);
        PaintCore.SetLayerActive(data.visible, index, stack, kLayerActiveUser);
        PaintCore.SetLayerLocked(data.locked, index, stack);
        PaintCore.SetChannelLock(data.channelLock, index, stack);
        if (data.opacity < 1)
            PaintCore.SetLayerOpacity(data.opacity, index, stack);
        PaintCore.SetLayerName(data.name, index, stack);
        PaintCore.SetLayerColorLabel(data.colourLabel, index, stack);
        PaintCore.SetLayerFlags(data.flags, handle, stack);
        PaintCore.SetLayerBlendMode(PSDBlendMode(data.blendMode), handle, stack);
        if ((data.flags & LayerData::kTextLayerFlag) && data.text)
            PaintCore.SetLayerTextObject(data.text.release(), handle, stack);
        if (data.hasAuxImage && data.auxImage)
            PaintCore.ReplaceLayerAuxImage(data.auxImage.get(), handle, stack);
        handles.push_back(handle);
        const auto parent = keptPosition.find(layer.parent);
        parents.push_back(parent == keptPosition.end() ? 0 : parent->second);
        anyParent = anyParent || parents.back() != 0;
    }
    const std::uint32_t bg = info.stack.backgroundColour;
    PaintCore.SetBackgroundColor(PaintColor(channelOf(bg, 0), channelOf(bg, 8), channelOf(bg, 16), channelOf(bg, 24)),
                                 info.stack.backgroundShown, stack, false);
    PaintCore.SetLayerStackOffset(info.stack.offsetX, info.stack.offsetY, stack);
    PaintCore.SetLayerStackSize(info.stack.canvas, true);
    // Nesting waits until all layers exist, because a group is added after its children. handles
    // and parents run in parallel, one entry for each kept layer.
    if (anyParent)
        PaintCore.BuildLayerHierarchy(handles, parents, stack);
    // active is 0 when the saved active layer was skipped or not named; the choice of current
    // layer is then left to the engine. The index is looked up afresh, as building the hierarchy
    // may have moved layers.
    if (active >= 1) {
        const int index = indexOf(handles[size_t(active - 1)], stack);
        if (index >= 0)
            PaintCore.SetCurrentLayer(index, stack, false, false, true);
    }
    if (progress)
        progress->set(progress->get() + step);
    PaintCore.SuspendUndo(undoWas);
    return qoUtil::Error();
}

qoUtil::Error TpDocumentCache::loadFrame(const qoString::IString& folder, int stack,
                                        qoUtil::AsyncTaskProgress* progress, float step, FrameInfo& frame,
                                        int* skipped)
{
    qoUtil::Error error = loadFrameInfo(folder, frame);
    if (error.code() == 0)
        error = loadLayerStack(folder, frame, stack, progress, step, skipped);
    return error;
}

void TpDocumentCache::reportRestore(qoUtil::AsyncTaskProgress* progress, const qoUtil::Error& error)
{
    if (error.code() != 0)
        qoLog::log("AutoSave", "restore failed: %s", error.message());
    // loadLayerStack returns error 6 for a cancel, which must end as Cancelled and not Failed;
    // hence the test of cancelled() before the error code picks a status.
    if (progress && !progress->cancelled())
        progress->setStatus(error.code() != 0 ? qoUtil::AsyncTaskProgress::Failed
                                              : qoUtil::AsyncTaskProgress::Succeeded);
    else if (progress && error.code() == 6)
        progress->setStatus(qoUtil::AsyncTaskProgress::Cancelled);
}

ilSize TpDocumentCache::restoreContent(qoUtil::AsyncTaskProgress* progress)
{
    // The 0 by 0 size tells the caller that nothing was restored. It is replaced only after the
    // whole stack has been loaded.
    ilSize result(0, 0, 1, 4);
    // A save that a crash cut short is finished or dropped before reading.
    TpAutoSaveCommit::recover(utf8(TpAutoSaveRestoreManager::getAutosaveFolder()));
    FrameInfo frame;
    const qoString::IString folder = qoOS::fromUTF8(kDevuroFrame);
    qoUtil::Error error = loadFrameInfo(folder, frame);
    if (error.code() == 0) {
        const int count = int(frame.stack.layers.size());
        if (progress)
            progress->start(qoUtil::AsyncTaskProgress::TaskInfo(frame.stack.canvas.nx, frame.stack.canvas.ny, count));
        m_skippedLayers = 0;
        // The extra step stands for the rebuild after reading: with 3 layers each step is 0.25,
        // three for the files and one at the end, 1 in total. It also keeps the division valid for
        // an empty layer list.
        error = loadLayerStack(folder, frame, m_document->GetLayerStackHandle(), progress, 1.f / float(count + 1),
                               &m_skippedLayers);
        if (error.code() == 0) {
            result = ilSize(frame.stack.canvas.nx, frame.stack.canvas.ny, 1, 4);
            restorePerspectiveGuides();
        }
    }
    reportRestore(progress, error);
    return result;
}
